// The centre column: the format bar, one editor pane or two side by side or
// stacked, and the split toolbar. The active pane follows the workspace's
// selection and reports its item back. While split, what the primary pane
// shows as editable text is read-only in the secondary, so two editors
// never write the same text.
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { rowById, type BinderRow } from '../../binder/binderModel';
import { translate } from '../../i18n/i18n';
import type { EditorApi } from '../editorApi';
import { FormatBar } from '../format/FormatBar';
import { ParagraphFormatDialog } from '../format/ParagraphFormatDialog';
import { EMPTY_FORMAT_STATE, type FormatState } from '../formatState';
import { EditorPane } from './EditorPane';
import type { PaneCallbacks } from './paneCallbacks';
import { ratioAt, secondaryCandidate, storedSplit, storeSplit, type SplitMode } from './splitState';

type PaneKey = 'primary' | 'secondary';

const SAME_IDS = (a: string[], b: string[]) => a.length === b.length && a.every((id, i) => id === b[i]);

export function EditorArea({
  binder,
  selectedId,
  onSelect,
  reloadToken,
  readOnly,
  suspended = false,
  toolbarExtra,
  onAddComment,
  callbacks,
}: {
  binder: BinderRow[];
  selectedId: string | null;
  onSelect: (id: string, kind: string) => void;
  reloadToken: number;
  readOnly: boolean;
  suspended?: boolean;
  toolbarExtra?: ReactNode;
  /** The format bar's comment button. */
  onAddComment?: () => void;
  callbacks: PaneCallbacks;
}) {
  const initial = useMemo(storedSplit, []);
  const [split, setSplit] = useState<SplitMode>(initial.mode);
  const [ratio, setRatio] = useState(initial.ratio);
  const [primaryId, setPrimaryId] = useState<string | null>(selectedId);
  const [secondaryId, setSecondaryId] = useState<string | null>(initial.mode === 'none' ? null : initial.secondaryId);
  const [active, setActive] = useState<PaneKey>('primary');
  const [apis, setApis] = useState<Record<PaneKey, EditorApi | null>>({ primary: null, secondary: null });
  const [formats, setFormats] = useState<Record<PaneKey, FormatState>>({ primary: EMPTY_FORMAT_STATE, secondary: EMPTY_FORMAT_STATE });
  const [shown, setShown] = useState<Record<PaneKey, string[]>>({ primary: [], secondary: [] });
  const [paragraphOpen, setParagraphOpen] = useState(false);
  const row = useRef<HTMLDivElement>(null);
  const isSplit = split !== 'none';
  const activePane: PaneKey = isSplit ? active : 'primary';
  const { registry } = callbacks;

  const latestSelect = useRef(onSelect);
  latestSelect.current = onSelect;

  useEffect(() => storeSplit(split, ratio, secondaryId), [split, ratio, secondaryId]);
  useEffect(() => registry.onPaneFocused(activePane), [registry, activePane]);

  // Whether a pane's item came from following the selection. Such an item is
  // never reported back: while the selection moves faster than the panes
  // redraw, the pane's item is an older selection, and reporting it would
  // pull the selection back and lose the keys in between.
  const [followed, setFollowed] = useState<Record<PaneKey, boolean>>({ primary: true, secondary: false });
  const showIn = useCallback((pane: PaneKey, id: string | null, follows: boolean) => {
    if (pane === 'primary') setPrimaryId(id);
    else setSecondaryId(id);
    setFollowed((f) => (f[pane] === follows ? f : { ...f, [pane]: follows }));
  }, []);

  // The active pane takes what the workspace selects ...
  const lastSelected = useRef(selectedId);
  useEffect(() => {
    if (selectedId === lastSelected.current) return;
    lastSelected.current = selectedId;
    showIn(activePane, selectedId, true);
  }, [selectedId, activePane]);

  // ... and reports what it shows as the selection when it changed on its
  // own, or when another pane becomes the active one.
  const activeId = activePane === 'primary' ? primaryId : secondaryId;
  const reportedFor = useRef({ activePane, split });
  useEffect(() => {
    const paneChanged = reportedFor.current.activePane !== activePane || reportedFor.current.split !== split;
    reportedFor.current = { activePane, split };
    if (followed[activePane] && !paneChanged) return;
    const item = rowById(binder, activeId);
    if (!item || item.id === lastSelected.current) return;
    lastSelected.current = item.id;
    latestSelect.current(item.id, item.kind);
  }, [activeId, split, activePane]);

  // Items that vanish from the binder: the primary shows nothing, the split ends.
  useEffect(() => {
    if (!binder.length) return;
    const has = (id: string | null) => !!id && binder.some((r) => r.id === id);
    if (primaryId && !has(primaryId)) setPrimaryId(null);
    if (isSplit && secondaryId && !has(secondaryId)) closeSplit();
  }, [binder]);

  const closeSplit = useCallback(() => {
    setSplit('none');
    setSecondaryId(null);
    setActive('primary');
    setShown((s) => ({ ...s, secondary: [] }));
    registry.onPaneFocused('primary');
  }, [registry]);

  const openSplit = (mode: 'vertical' | 'horizontal') => {
    if (!isSplit) showIn('secondary', secondaryCandidate(binder, primaryId), false);
    setSplit(mode);
  };

  const swap = () => {
    if (!secondaryId) return;
    showIn('primary', secondaryId, false);
    showIn('secondary', primaryId, false);
    setActive('primary');
  };

  const closePrimary = () => {
    showIn('primary', secondaryId, false);
    closeSplit();
  };

  const startDivider = (event: ReactMouseEvent<HTMLDivElement>) => {
    event.preventDefault();
    const box = row.current?.getBoundingClientRect();
    if (!box) return;
    const vertical = split === 'vertical';
    document.body.classList.add(vertical ? 'col-resizing' : 'row-resizing');
    const move = (e: MouseEvent) => setRatio(vertical ? ratioAt(e.clientX - box.left, box.width) : ratioAt(e.clientY - box.top, box.height));
    const stop = () => {
      document.body.classList.remove('col-resizing', 'row-resizing');
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', stop);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', stop);
  };

  const paneCallbacks = (pane: PaneKey): PaneCallbacks => ({
    ...callbacks,
    registerEditorApi: (key, api) => {
      callbacks.registerEditorApi(key, api);
      setApis((a) => (a[pane] === api ? a : { ...a, [pane]: api }));
      if (!api) setFormats((f) => ({ ...f, [pane]: EMPTY_FORMAT_STATE }));
    },
    onFormatChange: (_key, state) => setFormats((f) => (f[pane] === state ? f : { ...f, [pane]: state })),
    onPaneFocused: (key) => {
      if (isSplit) setActive(pane);
      callbacks.onPaneFocused(key);
    },
  });
  const primaryCallbacks = useMemo(() => paneCallbacks('primary'), [callbacks, isSplit]);
  const secondaryCallbacks = useMemo(() => paneCallbacks('secondary'), [callbacks, isSplit]);
  const onShown = useCallback((pane: PaneKey) => (_key: string, ids: string[]) => setShown((s) => (SAME_IDS(s[pane], ids) ? s : { ...s, [pane]: ids })), []);
  const onPrimaryShown = useMemo(() => onShown('primary'), [onShown]);
  const onSecondaryShown = useMemo(() => onShown('secondary'), [onShown]);

  const locked = isSplit ? shown.primary : [];
  const lockWarning = isSplit && shown.secondary.some((id) => locked.includes(id));
  const api = apis[activePane];
  const format = api ? formats[activePane] : EMPTY_FORMAT_STATE;

  const pane = (key: PaneKey) => (
    <EditorPane
      key={key}
      documentId={key === 'primary' ? primaryId : secondaryId}
      paneKey={key}
      binder={binder}
      editable={!readOnly}
      lockedIds={key === 'secondary' ? locked : []}
      reloadToken={reloadToken}
      active={isSplit && activePane === key}
      onClose={isSplit ? (key === 'primary' ? closePrimary : closeSplit) : undefined}
      onDisplayedIds={key === 'primary' ? onPrimaryShown : onSecondaryShown}
      onOpenDocument={(paneKey, id) => {
        showIn(paneKey === 'secondary' ? 'secondary' : 'primary', id, false);
        setActive(paneKey === 'secondary' ? 'secondary' : 'primary');
      }}
      callbacks={key === 'primary' ? primaryCallbacks : secondaryCallbacks}
    />
  );

  const splitButton = (label: string, title: string, run: () => void, disabled = false, pressed?: boolean) => (
    <button
      type="button"
      className={'split-tb-btn' + (pressed ? ' active' : '')}
      title={title}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={run}
    >
      {label}
    </button>
  );

  return (
    <div className="editor-area">
      <FormatBar editorApi={suspended ? null : api} format={format} onParagraphFormatting={() => setParagraphOpen(true)} onAddComment={onAddComment} />
      <div className="split-toolbar" role="toolbar" aria-label={translate('Panes')}>
        {splitButton(translate('Single'), translate('Single editor'), closeSplit, !isSplit, !isSplit)}
        {splitButton(translate('Vertical'), translate('Split vertically (side by side)'), () => openSplit('vertical'), false, split === 'vertical')}
        {splitButton(translate('Horizontal'), translate('Split horizontally (stacked)'), () => openSplit('horizontal'), false, split === 'horizontal')}
        {isSplit && (
          <>
            <span className="split-tb-sep" aria-hidden="true" />
            {splitButton(translate('Toggle orientation'), translate('Toggle orientation'), () => setSplit(split === 'vertical' ? 'horizontal' : 'vertical'))}
            {splitButton(translate('Swap'), translate('Swap panes'), swap, !secondaryId)}
            {splitButton(translate('Close'), translate('Close secondary pane'), closeSplit)}
          </>
        )}
        {lockWarning && (
          <span
            className="split-lock-warning"
            title={translate('A document shown here is also open in the primary pane. It is read-only in the second pane to avoid overwrites.')}
          >
            {'⚠ '}
            {translate('Same document in both panes — read-only in the second pane')}
          </span>
        )}
        <span className="split-toolbar-fill" />
        {toolbarExtra}
      </div>
      {suspended ? (
        <p className="pane-empty">{translate('Composition mode is open.')}</p>
      ) : (
        <div ref={row} className={'pane-row' + (isSplit ? ` split-${split}` : '')}>
          {/* One child list in both layouts, so the primary pane is never rebuilt by a split. */}
          <div key="primary" className="pane-slot" style={{ flex: isSplit ? `0 0 calc(${ratio * 100}% - 3px)` : '1 1 0' }}>
            {pane('primary')}
          </div>
          {isSplit && (
            <div
              key="divider"
              className="pane-divider"
              role="separator"
              aria-orientation={split === 'vertical' ? 'vertical' : 'horizontal'}
              onMouseDown={startDivider}
            />
          )}
          {isSplit && (
            <div key="secondary" className="pane-slot" style={{ flex: '1 1 0' }}>
              {pane('secondary')}
            </div>
          )}
        </div>
      )}
      {paragraphOpen && api && (
        <ParagraphFormatDialog editorApi={api} format={format} onClose={() => setParagraphOpen(false)} onError={callbacks.onError} />
      )}
    </div>
  );
}
