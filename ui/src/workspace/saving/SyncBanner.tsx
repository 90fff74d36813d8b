import { translate } from '../../i18n/i18n';
import { deviceLabel } from '../../start/timeFormat';

export function SyncBanner({
  readOnly,
  openElsewhere,
  newVersionFrom,
  onTakeOver,
  onReload,
}: {
  readOnly: boolean;
  openElsewhere: string | null;
  newVersionFrom: string | null;
  onTakeOver: () => void;
  onReload: () => void;
}) {
  if (readOnly) {
    return (
      <div className="sync-banner" role="status">
        <b>{translate('Read-only')}</b>
        <span>
          {openElsewhere !== null
            ? translate('This project is open on {device}. Changes saved there appear here.', { device: deviceLabel(openElsewhere) })
            : translate('Opened read-only. Changes saved on the other computer appear here.')}
        </span>
        <button type="button" onClick={onTakeOver}>
          {translate('Edit anyway')}
        </button>
      </div>
    );
  }
  if (newVersionFrom === null) return null;
  return (
    <div className="sync-banner" role="status">
      <span>{translate('{device} saved a newer version of this project.', { device: deviceLabel(newVersionFrom) })}</span>
      <button type="button" onClick={onReload}>
        {translate('Reload')}
      </button>
    </div>
  );
}
