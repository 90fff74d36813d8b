// A snapshot compared with the current text or with another snapshot.
import { useEffect, useState } from 'react';
import { snapshotApi } from '../api/api';
import { formatNumber, translate } from '../i18n/i18n';
import { formatDateTime } from '../start/timeFormat';
import { Dialog } from '../ui/Dialog';
import { trimEqualRuns, type DiffChunk } from './inspectorModel';
import type { SnapshotRow } from './SnapshotsTab';

export interface Comparison {
  snapshot: SnapshotRow;
  other?: SnapshotRow;
}

interface DiffResult {
  chunks: DiffChunk[];
  words_added: number;
  words_removed: number;
}

const legend = (s: SnapshotRow) => (s.name ? `${s.name} (${formatDateTime(s.created_at)})` : formatDateTime(s.created_at));

export function CompareDialog({
  documentId,
  title,
  comparison,
  onClose,
  onError,
  onRestore,
}: {
  documentId: string;
  title: string;
  comparison: Comparison;
  onClose(): void;
  onError(text: string): void;
  onRestore(): void;
}) {
  const { snapshot, other } = comparison;
  const [diff, setDiff] = useState<DiffResult | null>(null);
  const [changesOnly, setChangesOnly] = useState(true);
  useEffect(() => {
    let live = true;
    snapshotApi.diffSnapshot(documentId, snapshot.id, other?.id).then(
      (result) => live && setDiff(result as unknown as DiffResult),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [documentId, snapshot.id, other?.id]);

  // Of two snapshots the older is "before".
  const otherOlder = !!other && other.created_at < snapshot.created_at;
  const before = otherOlder ? other! : snapshot;
  const after = other ? (otherOlder ? snapshot : other) : null;
  const chunks = diff ? (changesOnly ? trimEqualRuns(diff.chunks) : diff.chunks) : [];

  return (
    <Dialog
      title={translate('Compare — {title}', { title })}
      className="compare-dialog"
      style={{ width: 860, maxWidth: '94vw', maxHeight: '90vh' }}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <button type="button" onClick={onClose}>
            {translate('Close')}
          </button>
          <button type="button" className="btn-primary" onClick={onRestore}>
            {translate('Restore this snapshot')}
          </button>
        </>
      }
    >
      <div className="compare-legend">
        <del>{legend(before)}</del> → <ins>{after ? legend(after) : translate('Current text')}</ins>
        {diff && (
          <>
            <span className="compare-figures">
              {translate('+{added} / −{removed} words', { added: formatNumber(diff.words_added), removed: formatNumber(diff.words_removed) })}
            </span>
            <label className="compare-only">
              <input type="checkbox" checked={changesOnly} onChange={(event) => setChangesOnly(event.target.checked)} />
              {translate('Changes only')}
            </label>
          </>
        )}
      </div>
      <div className="compare-body">
        {!diff
          ? translate('Comparing…')
          : diff.chunks.every((c) => c.kind === 'equal')
            ? translate('The texts are identical.')
            : chunks.map((chunk, i) =>
                chunk.kind === 'insert' ? <ins key={i}>{chunk.text}</ins> : chunk.kind === 'delete' ? <del key={i}>{chunk.text}</del> : <span key={i}>{chunk.text}</span>,
              )}
      </div>
    </Dialog>
  );
}
