// The map's icon buttons, and a button with a small panel of its own: closes when an entry is used, on
// a press outside it and on Escape (which then does nothing else).
import { useRef, useState, type ButtonHTMLAttributes, type ReactNode } from 'react';
import { UiIcon, type IconName } from '../../ui/UiIcon';
import { useDismiss } from '../../ui/useDismiss';

/** A button of the map's bars that shows only its icon, named by its title. */
export function IconButton({ icon, title, active, className, ...rest }: { icon: IconName; title: string; active?: boolean } & ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <button type="button" className={'rm-button' + (active ? ' active' : '') + (className ? ' ' + className : '')} title={title} aria-label={title} {...rest}>
      <UiIcon name={icon} />
    </button>
  );
}

export function Popover({
  label,
  title,
  className,
  disabled,
  children,
  up,
}: {
  label: ReactNode;
  title: string;
  className?: string;
  disabled?: boolean;
  children: (close: () => void) => ReactNode;
  up?: boolean;
}) {
  const [open, setOpen] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  useDismiss(open, panel, () => setOpen(false), button.current);
  return (
    <span className="rm-popover-host">
      <button
        ref={button}
        type="button"
        className={'rm-button' + (open ? ' active' : '') + (className ? ' ' + className : '')}
        title={title}
        aria-label={title}
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen((o) => !o)}
      >
        {label}
      </button>
      {open && (
        <div
          ref={panel}
          className={'rm-popover rm-float' + (up ? ' up' : '')}
          role="dialog"
          aria-label={title}
          onKeyDown={(e) => {
            if (e.key === 'Escape') {
              e.stopPropagation();
              e.preventDefault();
              setOpen(false);
              button.current?.focus();
            }
          }}
        >
          {children(() => setOpen(false))}
        </div>
      )}
    </span>
  );
}
