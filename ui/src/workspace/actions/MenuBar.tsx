// The page-drawn menu bar: a click opens a menu, pointing at another menu
// button while one is open switches to it, Escape or a press outside
// closes. From the keyboard (F10 brings the focus here): Left and Right go
// from menu to menu, Down or Enter opens one, Up and Down move through its
// entries, Right opens a submenu and Left closes it, Enter chooses.
import { forwardRef, useImperativeHandle, useLayoutEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import { translate } from '../../i18n/i18n';
import { useDismiss } from '../../ui/useDismiss';
import { giveFocus } from '../../ui/modalLayers';
import { panelPlacement, type Menu, type MenuEntry, type MenuItem } from './menuTree';

export interface MenuBarHandle {
  /** Puts the focus on the first menu, to be given back on Escape. */
  focus(): void;
}

const entriesOf = (list: HTMLElement) =>
  [...list.querySelectorAll<HTMLElement>(':scope > .menubar-entry-wrap > .menubar-entry')].filter((e) => !e.hasAttribute('disabled'));

function stepIn(list: HTMLElement | null, key: string): boolean {
  if (!list) return false;
  const entries = entriesOf(list);
  if (!entries.length) return false;
  const at = entries.indexOf(document.activeElement as HTMLElement);
  const next =
    key === 'ArrowDown' ? (at + 1) % entries.length
    : key === 'ArrowUp' ? (at <= 0 ? entries.length - 1 : at - 1)
    : key === 'Home' ? 0
    : key === 'End' ? entries.length - 1
    : null;
  if (next === null) return false;
  entries[next].focus();
  return true;
}

function SidePanelView({ entry, anchor, close }: { entry: MenuItem; anchor: RefObject<HTMLElement | null>; close: () => void }) {
  const [place, setPlace] = useState<ReturnType<typeof panelPlacement> | null>(null);
  useLayoutEffect(() => {
    const box = anchor.current?.getBoundingClientRect();
    if (box) setPlace(panelPlacement(box, entry.panel?.width));
  }, []);
  return (
    <div className="menubar-panel" style={place ? { left: place.left, top: place.top, width: place.width, maxHeight: place.height } : { visibility: 'hidden' }}>
      {place && entry.panel?.render(close)}
    </div>
  );
}

function Dropdown({
  entries,
  submenu,
  onChoose,
  close,
  onLeave,
  onSideways,
  autoFocus,
}: {
  entries: MenuEntry[];
  submenu?: boolean;
  onChoose: (action: string) => void;
  close: () => void;
  /** Left in a submenu: back to the entry that opened it. */
  onLeave?: () => void;
  /** Left or Right on a plain entry of a top menu: the next menu. */
  onSideways?: (step: number) => void;
  autoFocus: boolean;
}) {
  const [nested, setNested] = useState<number | null>(null);
  const [nestedByKey, setNestedByKey] = useState(false);
  const list = useRef<HTMLDivElement>(null);
  const entryRefs = useRef(new Map<number, HTMLButtonElement>());
  const anchor = useRef<HTMLElement | null>(null);
  anchor.current = nested === null ? null : (entryRefs.current.get(nested) ?? null);

  useLayoutEffect(() => {
    if (autoFocus && list.current) entriesOf(list.current)[0]?.focus();
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target instanceof HTMLElement && event.target.closest('.menubar-dropdown') !== event.currentTarget) return;
    const index = Number((document.activeElement as HTMLElement | null)?.dataset.index ?? -1);
    const entry = entries[index] as MenuItem | undefined;
    const hasNested = !!(entry?.submenu || entry?.panel);
    let handled = stepIn(list.current, event.key);
    if (!handled && event.key === 'ArrowRight' && hasNested) {
      setNested(index);
      setNestedByKey(true);
      handled = true;
    } else if (!handled && event.key === 'ArrowLeft' && onLeave) {
      onLeave();
      handled = true;
    } else if (!handled && (event.key === 'ArrowLeft' || event.key === 'ArrowRight') && onSideways) {
      onSideways(event.key === 'ArrowLeft' ? -1 : 1);
      handled = true;
    } else if (!handled && event.key === 'Escape' && onLeave) {
      onLeave();
      handled = true;
    }
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  };

  return (
    <div ref={list} className={'menubar-dropdown' + (submenu ? ' menubar-submenu' : '')} role="menu" onKeyDown={onKeyDown}>
      {entries.map((entry, i) => {
        if ('separator' in entry) return <div key={`sep-${i}`} className="menubar-sep" role="separator" />;
        const hasNested = !!(entry.submenu || entry.panel);
        return (
          <div key={entry.label + i} className="menubar-entry-wrap">
            <button
              type="button"
              ref={(element) => {
                if (element) entryRefs.current.set(i, element);
                else entryRefs.current.delete(i);
              }}
              role="menuitem"
              data-index={i}
              tabIndex={-1}
              aria-haspopup={hasNested ? 'menu' : undefined}
              aria-expanded={hasNested ? nested === i : undefined}
              className={'menubar-entry' + (nested === i ? ' open' : '')}
              disabled={entry.disabled}
              onMouseDown={(event) => event.preventDefault()}
              onMouseEnter={(event) => {
                event.currentTarget.focus({ preventScroll: true });
                setNested(hasNested ? i : null);
                setNestedByKey(false);
              }}
              onClick={() => {
                if (entry.action) {
                  close();
                  onChoose(entry.action);
                } else if (hasNested) {
                  setNested(i);
                  setNestedByKey(false);
                }
              }}
            >
              <span className="menubar-entry-label">{translate(entry.label)}</span>
              {entry.preview && <span className="menubar-entry-preview">{entry.preview}</span>}
              {entry.shortcut && <span className="menubar-entry-shortcut">{entry.shortcut}</span>}
              {hasNested && <span className="menubar-entry-arrow">›</span>}
            </button>
            {nested === i && entry.submenu && (
              <Dropdown
                entries={entry.submenu}
                submenu
                onChoose={onChoose}
                close={close}
                autoFocus={nestedByKey}
                onLeave={() => {
                  setNested(null);
                  entryRefs.current.get(i)?.focus();
                }}
              />
            )}
            {nested === i && entry.panel && <SidePanelView entry={entry} anchor={anchor} close={close} />}
          </div>
        );
      })}
    </div>
  );
}

export const MenuBar = forwardRef<MenuBarHandle, { menus: Menu[]; onAction: (action: string) => void }>(function MenuBar({ menus, onAction }, ref) {
  const [open, setOpen] = useState<number | null>(null);
  const [byKey, setByKey] = useState(false);
  const [current, setCurrent] = useState(0);
  const bar = useRef<HTMLDivElement>(null);
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const returnTo = useRef<HTMLElement | null>(null);

  const giveBack = () => {
    const target = returnTo.current;
    returnTo.current = null;
    if (target?.isConnected) giveFocus(target);
  };
  const close = () => setOpen(null);

  useDismiss(open !== null, bar, close);
  useImperativeHandle(ref, () => ({
    focus: () => {
      if (bar.current?.contains(document.activeElement)) {
        setOpen(null);
        giveBack();
        return;
      }
      returnTo.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
      setCurrent(0);
      buttons.current[0]?.focus();
    },
  }));

  const moveTo = (index: number, openIt: boolean) => {
    const next = (index + menus.length) % menus.length;
    setCurrent(next);
    buttons.current[next]?.focus();
    if (openIt) {
      setByKey(true);
      setOpen(next);
    }
  };

  const onButtonKey = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    switch (event.key) {
      case 'ArrowRight':
      case 'ArrowLeft':
        moveTo(index + (event.key === 'ArrowRight' ? 1 : -1), open !== null);
        break;
      case 'ArrowDown':
      case 'Enter':
      case ' ':
        setByKey(true);
        setOpen(index);
        break;
      case 'Escape':
        if (open !== null) setOpen(null);
        else giveBack();
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <div
      className="menubar"
      ref={bar}
      role="menubar"
      onKeyDown={(event) => {
        if (event.key === 'Escape' && open !== null && event.target instanceof HTMLElement && event.target.closest('.menubar-dropdown')) {
          event.preventDefault();
          event.stopPropagation();
          const index = open;
          setOpen(null);
          buttons.current[index]?.focus();
        } else if (event.key === 'Tab') {
          setOpen(null);
        }
      }}
    >
      {menus.map((menu, index) => (
        <div className="menubar-item" key={menu.label}>
          <button
            type="button"
            ref={(element) => {
              buttons.current[index] = element;
            }}
            className={'menubar-button' + (open === index ? ' open' : '')}
            role="menuitem"
            aria-haspopup="menu"
            aria-expanded={open === index}
            tabIndex={index === current ? 0 : -1}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => {
              setByKey(false);
              setCurrent(index);
              setOpen(open === index ? null : index);
            }}
            onMouseEnter={() => {
              if (open === null || open === index) return;
              setByKey(false);
              setOpen(index);
            }}
            onKeyDown={(event) => onButtonKey(event, index)}
          >
            {translate(menu.label)}
          </button>
          {open === index && (
            <Dropdown
              key={index}
              entries={menu.entries}
              autoFocus={byKey}
              close={close}
              onSideways={(step) => moveTo(index + step, true)}
              onChoose={(action) => {
                giveBack();
                onAction(action);
              }}
            />
          )}
        </div>
      ))}
    </div>
  );
});
