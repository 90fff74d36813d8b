// Scrivenings: the texts of a container or of a document's subtree one
// after another, each in its own editor. The pane's editor operations are
// those of the section last focused; its flush pushes every section.
import { Fragment, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { documentApi } from '../../api/api';
import type { DocumentRecord } from '../../api/types';
import { flattenBinder, isContainerKind, rowById, type BinderRow } from '../../binder/binderModel';
import { translate } from '../../i18n/i18n';
import type { EditorApi } from '../editorApi';
import type { RichDoc } from '../richDoc';
import { RichTextEditor } from '../RichTextEditor';
import type { PaneCallbacks } from './paneCallbacks';

interface Entry {
  row: BinderRow;
  depth: number;
}

export function scriveningsEntries(binder: BinderRow[], rootId: string, includeRoot: boolean, plain: boolean): Entry[] {
  const root = rowById(binder, rootId);
  const out: Entry[] = [];
  if (includeRoot && root && !isContainerKind(root.kind)) out.push({ row: root, depth: 0 });
  for (const { meta, depth } of flattenBinder(binder, rootId)) {
    if (isContainerKind(meta.kind) && plain) continue;
    out.push({ row: meta, depth });
  }
  return out;
}

export function ScriveningsView({
  rootId,
  includeRoot,
  binder,
  paneKey,
  lockedIds,
  held = false,
  plain = false,
  onOpenDocument,
  onDisplayedIds,
  callbacks,
}: {
  rootId: string;
  includeRoot: boolean;
  binder: BinderRow[];
  paneKey: string;
  lockedIds: string[];
  /** A reload or merge is under way: every section is read-only for the moment. */
  held?: boolean;
  plain?: boolean;
  onOpenDocument: (id: string, kind: string) => void;
  onDisplayedIds?: (ids: string[]) => void;
  callbacks: PaneCallbacks;
}) {
  const entries = useMemo(() => scriveningsEntries(binder, rootId, includeRoot, plain), [binder, rootId, includeRoot, plain]);
  const sectionIds = entries.filter((e) => !isContainerKind(e.row.kind)).map((e) => e.row.id);
  const [docs, setDocs] = useState<Map<string, DocumentRecord>>(new Map());
  const requested = useRef(new Set<string>());
  const editors = useRef(new Map<string, EditorApi>());
  const currentId = useRef<string | null>(null);
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const idsKey = sectionIds.join(',');
  const [loads, setLoads] = useState<Map<string, number>>(new Map());

  const displayed = useRef(onDisplayedIds);
  displayed.current = onDisplayedIds;
  useEffect(() => displayed.current?.(idsKey ? idsKey.split(',') : []), [idsKey]);
  useEffect(() => () => displayed.current?.([]), []);

  // A section that was read-only because the other pane edits its text is
  // fetched again when it becomes editable here, so old text is never pushed.
  const lockedBefore = useRef(new Set(lockedIds));
  useEffect(() => {
    const freed = [...lockedBefore.current].filter((id) => !lockedIds.includes(id) && requested.current.has(id));
    lockedBefore.current = new Set(lockedIds);
    if (!freed.length) return;
    for (const id of freed) requested.current.delete(id);
    setDocs((before) => new Map([...before].filter(([id]) => !freed.includes(id))));
    setLoads((before) => new Map([...before, ...freed.map((id): [string, number] => [id, (before.get(id) ?? 0) + 1])]));
  }, [lockedIds]);

  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  useEffect(() => {
    const wanted = sectionIds.filter((id) => !requested.current.has(id));
    if (!wanted.length) return;
    for (const id of wanted) requested.current.add(id);
    // Sent together; shown together, so the sections are laid out once.
    void Promise.allSettled(
      wanted.map((id) =>
        latest.current.registry
          .pushedAndSettled(id)
          .then(() => documentApi.getDocument(id))
          .then((doc) => {
            const unsent = latest.current.unsentText(id);
            return unsent ? { ...doc, content: unsent.content, word_count: unsent.words } : doc;
          }),
      ),
    ).then((results) => {
      if (!mounted.current) return;
      const loaded = new Map<string, DocumentRecord>();
      results.forEach((result, i) => {
        if (result.status === 'fulfilled') loaded.set(wanted[i], result.value);
        else {
          requested.current.delete(wanted[i]);
          latest.current.onError(String(result.reason));
        }
      });
      setDocs((before) => new Map([...before, ...loaded]));
    });
  }, [idsKey, loads]);

  const publish = useCallback(() => {
    const current = currentId.current ? editors.current.get(currentId.current) : undefined;
    const first = current ?? editors.current.values().next().value;
    if (!first) {
      latest.current.registerEditorApi(paneKey, null);
      return;
    }
    latest.current.registerEditorApi(paneKey, {
      ...first,
      flush: async () => {
        await Promise.allSettled([...editors.current.values()].map((api) => api.flush()));
      },
    });
  }, [paneKey]);

  const register = useCallback(
    (id: string) => (api: EditorApi | null) => {
      if (api) {
        editors.current.set(id, api);
        if (!currentId.current) currentId.current = id;
      } else {
        editors.current.delete(id);
        if (currentId.current === id) currentId.current = editors.current.keys().next().value ?? null;
      }
      publish();
    },
    [publish],
  );

  // Made anew for every load of the pane: once the core replaced the
  // project, what these sections hold is stale and never pushed.
  const [generation] = useState(() => callbacks.registry.generation);
  const pushed = useCallback(
    (id: string) => (content: RichDoc, words: number) =>
      generation === latest.current.registry.generation ? latest.current.onContentChanged(id, content, words) : Promise.resolve(),
    [generation],
  );

  if (!sectionIds.length) {
    return <p className="pane-empty">{translate('There are no documents here yet. Add some in the binder or on the corkboard.')}</p>;
  }
  return (
    <div className="pane-scroll scrivenings">
      {entries.map(({ row, depth }) => {
        if (isContainerKind(row.kind)) {
          return (
            <h3 key={row.id} className="scrivenings-folder" style={{ paddingLeft: 32 + 12 * depth }}>
              {row.title}
            </h3>
          );
        }
        const doc = docs.get(row.id);
        const locked = lockedIds.includes(row.id);
        return (
          <Fragment key={row.id}>
            <section className={'scrivenings-section' + (locked ? ' locked' : '')}>
              {!plain && (
                <div className="scrivenings-separator">
                  <button
                    type="button"
                    className="scrivenings-title"
                    title={translate('Open this document on its own')}
                    onClick={() => onOpenDocument(row.id, row.kind)}
                  >
                    {row.title}
                  </button>
                  {locked && <span className="scrivenings-locked">{translate('read-only, open in the other pane')}</span>}
                </div>
              )}
              {doc ? (
                <RichTextEditor
                  key={loads.get(row.id) ?? 0}
                  initialContent={doc.content}
                  documentId={row.id}
                  editable={!locked && !held}
                  paneId={paneKey}
                  onContentChanged={pushed(row.id)}
                  onWordsCounted={(words) => latest.current.onWordsCounted(row.id, words)}
                  registerApi={register(row.id)}
                  registerFormatState={(state) => {
                    if (currentId.current === row.id) latest.current.onFormatChange?.(paneKey, state);
                  }}
                  onFocused={(key) => {
                    currentId.current = row.id;
                    publish();
                    latest.current.onPaneFocused(key);
                  }}
                  onError={callbacks.onError}
                />
              ) : (
                <p className="pane-loading">{translate('Loading…')}</p>
              )}
            </section>
          </Fragment>
        );
      })}
    </div>
  );
}
