// The map drawn straight onto a canvas of our own, from the scene: the
// picture export's way when the web view will not read back a canvas that
// drew the board's own copy (a foreignObject taints it in some web views).
import { hexToRgba, parseHex } from '../../theme/color';
import { curveBetween, type Curve } from '../geometry/curve';
import { drawingPath } from '../geometry/drawing';
import { LABEL_FONT, LABEL_HEIGHT } from '../geometry/labels';
import { textWidth, wrapText } from '../geometry/textMeasure';
import type { Box } from '../geometry/box';
import type { Scene, SceneLink } from '../geometry/scene';
import type { MapItem } from '../model/types';
import { backgroundOf, groundAndInk, lineColour } from '../viewport/backgrounds';

type Ctx = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;
type CastMember = { id: string; name?: string; color?: string };

export interface DrawMapOptions {
  background: string | undefined;
  dark: boolean;
  /** Whether the lines show their names. */
  labels: boolean;
  /** Pictures already loaded on the board, by item or character id. */
  pictureOf?: (id: string) => CanvasImageSource | null;
  documentTitle?: (documentId: string) => string;
  /** Leaves the ground out (the board's own ground shows under the picture). */
  noGround?: boolean;
}

const FONT = '"Segoe UI", sans-serif';
const NOTE_COLOUR = '#fdf3a7';

const isLight = (colour: string) => {
  const rgb = parseHex(colour);
  return !rgb || 0.299 * rgb.r + 0.587 * rgb.g + 0.114 * rgb.b > 140;
};

function roundRect(ctx: Ctx, b: Box, r: number): void {
  ctx.beginPath();
  ctx.roundRect(b.x, b.y, b.w, b.h, Math.min(r, b.w / 2, b.h / 2));
}

/** Below this height on the picture a text cannot be read: a faint bar stands for each of its lines. */
const LEGIBLE_PX = 3;

function text(ctx: Ctx, value: string, b: Box, size: number, colour: string, options: { weight?: number; italic?: boolean; centre?: boolean; pad?: number; top?: number } = {}): number {
  const pad = options.pad ?? 10;
  const font = `${options.italic ? 'italic ' : ''}${options.weight ?? 400} ${size}px ${FONT}`;
  const lineHeight = size * 1.3;
  const top = options.top ?? b.y + pad;
  const max = Math.max(1, Math.floor((b.y + b.h - top - pad / 2) / lineHeight));
  const lines = wrapText(value, b.w - 2 * pad, font, max);
  ctx.fillStyle = colour;
  if (size * pixelScale(ctx) < LEGIBLE_PX) {
    ctx.globalAlpha = 0.3;
    lines.forEach((l, i) => {
      const w = Math.min(b.w - 2 * pad, textWidth(l, font));
      ctx.fillRect(options.centre ? b.x + (b.w - w) / 2 : b.x + pad, top + i * lineHeight + size * 0.2, w, size * 0.7);
    });
    ctx.globalAlpha = 1;
  } else {
    ctx.font = font;
    ctx.textBaseline = 'top';
    ctx.textAlign = options.centre ? 'center' : 'left';
    lines.forEach((l, i) => ctx.fillText(l, options.centre ? b.x + b.w / 2 : b.x + pad, top + i * lineHeight));
  }
  return top + lines.length * lineHeight;
}

/** The context's board-to-pixel scale (its transform is a plain scale and shift). */
const pixelScale = (ctx: Ctx) => ctx.getTransform().a;

/**
 * A shadow as the board's CSS draws it: the canvas gives a shadow's blur and
 * offset in pixels, whatever the transform, so they follow the scale; a
 * shadow too small to see is not drawn (blurring is the costly part).
 */
function shadow(ctx: Ctx, blur: number, offsetY: number, colour: string): void {
  const k = pixelScale(ctx);
  if (blur * k < 1.5) return;
  ctx.shadowColor = colour;
  ctx.shadowBlur = blur * k;
  ctx.shadowOffsetY = offsetY * k;
}

function drawPattern(ctx: Ctx, extent: Box, id: string, ink: string): void {
  const step = 24;
  const x0 = Math.floor(extent.x / step) * step;
  const y0 = Math.floor(extent.y / step) * step;
  if (id === 'dots' || id === 'night') {
    ctx.fillStyle = id === 'night' ? 'rgba(220, 228, 255, 0.2)' : ink;
    ctx.globalAlpha = id === 'night' ? 1 : 0.3;
    for (let x = x0; x < extent.x + extent.w; x += step)
      for (let y = y0; y < extent.y + extent.h; y += step) ctx.fillRect(x - 0.8, y - 0.8, 1.6, 1.6);
  } else if (id === 'grid') {
    ctx.strokeStyle = ink;
    ctx.globalAlpha = 0.14;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let x = x0; x < extent.x + extent.w; x += step) ctx.moveTo(x, extent.y), ctx.lineTo(x, extent.y + extent.h);
    for (let y = y0; y < extent.y + extent.h; y += step) ctx.moveTo(extent.x, y), ctx.lineTo(extent.x + extent.w, y);
    ctx.stroke();
  } else if (id === 'kraft' || id === 'cork') {
    // A speckle that stands for the paper's fibres or the cork's grain.
    let seed = 7;
    const random = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
    ctx.fillStyle = id === 'kraft' ? '#5a4020' : '#38210d';
    ctx.globalAlpha = id === 'kraft' ? 0.045 : 0.14;
    const count = Math.min(40_000, (extent.w * extent.h) / (id === 'kraft' ? 300 : 140));
    for (let i = 0; i < count; i++) {
      const x = extent.x + random() * extent.w;
      const y = extent.y + random() * extent.h;
      if (id === 'kraft') ctx.fillRect(x, y, 6 + random() * 10, 0.8);
      else ctx.fillRect(x, y, 1.5 + random() * 2, 1.5 + random() * 2);
    }
  }
  ctx.globalAlpha = 1;
}

const SHAPE_PATHS: Record<string, string> = {
  diamond: 'M50 1L99 50L50 99L1 50Z',
  triangle: 'M50 2L99 98L1 98Z',
  heart: 'M50 97C18 72 2 54 2 30C2 13 15 3 28 3C38 3 46 8 50 17C54 8 62 3 72 3C85 3 98 13 98 30C98 54 82 72 50 97Z',
  star: 'M50 2L64.5 34.5L99 38.5L73.5 62.5L80.5 97.5L50 80L19.5 97.5L26.5 62.5L1 38.5L35.5 34.5Z',
  shield: 'M50 2C62 10 79 15 97 16C98 54 84 82 50 98C16 82 2 54 3 16C21 15 38 10 50 2Z',
};

/** A shape's outline in its box, inset by 1.5. */
function shapePath(shape: string, b: Box): Path2D {
  const inset = { x: b.x + 1.5, y: b.y + 1.5, w: Math.max(1, b.w - 3), h: Math.max(1, b.h - 3) };
  const path = new Path2D();
  if (shape === 'ellipse') path.ellipse(inset.x + inset.w / 2, inset.y + inset.h / 2, inset.w / 2, inset.h / 2, 0, 0, Math.PI * 2);
  else if (SHAPE_PATHS[shape]) path.addPath(new Path2D(SHAPE_PATHS[shape]), new DOMMatrix([inset.w / 100, 0, 0, inset.h / 100, inset.x, inset.y]));
  else path.roundRect(inset.x, inset.y, inset.w, inset.h, shape === 'rounded' ? Math.min(26, b.w / 4, b.h / 4) : 1);
  return path;
}

function drawItem(ctx: Ctx, item: MapItem, b: Box, ink: string, dark: boolean, o: DrawMapOptions): void {
  const paper = dark ? '#2b2925' : '#fffdf6';
  const paperInk = dark ? '#e6e0d4' : '#3b3833';
  const card = (fill: string, radius = 8) => {
    ctx.save();
    shadow(ctx, 8, 2, 'rgba(0, 0, 0, 0.18)');
    roundRect(ctx, b, radius);
    ctx.fillStyle = fill;
    ctx.fill();
    ctx.restore();
  };
  switch (item.kind) {
    case 'note': {
      const fill = item.color || NOTE_COLOUR;
      card(fill, 4);
      text(ctx, item.text, b, 14, isLight(fill) ? '#3b3833' : '#f5f1e8', { pad: 14 });
      break;
    }
    case 'text':
      text(ctx, item.text, b, item.size || 24, item.color || ink, { pad: 2, weight: 600 });
      break;
    case 'quote': {
      card(paper);
      const end = text(ctx, `“${item.text}”`, b, 16, paperInk, { italic: true, pad: 16 });
      if (item.author) text(ctx, `— ${item.author}`, b, 12, paperInk, { pad: 16, top: end + 4 });
      break;
    }
    case 'tasks': {
      card(paper);
      let y = text(ctx, item.title, b, 14, paperInk, { weight: 700, pad: 12 }) + 4;
      ctx.font = `400 13px ${FONT}`;
      for (const t of item.tasks) {
        if (y + 18 > b.y + b.h) break;
        ctx.strokeStyle = paperInk;
        ctx.lineWidth = 1.2;
        ctx.strokeRect(b.x + 12, y + 2, 11, 11);
        if (t.done) ctx.fillRect(b.x + 14.5, y + 4.5, 6, 6);
        ctx.fillStyle = paperInk;
        ctx.globalAlpha = t.done ? 0.55 : 1;
        ctx.fillText(t.text, b.x + 30, y + 1, b.w - 42);
        ctx.globalAlpha = 1;
        y += 20;
      }
      break;
    }
    case 'palette': {
      card(paper);
      const top = text(ctx, item.title, b, 13, paperInk, { weight: 700, pad: 12 }) + 2;
      const n = Math.max(1, item.colors.length);
      const w = (b.w - 24) / n;
      item.colors.forEach((c, i) => {
        ctx.fillStyle = c;
        ctx.fillRect(b.x + 12 + i * w, top, w, Math.max(8, b.y + b.h - 12 - top));
      });
      break;
    }
    case 'shape': {
      const colour = item.color || ink;
      ctx.save();
      ctx.fillStyle = colour;
      ctx.strokeStyle = colour;
      ctx.lineWidth = 2;
      const path = shapePath(item.shape, b);
      if (item.filled) {
        ctx.globalAlpha = 0.2;
        ctx.fill(path);
        ctx.globalAlpha = 1;
      }
      ctx.stroke(path);
      ctx.restore();
      if (item.text) text(ctx, item.text, b, 14, item.filled ? paperInk : colour, { centre: true, top: b.y + b.h / 2 - 9 });
      break;
    }
    case 'image': {
      const picture = o.pictureOf?.(item.id);
      if (picture) ctx.drawImage(picture, b.x, b.y, b.w, b.h);
      else {
        ctx.strokeStyle = ink;
        ctx.globalAlpha = 0.35;
        ctx.strokeRect(b.x, b.y, b.w, b.h);
        ctx.globalAlpha = 1;
      }
      break;
    }
    case 'drawing': {
      ctx.save();
      ctx.translate(b.x, b.y);
      ctx.strokeStyle = item.color || ink;
      ctx.lineWidth = item.size || 4;
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
      ctx.stroke(new Path2D(drawingPath(item.points, b.w, b.h) || 'M0 0'));
      ctx.restore();
      break;
    }
    case 'document': {
      card(paper);
      text(ctx, o.documentTitle?.(item.document) ?? '', b, 14, paperInk, { weight: 700, pad: 12 });
      break;
    }
  }
}

function drawCard(ctx: Ctx, c: CastMember, b: Box, dark: boolean, o: DrawMapOptions): void {
  const colour = c.color || '#7a7266';
  ctx.save();
  shadow(ctx, 10, 3, 'rgba(0, 0, 0, 0.2)');
  roundRect(ctx, b, 10);
  ctx.fillStyle = dark ? '#2b2925' : '#fffdf6';
  ctx.fill();
  ctx.restore();
  const face = { x: b.x, y: b.y, w: b.w, h: b.h - 44 };
  ctx.save();
  roundRect(ctx, b, 10);
  ctx.clip();
  const picture = o.pictureOf?.(c.id);
  if (picture) ctx.drawImage(picture, face.x, face.y, face.w, face.h);
  else {
    // The character's colour, faint, fading into the paper, with its initial in it.
    const fade = ctx.createLinearGradient(0, face.y, 0, face.y + face.h);
    fade.addColorStop(0, hexToRgba(colour, 0.22));
    fade.addColorStop(0.55, hexToRgba(colour, 0.22));
    fade.addColorStop(1, hexToRgba(colour, 0));
    ctx.fillStyle = fade;
    ctx.fillRect(face.x, face.y, face.w, face.h);
    const initial = /[\p{L}\p{Nd}]/u.exec(c.name ?? '')?.[0]?.toUpperCase() ?? '?';
    ctx.font = `600 44px ${FONT}`;
    ctx.fillStyle = colour;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(initial, face.x + face.w / 2, face.y + face.h / 2);
  }
  ctx.restore();
  text(ctx, c.name ?? '', { x: b.x, y: b.y + b.h - 44, w: b.w, h: 44 }, 12.5, dark ? '#e6e0d4' : '#3b3833', { weight: 600, centre: true, pad: 6, top: b.y + b.h - 40 });
}

interface LinePaths {
  path: Path2D;
  head: Path2D;
  tail: Path2D;
}

// The scene keeps a line's curve while its boxes stay: its parsed paths are kept with it.
const linePaths = new WeakMap<Curve, LinePaths>();

function pathsOf(curve: Curve): LinePaths {
  let known = linePaths.get(curve);
  if (!known) {
    known = { path: new Path2D(curve.path), head: new Path2D(curve.head), tail: new Path2D(curve.tail) };
    linePaths.set(curve, known);
  }
  return known;
}

/** A box holding the whole line: its curve stays within the two centres and its control point. */
function lineBounds(a: Box, b: Box, bend: number): Box {
  const ax = a.x + a.w / 2;
  const ay = a.y + a.h / 2;
  const bx = b.x + b.w / 2;
  const by = b.y + b.h / 2;
  const reach = 2 * Math.abs(bend) + 12;
  return { x: Math.min(ax, bx) - reach, y: Math.min(ay, by) - reach, w: Math.abs(ax - bx) + 2 * reach, h: Math.abs(ay - by) + 2 * reach };
}

/** How many lines or labels are drawn between two steps (a card or an item is one step). */
const LINES_A_STEP = 40;

/**
 * The drawing of `drawMap` in steps: each `next` draws a little more (a card,
 * an item, or a few dozen lines), so a long drawing can be spread over idle
 * moments. The context must not be touched by anyone else until it is done.
 */
export function* drawMapSteps(ctx: Ctx, scene: Scene<CastMember>, extent: Box, scale: number, o: DrawMapOptions): Generator<void, void, undefined> {
  const bg = backgroundOf(o.background);
  const { ground, ink } = groundAndInk(bg.id, o.dark);
  const reset = () => ctx.setTransform(scale, 0, 0, scale, -extent.x * scale, -extent.y * scale);
  reset();
  if (!o.noGround) {
    ctx.fillStyle = ground;
    ctx.fillRect(extent.x, extent.y, extent.w, extent.h);
    drawPattern(ctx, extent, bg.id, ink);
    yield;
  }

  // What lies wholly outside the extent (with room for shadows) is not drawn.
  const shown = (b: Box) => b.x - 16 < extent.x + extent.w && b.x + b.w + 16 > extent.x && b.y - 16 < extent.y + extent.h && b.y + b.h + 16 > extent.y;
  const inside = scene.items.filter((i) => shown(scene.boxes.get(i.id)!));
  const below = inside.filter((i) => i.kind === 'shape' || i.kind === 'image');
  const above = inside.filter((i) => i.kind !== 'shape' && i.kind !== 'image');
  for (const i of below) {
    drawItem(ctx, i, scene.boxes.get(i.id)!, ink, o.dark, o);
    yield;
  }

  let n = 0;
  for (const l of scene.links) {
    const a = scene.boxes.get(l.from);
    const b = scene.boxes.get(l.to);
    if (!a || !b || !shown(lineBounds(a, b, l.bend))) continue;
    const curve = l.curve ?? curveBetween(a, b, l.bend);
    if (!curve) continue;
    const colour = l.color ? lineColour(l.color, bg.id, o.dark) : ink;
    const paths = pathsOf(curve);
    ctx.strokeStyle = colour;
    ctx.fillStyle = colour;
    ctx.lineWidth = 2;
    ctx.lineCap = 'round';
    ctx.setLineDash(l.line === 'dashed' ? [7, 5] : l.line === 'dotted' ? [0.1, 6] : []);
    ctx.stroke(paths.path);
    ctx.setLineDash([]);
    ctx.fill(paths.head);
    if (l.mutual) ctx.fill(paths.tail);
    if (++n % LINES_A_STEP === 0) yield;
  }
  yield;

  for (const c of scene.cast) {
    const b = scene.boxes.get(c.id)!;
    if (!shown(b)) continue;
    drawCard(ctx, c, b, o.dark, o);
    yield;
  }
  for (const i of above) {
    drawItem(ctx, i, scene.boxes.get(i.id)!, ink, o.dark, o);
    yield;
  }

  if (o.labels) {
    n = 0;
    for (const l of scene.links) {
      if (!l.label || !l.text) continue;
      const b = { x: l.label.x - l.labelWidth / 2, y: l.label.y - LABEL_HEIGHT / 2, w: l.labelWidth, h: LABEL_HEIGHT };
      if (!shown(b)) continue;
      drawLabel(ctx, l, b, l.color ? lineColour(l.color, bg.id, o.dark) : ink, o.dark);
      if (++n % LINES_A_STEP === 0) yield;
    }
  }
}

function drawLabel(ctx: Ctx, l: SceneLink, b: Box, colour: string, dark: boolean): void {
  roundRect(ctx, b, LABEL_HEIGHT / 2);
  ctx.fillStyle = dark ? '#2b2925' : '#fffdf6';
  ctx.fill();
  ctx.strokeStyle = colour;
  ctx.lineWidth = 1.2;
  ctx.stroke();
  ctx.fillStyle = colour;
  if (11 * pixelScale(ctx) < LEGIBLE_PX) {
    const w = Math.min(b.w - 16, textWidth(l.labelText, LABEL_FONT));
    ctx.globalAlpha = 0.5;
    ctx.fillRect(l.label!.x - w / 2, l.label!.y - 3, w, 6);
    ctx.globalAlpha = 1;
    return;
  }
  ctx.font = LABEL_FONT;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(l.labelText, l.label!.x, l.label!.y + 0.5);
}

/** Draws the whole scene, `extent` (board units) filling the context's canvas at `scale`. */
export function drawMap(ctx: Ctx, scene: Scene<CastMember>, extent: Box, scale: number, o: DrawMapOptions): void {
  for (const step of drawMapSteps(ctx, scene, extent, scale, o)) void step;
}
