// A drawing placed in a view, through the same drawing as the text uses.
import { useEffect, useRef } from 'react';
import { drawingToSvg, type Drawing } from './catalogue';

export function Art({ drawing, className }: { drawing: Drawing; className?: string }) {
  const box = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const host = box.current;
    if (!host) return;
    host.replaceChildren(drawingToSvg(drawing));
  }, [drawing]);
  return <span ref={box} className={className} aria-hidden="true" />;
}
