// The state every workspace view shares: the summary and binder list, the
// selection, the status and error line, the reload counter, and the text
// pushes to the core.
import { useCallback, useEffect, useRef, useState } from 'react';
import { documentApi, projectApi } from '../api/api';
import type { ProjectSummary } from '../api/types';
import { ROOT_TITLES, type BinderRow } from '../binder/binderModel';
import type { RichDoc } from '../editor/richDoc';
import type { EditorRegistry } from './editorRegistry';

/** A text push the core refused: kept and sent again at the next flush. */
export interface UnsentText {
  content: RichDoc;
  words: number;
  error: string;
}

export interface ProjectState {
  project: ProjectSummary | null;
  binder: BinderRow[];
  expanded: Set<string>;
  selectedId: string | null;
  selectedKind: string | null;
  error: string | null;
  status: string;
  reloadToken: number;
  /** A counter for the views that list snapshots: a new snapshot reloads only them. */
  snapshotToken: number;
  /** Counts the text pushes the core has answered; what counts the texts reads again when it moves. */
  pushedToken: number;
  /** The first read failed: the workspace shows only this text. */
  loadError: string | null;
  refresh(): Promise<void>;
  selectDoc(id: string | null, kind: string | null): void;
  toggleExpand(id: string): void;
  expand(id: string): void;
  handleContentChanged(id: string, content: RichDoc, words: number): Promise<void>;
  /** The page's own count of a text not yet answered by the core. */
  handleWordsCounted(id: string, words: number): void;
  handleTitleChanged(id: string, title: string): void;
  textReplaced(): void;
  snapshotsChanged(): void;
  setError(text: string | null): void;
  setStatus(text: string): void;
  setDirty(dirty: boolean): void;
  /** A refused push of this document that is still to be sent, if any. */
  unsentText(id: string): UnsentText | undefined;
  /** The refusals of pushes still unsent after the last flush. */
  unsentErrors(): string[];
}

export function useProjectState(registry: EditorRegistry, onTextPushed: () => void): ProjectState {
  const [project, setProject] = useState<ProjectSummary | null>(null);
  const [binder, setBinder] = useState<BinderRow[]>([]);
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const [selection, setSelection] = useState<{ id: string | null; kind: string | null }>({ id: null, kind: null });
  const [error, setError] = useState<string | null>(null);
  const [status, setStatus] = useState('');
  const [reloadToken, setReloadToken] = useState(0);
  const [snapshotToken, setSnapshotToken] = useState(0);
  const [pushedToken, setPushedToken] = useState(0);
  const [loadError, setLoadError] = useState<string | null>(null);
  const unsent = useRef(new Map<string, UnsentText>());
  // The page's own counts of texts typed and not yet answered: the core's
  // rows show them until the push is answered, so no count goes back to 0.
  const ownCounts = useRef(new Map<string, number>());
  const loaded = useRef(false);
  const binderIds = useRef(new Set<string>());
  binderIds.current = new Set(binder.map((row) => row.id));
  const pushedRef = useRef(onTextPushed);
  pushedRef.current = onTextPushed;

  const refresh = useCallback(async () => {
    try {
      const summary = await projectApi.getCurrentProject();
      if (!summary) throw 'project not open';
      loaded.current = true;
      setProject(summary);
      const own = ownCounts.current;
      setBinder(own.size ? summary.binder.map((row) => (own.has(row.id) ? { ...row, word_count: own.get(row.id)! } : row)) : summary.binder);
      const ids = new Set(summary.binder.map((row) => row.id));
      for (const id of unsent.current.keys()) if (!ids.has(id)) unsent.current.delete(id);
      setExpanded((before) => {
        const next = new Set([...before].filter((id) => ids.has(id)));
        for (const row of summary.binder) if (row.kind in ROOT_TITLES) next.add(row.id);
        return next;
      });
      setSelection((s) => (s.id && !ids.has(s.id) ? { id: null, kind: null } : s));
    } catch (reason) {
      if (!loaded.current) setLoadError(String(reason));
      setError(String(reason));
    }
  }, []);

  const showCount = useCallback((id: string, words: number) => {
    ownCounts.current.set(id, words);
    setBinder((rows) => (rows.some((row) => row.id === id && row.word_count !== words) ? rows.map((row) => (row.id === id ? { ...row, word_count: words } : row)) : rows));
  }, []);

  const push = useCallback(
    (id: string, content: RichDoc, words: number): Promise<void> => {
      if (registry.isGone(id)) {
        unsent.current.delete(id);
        return Promise.resolve();
      }
      showCount(id, words);
      setProject((p) => (p && !p.dirty ? { ...p, dirty: true } : p));
      const save = registry.track(id, documentApi.updateDocument({ id, content }));
      return save.then(
        () => {
          if (ownCounts.current.get(id) === words) ownCounts.current.delete(id);
          unsent.current.delete(id);
          setPushedToken((n) => n + 1);
          pushedRef.current();
        },
        (reason) => {
          const text = String(reason);
          // The last text of a document deleted meanwhile has nowhere to go.
          if (!binderIds.current.has(id) || registry.isGone(id)) return;
          unsent.current.set(id, { content, words, error: text });
          setError(text);
          throw text;
        },
      );
    },
    [registry, showCount],
  );

  // Refused pushes go out again with every flush until one gets through.
  useEffect(
    () =>
      registry.registerSender({
        flush: () =>
          Promise.allSettled([...unsent.current].map(([id, text]) => push(id, text.content, text.words))),
      }),
    [registry, push],
  );

  const handleTitleChanged = useCallback((id: string, title: string) => {
    setBinder((rows) => rows.map((row) => (row.id === id ? { ...row, title } : row)));
    documentApi.updateDocument({ id, title }).catch((reason) => setError(String(reason)));
  }, []);

  const setDirty = useCallback((dirty: boolean) => setProject((p) => (p && p.dirty !== dirty ? { ...p, dirty } : p)), []);

  return {
    project,
    binder,
    expanded,
    selectedId: selection.id,
    selectedKind: selection.kind,
    error,
    status,
    reloadToken,
    snapshotToken,
    pushedToken,
    loadError,
    refresh,
    selectDoc: useCallback((id, kind) => setSelection({ id, kind }), []),
    toggleExpand: useCallback(
      (id) =>
        setExpanded((before) => {
          const next = new Set(before);
          if (!next.delete(id)) next.add(id);
          return next;
        }),
      [],
    ),
    expand: useCallback((id) => setExpanded((before) => (before.has(id) ? before : new Set([...before, id]))), []),
    handleContentChanged: push,
    handleWordsCounted: showCount,
    handleTitleChanged,
    textReplaced: useCallback(() => setReloadToken((n) => n + 1), []),
    snapshotsChanged: useCallback(() => setSnapshotToken((n) => n + 1), []),
    setError,
    setStatus,
    setDirty,
    unsentText: useCallback((id) => unsent.current.get(id), []),
    unsentErrors: useCallback(() => [...unsent.current.values()].map((text) => text.error), []),
  };
}
