// One free item of the map where it stands: closed it shows its content,
// open for writing it shows fields. Every edit is one patch of the item with
// the item's undo group; the kinds whose height follows their content report
// the height they take.
import { memo, useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import type { DocumentSummary } from '../../api/types';
import { BinderIcon } from '../../binder/icons';
import { pictureData, loadedPicture } from '../../editor/pictures/pictureCache';
import { safeHex } from '../../editor/safeValues';
import { translate, translatePlural } from '../../i18n/i18n';
import { Art } from '../../ornaments/Art';
import { quoteMarkOf, quoteStyleOf } from '../../ornaments/catalogue';
import { UiIcon } from '../../ui/UiIcon';
import { sameBox, type Box } from '../geometry/box';
import type { MapItem, MapTask, PaletteItem, ShapeItem, TasksItem } from '../model/types';
import { isLightColour, MAP_ITEM_KINDS, NOTE_DEFAULT_COLOUR, shapeOf } from '../model/vocabulary';
import { drawingPath } from '../geometry/drawing';
import { JoinDots, SizeHandles } from '../board/BoardNodes';

type ItemBox = Box;

export interface ItemViewProps {
  item: MapItem;
  box: ItemBox;
  classes: string;
  writing: boolean;
  /** The project is writable: a task's box can be ticked even while the map is locked. */
  writable: boolean;
  document?: DocumentSummary | null;
  onPatch: (id: string, fields: Record<string, unknown>) => void;
  onStopEditing: () => void;
  onHeight: (id: string, height: number) => void;
  onOpenDocument: (id: string) => void;
  /** Shows the join dots. */
  joinable?: boolean;
  /** Shows the size handles (the item is the one selected). */
  resizable?: boolean;
}

const MAX_COLOURS = 10;

/** The position and size of a box, through the style object (the page's policy refuses style attributes). */
export const boxStyle = (box: ItemBox, measured = false): CSSProperties => ({
  left: box.x,
  top: box.y,
  width: box.w,
  ...(measured ? { minHeight: 0 } : { height: box.h }),
});

function focusEnd(el: HTMLTextAreaElement | HTMLInputElement | null) {
  if (!el) return;
  el.focus();
  const end = el.value.length;
  el.setSelectionRange(end, end);
}

function TextArea({ value, placeholder, onChange, className, style }: { value: string; placeholder: string; onChange: (v: string) => void; className?: string; style?: CSSProperties }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  useEffect(() => focusEnd(ref.current), []);
  return <textarea ref={ref} className={'rm-item-field ' + (className ?? '')} style={style} value={value} placeholder={placeholder} aria-label={placeholder} onChange={(e) => onChange(e.target.value)} />;
}

function Closed({ text, placeholder, className, style }: { text: string; placeholder: string; className?: string; style?: CSSProperties }) {
  return (
    <div className={'rm-item-body' + (text ? '' : ' rm-placeholder') + (className ? ' ' + className : '')} style={style}>
      {text || placeholder}
    </div>
  );
}

function TasksView({ item, writing, writable, patch }: { item: TasksItem; writing: boolean; writable: boolean; patch: (f: Record<string, unknown>) => void }) {
  const rows = useRef<(HTMLInputElement | null)[]>([]);
  const [caret, setCaret] = useState<number | null>(null);
  useEffect(() => {
    if (caret !== null) {
      focusEnd(rows.current[caret]);
      setCaret(null);
    }
  }, [caret, item.tasks.length]);
  const setTasks = (tasks: MapTask[]) => patch({ tasks });
  const onKey = (event: ReactKeyboardEvent, n: number) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      setTasks([...item.tasks.slice(0, n + 1), { text: '', done: false }, ...item.tasks.slice(n + 1)]);
      setCaret(n + 1);
    } else if (event.key === 'Backspace' && item.tasks[n].text === '' && item.tasks.length > 1) {
      event.preventDefault();
      setTasks(item.tasks.filter((_, i) => i !== n));
      setCaret(Math.max(0, n - 1));
    }
  };
  return (
    <div className="rm-tasks">
      {writing ? (
        <input className="rm-item-field rm-tasks-title" autoFocus value={item.title} placeholder={translate('Title')} aria-label={translate('Title')} onChange={(e) => patch({ title: e.target.value })} />
      ) : (
        <div className={'rm-tasks-title' + (item.title ? '' : ' rm-placeholder')}>{item.title || translate('Title')}</div>
      )}
      <ul>
        {item.tasks.map((task, n) => (
          <li key={n} className={task.done ? 'done' : ''}>
            <input
              type="checkbox"
              checked={task.done}
              disabled={!writable}
              aria-label={task.text || translate('Task')}
              onChange={() => setTasks(item.tasks.map((t, i) => (i === n ? { ...t, done: !t.done } : t)))}
            />
            {writing ? (
              <input
                ref={(el) => void (rows.current[n] = el)}
                className="rm-item-field"
                value={task.text}
                placeholder={translate('Task')}
                aria-label={translate('Task')}
                onChange={(e) => setTasks(item.tasks.map((t, i) => (i === n ? { ...t, text: e.target.value } : t)))}
                onKeyDown={(e) => onKey(e, n)}
              />
            ) : (
              <span className={task.text ? '' : 'rm-placeholder'}>{task.text || translate('Task')}</span>
            )}
          </li>
        ))}
      </ul>
      {writing && (
        <button
          type="button"
          className="rm-link-button"
          onClick={() => {
            setTasks([...item.tasks, { text: '', done: false }]);
            setCaret(item.tasks.length);
          }}
        >
          {translate('Add task')}
        </button>
      )}
    </div>
  );
}

function PaletteView({ item, writing, patch }: { item: PaletteItem; writing: boolean; patch: (f: Record<string, unknown>) => void }) {
  const setColors = (colors: string[]) => patch({ colors });
  return (
    <div className="rm-palette">
      {writing ? (
        <input className="rm-item-field" autoFocus value={item.title} placeholder={translate('Title')} aria-label={translate('Title')} onChange={(e) => patch({ title: e.target.value })} />
      ) : (
        <div className={'rm-palette-title' + (item.title ? '' : ' rm-placeholder')}>{item.title || translate('Title')}</div>
      )}
      <div className="rm-palette-colours">
        {item.colors.map((colour, n) => (
          <div key={n} className="rm-palette-colour">
            {writing ? (
              <input type="color" value={safeHex(colour) ?? '#888888'} aria-label={colour.toUpperCase()} onChange={(e) => setColors(item.colors.map((c, i) => (i === n ? e.target.value : c)))} />
            ) : (
              <span className="rm-swatch" style={{ background: safeHex(colour) ?? 'transparent' }} />
            )}
            <span className="rm-palette-hex">{colour.toUpperCase()}</span>
            {writing && item.colors.length > 1 && (
              <button type="button" className="rm-icon-button" title={translate('Remove')} aria-label={translate('Remove')} onClick={() => setColors(item.colors.filter((_, i) => i !== n))}>
                <UiIcon name="cross" size={11} />
              </button>
            )}
          </div>
        ))}
      </div>
      {writing && item.colors.length < MAX_COLOURS && (
        <button type="button" className="rm-link-button" onClick={() => setColors([...item.colors, item.colors[item.colors.length - 1] ?? '#888888'])}>
          {translate('Add a colour')}
        </button>
      )}
    </div>
  );
}

const SHAPE_INSET = 1.5;

export function ShapeOutline({ item, w, h }: { item: Pick<ShapeItem, 'shape' | 'color' | 'filled'>; w: number; h: number }) {
  const colour = safeHex(item.color) ?? 'var(--rm-ink)';
  const iw = Math.max(1, w - 2 * SHAPE_INSET);
  const ih = Math.max(1, h - 2 * SHAPE_INSET);
  const shape = shapeOf(item.shape);
  const draw = (paint: React.SVGProps<SVGElement>) => {
    if (shape.id === 'ellipse') return <ellipse cx={w / 2} cy={h / 2} rx={iw / 2} ry={ih / 2} {...(paint as React.SVGProps<SVGEllipseElement>)} />;
    if (!shape.path) {
      const r = shape.id === 'rounded' ? Math.min(26, w / 4, h / 4) : 1;
      return <rect x={SHAPE_INSET} y={SHAPE_INSET} width={iw} height={ih} rx={r} {...(paint as React.SVGProps<SVGRectElement>)} />;
    }
    return (
      <g transform={`translate(${SHAPE_INSET} ${SHAPE_INSET}) scale(${iw / 100} ${ih / 100})`}>
        <path d={shape.path} {...(paint as React.SVGProps<SVGPathElement>)} vectorEffect="non-scaling-stroke" />
      </g>
    );
  };
  // An unfilled shape answers the pointer only in a band along its outline; a filled one over its area.
  const outline = (
    <>
      <g className="rm-shape-band">{draw({ stroke: 'transparent', fill: item.filled ? 'transparent' : 'none', strokeWidth: 16 })}</g>
      {draw({ stroke: colour, fill: item.filled ? colour : 'none', fillOpacity: item.filled ? 0.2 : undefined, strokeWidth: 2 })}
    </>
  );
  return (
    <svg className={'rm-shape-svg' + (item.filled ? ' filled' : '')} width={w} height={h} viewBox={`0 0 ${w} ${h}`}>
      {outline}
    </svg>
  );
}

function ImageView({ image }: { image: string }) {
  const [url, setUrl] = useState(() => loadedPicture(image) ?? null);
  useEffect(() => {
    let live = true;
    if (!url)
      pictureData(image).then(
        (u) => live && setUrl(u),
        () => undefined,
      );
    return () => {
      live = false;
    };
  }, [image]);
  return url && url.startsWith('data:image/') ? <img className="rm-image" alt="" src={url} draggable={false} /> : <div className="rm-image rm-image-loading" />;
}


// The board draws again on every hover, selection or edit: an item whose own props did not change is left as it is.
export const ItemView = memo(ItemViewOf, (a, b) => {
  const keys = Object.keys(a) as (keyof ItemViewProps)[];
  return keys.length === Object.keys(b).length && keys.every((k) => (k === 'box' ? sameBox(a.box, b.box) : Object.is(a[k], b[k])));
});

function ItemViewOf({ item, box, classes, writing, writable, document, onPatch, onStopEditing, onHeight, onOpenDocument, joinable, resizable }: ItemViewProps) {
  const root = useRef<HTMLDivElement>(null);
  const measured = MAP_ITEM_KINDS[item.kind].measured;
  const patch = (fields: Record<string, unknown>) => onPatch(item.id, fields);

  useLayoutEffect(() => {
    const el = root.current;
    if (!measured || !el) return;
    const report = () => {
      const h = Math.ceil(el.offsetHeight);
      if (h > 0 && Math.abs(h - item.height) > 1) onHeight(item.id, h);
    };
    report();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(report);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measured, item.height, item.id, onHeight]);

  const body = (() => {
    switch (item.kind) {
      case 'note': {
        const colour = safeHex(item.color) ?? NOTE_DEFAULT_COLOUR;
        const style = { color: isLightColour(colour) ? '#2c2a26' : '#f7f2e8' };
        return writing ? (
          <TextArea value={item.text} placeholder={translate('Write a note…')} onChange={(text) => patch({ text })} style={style} />
        ) : (
          <Closed text={item.text} placeholder={translate('Write a note…')} style={style} />
        );
      }
      case 'text': {
        const style = { color: safeHex(item.color) ?? 'var(--rm-ink)', fontSize: Math.min(400, Math.max(1, item.size || 24)) };
        return writing ? <TextArea value={item.text} placeholder={translate('Text')} onChange={(text) => patch({ text })} style={style} /> : <Closed text={item.text} placeholder={translate('Text')} style={style} />;
      }
      case 'shape': {
        const style = { color: item.filled ? 'var(--rm-ink)' : (safeHex(item.color) ?? 'var(--rm-ink)') };
        return (
          <>
            <ShapeOutline item={item} w={box.w} h={box.h} />
            <div className="rm-shape-text">
              {writing ? <TextArea value={item.text} placeholder={translate('Text')} onChange={(text) => patch({ text })} style={style} /> : item.text && <Closed text={item.text} placeholder="" style={style} />}
            </div>
          </>
        );
      }
      case 'quote': {
        const style = quoteStyleOf(item.design);
        return (
          <blockquote className={`quote quote-${style.id} rm-quote`}>
            <span className="quote-mark">
              <Art drawing={quoteMarkOf(style.id)} />
            </span>
            {writing ? (
              <>
                <TextArea value={item.text} placeholder={translate('Write a quote…')} onChange={(text) => patch({ text })} />
                <input className="rm-item-field rm-quote-author" value={item.author} placeholder={translate('Who says it')} aria-label={translate('Who says it')} onChange={(e) => patch({ author: e.target.value })} />
              </>
            ) : (
              <>
                <Closed text={item.text} placeholder={translate('Write a quote…')} />
                {item.author && <div className="rm-quote-author">— {item.author}</div>}
              </>
            )}
          </blockquote>
        );
      }
      case 'tasks':
        return <TasksView item={item} writing={writing} writable={writable} patch={patch} />;
      case 'palette':
        return <PaletteView item={item} writing={writing} patch={patch} />;
      case 'image':
        return <ImageView image={item.image} />;
      case 'drawing':
        return (
          <svg className="rm-drawing" width={box.w} height={box.h}>
            <path className="rm-drawing-band" d={drawingPath(item.points, box.w, box.h)} strokeWidth={item.size + 12} />
            <path className="rm-drawing-halo" d={drawingPath(item.points, box.w, box.h)} strokeWidth={item.size + 6} />
            <path d={drawingPath(item.points, box.w, box.h)} stroke={safeHex(item.color) ?? 'var(--rm-ink)'} strokeWidth={item.size} fill="none" strokeLinecap="round" strokeLinejoin="round" />
          </svg>
        );
      case 'document': {
        if (!document) return <div className="rm-doc-title rm-placeholder">{translate('(deleted document)')}</div>;
        const folder = document.kind === 'folder';
        return (
          <div className="rm-doc">
            <div className="rm-doc-head">
              <BinderIcon id={document.icon || (folder ? 'folder' : 'document')} size={15} />
              <span className="rm-doc-title">{document.title}</span>
              <button type="button" className="rm-link-button" onClick={() => onOpenDocument(document.id)}>
                {translate('Open')}
              </button>
            </div>
            {document.synopsis && <div className="rm-doc-synopsis">{document.synopsis}</div>}
            {!folder && <div className="rm-doc-words">{translatePlural(document.word_count, '{n} word', '{n} words')}</div>}
          </div>
        );
      }
    }
  })();

  const noteColour = item.kind === 'note' ? (safeHex(item.color) ?? NOTE_DEFAULT_COLOUR) : undefined;
  return (
    <div
      ref={root}
      className={`rm-node rm-item rm-item-${item.kind} ${classes}${writing ? ' writing' : ''}`}
      style={{ ...boxStyle(box, measured), background: noteColour }}
      data-node={item.id}
      onBlur={(event) => {
        if (writing && !event.currentTarget.contains(event.relatedTarget as Node | null)) onStopEditing();
      }}
      onKeyDown={(event) => {
        if (writing && event.key === 'Escape') {
          event.stopPropagation();
          onStopEditing();
        }
      }}
    >
      {body}
      {joinable && item.kind !== 'drawing' && !writing && <JoinDots id={item.id} />}
      {resizable && <SizeHandles id={item.id} sidesOnly={measured} />}
    </div>
  );
}
