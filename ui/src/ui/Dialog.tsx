import { useEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { UiIcon, type IconName } from './UiIcon';

/** While mounted, Escape anywhere in the window runs the action. */
export function closeOnEscape(action: (() => void) | null): void {
  const latest = useRef(action);
  latest.current = action;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && latest.current) {
        event.preventDefault();
        latest.current();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}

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
  closeOnEscape(onEscape ?? null);
  return (
    <div
      className="overlay-root"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onOutside?.();
      }}
    >
      <div className={'dialog' + (className ? ' ' + className : '')} style={style} role="dialog" aria-label={label}>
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
