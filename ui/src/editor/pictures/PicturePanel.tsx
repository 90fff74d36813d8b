// The panel beside the selected picture: how it sits with the text, its
// width and opacity, its alignment or fit, and replacing or deleting it.
// Pressing the panel leaves the focus in the text.
import type { Editor } from '@tiptap/core';
import { useEffect, useState, type ReactNode } from 'react';
import { translate } from '../../i18n/i18n';
import type { TextImage } from '../richDoc';
import {
  alignPicture,
  changePictureLayout,
  deletePicture,
  updatePicture,
  type PictureInsertion,
  type SelectedPicture,
} from './pictureEditing';
import { PICTURE_LAYOUTS, PICTURE_MAX_WRAP_WIDTH, type PictureAlign } from './pictureRecord';

const PANEL_WIDTH = 296;
const GAP = 12;

function placement(editor: Editor, picture: SelectedPicture, height: number): { left: number; top: number } | null {
  const page = (editor.view.dom as HTMLElement).getBoundingClientRect();
  const element = editor.view.nodeDOM(picture.pos) as HTMLElement | null;
  const box = element?.getBoundingClientRect();
  const scroller = (editor.view.dom as HTMLElement).closest('.rt-editor-host')?.parentElement?.getBoundingClientRect();
  if (!box || (scroller && (box.bottom < scroller.top || box.top > scroller.bottom))) return null;
  let left: number;
  if (page.right + GAP + PANEL_WIDTH + GAP <= window.innerWidth) left = page.right + GAP;
  else if (page.left - GAP - PANEL_WIDTH >= GAP) left = page.left - GAP - PANEL_WIDTH;
  else left = window.innerWidth - PANEL_WIDTH - GAP;
  const floor = Math.max(GAP, (scroller?.top ?? 0) + GAP);
  const top = Math.max(floor, Math.min(box.top, window.innerHeight - height - GAP));
  return { left, top };
}

function Slider({
  label,
  value,
  min,
  max,
  onPreview,
  onCommit,
}: {
  label: string;
  value: number;
  min: number;
  max: number;
  onPreview: (v: number) => void;
  onCommit: (v: number, refocus: boolean) => void;
}) {
  const [shown, setShown] = useState(Math.round(value * 100));
  useEffect(() => setShown(Math.round(value * 100)), [value]);
  const commit = (refocus: boolean) => {
    if (shown !== Math.round(value * 100)) onCommit(shown / 100, refocus);
  };
  return (
    <label className="picture-slider">
      <span>{label}</span>
      <input
        type="range"
        min={Math.round(min * 100)}
        max={Math.round(max * 100)}
        value={shown}
        onChange={(e) => {
          const v = Number(e.target.value);
          setShown(v);
          onPreview(v / 100);
        }}
        onPointerUp={() => commit(true)}
        onKeyUp={() => commit(false)}
        onBlur={() => commit(false)}
      />
      <span className="picture-slider-value">{shown} %</span>
    </label>
  );
}

function PanelButton({ pressed, title, onClick, children }: { pressed?: boolean; title?: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className={'picture-button' + (pressed ? ' pressed' : '')} aria-pressed={pressed} title={title} onClick={onClick}>
      {children}
    </button>
  );
}

export function PicturePanel({ editor, picture, insertion }: { editor: Editor; picture: SelectedPicture; insertion: PictureInsertion }) {
  const [height, setHeight] = useState(300);
  const [, setTick] = useState(0);
  useEffect(() => {
    const again = () => setTick((n) => n + 1);
    window.addEventListener('resize', again);
    window.addEventListener('scroll', again, true);
    return () => {
      window.removeEventListener('resize', again);
      window.removeEventListener('scroll', again, true);
    };
  }, []);
  const place = placement(editor, picture, height);
  if (!place) return null;
  const { image, layout } = picture;
  const run = (tr: ReturnType<typeof updatePicture>, refocus = true) => {
    if (tr) editor.view.dispatch(tr);
    if (refocus) editor.commands.focus();
  };
  const preview = (name: '--w' | 'opacity', v: number) => {
    const element = editor.view.nodeDOM(picture.pos) as HTMLElement | null;
    if (!element) return;
    if (name === '--w') element.style.setProperty('--w', String(v));
    else element.querySelector('img')?.style.setProperty('opacity', String(v));
  };
  const set = (change: Partial<TextImage>, refocus: boolean) => run(updatePicture(editor.state, picture.pos, { ...image, ...change }), refocus);
  const maxW = layout === 'wrap' ? PICTURE_MAX_WRAP_WIDTH : Math.max(1, image.width);
  const align = (image.align as PictureAlign | undefined) ?? (layout === 'wrap' ? 'left' : 'center');
  const hint = PICTURE_LAYOUTS.find((l) => l.layout === layout)?.hint;
  return (
    <div
      className="picture-panel"
      role="dialog"
      aria-label={translate('Picture')}
      style={place}
      ref={(el) => {
        if (el && Math.abs(el.offsetHeight - height) > 1) setHeight(el.offsetHeight);
      }}
      onMouseDown={(e) => {
        if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
      }}
      onKeyDown={(e) => {
        if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          editor.commands.focus();
        } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z') {
          e.preventDefault();
          if (e.shiftKey) editor.commands.redo();
          else editor.commands.undo();
        } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'y') {
          e.preventDefault();
          editor.commands.redo();
        }
      }}
    >
      <div className="picture-layouts" role="group" aria-label={translate('How it sits with the text')}>
        {PICTURE_LAYOUTS.map((l) => (
          <PanelButton
            key={l.layout}
            pressed={l.layout === layout}
            title={translate(l.hint)}
            onClick={() => run(changePictureLayout(editor.state, picture, l.layout))}
          >
            <span className={`picture-layout-icon layout-${l.layout}`} />
            {translate(l.label)}
          </PanelButton>
        ))}
      </div>
      {hint && layout === 'behind' && (
        <div className="picture-hint">{translate('To select it again, click where there are no letters, or Alt+click.')}</div>
      )}
      {layout !== 'page' && (
        <Slider
          label={translate('Width')}
          value={image.width}
          min={0.05}
          max={maxW}
          onPreview={(v) => preview('--w', v)}
          onCommit={(v, refocus) => set({ width: v }, refocus)}
        />
      )}
      <Slider
        label={translate('Opacity')}
        value={image.opacity ?? 1}
        min={0.05}
        max={1}
        onPreview={(v) => preview('opacity', v)}
        onCommit={(v, refocus) => set({ opacity: v }, refocus)}
      />
      <div className="picture-row">
        {layout === 'page' ? (
          <>
            <PanelButton pressed={!image.whole} title={translate('Cuts what does not fit')} onClick={() => set({ whole: undefined }, true)}>
              {translate('Fill the page')}
            </PanelButton>
            <PanelButton pressed={!!image.whole} title={translate('Nothing is cut')} onClick={() => set({ whole: true }, true)}>
              {translate('Whole picture')}
            </PanelButton>
          </>
        ) : layout !== 'inline' ? (
          (['left', 'center', 'right'] as const)
            .filter((a) => !(layout === 'wrap' && a === 'center'))
            .map((a) => (
              <PanelButton
                key={a}
                pressed={(layout === 'line' || layout === 'wrap') && align === a}
                onClick={() => run(alignPicture(editor.state, picture, a))}
              >
                {translate(a === 'left' ? 'Left' : a === 'center' ? 'Center' : 'Right')}
              </PanelButton>
            ))
        ) : null}
      </div>
      <div className="picture-row">
        <PanelButton onClick={() => void insertion.replace(picture.pos, image)}>{translate('Choose another picture')}</PanelButton>
        <PanelButton onClick={() => run(deletePicture(editor.state, picture.pos))}>{translate('Delete picture')}</PanelButton>
      </div>
    </div>
  );
}
