// The item's snapshots: take, rename, delete, restore and compare them.
import { useCallback, useEffect, useState } from 'react';
import { snapshotApi } from '../api/api';
import { translate, translatePlural } from '../i18n/i18n';
import { formatDateTime } from '../start/timeFormat';
import { CompareDialog, type Comparison } from './CompareDialog';

export interface SnapshotRow {
  id: string;
  name: string;
  created_at: string;
  word_count: number;
}

/** The snapshot's name, or its date and time when it has none. */
export const snapshotLabel = (s: SnapshotRow) => s.name || formatDateTime(s.created_at);

export function SnapshotsTab({
  documentId,
  title,
  reloadToken,
  onError,
  flushEditors,
  onRestored,
}: {
  documentId: string;
  title: string;
  reloadToken: string;
  onError(text: string): void;
  flushEditors(): Promise<void>;
  onRestored(): void;
}) {
  const [list, setList] = useState<SnapshotRow[]>([]);
  const [selected, setSelected] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [renaming, setRenaming] = useState<{ id: string; text: string } | null>(null);
  const [comparison, setComparison] = useState<Comparison | null>(null);

  const reload = useCallback(async () => {
    try {
      setList((await snapshotApi.listSnapshots(documentId)) as unknown as SnapshotRow[]);
    } catch (reason) {
      onError(String(reason));
    }
  }, [documentId, onError]);
  useEffect(() => {
    setSelected(null);
    setComparison(null);
  }, [documentId]);
  useEffect(() => void reload(), [reload, reloadToken]);

  const guarded = (work: () => Promise<void>) => () => void work().catch((reason) => onError(String(reason)));
  const take = guarded(async () => {
    await flushEditors();
    const made = (await snapshotApi.createSnapshot(documentId, name)) as unknown as SnapshotRow;
    setName('');
    setSelected(made.id);
    await reload();
  });
  const compare = (snapshot: SnapshotRow, other?: SnapshotRow) =>
    guarded(async () => {
      await flushEditors();
      setComparison({ snapshot, other });
    })();
  const restore = (snapshot: SnapshotRow) =>
    guarded(async () => {
      const question = translate('Replace the text of “{title}” with the snapshot “{snapshot}”?\n\nThe current text is kept as a new snapshot.', {
        title,
        snapshot: snapshotLabel(snapshot),
      });
      if (!window.confirm(question)) return;
      await flushEditors();
      await snapshotApi.restoreSnapshot(documentId, snapshot.id);
      setComparison(null);
      await reload();
      onRestored();
    })();
  const remove = (snapshot: SnapshotRow) =>
    guarded(async () => {
      if (!window.confirm(translate('Delete the snapshot “{name}”? This cannot be undone.', { name: snapshotLabel(snapshot) }))) return;
      await snapshotApi.deleteSnapshot(documentId, snapshot.id);
      if (selected === snapshot.id) setSelected(null);
      await reload();
    })();
  const finishRename = (send: boolean) => {
    const current = renaming && list.find((s) => s.id === renaming.id);
    setRenaming(null);
    if (!send || !current || !renaming || renaming.text.trim() === current.name) return;
    guarded(async () => {
      await snapshotApi.renameSnapshot(documentId, current.id, renaming.text);
      await reload();
    })();
  };

  const chosen = list.find((s) => s.id === selected) ?? null;
  return (
    <div className="inspector-snapshots">
      <form
        className="snapshot-form"
        onSubmit={(event) => {
          event.preventDefault();
          take();
        }}
      >
        <input type="text" value={name} placeholder={translate('Snapshot name (optional)')} onChange={(event) => setName(event.target.value)} />
        <button type="submit" className="btn-primary" title={translate('Take a snapshot of the current text (Ctrl+5)')}>
          {translate('Take')}
        </button>
      </form>
      {list.length === 0 ? (
        <p className="inspector-hint">
          {translate("No snapshots yet. A snapshot keeps a copy of this document's text that you can compare with later versions and restore.")}
        </p>
      ) : (
        <ul className="snapshot-list" role="listbox" aria-label={translate('Snapshots')}>
          {list.map((s) => (
            <li
              key={s.id}
              role="option"
              aria-selected={s.id === selected}
              className={'snapshot-row' + (s.id === selected ? ' selected' : '')}
              title={translate('Double-click to compare with the current text')}
              onClick={() => setSelected(s.id)}
              onDoubleClick={() => compare(s)}
            >
              {renaming?.id === s.id ? (
                <input
                  autoFocus
                  value={renaming.text}
                  onChange={(event) => setRenaming({ id: s.id, text: event.target.value })}
                  onBlur={() => finishRename(true)}
                  onKeyDown={(event) => {
                    if (event.key === 'Enter') finishRename(true);
                    if (event.key === 'Escape') {
                      event.stopPropagation();
                      finishRename(false);
                    }
                  }}
                />
              ) : (
                <div className="snapshot-name">{s.name || <em>{translate('Untitled snapshot')}</em>}</div>
              )}
              <div className="snapshot-meta">
                {formatDateTime(s.created_at)} · {translatePlural(s.word_count, '{n} word', '{n} words')}
              </div>
            </li>
          ))}
        </ul>
      )}
      {chosen && (
        <div className="snapshot-actions">
          <button type="button" onClick={() => compare(chosen)}>
            {translate('Compare with current')}
          </button>
          {list.length >= 2 && (
            <select
              value=""
              aria-label={translate('Compare with snapshot…')}
              onChange={(event) => {
                const other = list.find((s) => s.id === event.target.value);
                if (other) compare(chosen, other);
              }}
            >
              <option value="">{translate('Compare with snapshot…')}</option>
              {list
                .filter((s) => s.id !== chosen.id)
                .map((s) => (
                  <option key={s.id} value={s.id}>
                    {(s.name || translate('Untitled')) + ' — ' + formatDateTime(s.created_at)}
                  </option>
                ))}
            </select>
          )}
          <button type="button" onClick={() => restore(chosen)}>
            {translate('Restore')}
          </button>
          <button type="button" onClick={() => setRenaming({ id: chosen.id, text: chosen.name })}>
            {translate('Rename')}
          </button>
          <button type="button" className="danger" onClick={() => remove(chosen)}>
            {translate('Delete')}
          </button>
        </div>
      )}
      {comparison && (
        <CompareDialog
          documentId={documentId}
          title={title}
          comparison={comparison}
          onClose={() => setComparison(null)}
          onError={onError}
          onRestore={() => restore(comparison.snapshot)}
        />
      )}
    </div>
  );
}
