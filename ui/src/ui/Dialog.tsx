import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { focusReturn, initialFocus, nextLayerOrder, openLayer, returnFocus } from './modalLayers';
import { UiIcon, type IconName } from './UiIcon';

/** While mounted, Escape anywhere in the window runs the action, unless a layer opened later is on top. */
export function closeOnEscape(action: (() => void) | null): void {
  const latest = useRef(action);
  latest.current = action;
  const [order] = useState(nextLayerOrder);
  useEffect(() => openLayer({ order, box: () => null, escape: () => latest.current }), [order]);
}

/**
 * A dialog over the page. While it is open the focus stays inside it (Tab and
 * Shift+Tab go round its controls); it starts on the first field or the
 * default button unless the content has put it somewhere itself, and goes
 * back where it was when the dialog closes.
 */
export function Dialog({
  title,
  icon,
  onOutside,
  onEscape,
  footer,
  children,
  className,
  style,
  label,
}: {
  title: ReactNode;
  icon?: IconName;
  /** A press on the backdrop outside the box; null keeps the dialog open. */
  onOutside?: (() => void) | null;
  onEscape?: (() => void) | null;
  footer?: ReactNode;
  children?: ReactNode;
  className?: string;
  style?: CSSProperties;
  label?: string;
}) {
  const box = useRef<HTMLDivElement>(null);
  const escape = useRef(onEscape ?? null);
  escape.current = onEscape ?? null;
  // Both taken while rendering: the focus before the content's own effects
  // move it, and the dialog's place among the layers.
  const [returnTo] = useState(focusReturn);
  const [order] = useState(nextLayerOrder);

  // The content's effects run first and may have placed the focus already.
  useEffect(() => {
    const close = openLayer({ order, box: () => box.current, escape: () => escape.current, returnTo });
    const dialog = box.current;
    if (dialog && !dialog.contains(document.activeElement)) initialFocus(dialog).focus();
    return () => {
      close();
      returnFocus(returnTo);
    };
  }, [order, returnTo]);

  return (
    <div
      className="overlay-root"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onOutside?.();
      }}
    >
      <div
        ref={box}
        className={'dialog' + (className ? ' ' + className : '')}
        style={style}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
      >
        <div className="dialog-header">
          {icon && <UiIcon name={icon} size={18} />}
          <h2>{title}</h2>
        </div>
        <div className="dialog-body">{children}</div>
        {footer && <div className="dialog-footer">{footer}</div>}
      </div>
    </div>
  );
}

export function Spinner() {
  return <span className="spinner" aria-hidden="true" />;
}
