import { useEffect, useState } from 'react';
import { projectApi } from '../api/api';
import type { OpenedProject } from '../api/types';
import { translate } from '../i18n/i18n';

// The frame of an open project; binder, editor and inspector mount here.
export function Workspace({
  opened,
  onBackToStart,
}: {
  opened: OpenedProject | null;
  onBackToStart: (reason?: 'import') => void;
}) {
  const [name, setName] = useState(opened?.manifest?.name ?? '');
  const [error, setError] = useState('');

  useEffect(() => {
    let live = true;
    projectApi
      .getCurrentProject()
      .then((summary) => live && summary && setName(summary.name))
      .catch(() => {});
    return () => {
      live = false;
    };
  }, []);

  const close = () => {
    setError('');
    projectApi
      .closeProject()
      .then(() => onBackToStart())
      .catch((reason) => setError(String(reason)));
  };

  return (
    <div className="workspace-root">
      <div className="workspace-head">
        <h1 className="workspace-name">{name}</h1>
        <button onClick={close}>{translate('Close Project')}</button>
      </div>
      {error && <div className="error workspace-error">{error}</div>}
    </div>
  );
}
