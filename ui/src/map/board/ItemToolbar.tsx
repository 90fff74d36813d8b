// The bar over selected items: colours, the size of a text, the style of a
// quote, the palette, the shape and its fill, the width of a drawing, the
// layer order, duplicate and delete. It follows the view by a transform it
// writes itself, so a pan or a zoom renders nothing.
import { useLayoutEffect, useRef } from 'react';
import { translate } from '../../i18n/i18n';
import { QUOTE_STYLES } from '../../ornaments/catalogue';
import { UiIcon } from '../../ui/UiIcon';
import type { Box } from '../geometry/box';
import { paintItems, patchItem, reorderItems, type Edit } from '../model/edits';
import type { MapItem } from '../model/types';
import { INK_COLOURS, MAP_PALETTES, MAP_SHAPES, NOTE_COLOURS, PAINTED_KINDS, paletteName, PEN_SIZES, shapeOf, TEXT_SIZES } from '../model/vocabulary';
import { ColourChoices } from './MapToolbar';
import { IconButton } from './Popover';
import type { MapViewport, View } from '../viewport/MapViewport';

const WIDTH_GUESS = 320;

interface Bounds {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

/**
 * Where the bar stands for the selected items' common box at a view: its
 * centre x and its edge y in board-element pixels, and whether it goes
 * below the box (its top edge at y) instead of above it (its bottom edge).
 */
export function itemBarPlace(b: Bounds, view: View, boardWidth: number, boardHeight: number, leftMargin: number): { x: number; y: number; below: boolean } {
  const top = view.y + b.y0 * view.zoom;
  const bottom = view.y + b.y1 * view.zoom;
  const half = WIDTH_GUESS / 2;
  const x = Math.min(boardWidth - 12 - half, Math.max(leftMargin + half, view.x + ((b.x0 + b.x1) / 2) * view.zoom));
  const below = top - 12 < 110;
  return { x, y: below ? Math.min(boardHeight - 130, Math.max(60, bottom + 12)) : top - 12, below };
}

export function ItemToolbar(props: {
  items: MapItem[];
  boxes: Box[];
  viewport: MapViewport;
  boardWidth: number;
  boardHeight: number;
  leftMargin: number;
  change: (edit: Edit, group?: string) => void;
  onDuplicate: () => void;
  onDelete: () => void;
}) {
  const { items, boxes, viewport, change, boardWidth, boardHeight, leftMargin } = props;
  const bar = useRef<HTMLDivElement>(null);
  const x0 = Math.min(...boxes.map((b) => b.x));
  const y0 = Math.min(...boxes.map((b) => b.y));
  const x1 = Math.max(...boxes.map((b) => b.x + b.w));
  const y1 = Math.max(...boxes.map((b) => b.y + b.h));
  const shown = items.length > 0 && boxes.length > 0;
  useLayoutEffect(() => {
    if (!shown) return;
    const follow = (v: View) => {
      const el = bar.current;
      if (!el) return;
      const at = itemBarPlace({ x0, y0, x1, y1 }, v, boardWidth, boardHeight, leftMargin);
      el.style.transform = `translate(${at.x}px, ${at.y}px) translate(-50%, ${at.below ? '0' : '-100%'})`;
      el.classList.toggle('below', at.below);
    };
    follow(viewport.view);
    return viewport.subscribe(follow);
  }, [shown, viewport, x0, y0, x1, y1, boardWidth, boardHeight, leftMargin]);
  if (!shown) return null;
  const ids = items.map((i) => i.id);
  const single = items.length === 1 ? items[0] : null;
  const coloured = items.find((i) => PAINTED_KINDS.has(i.kind)) as (MapItem & { color: string }) | undefined;
  const patch = (fields: Record<string, unknown>) => single && change(patchItem(single.id, fields), `${single.id}.${Object.keys(fields).join(',')}`);
  return (
    <div ref={bar} className="rm-itembar rm-float" role="toolbar">
      {coloured && <ColourChoices colours={coloured.kind === 'note' ? NOTE_COLOURS : INK_COLOURS} value={coloured.color} onChoose={(c) => change(paintItems(ids, c), 'paint')} />}
      {single?.kind === 'text' && (
        <select aria-label={translate('Text size')} title={translate('Text size')} value={single.size} onChange={(e) => patch({ size: Number(e.target.value) })}>
          {[...new Set([...TEXT_SIZES, single.size])].sort((a, b) => a - b).map((s) => (
            <option key={s} value={s}>
              {s}
            </option>
          ))}
        </select>
      )}
      {single?.kind === 'quote' && (
        <select aria-label={translate('Quote styles')} title={translate('Quote styles')} value={single.design} onChange={(e) => patch({ design: e.target.value })}>
          {QUOTE_STYLES.map((s) => (
            <option key={s.id} value={s.id}>
              {translate(s.name)}
            </option>
          ))}
        </select>
      )}
      {single?.kind === 'palette' && (
        <select
          aria-label={translate('Colour palettes')}
          title={translate('Colour palettes')}
          value={MAP_PALETTES.findIndex((p) => p.colors.join() === single.colors.join())}
          onChange={(e) => {
            const p = MAP_PALETTES[Number(e.target.value)];
            if (p) patch({ title: paletteName(p), colors: [...p.colors] });
          }}
        >
          <option value={-1}>{translate('Its own colours')}</option>
          {MAP_PALETTES.map((p, n) => (
            <option key={p.name} value={n}>
              {paletteName(p)}
            </option>
          ))}
        </select>
      )}
      {single?.kind === 'shape' && (
        <>
          <select aria-label={translate('Shapes')} title={translate('Shapes')} value={shapeOf(single.shape).id} onChange={(e) => patch({ shape: e.target.value })}>
            {MAP_SHAPES.map((s) => (
              <option key={s.id} value={s.id}>
                {translate(s.name)}
              </option>
            ))}
          </select>
          <button type="button" className={'rm-button' + (single.filled ? ' active' : '')} aria-pressed={single.filled} onClick={() => patch({ filled: !single.filled })}>
            {translate('Fill')}
          </button>
        </>
      )}
      {single?.kind === 'drawing' &&
        PEN_SIZES.map((s) => (
          <button key={s} type="button" className={'rm-button rm-pen-size' + (single.size === s ? ' active' : '')} title={translate('Width {n}', { n: s })} aria-label={translate('Width {n}', { n: s })} onClick={() => patch({ size: s })}>
            <span style={{ width: s + 2, height: s + 2 }} />
          </button>
        ))}
      <span className="rm-sep" />
      <button type="button" className="rm-button" title={translate('Bring to front')} aria-label={translate('Bring to front')} onClick={() => change(reorderItems(ids, 'front'))}>
        <UiIcon name="bringFront" />
      </button>
      <button type="button" className="rm-button" title={translate('Send to back')} aria-label={translate('Send to back')} onClick={() => change(reorderItems(ids, 'back'))}>
        <UiIcon name="sendBack" />
      </button>
      <IconButton icon="copy" title={translate('Duplicate')} onClick={props.onDuplicate} />
      <IconButton icon="trash" title={translate('Delete')} onClick={props.onDelete} />
    </div>
  );
}
