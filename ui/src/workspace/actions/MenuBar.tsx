// The page-drawn menu bar: a click opens a menu, pointing at another menu
// button while one is open switches to it, Escape or a press outside closes.
import { useRef, useState } from 'react';
import { translate } from '../../i18n/i18n';
import { useDismiss } from '../../ui/useDismiss';
import type { Menu } from './menuTree';

export function MenuBar({ menus, onAction }: { menus: Menu[]; onAction: (action: string) => void }) {
  const [open, setOpen] = useState<number | null>(null);
  const bar = useRef<HTMLDivElement>(null);

  useDismiss(open !== null, bar, () => setOpen(null));

  return (
    <div className="menubar" ref={bar} role="menubar">
      {menus.map((menu, index) => (
        <div className="menubar-item" key={menu.label}>
          <button
            type="button"
            className={'menubar-button' + (open === index ? ' open' : '')}
            aria-haspopup="menu"
            aria-expanded={open === index}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => setOpen(open === index ? null : index)}
            onMouseEnter={() => open !== null && setOpen(index)}
          >
            {translate(menu.label)}
          </button>
          {open === index && (
            <div className="menubar-dropdown" role="menu">
              {menu.entries.map((entry, i) =>
                'separator' in entry ? (
                  <div key={`sep-${i}`} className="menubar-sep" role="separator" />
                ) : (
                  <button
                    type="button"
                    key={entry.action + i}
                    role="menuitem"
                    className="menubar-entry"
                    disabled={entry.disabled}
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={() => {
                      setOpen(null);
                      onAction(entry.action);
                    }}
                  >
                    <span className="menubar-entry-label">{translate(entry.label)}</span>
                    {entry.shortcut && <span className="menubar-entry-shortcut">{entry.shortcut}</span>}
                  </button>
                ),
              )}
            </div>
          )}
        </div>
      ))}
    </div>
  );
}
