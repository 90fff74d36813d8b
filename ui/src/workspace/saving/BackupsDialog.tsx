// The local backups of the open project, newest first, each restorable.
import { useEffect, useState } from 'react';
import { backupApi } from '../../api/api';
import type { LocalBackup } from '../../api/types';
import { formatDateTime } from '../../start/timeFormat';
import { currentLanguage, translate } from '../../i18n/i18n';
import { Dialog } from '../../ui/Dialog';

export function backupSize(bytes: number): string {
  return new Intl.NumberFormat(currentLanguage()).format(Math.round(bytes / 1024)) + ' KB';
}

export function BackupsDialog({
  onClose,
  onRestored,
  onError,
}: {
  onClose: () => void;
  onRestored: () => void;
  onError: (text: string) => void;
}) {
  const [backups, setBackups] = useState<LocalBackup[] | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    backupApi.listLocalBackups().then(
      (rows) => live && setBackups(rows),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [onError]);

  const restore = async (backup: LocalBackup) => {
    if (!window.confirm(translate('Replace the project with the backup from {date}?', { date: formatDateTime(backup.created_at) }))) return;
    setBusy(true);
    try {
      await backupApi.restoreLocalBackup(backup.path);
      onRestored();
    } catch (reason) {
      onError(String(reason));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      title={translate('Backups')}
      icon="clock"
      className="backups-dialog"
      label={translate('Backups')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <button type="button" onClick={onClose}>
          {translate('Close')}
        </button>
      }
    >
      {backups === null ? (
        <p className="muted">{translate('Loading…')}</p>
      ) : backups.length === 0 ? (
        <p className="muted">{translate('There are no backups of this project on this computer yet.')}</p>
      ) : (
        <ul className="backup-list">
          {backups.map((backup) => (
            <li key={backup.path} className="backup-row">
              <span className="backup-date">{formatDateTime(backup.created_at)}</span>
              <span className="backup-size">{backupSize(backup.size)}</span>
              <button type="button" disabled={busy} onClick={() => void restore(backup)}>
                {translate('Restore')}
              </button>
            </li>
          ))}
        </ul>
      )}
      <p className="muted backup-note">
        {translate(
          'These backups are kept only on this computer. For versions saved on another computer, use your cloud\'s version history (right-click the file → Version history).',
        )}
      </p>
    </Dialog>
  );
}
