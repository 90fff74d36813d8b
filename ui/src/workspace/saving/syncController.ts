// Keeping the open project in step with other computers: the 10 s poll,
// the change-made-elsewhere flow, taking over a read-only session, and
// closing the project safely before the workspace is left.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isExternalChangeError, projectApi, syncApi } from '../../api/api';
import type { ConflictCopy, PreferencesDto, SyncStatus } from '../../api/types';
import { translate } from '../../i18n/i18n';
import { deviceLabel } from '../../start/timeFormat';
import type { EditorRegistry } from '../editorRegistry';
import type { ProjectState } from '../projectState';
import type { MergeOutcome } from './ConflictMergeDialog';

export const POLL_MS = 10000;

/** A merge waiting for the writer: of the project file (with what to do after), or of a copy. */
export type PendingConflict = { then?: () => Promise<void> } | { copy: ConflictCopy };

export function changedTitles(changed: string[]): string {
  return changed.slice(0, 3).join(', ') + (changed.length > 3 ? '…' : '');
}

export function useSyncController({
  prefs,
  registry,
  state,
  textReplaced,
}: {
  prefs: PreferencesDto | null;
  registry: EditorRegistry;
  state: ProjectState;
  textReplaced: () => void;
}) {
  const [syncStatus, setSyncStatus] = useState<SyncStatus | null>(null);
  const [openElsewhere, setOpenElsewhere] = useState<string | null>(null);
  const [newVersionFrom, setNewVersionFrom] = useState<string | null>(null);
  const [conflict, setConflict] = useState<PendingConflict | null>(null);
  const [conflictCopies, setConflictCopies] = useState<ConflictCopy[]>([]);
  const busy = useRef(false);
  const latest = useRef({ prefs, state, textReplaced, syncStatus, conflict });
  latest.current = { prefs, state, textReplaced, syncStatus, conflict };
  // From the flush before a reload or merge until the editors are rebuilt,
  // nothing can be typed: a word typed then would be pushed over the version
  // just read, or lost with the editor it was typed in.
  const releaseHold = useRef<(() => void) | null>(null);
  const holdEdits = useCallback(async () => {
    releaseHold.current ??= registry.holdEdits();
    // Let the editors become read-only before their text is taken.
    await new Promise((done) => setTimeout(done, 0));
  }, [registry]);
  const endHold = useCallback(() => {
    releaseHold.current?.();
    releaseHold.current = null;
  }, []);
  useEffect(() => endHold, [endHold]);

  /** After the core replaced the project: what was loaded before is dropped and shown anew. */
  const replaced = useCallback(async () => {
    registry.projectReplaced();
    await latest.current.state.refresh();
    latest.current.textReplaced();
  }, [registry]);

  const refreshSyncStatus = useCallback(() => {
    syncApi.getSyncStatus().then(setSyncStatus, () => undefined);
  }, []);

  const loadConflictCopies = useCallback(() => {
    syncApi.listConflictCopies().then((copies) => setConflictCopies(Array.isArray(copies) ? copies : []), () => undefined);
  }, []);

  const reloadFromOtherComputer = useCallback(async (device: string | null) => {
    const { changed } = await syncApi.reloadFromDisk();
    setNewVersionFrom(null);
    await replaced();
    const label = deviceLabel(device);
    latest.current.state.setStatus(
      changed?.length
        ? translate('Updated with changes from {device} ({titles})', { device: label, titles: changedTitles(changed) })
        : translate('Updated from {device}', { device: label }),
    );
  }, [replaced]);

  /**
   * A newer version on disk: with unsaved changes here the merge opens;
   * otherwise it is reloaded when `reload` says so, else offered.
   */
  const checkAndReload = useCallback(
    async (reload: (readOnly: boolean) => boolean) => {
      if (busy.current) return;
      busy.current = true;
      try {
        await holdEdits();
        await registry.flushAll();
        const [dirty, poll] = await Promise.all([projectApi.isProjectDirty(), syncApi.syncPoll()]);
        if (dirty) {
          setConflict({});
          return;
        }
        const s = latest.current.state;
        // Text the core refused lives only here: a reload would lose it.
        const unsent = [...s.unsentErrors(), ...registry.senderRefusals()];
        if (unsent.length) {
          setNewVersionFrom(poll.saved_by ?? '');
          s.setError(unsent[0]);
        } else if (reload(!!latest.current.syncStatus?.read_only)) await reloadFromOtherComputer(poll.saved_by);
        else setNewVersionFrom(poll.saved_by ?? '');
        busy.current = false;
        endHold();
      } catch (reason) {
        busy.current = false;
        endHold();
        latest.current.state.setError(String(reason));
      }
    },
    [registry, holdEdits, endHold, reloadFromOtherComputer],
  );

  const handleExternalChange = useCallback(
    () => checkAndReload((readOnly) => readOnly || latest.current.prefs?.sync?.auto_reload !== false),
    [checkAndReload],
  );

  /** The banner's Reload: what was typed is pushed first, and unsaved changes are merged, not overwritten. */
  const reloadOffered = useCallback(() => checkAndReload(() => true), [checkAndReload]);

  const closeThen = useCallback(
    async (continuation: () => Promise<void> | void) => {
      await registry.flushAll();
      try {
        await projectApi.closeProject();
      } catch (reason) {
        if (!isExternalChangeError(reason)) throw reason;
        busy.current = true;
        await holdEdits();
        setConflict({ then: () => closeThen(continuation) });
        return;
      }
      await continuation();
    },
    [registry, holdEdits],
  );

  const conflictDone = useCallback(async (outcome: MergeOutcome) => {
    const pending = latest.current.conflict;
    setConflict(null);
    busy.current = false;
    if (outcome === false || !pending) {
      endHold();
      return;
    }
    const s = latest.current.state;
    await replaced();
    endHold();
    if (outcome === 'changed-elsewhere') {
      // The copy went into the open project, which is now unsaved and
      // behind the file: that merge follows.
      await handleExternalChange();
      return;
    }
    s.setDirty(false);
    s.setStatus(translate('Combined the changes from both versions.'));
    if ('copy' in pending) {
      setConflictCopies((copies) => copies.filter((c) => c.path !== pending.copy.path));
      if (window.confirm(translate('Move the copy “{name}” to the recycle bin?', { name: pending.copy.file_name }))) {
        await syncApi.trashConflictCopy(pending.copy.path).catch((reason) => s.setError(String(reason)));
      }
    } else {
      await pending.then?.();
    }
  }, [replaced, endHold, handleExternalChange]);

  const takeOver = useCallback(async () => {
    try {
      await syncApi.syncTakeOver();
      refreshSyncStatus();
      latest.current.state.setStatus(translate('You can edit the project on this computer.'));
    } catch (reason) {
      latest.current.state.setError(String(reason));
    }
  }, [refreshSyncStatus]);

  const reviewConflictCopy = useCallback(
    async (copy: ConflictCopy) => {
      if (busy.current) return;
      busy.current = true;
      await holdEdits();
      await registry.flushAll();
      setConflict({ copy });
    },
    [registry, holdEdits],
  );

  useEffect(() => {
    refreshSyncStatus();
    loadConflictCopies();
    const timer = setInterval(() => {
      if (busy.current) return;
      syncApi.syncPoll().then(
        async (poll) => {
          setOpenElsewhere(poll.open_elsewhere ?? null);
          if (poll.external_change) await handleExternalChange();
        },
        () => undefined,
      );
    }, POLL_MS);
    return () => clearInterval(timer);
  }, [refreshSyncStatus, loadConflictCopies, handleExternalChange]);

  return {
    syncStatus,
    readOnly: syncStatus?.read_only ?? false,
    openElsewhere,
    newVersionFrom,
    conflict,
    conflictCopies,
    refreshSyncStatus,
    reloadFromOtherComputer,
    reloadOffered,
    handleExternalChange,
    closeThen,
    conflictDone,
    takeOver,
    reviewConflictCopy,
    ignoreConflictCopies: useCallback(() => setConflictCopies([]), []),
  };
}

export type SyncController = ReturnType<typeof useSyncController>;
