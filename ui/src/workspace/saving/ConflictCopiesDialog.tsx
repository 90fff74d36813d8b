// Conflict copies that cloud apps left beside the project: each can be
// reviewed and combined with the open project (its content is read by the
// core, never shown here), or all are set aside until the next open.
import type { ConflictCopy } from '../../api/types';
import { translate } from '../../i18n/i18n';
import { formatDateTime } from '../../start/timeFormat';
import { Dialog } from '../../ui/Dialog';

export function ConflictCopiesDialog({
  copies,
  onReview,
  onIgnore,
}: {
  copies: ConflictCopy[];
  onReview: (copy: ConflictCopy) => void;
  onIgnore: () => void;
}) {
  const title = copies.length === 1 ? translate('Another copy of this project was found') : translate('Other copies of this project were found');
  return (
    <Dialog
      title={title}
      icon="copy"
      className="sync-dialog sync-copies"
      label={title}
      onOutside={onIgnore}
      onEscape={onIgnore}
      footer={
        <button type="button" onClick={onIgnore}>
          {translate('Ignore')}
        </button>
      }
    >
      <p className="muted">{translate('Cloud apps make these copies when two computers changed the project at the same time.')}</p>
      <ul className="sync-copies-list">
        {copies.map((copy) => (
          <li key={copy.path} className="sync-copy-row">
            <span className="sync-copy-name" title={copy.path}>
              {copy.file_name}
            </span>
            <span className="sync-copy-time muted">{formatDateTime(copy.modified_at)}</span>
            <button type="button" onClick={() => onReview(copy)}>
              {translate('Review and combine')}
            </button>
          </li>
        ))}
      </ul>
    </Dialog>
  );
}
