import { useCallback, useEffect, useRef, useState } from 'react';
import { startApi } from '../api/api';
import type { RecentProject } from '../api/types';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { itemKeyDown } from '../ui/roving';
import { UiIcon } from '../ui/UiIcon';
import { formatRecentTime } from './timeFormat';

/** `onOpen` receives the path to open and, after Locate, the entry it replaces once it has opened. */
export function OpenRecentDialog({
  onOpen,
  onClose,
}: {
  onOpen: (path: string, replaces?: string) => void;
  onClose: () => void;
}) {
  const [rows, setRows] = useState<RecentProject[] | null>(null);
  const [error, setError] = useState('');
  const [selected, setSelected] = useState<string | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  // The row that holds the list's one tab stop.
  const [activeRow, setActiveRow] = useState(0);
  const list = useRef<HTMLUListElement>(null);
  const loaded = rows !== null;

  const load = useCallback(() => {
    startApi.listRecentProjects().then(
      (list) => {
        setRows(list);
        setLoadFailed(false);
        // A removed row is no longer there to be opened.
        setSelected((path) => (list.some((row) => row.path === path && row.available) ? path : null));
      },
      (reason) => {
        setLoadFailed(true);
        setError(String(reason));
      },
    );
  }, []);
  useEffect(load, [load]);
  useEffect(() => {
    setActiveRow((at) => Math.min(at, Math.max(0, (rows?.length ?? 1) - 1)));
  }, [rows]);
  // The rows are the dialog's field: once they are there the focus moves to
  // them, unless it has been taken somewhere else meanwhile.
  useEffect(() => {
    const box = list.current?.closest<HTMLElement>('.dialog');
    const active = document.activeElement;
    if (!box || !(active === box || box.querySelector('.dialog-footer')?.contains(active))) return;
    list.current?.querySelector<HTMLElement>('.recent-item[tabindex="0"]')?.focus();
  }, [loaded]);

  const remove = (path: string) => {
    setError('');
    startApi.removeRecentProject(path).then(load, (reason) => setError(String(reason)));
  };

  // The old entry goes only once the chosen file has opened: a failed open keeps it.
  const locate = (old: string) => {
    setError('');
    startApi.pickProjectFile().then(
      (path) => path && onOpen(path, old),
      (reason) => setError(String(reason)),
    );
  };

  let body;
  if (loadFailed) body = null;
  else if (rows === null) body = <p className="hint">{translate('Loading recent projects…')}</p>;
  else if (rows.length === 0) body = <p className="hint">{translate('No recent projects yet.')}</p>;
  else
    body = (
      <ul className="recent-list" ref={list} role="listbox" aria-label={translate('Open Recent')}>
        {rows.map((row, index) => (
          <li
            key={row.path}
            className={
              'recent-item' + (row.available ? '' : ' unavailable') + (selected === row.path ? ' selected' : '')
            }
            role="option"
            aria-selected={selected === row.path}
            tabIndex={index === activeRow ? 0 : -1}
            onClick={() => {
              setActiveRow(index);
              if (row.available) setSelected(row.path);
            }}
            onDoubleClick={() => row.available && onOpen(row.path)}
            onKeyDown={(event) =>
              itemKeyDown(
                event,
                list.current,
                '.recent-item',
                index,
                'list',
                (enter) => {
                  if (!row.available) return;
                  // Enter on the chosen row opens it, as a double click does.
                  if (enter && selected === row.path) onOpen(row.path);
                  else setSelected(row.path);
                },
                setActiveRow,
              )
            }
          >
            <UiIcon name="folderOpen" size={16} />
            <div className="recent-text">
              <div className="recent-name">{row.name}</div>
              <div className="recent-path">{row.path}</div>
            </div>
            <span className="recent-time figures">{formatRecentTime(row.last_opened)}</span>
            <span className={'recent-state' + (row.available ? '' : ' missing')}>
              {row.available ? translate('Available') : translate('Missing')}
            </span>
            {!row.available && (
              <button
                className="subtle"
                title={translate('Find the file on this computer')}
                onClick={(event) => {
                  event.stopPropagation();
                  locate(row.path);
                }}
              >
                {translate('Locate…')}
              </button>
            )}
            <button
              className="subtle recent-remove"
              title={translate('Remove from list')}
              onClick={(event) => {
                event.stopPropagation();
                remove(row.path);
              }}
            >
              <UiIcon name="cross" size={13} />
            </button>
          </li>
        ))}
      </ul>
    );

  return (
    <Dialog
      title={translate('Open Recent')}
      icon="clock"
      className="recent-dialog"
      onOutside={onClose}
      footer={
        <>
          <button onClick={onClose}>{translate('Close')}</button>
          <button className="primary" disabled={!selected} onClick={() => selected && onOpen(selected)}>
            {translate('Open')}
          </button>
        </>
      }
    >
      {error && <p className="error recent-error">{error}</p>}
      {body}
    </Dialog>
  );
}
