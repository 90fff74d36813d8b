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

  const refreshSyncStatus = useCallback(() => {
    syncApi.getSyncStatus().then(setSyncStatus, () => undefined);
  }, []);

  const loadConflictCopies = useCallback(() => {
    syncApi.listConflictCopies().then((copies) => setConflictCopies(Array.isArray(copies) ? copies : []), () => undefined);
  }, []);

  const reloadFromOtherComputer = useCallback(async (device: string | null) => {
    const { changed } = await syncApi.reloadFromDisk();
    setNewVersionFrom(null);
    await latest.current.state.refresh();
    latest.current.textReplaced();
    const label = deviceLabel(device);
    latest.current.state.setStatus(
      changed?.length
        ? translate('Updated with changes from {device} ({titles})', { device: label, titles: changedTitles(changed) })
        : translate('Updated from {device}', { device: label }),
    );
  }, []);

  const handleExternalChange = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    try {
      await registry.flushAll();
      const [dirty, poll] = await Promise.all([projectApi.isProjectDirty(), syncApi.syncPoll()]);
      if (dirty) {
        setConflict({});
        return;
      }
      const { prefs: p, syncStatus: status } = latest.current;
      if (status?.read_only || p?.sync?.auto_reload !== false) await reloadFromOtherComputer(poll.saved_by);
      else setNewVersionFrom(poll.saved_by ?? '');
      busy.current = false;
    } catch (reason) {
      busy.current = false;
      latest.current.state.setError(String(reason));
    }
  }, [registry, reloadFromOtherComputer]);

  const closeThen = useCallback(
    async (continuation: () => Promise<void> | void) => {
      await registry.flushAll();
      try {
        await projectApi.closeProject();
      } catch (reason) {
        if (!isExternalChangeError(reason)) throw reason;
        busy.current = true;
        setConflict({ then: () => closeThen(continuation) });
        return;
      }
      await continuation();
    },
    [registry],
  );

  const conflictDone = useCallback(async (ok: boolean) => {
    const pending = latest.current.conflict;
    setConflict(null);
    busy.current = false;
    if (!ok || !pending) return;
    const s = latest.current.state;
    await s.refresh();
    latest.current.textReplaced();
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
  }, []);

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
      await registry.flushAll();
      busy.current = true;
      setConflict({ copy });
    },
    [registry],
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
    handleExternalChange,
    closeThen,
    conflictDone,
    takeOver,
    reviewConflictCopy,
    ignoreConflictCopies: useCallback(() => setConflictCopies([]), []),
  };
}

export type SyncController = ReturnType<typeof useSyncController>;
