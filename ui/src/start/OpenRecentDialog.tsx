import { useCallback, useEffect, useState } from 'react';
import { startApi } from '../api/api';
import type { RecentProject } from '../api/types';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import { formatRecentTime } from './timeFormat';

export function OpenRecentDialog({ onOpen, onClose }: { onOpen: (path: string) => void; onClose: () => void }) {
  const [rows, setRows] = useState<RecentProject[] | null>(null);
  const [error, setError] = useState('');
  const [selected, setSelected] = useState<string | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);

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

  const remove = (path: string) => {
    setError('');
    startApi.removeRecentProject(path).then(load, (reason) => setError(String(reason)));
  };

  const locate = (old: string) => {
    setError('');
    startApi
      .pickProjectFile()
      .then(async (path) => {
        if (!path) return;
        await startApi.removeRecentProject(old);
        onOpen(path);
      })
      .catch((reason) => setError(String(reason)));
  };

  let body;
  if (loadFailed) body = null;
  else if (rows === null) body = <p className="hint">{translate('Loading recent projects…')}</p>;
  else if (rows.length === 0) body = <p className="hint">{translate('No recent projects yet.')}</p>;
  else
    body = (
      <ul className="recent-list">
        {rows.map((row) => (
          <li
            key={row.path}
            className={
              'recent-item' + (row.available ? '' : ' unavailable') + (selected === row.path ? ' selected' : '')
            }
            onClick={() => row.available && setSelected(row.path)}
            onDoubleClick={() => row.available && onOpen(row.path)}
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
