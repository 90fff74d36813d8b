// Context menus: a menu at the pointer over a transparent backdrop, its
// entries, separators and submenus whose flyouts open on pointing or a
// click. Arrow keys move through a menu, Right opens a submenu and Left or
// Escape closes it; choosing an entry closes the whole menu first.
import {
  createContext,
  useContext,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type Dispatch,
  type SetStateAction,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import { openLayer, nextLayerOrder, focusReturn, returnFocus } from './modalLayers';
import { UiIcon } from './UiIcon';

export const MENU_MIN_WIDTH = 190;
const ROW_HEIGHT = 28;
const SUBMENU_CLOSE_MS = 180;
const EDGE = 4;

interface MenuContextValue {
  close: () => void;
}

const MenuContext = createContext<MenuContextValue>({ close: () => undefined });

interface LevelValue {
  open: string | null;
  setOpen: Dispatch<SetStateAction<string | null>>;
}

const LevelContext = createContext<LevelValue>({ open: null, setOpen: () => undefined });

/** Where a menu of `rows` entries and separators opened at (x, y) stands. */
export function menuPosition(x: number, y: number, rows: number, width = window.innerWidth, height = window.innerHeight) {
  return {
    left: Math.max(EDGE, Math.min(x, width - 220)),
    top: Math.max(EDGE, Math.min(y, height - (rows * ROW_HEIGHT + 12))),
  };
}

/** Where a flyout of the given size stands beside its entry, kept inside the window. */
export function flyoutPosition(entry: DOMRect, flyout: { width: number; height: number }, width = window.innerWidth, height = window.innerHeight) {
  let left = entry.right - 2;
  let top = entry.top - 5;
  if (left + flyout.width > width - EDGE) left = Math.max(EDGE, entry.left - flyout.width + 2);
  if (top + flyout.height > height - EDGE) top = Math.max(EDGE, height - flyout.height - EDGE);
  return { left, top, maxHeight: height - 2 * EDGE };
}

function items(list: HTMLElement): HTMLElement[] {
  return [...list.querySelectorAll<HTMLElement>(':scope > [role="menuitem"]')];
}

/** Arrow keys, Home and End within one list of entries. */
function moveInList(event: KeyboardEvent<HTMLElement>): boolean {
  const list = event.currentTarget;
  const entries = items(list).filter((item) => !item.hasAttribute('disabled'));
  if (!entries.length) return false;
  const at = entries.indexOf(document.activeElement as HTMLElement);
  let next: number | null = null;
  if (event.key === 'ArrowDown') next = at < 0 ? 0 : (at + 1) % entries.length;
  else if (event.key === 'ArrowUp') next = at < 0 ? entries.length - 1 : (at - 1 + entries.length) % entries.length;
  else if (event.key === 'Home') next = 0;
  else if (event.key === 'End') next = entries.length - 1;
  if (next === null) return false;
  entries[next].focus();
  return true;
}

function MenuList({
  children,
  style,
  onClose,
  autoFocus = true,
}: {
  children: ReactNode;
  style?: CSSProperties;
  onClose?: () => void;
  autoFocus?: boolean;
}) {
  const [open, setOpen] = useState<string | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (!autoFocus) return;
    const first = ref.current && items(ref.current).find((item) => !item.hasAttribute('disabled'));
    first?.focus({ preventScroll: true });
  }, []);
  return (
    <LevelContext.Provider value={{ open, setOpen }}>
      <div
        ref={ref}
        className="ctx-menu"
        role="menu"
        style={style}
        onKeyDown={(event) => {
          if (event.target instanceof HTMLElement && event.target.closest('[role="menu"]') !== event.currentTarget) return;
          if (moveInList(event) || ((event.key === 'Escape' || event.key === 'ArrowLeft') && onClose)) {
            if (!['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(event.key)) onClose?.();
            event.preventDefault();
            event.stopPropagation();
          }
        }}
      >
        {children}
      </div>
    </LevelContext.Provider>
  );
}

/**
 * A context menu at (x, y) over a transparent backdrop that closes it on a
 * click or a right-click. `rows` is its number of entries and separators.
 */
export function ContextMenu({ x, y, rows, onClose, children, label }: { x: number; y: number; rows: number; onClose: () => void; children: ReactNode; label?: string }) {
  const latest = useRef(onClose);
  latest.current = onClose;
  const [order] = useState(nextLayerOrder);
  const [returnTo] = useState(focusReturn);
  useEffect(() => {
    const close = openLayer({ order, box: () => null, escape: () => () => latest.current() });
    return () => {
      close();
      returnFocus(returnTo);
    };
  }, [order, returnTo]);
  const position = menuPosition(x, y, rows);
  return (
    <MenuContext.Provider value={{ close: () => latest.current() }}>
      <div
        className="ctx-backdrop"
        onMouseDown={(event) => {
          if (event.target === event.currentTarget) {
            event.preventDefault();
            latest.current();
          }
        }}
        onContextMenu={(event) => {
          event.preventDefault();
          if (event.target === event.currentTarget) latest.current();
        }}
      >
        <div aria-label={label} onKeyDown={(event) => event.key === 'Tab' && (event.preventDefault(), latest.current())}>
          <MenuList style={{ left: position.left, top: position.top, minWidth: MENU_MIN_WIDTH }}>{children}</MenuList>
        </div>
      </div>
    </MenuContext.Provider>
  );
}

export function ContextMenuSeparator() {
  return <div className="ctx-sep" role="separator" />;
}

export function ContextMenuItem({
  label,
  icon,
  checked = false,
  disabled = false,
  onClick,
}: {
  label: string;
  icon?: ReactNode;
  checked?: boolean;
  disabled?: boolean;
  onClick: () => void;
}) {
  const { close } = useContext(MenuContext);
  return (
    <button
      type="button"
      role="menuitem"
      className={'ctx-item' + (checked ? ' checked' : '')}
      disabled={disabled}
      tabIndex={-1}
      onMouseEnter={(event) => event.currentTarget.focus({ preventScroll: true })}
      onClick={() => {
        close();
        onClick();
      }}
    >
      <span className="ctx-icon">{icon}</span>
      <span className="ctx-label">{label}</span>
    </button>
  );
}

export function ContextSubmenu({ label, icon, children }: { label: string; icon?: ReactNode; children: ReactNode }) {
  const id = useId();
  const level = useContext(LevelContext);
  const open = level.open === id;
  const entry = useRef<HTMLButtonElement>(null);
  const flyout = useRef<HTMLDivElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [place, setPlace] = useState<CSSProperties | null>(null);

  const keep = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  const byKeyboard = useRef(false);
  const show = (keyboard: boolean) => {
    keep();
    byKeyboard.current = keyboard;
    level.setOpen(id);
  };
  const leave = () => {
    keep();
    timer.current = setTimeout(() => level.setOpen((current) => (current === id ? null : current)), SUBMENU_CLOSE_MS);
  };
  useEffect(() => keep, []);
  useEffect(() => {
    if (!open) setPlace(null);
  }, [open]);
  useLayoutEffect(() => {
    if (!open || place || !entry.current || !flyout.current) return;
    const box = flyout.current.getBoundingClientRect();
    setPlace(flyoutPosition(entry.current.getBoundingClientRect(), { width: box.width, height: box.height }));
  }, [open, place]);

  return (
    <>
      <button
        ref={entry}
        type="button"
        role="menuitem"
        aria-haspopup="menu"
        aria-expanded={open}
        tabIndex={-1}
        className={'ctx-item ctx-submenu-entry' + (open ? ' open' : '')}
        onMouseEnter={(event) => {
          event.currentTarget.focus({ preventScroll: true });
          show(false);
        }}
        onMouseLeave={leave}
        onClick={() => show(false)}
        onKeyDown={(event) => {
          if (event.key === 'ArrowRight' || event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            event.stopPropagation();
            show(true);
          }
        }}
      >
        <span className="ctx-icon">{icon}</span>
        <span className="ctx-label">{label}</span>
        <UiIcon name="chevronRight" size={12} className="ctx-arrow" />
      </button>
      {open && (
        <div ref={flyout} className="ctx-flyout" style={place ?? { left: -10000, top: 0 }} onMouseEnter={keep} onMouseLeave={leave}>
          <MenuList
            autoFocus={byKeyboard.current}
            onClose={() => {
              level.setOpen(null);
              entry.current?.focus();
            }}
          >
            {children}
          </MenuList>
        </div>
      )}
    </>
  );
}
