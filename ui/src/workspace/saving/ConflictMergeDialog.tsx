// The merge of the open project with another version of it: the project
// file as another computer saved it, or a conflict copy. Every differing
// item is listed with where it changed; items changed on both sides ask for
// a choice. Choices made on a description that later edits overtook are
// refused by the core; the items are then described again, the choices
// made so far kept where they still fit.
import { useCallback, useEffect, useRef, useState } from 'react';
import { EXTERNAL_CHANGE_ERROR, syncApi } from '../../api/api';
import type { ConflictCopy } from '../../api/types';
import { currentLanguage, translate } from '../../i18n/i18n';
import { Dialog, Spinner } from '../../ui/Dialog';
import {
  CHANGED_SINCE_COMPARED,
  canKeepBoth,
  choicesToSend,
  initialChoices,
  itemTitle,
  memberLabel,
  memberName,
  otherSideLabel,
  resultLabel,
  textDiffers,
  whereLabel,
  type ConflictDiff,
  type ConflictItem,
  type DiffChunk,
  type MergeChoice,
  type SyncConflict,
} from './conflictModel';

/** How the dialog ended: merged and saved, given up, or merged a copy while the file changed meanwhile. */
export type MergeOutcome = boolean | 'changed-elsewhere';

function Chunks({ chunks }: { chunks: DiffChunk[] }) {
  return (
    <div className="sync-diff-text">
      {chunks.map((chunk, i) =>
        chunk.kind === 'insert' ? <ins key={i}>{chunk.text}</ins> : chunk.kind === 'delete' ? <del key={i}>{chunk.text}</del> : <span key={i}>{chunk.text}</span>,
      )}
    </div>
  );
}

export function ConflictItemDiff({ id, device, onError }: { id: string; device: string; onError: (text: string) => void }) {
  const [diff, setDiff] = useState<ConflictDiff | null>(null);
  useEffect(() => {
    let live = true;
    syncApi.syncConflictDiff(id).then(
      (result) => live && setDiff(result as unknown as ConflictDiff),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [id]);
  if (!diff) return <div className="sync-diff muted">{translate('Comparing…')}</div>;
  const members = diff.members ?? [];
  // A difference in the notes alone leaves the text equal: it is shown then
  // only when there is nothing else to show.
  const showText = textDiffers(diff) || members.length === 0;
  return (
    <div className="sync-diff">
      <div className="sync-diff-legend">
        <del>{device}</del> → <ins>{translate('This computer')}</ins>
      </div>
      {showText && (
        <section className="sync-diff-member">
          {members.length > 0 && <h4>{memberName('text')}</h4>}
          <Chunks chunks={diff.chunks} />
        </section>
      )}
      {members.map((m) => (
        <section key={m.member} className="sync-diff-member">
          <h4>{memberName(m.member)}</h4>
          <Chunks chunks={m.chunks} />
        </section>
      ))}
    </div>
  );
}

export function ConflictItemRow({
  item,
  device,
  choice,
  onChoice,
  open,
  onToggle,
  onError,
}: {
  item: ConflictItem;
  device: string;
  choice: MergeChoice | undefined;
  onChoice: (choice: MergeChoice) => void;
  open: boolean;
  onToggle: () => void;
  onError: (text: string) => void;
}) {
  const result = resultLabel(item);
  const members = item.members ?? [];
  return (
    <li className="sync-item">
      <div className="sync-item-row">
        <span className="sync-item-title">{itemTitle(item)}</span>
        <span className="sync-item-where muted">{whereLabel(item, device)}</span>
        {result !== null ? (
          <span className="sync-item-result">✓ {result}</span>
        ) : (
          <>
            {item.comparable && (
              <button type="button" className="link-button sync-item-toggle" aria-expanded={open} onClick={onToggle}>
                {open ? translate('Hide differences') : translate('Show differences')}
              </button>
            )}
            <select
              className="sync-item-choice"
              aria-label={translate('Version of “{title}”', { title: itemTitle(item) })}
              value={choice ?? item.suggested}
              onChange={(event) => onChoice(event.target.value as MergeChoice)}
            >
              <option value="local">{translate('This computer')}</option>
              <option value="remote">{device}</option>
              {canKeepBoth(item) && <option value="both">{translate('Keep both')}</option>}
            </select>
          </>
        )}
      </div>
      {members.length > 0 && (
        <div className="sync-item-members muted">
          {translate('Differs in: {members}', { members: members.map((m) => memberLabel(m, device)).join(' · ') })}
        </div>
      )}
      {open && <ConflictItemDiff id={item.id} device={device} onError={onError} />}
    </li>
  );
}

export function ConflictMergeDialog({
  copy,
  onDone,
  onError,
}: {
  /** The conflict copy under review; none for the project file. */
  copy: ConflictCopy | null;
  onDone: (outcome: MergeOutcome) => void;
  onError: (text: string | null) => void;
}) {
  const [conflict, setConflict] = useState<SyncConflict | null>(null);
  const [choices, setChoices] = useState<Record<string, MergeChoice>>({});
  const [openDiff, setOpenDiff] = useState<string | null>(null);
  const [applying, setApplying] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const chosen = useRef(choices);
  chosen.current = choices;
  const ended = useRef(false);
  const end = (outcome: MergeOutcome) => {
    if (ended.current) return;
    ended.current = true;
    onDone(outcome);
  };

  /** Reads the description; on a first failure the dialog gives up, later ones keep it. */
  const describe = useCallback(async (first: boolean) => {
    setConflict(null);
    setOpenDiff(null);
    try {
      const described = (await syncApi.getSyncConflict(copy?.path)) as unknown as SyncConflict;
      setChoices(initialChoices(described.items, chosen.current));
      setConflict(described);
    } catch (reason) {
      onError(String(reason));
      if (first) end(false);
      else setFailure(String(reason));
    }
  }, [copy?.path]);

  useEffect(() => void describe(true), [describe]);

  const device = otherSideLabel(conflict ?? (copy ? { device_name: '', copy_name: copy.file_name } : null));

  const apply = async () => {
    if (!conflict) return;
    setApplying(true);
    setFailure(null);
    const when = new Intl.DateTimeFormat(currentLanguage(), { dateStyle: 'short', timeStyle: 'short' }).format(new Date());
    const label = translate('Version from {device} ({date})', { device, date: when });
    try {
      await syncApi.resolveSyncConflict(choicesToSend(conflict.items, choices), label);
      onError(null);
      end(true);
    } catch (reason) {
      const text = String(reason);
      setApplying(false);
      if (text === EXTERNAL_CHANGE_ERROR && copy) {
        // The copy is merged in, but the file changed meanwhile: that merge comes next.
        end('changed-elsewhere');
        return;
      }
      onError(text);
      setFailure(text);
      // Overtaken by an edit here, or by a newer version of the file: the
      // two are compared again and nothing chosen so far is lost.
      if (text === CHANGED_SINCE_COMPARED || text === EXTERNAL_CHANGE_ERROR) await describe(false);
    }
  };

  const cancel = copy
    ? () => {
        void syncApi.cancelSyncConflict().catch(() => undefined);
        end(false);
      }
    : null;

  const title = copy ? translate('Combine with another copy') : translate('Changes on two computers');
  return (
    <Dialog
      title={title}
      icon="swap"
      className="sync-dialog sync-conflict"
      label={title}
      onOutside={null}
      onEscape={cancel}
      footer={
        <>
          {cancel && (
            <button type="button" onClick={cancel}>
              {translate('Cancel')}
            </button>
          )}
          <button type="button" className="primary" disabled={!conflict || applying} onClick={() => void apply()}>
            {copy ? translate('Combine') : translate('Apply')}
          </button>
        </>
      }
    >
      {failure && (
        <p className="error dialog-error" role="alert">
          {failure}
        </p>
      )}
      {!conflict ? (
        <p className="muted">
          <Spinner /> {translate('Comparing…')}
        </p>
      ) : (
        <>
          <p>
            {copy
              ? translate('“{file}” has changes that are not in the open project.', { file: conflict.copy_name ?? '' })
              : translate('This project was changed here and on {device}.', { device })}
          </p>
          {conflict.items.length === 0 ? (
            <p className="muted">{translate('Both versions have the same documents.')}</p>
          ) : (
            <ul className="sync-items">
              {conflict.items.map((item) => (
                <ConflictItemRow
                  key={item.id}
                  item={item}
                  device={device}
                  choice={choices[item.id]}
                  onChoice={(choice) => setChoices((c) => ({ ...c, [item.id]: choice }))}
                  open={openDiff === item.id}
                  onToggle={() => setOpenDiff((id) => (id === item.id ? null : item.id))}
                  onError={(text) => onError(text)}
                />
              ))}
            </ul>
          )}
          <p className="muted sync-note">
            {translate('“Keep both” keeps this computer\'s text and saves the other one as a snapshot of the document, so nothing is lost.')}
          </p>
        </>
      )}
    </Dialog>
  );
}
