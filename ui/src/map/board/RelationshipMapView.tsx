// The relationship map: a full-window board over the workspace with the
// character cards, free items and lines, and the floating controls around
// it. Pointer gestures, keys, the clipboard and dropped files become edits
// of the map's data, which saves itself shortly after each change.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { DocumentSummary } from '../../api/types';
import { useCharacters } from '../../characters/CharacterProvider';
import { CharacterDialog } from '../../characters/CharactersPanel';
import type { CharacterRow } from '../../characters/characters';
import { translate } from '../../i18n/i18n';
import type { EditorRegistry } from '../../workspace/editorRegistry';
import { extentOf, type Box, type Point } from '../geometry/box';
import { findFreeSpot } from '../geometry/layout';
import { arrangeCharacters, useMapAutoPlacement } from '../geometry/placement';
import { highlightSet, MAP_FILTER_DEFAULTS, SceneMemory, type MapFilters } from '../geometry/scene';
import { ItemView } from '../editors/ItemView';
import { MapDetails, detailsTarget } from '../editors/MapDetails';
import { addCopies, arrangePlaces, copiesOf, deleteFromMap, join, moveNodes, setBackground, patchItem, setHidden, setPlaces, settleHeight, type Edit } from '../model/edits';
import { MapItemFactory, type NewKind } from '../model/factory';
import { CHARACTER_CARD_SIZE } from '../model/types';
import { useMapData } from '../model/useMapData';
import { CharacterCard, LineLabel, LinePath } from './BoardNodes';
import { ItemToolbar } from './ItemToolbar';
import { useMapClipboard } from './mapClipboard';
import { useMapKeyboard } from './mapKeyboard';
import { MapSidePanel, type SidePanelHandle } from './MapSidePanel';
import { MapToolbar } from './MapToolbar';
import { MapTopBar } from './MapTopBar';
import { MAP_LOCK_DEFAULTS, MAP_PANEL_DEFAULTS, MAP_PEN_DEFAULTS, useStoredSetting } from './settings';
import { beginPointer, type BoardGesture, type Tool } from './pointerInput';
import { useScene } from './useScene';
import { useBatchedMount } from './batchedMount';
import { useBoardPicture } from './useBoardPicture';
import { saveMapPicture } from '../export/exportMapImage';
import type { GestureSnapshot } from '../viewport/gestureSnapshot';
import { MapGround } from '../viewport/MapGround';
import { MapMinimap } from '../viewport/MapMinimap';
import { useMapViewport, useViewTransform, viewStorageKey, type CoveredMargins as Margins } from '../viewport/MapViewport';
import { MapZoomControls } from '../viewport/MapZoomControls';
import { groundAndInk, isDarkTheme, lineColour } from '../viewport/backgrounds';
import { applyFirstView, handleMapWheel } from '../viewport/gestures';

export interface RelationshipMapViewProps {
  project: { project_id: string; name: string };
  binder: DocumentSummary[];
  focus: string | null;
  readOnly: boolean;
  reloadToken: number;
  registry: EditorRegistry;
  error: string | null;
  onChanged: () => void;
  onSave: () => Promise<boolean>;
  onError: (text: string) => void;
  onClose: (changed: boolean, openId: string | null) => void;
}

const NOTICE_MS = 3200;
const NO_GESTURE: BoardGesture = {};
const NO_CHARACTERS: CharacterRow[] = [];
/** What one frame of the opening mounts: cards, items, lines (one drawing of them), labels. */
const MOUNT_BATCHES = [80, 80, 200, 100];
/** Lines are drawn in several drawings, so mounting or changing some lays out only theirs. */
const LINES_A_CHUNK = 200;

function chunksOf<T>(list: readonly T[], size: number): T[][] {
  const out: T[][] = [];
  for (let i = 0; i < list.length; i += size) out.push(list.slice(i, i + size));
  return out;
}

export function RelationshipMapView(props: RelationshipMapViewProps) {
  const { project, binder, focus, readOnly, reloadToken, registry, error, onChanged, onSave, onError, onClose } = props;
  const pid = project.project_id;
  const { characters, add, update } = useCharacters();
  const cast: CharacterRow[] = characters ?? NO_CHARACTERS;
  const [notice, setNotice] = useState<{ text: string; n: number } | null>(null);
  const showNotice = useCallback((text: string) => setNotice((n) => ({ text, n: (n?.n ?? 0) + 1 })), []);
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => setNotice(null), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice]);
  useEffect(() => {
    if (error) showNotice(error);
  }, [error, showNotice]);

  const { store, data } = useMapData({ readOnly, reloadToken, onSaved: onChanged, onError });
  const [filters, setFilters] = useStoredSetting<MapFilters>(`wm.map.filters.${pid}`, MAP_FILTER_DEFAULTS);
  const [panel, setPanel] = useStoredSetting('wm.map.panel', MAP_PANEL_DEFAULTS);
  const [pen, setPen] = useStoredSetting('wm.map.pen', MAP_PEN_DEFAULTS);
  const [lock, setLock] = useStoredSetting(`wm.map.lock.${pid}`, MAP_LOCK_DEFAULTS);
  const locked = readOnly || lock.on;

  const [tool, setToolState] = useState<Tool>('hand');
  const [spaceHeld, setSpaceHeld] = useState(false);
  const [selectionRaw, setSelection] = useState<string[]>([]);
  const [writing, setWriting] = useState<string | null>(null);
  const [hovered, setHovered] = useState<string | null>(null);
  const [dialogFor, setDialogFor] = useState<string | null>(null);
  const [gesture, setGesture] = useState<BoardGesture | null>(null);
  const [size, setSize] = useState({ w: 0, h: 0 });
  const [closing, setClosing] = useState(false);
  const board = useRef<HTMLDivElement>(null);
  const root = useRef<HTMLDivElement>(null);
  const side = useRef<SidePanelHandle>(null);
  const memory = useMemo(() => new SceneMemory(), []);
  const layer = useRef<HTMLDivElement>(null);
  const pictures = useRef<HTMLDivElement>(null);
  const control = useMapViewport(board, viewStorageKey(pid));
  const snapshotRef = useRef<GestureSnapshot | null>(null);
  const layerPaused = useCallback(() => snapshotRef.current?.active ?? false, []);
  useViewTransform(control, layer, layerPaused);
  const dark = isDarkTheme();

  useEffect(() => {
    const el = board.current;
    if (!el) return;
    // The observer's first report comes once the page is laid out, before it is painted: asking the size here would lay the
    // whole page out in the task that mounts the map.
    const observer = new ResizeObserver(() => setSize({ w: el.clientWidth, h: el.clientHeight }));
    observer.observe(el);
    root.current?.focus();
    // Not through React: the page must not scroll, so the wheel's listener may not be passive.
    const wheel = (event: WheelEvent) =>
      handleMapWheel(event, control, () => {
        const text = (event.target as Element).closest?.('.rm-item.selected .rm-item-body, .rm-item.writing textarea');
        return !!text && text.scrollHeight > text.clientHeight;
      });
    el.addEventListener('wheel', wheel, { passive: false });
    return () => {
      observer.disconnect();
      el.removeEventListener('wheel', wheel);
    };
  }, [control]);

  // Only the gestures that move boxes or bend a line change the scene: a pan, a marquee or a join never rebuild it.
  const sceneGesture = gesture && (gesture.moving || gesture.places || gesture.sizing || gesture.bending) ? gesture : NO_GESTURE;
  // Characters without a place get one; the first showing waits for them.
  const [firstShown, setFirstShown] = useState(false);
  const scene = useScene(data, cast, filters, sceneGesture, memory, firstShown);
  const existing = useMemo(() => {
    const ids = new Set<string>();
    if (!data || !scene) return ids;
    for (const c of cast) if (data.map.characters[c.id] && !data.map.characters[c.id].hidden) ids.add(c.id);
    for (const i of data.map.items) ids.add(i.id);
    for (const a of data.map.arrows) ids.add(a.id);
    for (const r of data.relationships) ids.add(r.id);
    return ids;
  }, [data, scene, cast]);
  const selection = useMemo(() => selectionRaw.filter((id) => existing.has(id)), [selectionRaw, existing]);
  const target = data ? detailsTarget(selection, data, cast) : null;

  const margins: Margins = { left: panel.open ? 264 : 12, right: target ? 308 : 12, top: 70, bottom: 84 };
  const marginsRef = useRef(margins);
  marginsRef.current = margins;
  const visibleCentre = useCallback((): Point => {
    const c = control.center(marginsRef.current);
    const r = board.current?.getBoundingClientRect();
    return control.toMap(c.x + (r?.left ?? 0), c.y + (r?.top ?? 0));
  }, [control]);

  const change = useCallback((edit: Edit, group?: string) => store.change(edit, group), [store]);
  const setTool = useCallback((t: Tool) => setToolState(t), []);
  const select = useCallback((ids: string[]) => setSelection(ids), []);

  const latest = useRef({ data, scene, selection, tool, locked });
  latest.current = { data, scene, selection, tool, locked };

  const factory = useMemo(
    () =>
      new MapItemFactory(() => ({
        locked: latest.current.locked,
        change,
        visibleCentre,
        freeSpot: (point, width, height) => findFreeSpot([...(latest.current.scene?.boxes.values() ?? [])], point, width, height),
        select,
        creationDone: () => setToolState((t) => (t === 'draw' || t === 'erase' ? 'hand' : t)),
        openForWriting: setWriting,
        notice: showNotice,
      })),
    [change, visibleCentre, select, showNotice],
  );

  useMapAutoPlacement({ data, characters, firstShown, visibleCentre, place: (places) => store.settle(setPlaces(places)) });

  const goToBox = useCallback(
    (box: Box, least: number) => control.goTo({ x: box.x + box.w / 2, y: box.y + box.h / 2 }, marginsRef.current, least),
    [control],
  );
  // A character's card is centred beside the details it opens; a hidden one is found by its place.
  const goTo = useCallback(
    (id: string) => {
      const place = store.data?.map.characters[id];
      if (place && cast.some((c) => c.id === id)) {
        const box = { x: place.x, y: place.y, w: CHARACTER_CARD_SIZE.width, h: CHARACTER_CARD_SIZE.height };
        control.goTo({ x: box.x + box.w / 2, y: box.y + box.h / 2 }, { ...marginsRef.current, right: 308 }, 0.85);
      } else {
        const box = latest.current.scene?.boxes.get(id);
        if (box) goToBox(box, 0.6);
      }
      setSelection([id]);
    },
    [goToBox, cast, store, control],
  );

  // The first view, once everybody has a place: the focus character, else the whole map.
  useEffect(() => {
    if (firstShown || !data || !characters || !scene || !size.w) return;
    if (characters.some((c) => !data.map.characters[c.id])) return;
    setFirstShown(true);
    if (focus && data.map.characters[focus]) {
      if (data.map.characters[focus].hidden) store.settle(setHidden([focus], false));
      const p = data.map.characters[focus];
      goToBox({ x: p.x, y: p.y, w: CHARACTER_CARD_SIZE.width, h: CHARACTER_CARD_SIZE.height }, 0.85);
      setSelection([focus]);
      return;
    }
    const first = () => applyFirstView(control, [...scene.boxes.values()], marginsRef.current);
    if (snapshotRef.current) snapshotRef.current.withoutPictures(first);
    else first();
  }, [firstShown, data, characters, scene, size.w, focus, store, control, goToBox]);

  // A character that becomes the one selection is scrolled into sight a moment later, unless a press comes first.
  const single = selection.length === 1 && cast.some((c) => c.id === selection[0]) ? selection[0] : null;
  useEffect(() => {
    if (!single) return;
    const timer = setTimeout(() => {
      const box = latest.current.scene?.boxes.get(single);
      const m = marginsRef.current;
      if (box) control.reveal(box, { ...m, top: 60, left: m.left - 20 });
    }, 320);
    const cancel = () => clearTimeout(timer);
    window.addEventListener('pointerdown', cancel, true);
    return () => {
      cancel();
      window.removeEventListener('pointerdown', cancel, true);
    };
  }, [single, control]);

  // Closing: whatever is unsaved goes first; a refused save keeps the map open.
  const close = useCallback(
    async (openId: string | null = null) => {
      if (closing) return;
      setClosing(true);
      try {
        await store.flush();
      } catch (reason) {
        setClosing(false);
        showNotice(String(reason));
        return;
      }
      onClose(store.relationshipsChanged(), openId);
    },
    [closing, store, onClose, showNotice],
  );

  useEffect(() => {
    registry.mapFlush = () => store.flush();
    return () => {
      if (registry.mapFlush) registry.mapFlush = null;
    };
  }, [registry, store]);

  const save = useCallback(async () => {
    try {
      await store.flush();
    } catch (reason) {
      showNotice(String(reason));
      return;
    }
    if (await onSave()) showNotice(translate('Project saved'));
  }, [store, onSave, showNotice]);

  const stopEditing = useCallback(() => {
    const id = writing;
    setWriting(null);
    const item = id ? store.data?.map.items.find((i) => i.id === id) : undefined;
    if (item?.kind === 'text' && !item.text.trim()) store.change(deleteFromMap([item.id]));
  }, [writing, store]);

  useMapKeyboard({
    locked,
    hasSelection: selection.length > 0,
    writing: writing !== null,
    save: () => void save(),
    find: () => {
      setPanel({ open: true });
      side.current?.focusFind();
    },
    close: () => void close(),
    focusBoard: () => root.current?.focus(),
    clearSelection: () => setSelection([]),
    setTool,
    holdSpace: setSpaceHeld,
    fitAll: () => scene && control.fit(extentOf(scene.boxes.values()), marginsRef.current),
    zoom: (f) => control.zoomAt(control.center(marginsRef.current), f),
    selectAll: () => scene && setSelection([...scene.boxes.keys()]),
    undo: () => store.undo(),
    redo: () => store.redo(),
    duplicate: () => {
      if (!data) return;
      const copies = copiesOf(data.map.items, data.map.arrows, selection, { x: 24, y: 24 });
      if (!copies.items.length) return;
      change(addCopies(copies.items, copies.arrows));
      setSelection(copies.items.map((i) => i.id));
    },
    deleteSelection: () => {
      if (!selection.length) return;
      change(deleteFromMap(selection));
      setSelection([]);
    },
    nudge: (dx, dy) => selection.length && change(moveNodes(selection, dx, dy), 'nudge'),
    addNew: (kind) => factory.addNew(kind),
  });

  useMapClipboard({
    projectId: pid,
    data,
    selection,
    locked,
    change,
    select,
    visibleCentre,
    addImages: (files) => void factory.addImages(files),
    addNote: (text) => factory.addNote(text),
  });

  const onPointerDown = (event: React.PointerEvent) => {
    if (!data || !scene) return;
    const target = event.target as Element;
    const inWriting = !!writing && !!target.closest(`[data-node="${writing}"]`);
    if (writing && !inWriting) stopEditing();
    // A press on the board gives the keys back to the board (a gesture's press keeps the focus where it was).
    if (!inWriting && !target.closest('input, textarea, select, button')) root.current?.focus({ preventScroll: true });
    setHovered(null);
    beginPointer(event.nativeEvent, () => ({
      data: store.data ?? data,
      scene: latest.current.scene ?? scene,
      view: control.view,
      control,
      tool,
      spaceHeld,
      locked,
      selection: latest.current.selection,
      pen,
      change,
      select,
      setGesture,
      stopAnimation: () => control.stop(),
      boardRect: () => board.current!.getBoundingClientRect(),
    }));
  };

  const onDoubleClick = (event: React.MouseEvent) => {
    if (locked || (tool !== 'hand' && tool !== 'select') || !data) return;
    const el = event.target as Element;
    if (el.closest('button, input, textarea, select, [data-join], [data-handle], [data-line]')) return;
    const nodeId = (el.closest('[data-node]') as HTMLElement | null)?.dataset.node;
    if (!nodeId) {
      factory.addNew('note', 0, control.toMap(event.clientX, event.clientY));
      return;
    }
    const item = data.map.items.find((i) => i.id === nodeId);
    if (item) {
      if (item.kind === 'document') void close(item.document);
      else if (item.kind !== 'image' && item.kind !== 'drawing') {
        setSelection([item.id]);
        setWriting(item.id);
      }
      return;
    }
    if (cast.some((c) => c.id === nodeId)) setDialogFor(nodeId);
  };

  const onPointerOver = (event: React.PointerEvent) => {
    // While the pictures show, what passes under a still pointer is the view moving, not a hover.
    if (gesture || event.buttons || snapshotRef.current?.active) return;
    const el = (event.target as Element).closest('[data-node],[data-line]') as HTMLElement | null;
    setHovered(el?.dataset.node ?? el?.dataset.line ?? null);
  };

  const onDrop = (event: React.DragEvent) => {
    const files = [...event.dataTransfer.files].filter((f) => f.type.startsWith('image/') || /\.(png|jpe?g|gif|webp|bmp|svg)$/i.test(f.name));
    if (!files.length) return;
    event.preventDefault();
    void factory.addImages(files, control.toMap(event.clientX, event.clientY));
  };

  const lit = scene && !gesture ? highlightSet(scene, hovered) : null;
  const classesOf = (id: string) => {
    let c = '';
    if (selection.includes(id)) c += ' selected';
    if (lit && !lit.has(id)) c += ' dim';
    if (gesture?.joining?.target === id) c += ' target';
    if (gesture?.erased?.includes(id)) c += ' erased';
    return c;
  };
  const singleItem = selection.length === 1 && data?.map.items.find((i) => i.id === selection[0]);
  const onlyItems = data && selection.length > 0 && selection.every((id) => data.map.items.some((i) => i.id === id));
  const moving = !!gesture && !gesture.panning;

  const background = data?.map.background || 'kraft';
  const boardClass = [
    'rm-board',
    `rm-tool-${spaceHeld ? 'hand' : tool}`,
    gesture?.panning ? 'panning' : '',
    locked ? 'locked' : '',
  ].join(' ');

  const patchOne = useCallback((id: string, fields: Record<string, unknown>) => change(patchItem(id, fields), `${id}.${Object.keys(fields).join(',')}`), [change]);
  const settleOne = useCallback((id: string, h: number) => store.settle(settleHeight(id, h)), [store]);
  const openDocument = useCallback((id: string) => void close(id), [close]);
  const renderItem = (item: (typeof scene & object)['items'][number]) => {
    const box = scene!.boxes.get(item.id)!;
    const open = writing === item.id;
    return (
      <ItemView
        key={item.id}
        item={item}
        box={box}
        classes={classesOf(item.id)}
        writing={open}
        writable={!readOnly}
        document={item.kind === 'document' ? binder.find((r) => r.id === item.document && !r.in_trash) : undefined}
        onPatch={patchOne}
        onStopEditing={stopEditing}
        onHeight={settleOne}
        onOpenDocument={openDocument}
        joinable={!locked}
        resizable={!locked && !!singleItem && singleItem.id === item.id && !open}
      />
    );
  };

  // A pan or zoom shows pictures of the board instead of repainting it every frame.
  const snapshot = useBoardPicture({ control, board, layer, pictures, scene, background, dark, labels: filters.labels, binder, enabled: !gesture || !!gesture.panning, gesturing: !!gesture });
  snapshotRef.current = snapshot;

  // A large board is shown a batch a frame when the map opens.
  const labelled = scene?.links.filter((l) => filters.labels || selection.includes(l.id) || lit?.has(l.id)) ?? [];
  const mount = useBatchedMount([scene?.cast.length ?? 0, scene?.items.length ?? 0, scene?.links.length ?? 0, labelled.length], MOUNT_BATCHES, firstShown);
  const [castShown, itemsShown, linksShown, labelsShown] = mount.shown;
  const mountedItems = scene?.items.slice(0, itemsShown) ?? [];
  const lowItems = mountedItems.filter((i) => i.kind === 'shape' || i.kind === 'image');
  const highItems = mountedItems.filter((i) => i.kind !== 'shape' && i.kind !== 'image');
  const lineChunks = chunksOf(scene?.links.slice(0, linksShown) ?? [], LINES_A_CHUNK);
  const joinLine = gesture?.joining && scene ? joinPreview(scene.boxes.get(gesture.joining.from), gesture.joining.target ? scene.boxes.get(gesture.joining.target) : undefined, gesture.joining.point) : null;
  const empty = data && characters && characters.length === 0 && data.map.items.length === 0;

  return (
    <div className="rm-root" ref={root} tabIndex={-1} onMouseDown={(e) => keepBoardFocus(e, root.current)}>
      <div
        ref={board}
        className={boardClass}
        aria-busy={mount.busy || undefined}
        onPointerDownCapture={(event) => {
          // A press while the picture shows: the live board comes back and gets the press on what lies under the pointer.
          if (!snapshot.active) return;
          snapshot.end();
          const under = document.elementFromPoint(event.clientX, event.clientY);
          if (under && under !== event.target && board.current?.contains(under)) {
            event.stopPropagation();
            under.dispatchEvent(new PointerEvent('pointerdown', event.nativeEvent));
          }
        }}
        onPointerDown={onPointerDown}
        style={{ ['--rm-ink' as string]: groundAndInk(background, dark).ink }}
        onPointerOver={onPointerOver}
        onPointerLeave={() => setHovered(null)}
        onDoubleClick={onDoubleClick}
        onDragOver={(e) => {
          if ([...e.dataTransfer.types].includes('Files')) e.preventDefault();
        }}
        onDrop={onDrop}
      >
        <MapGround viewport={control} background={background} dark={dark} />
        <div className="rm-layer" ref={layer} onLoadCapture={() => snapshot.invalidate()}>
          {lowItems.map(renderItem)}
          {lineChunks.map((chunk, n) => (
            <svg key={n} className="rm-lines" width="1" height="1">
              {chunk.map((l) => <LinePath key={l.id} link={l} stroke={lineColour(l.color, background, dark)} classes={classesOf(l.id) + (hovered === l.id ? ' hovered' : '')} />)}
            </svg>
          ))}
          {scene?.cast.slice(0, castShown).map((c) => (
            <CharacterCard key={c.id} character={c} box={scene.boxes.get(c.id)!} classes={classesOf(c.id)} joinable={!locked} />
          ))}
          {highItems.map(renderItem)}
          {labelled.slice(0, labelsShown).map((l) => (
            <LineLabel key={l.id} link={l} stroke={lineColour(l.color, background, dark)} classes={classesOf(l.id)} />
          ))}
          <svg className="rm-overlay" width="1" height="1">
            {joinLine && <path className="rm-join-preview" d={joinLine} />}
            {gesture?.stroke && gesture.stroke.length > 0 && (
              <polyline className="rm-stroke-preview" points={gesture.stroke.map((p) => `${p.x},${p.y}`).join(' ')} strokeWidth={pen.size} />
            )}
            {gesture?.marquee && <rect className="rm-marquee" x={gesture.marquee.x} y={gesture.marquee.y} width={gesture.marquee.w} height={gesture.marquee.h} />}
          </svg>
        </div>
        <div className="rm-pictures" ref={pictures} aria-hidden="true" />
        {empty && (
          <div className="rm-empty">
            <h2>{translate('Who is in the story?')}</h2>
            <p>{translate('Add the characters, then drag a line from one card to another to say what is between them.')}</p>
            {!locked && (
              <button
                type="button"
                className="primary"
                onClick={() => {
                  setPanel({ open: true, tab: 'characters' });
                  side.current?.focusAdd();
                }}
              >
                {translate('Add the first character')}
              </button>
            )}
          </div>
        )}
      </div>

      <MapTopBar
        characters={cast.length}
        relationships={data?.relationships.length ?? 0}
        canArrange={!locked && !moving && (scene?.cast.length ?? 0) > 0}
        canExport={(scene?.boxes.size ?? 0) > 0}
        filters={filters}
        relationshipsList={data?.relationships ?? []}
        background={background}
        locked={locked}
        onClose={() => void close()}
        onFind={() => {
          setPanel({ open: true });
          side.current?.focusFind();
        }}
        onArrange={() => {
          if (!scene || !data) return;
          void arrangeCharacters({
            scene,
            relationships: data.relationships,
            clearSelection: () => setSelection([]),
            fit: (box) => control.fit(box, marginsRef.current),
            showPlaces: (places) => setGesture(places ? { places } : null),
            commit: (places) => change(arrangePlaces(places)),
          });
        }}
        onExport={() => {
          if (!scene || !layer.current) return;
          void saveMapPicture({
            layer: layer.current,
            background,
            scene,
            dark,
            labels: filters.labels,
            projectName: project.name,
            notice: (text) => (text ? showNotice(text) : setNotice(null)),
            error: onError,
            documentTitle: (id) => binder.find((r) => r.id === id)?.title ?? '',
          });
        }}
        onFilters={setFilters}
        onBackground={(id) => change(setBackground(id), 'background')}
      />

      <MapSidePanel
        ref={side}
        open={panel.open}
        tab={panel.tab}
        onPanel={setPanel}
        characters={cast}
        data={data}
        binder={binder}
        locked={locked}
        onHover={setHovered}
        onGoTo={goTo}
        onShow={(id) => {
          if (!locked && data?.map.characters[id]?.hidden) change(setHidden([id], false));
        }}
        onToggleHidden={(id, hidden) => change(setHidden([id], hidden))}
        onAddCharacter={add}
        onAddDocument={(id, point) => factory.addDocument(id, point ? control.toMap(point.x, point.y) : null)}
        onPlaceCharacter={(id, point) => {
          const p = control.toMap(point.x, point.y);
          change(setPlaces([[id, { x: Math.round(p.x - CHARACTER_CARD_SIZE.width / 2), y: Math.round(p.y - CHARACTER_CARD_SIZE.height / 2) }]]));
          setSelection([id]);
        }}
        overBoard={(x, y) => {
          const r = board.current?.getBoundingClientRect();
          return !!r && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
        }}
      />

      {!locked && (
        <MapToolbar
          tool={tool}
          onTool={setTool}
          pen={pen}
          onPen={setPen}
          canUndo={store.canUndo}
          canRedo={store.canRedo}
          onUndo={() => store.undo()}
          onRedo={() => store.redo()}
          onAdd={(kind: NewKind, index: number, point: { x: number; y: number } | null) => factory.addNew(kind, index, point ? control.toMap(point.x, point.y) : null)}
          onPictures={(files) => void factory.addImages(files)}
          overBoard={(x, y) => {
            const r = board.current?.getBoundingClientRect();
            return !!r && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
          }}
          leftMargin={margins.left + 46}
          rightMargin={margins.right}
          width={size.w}
          minimapShown={panel.minimap && !target}
        />
      )}

      {!locked && !moving && onlyItems && data && scene && (
        <ItemToolbar
          viewport={control}
          items={data.map.items.filter((i) => selection.includes(i.id))}
          boxes={selection.map((id) => scene.boxes.get(id)).filter((b): b is Box => !!b)}
          boardHeight={size.h}
          boardWidth={size.w}
          leftMargin={panel.open ? 276 : 12}
          change={change}
          onDuplicate={() => {
            const copies = copiesOf(data.map.items, data.map.arrows, selection, { x: 24, y: 24 });
            change(addCopies(copies.items, copies.arrows));
            setSelection(copies.items.map((i) => i.id));
          }}
          onDelete={() => {
            change(deleteFromMap(selection));
            setSelection([]);
          }}
        />
      )}

      {target && data && (
        <MapDetails
          key={target.id}
          target={target}
          data={data}
          characters={cast}
          editable={!locked}
          change={change}
          onRole={(id, role) => void update({ id, role })}
          onEdit={(id) => setDialogFor(id)}
          onOpenSheet={(id) => void close(id)}
          onJoin={(from, to) => {
            const made = join(data, from, to);
            change(made.edit);
            setSelection([made.id]);
          }}
          onDelete={() => {
            change(deleteFromMap(selection));
            setSelection([]);
          }}
          onSelect={(id) => setSelection([id])}
          onGoTo={goTo}
          onHover={setHovered}
          onClose={() => setSelection([])}
        />
      )}

      <MapZoomControls
        viewport={control}
        margins={margins}
        extent={() => (latest.current.scene ? extentOf(latest.current.scene.boxes.values()) : null)}
        locked={lock.on}
        readOnly={readOnly}
        onToggleLock={() => {
          setWriting(null);
          setLock({ on: !lock.on });
        }}
        minimap={panel.minimap}
        onToggleMinimap={() => setPanel({ minimap: !panel.minimap })}
      />
      {panel.minimap && !target && scene && <MapMinimap viewport={control} scene={scene} />}

      {notice && (
        <div className="rm-notice" role="status" key={notice.n}>
          {notice.text}
        </div>
      )}
      {dialogFor && cast.find((c) => c.id === dialogFor) && (
        <CharacterDialog character={cast.find((c) => c.id === dialogFor)!} onOpenSheet={() => void close(dialogFor)} onClose={() => setDialogFor(null)} />
      )}
    </div>
  );
}

/** The straight preview of a join: from the start box to the target box or the pointer. */
function joinPreview(from: Box | undefined, to: Box | undefined, pointer: Point): string | null {
  if (!from) return null;
  const a = { x: from.x + from.w / 2, y: from.y + from.h / 2 };
  const b = to ? { x: to.x + to.w / 2, y: to.y + to.h / 2 } : pointer;
  return `M${a.x} ${a.y}L${b.x} ${b.y}`;
}

/** A press in a floating control (but a field or choice) keeps the focus on the board. */
function keepBoardFocus(event: React.MouseEvent, root: HTMLElement | null) {
  const el = event.target as HTMLElement;
  if (el.closest('input, textarea, select, [contenteditable="true"], .rm-item.writing')) return;
  if (el.closest('button, .rm-float')) {
    event.preventDefault();
    root?.focus();
  }
}
