// The tool bar at the bottom of the map: the tools, the things to add
// (clicked: at a free spot near the centre; dragged: where they drop),
// undo and redo, and the list of keys and gestures. The pen bar shows
// above it while drawing.
import { useLayoutEffect, useRef, useState } from 'react';
import { safeHex } from '../../editor/safeValues';
import { translate } from '../../i18n/i18n';
import { UiIcon, type IconName } from '../../ui/UiIcon';
import type { NewKind } from '../model/factory';
import { INK_COLOURS, MAP_PALETTES, MAP_SHAPES, paletteName, PEN_SIZES } from '../model/vocabulary';
import type { Tool } from './pointerInput';
import { IconButton, Popover } from './Popover';
import { useRowDrag } from './rowDrag';
import { ShapeOutline } from '../editors/ItemView';

/** The minimap and its margin at the bottom right. */
const MINIMAP_ROOM = 200;

const TOOLS: [Tool, IconName, string][] = [
  ['hand', 'hand', 'Move around (H)'],
  ['select', 'pointer', 'Select (V)'],
  ['draw', 'pencil', 'Draw (P)'],
  ['erase', 'eraser', 'Erase drawings (E)'],
];

const HELP: [string, string][] = [
  ['Wheel', 'Zoom in and out'],
  ['Space + drag', 'Move around with any tool'],
  ['Shift + drag', 'Select everything in a box'],
  ['Drag a dot', 'Join two characters or things'],
  ['Drag a name', 'Bend the line'],
  ['Double-click', 'Write, or add a note'],
  ['Arrows', 'Move what is selected'],
  ['Ctrl + D', 'Duplicate'],
  ['Ctrl + C / V', 'Copy and paste'],
  ['Delete', 'Delete, or hide a character'],
  ['Ctrl + Z / Y', 'Undo and redo'],
  ['Ctrl + F', 'Find'],
  ['Ctrl + 0', 'See the whole map'],
  ['Escape', 'Let go'],
  ['Ctrl + Shift + G', 'Close the map'],
];

export function ColourChoices({ colours, value, onChoose, defaultSwatch }: { colours: readonly string[]; value: string; onChoose: (c: string) => void; defaultSwatch?: string }) {
  const custom = !!value && !colours.includes(value);
  return (
    <div className="rm-colours" role="radiogroup" aria-label={translate('Colour')}>
      {colours.map((c) => (
        <button
          key={c || 'default'}
          type="button"
          role="radio"
          aria-checked={value === c}
          className={'rm-colour' + (value === c ? ' chosen' : '') + (c ? '' : ' default')}
          title={c ? c : translate('Default colour')}
          aria-label={c ? c : translate('Default colour')}
          style={{ background: c ? c : (defaultSwatch ?? undefined) }}
          onClick={() => onChoose(c)}
        />
      ))}
      <label className={'rm-colour other' + (custom ? ' chosen' : '')} title={translate('Another colour')}>
        <input type="color" aria-label={translate('Another colour')} value={safeHex(value) ?? '#888888'} onChange={(e) => onChoose(e.target.value)} />
      </label>
    </div>
  );
}

export function MapToolbar(props: {
  tool: Tool;
  onTool: (t: Tool) => void;
  pen: { color: string; size: number };
  onPen: (p: Partial<{ color: string; size: number }>) => void;
  canUndo: boolean;
  canRedo: boolean;
  onUndo: () => void;
  onRedo: () => void;
  onAdd: (kind: NewKind, index: number, point: { x: number; y: number } | null) => void;
  onPictures: (files: File[]) => void;
  overBoard: (x: number, y: number) => boolean;
  leftMargin: number;
  rightMargin: number;
  width: number;
  /** The minimap's corner is kept clear. */
  minimapShown: boolean;
}) {
  const drag = useRowDrag(props.overBoard);
  const file = useRef<HTMLInputElement>(null);
  const host = useRef<HTMLDivElement>(null);
  const [own, setOwn] = useState(0);
  // Its own width, measured once per resize: reading it after every render of the map would lay the page out each time.
  useLayoutEffect(() => {
    const el = host.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => setOwn(Math.round(entry.borderBoxSize?.[0]?.inlineSize ?? el.offsetWidth)));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  const { width: W, leftMargin: L, rightMargin: R } = props;
  let centre = Math.max(Math.min((L + W - 12) / 2, W - R - 272), (L + W - R) / 2);
  if (props.minimapShown && own) centre = Math.max(L + own / 2, Math.min(centre, W - R - MINIMAP_ROOM - own / 2));
  const adder = (kind: NewKind, index: number, icon: IconName, title: string) => (
    <IconButton key={kind + index} icon={icon} title={title} {...drag(title, (p) => props.onAdd(kind, index, p), () => props.onAdd(kind, index, null))} />
  );
  return (
    <div ref={host} className="rm-toolbar-host" style={{ left: centre, maxWidth: Math.max(200, W - L - R) }}>
      {props.tool === 'draw' && (
        <div className="rm-penbar rm-float">
          <ColourChoices colours={INK_COLOURS} value={props.pen.color} onChoose={(color) => props.onPen({ color })} />
          <span className="rm-sep" />
          {PEN_SIZES.map((s) => (
            <button key={s} type="button" className={'rm-button rm-pen-size' + (props.pen.size === s ? ' active' : '')} title={translate('Width {n}', { n: s })} aria-label={translate('Width {n}', { n: s })} aria-pressed={props.pen.size === s} onClick={() => props.onPen({ size: s })}>
              <span style={{ width: s + 2, height: s + 2 }} />
            </button>
          ))}
        </div>
      )}
      <div className="rm-toolbar rm-float" role="toolbar">
        {TOOLS.map(([t, icon, title]) => (
          <IconButton key={t} icon={icon} title={translate(title)} active={props.tool === t} aria-pressed={props.tool === t} onClick={() => props.onTool(t)} />
        ))}
        <span className="rm-sep" />
        {adder('note', 0, 'stickyNote', translate('Note (N)'))}
        {adder('text', 0, 'textT', translate('Text (T)'))}
        {adder('quote', 0, 'quote', translate('Quote'))}
        {adder('tasks', 0, 'checklist', translate('To-do list'))}
        <Popover label={<UiIcon name="shapes" />} title={translate('Shapes')} up>
          {(close) => (
            <div className="rm-shape-list">
              {MAP_SHAPES.map((s, n) => (
                <button
                  key={s.id}
                  type="button"
                  className="rm-button"
                  title={translate(s.name)}
                  aria-label={translate(s.name)}
                  {...drag(translate(s.name), (p) => (props.onAdd('shape', n, p), close()), () => (props.onAdd('shape', n, null), close()))}
                >
                  <ShapeOutline item={{ shape: s.id, color: '', filled: false }} w={28} h={22} />
                </button>
              ))}
            </div>
          )}
        </Popover>
        <Popover label={<UiIcon name="palette" />} title={translate('Colour palettes')} up>
          {(close) => (
            <div className="rm-palette-list">
              {MAP_PALETTES.map((p, n) => (
                <button key={p.name} type="button" className="rm-palette-entry" {...drag(paletteName(p), (pt) => (props.onAdd('palette', n, pt), close()), () => (props.onAdd('palette', n, null), close()))}>
                  <span className="rm-strip">
                    {p.colors.map((c) => (
                      <span key={c} style={{ background: c }} />
                    ))}
                  </span>
                  {paletteName(p)}
                </button>
              ))}
            </div>
          )}
        </Popover>
        <IconButton icon="picture" title={translate('Picture')} onClick={() => file.current?.click()} />
        <input
          ref={file}
          type="file"
          accept="image/*"
          multiple
          hidden
          onChange={(e) => {
            const files = [...(e.target.files ?? [])];
            e.target.value = '';
            if (files.length) props.onPictures(files);
          }}
        />
        <span className="rm-sep" />
        <IconButton icon="undo" title={translate('Undo (Ctrl+Z)')} disabled={!props.canUndo} onClick={props.onUndo} />
        <IconButton icon="redo" title={translate('Redo (Ctrl+Y)')} disabled={!props.canRedo} onClick={props.onRedo} />
        <Popover label={<UiIcon name="question" />} title={translate('Keyboard and mouse')} up>
          {() => (
            <dl className="rm-help">
              {HELP.map(([keys, what]) => (
                <div key={keys}>
                  <dt>{translate(keys)}</dt>
                  <dd>{translate(what)}</dd>
                </div>
              ))}
            </dl>
          )}
        </Popover>
      </div>
    </div>
  );
}
