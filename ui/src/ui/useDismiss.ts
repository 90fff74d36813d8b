import { useEffect, useRef, type RefObject } from 'react';

/**
 * While `open`, a press outside `inside` (and outside `opener`, the control
 * that opens and closes it on its own) or the Escape key runs `close`.
 */
export function useDismiss(open: boolean, inside: RefObject<HTMLElement | null>, close: () => void, opener?: Node | null): void {
  const latest = useRef(close);
  latest.current = close;
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!inside.current?.contains(target) && !opener?.contains(target)) latest.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') latest.current();
    };
    window.addEventListener('mousedown', onPress, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('mousedown', onPress, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [open, inside, opener]);
}
