// Lines wrapped pictures up with the text beside them: the top level with
// the capitals of the first line (a shift down), the bottom on a baseline
// (a fit factor on the width, at most 12 % either way). Also gives the text
// area the height to hold its lowest free picture, which takes no room.
import { Plugin, PluginKey } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import type { Node as PmNode } from '@tiptap/pm/model';
import { pictureDragging } from './pictureDrag';
import { isFloating } from './pictureRecord';

interface FontMetrics {
  ascent: number;
  descent: number;
  capHeight: number;
}

const metricsCache = new Map<string, FontMetrics>();
let measuring: CanvasRenderingContext2D | null = null;

function metricsOf(style: CSSStyleDeclaration): FontMetrics {
  const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const known = metricsCache.get(font);
  if (known) return known;
  measuring ??= document.createElement('canvas').getContext('2d');
  const size = parseFloat(style.fontSize) || 16;
  let metrics: FontMetrics = { ascent: size * 0.8, descent: size * 0.2, capHeight: size * 0.7 };
  if (measuring) {
    measuring.font = font;
    const h = measuring.measureText('H');
    metrics = {
      ascent: h.fontBoundingBoxAscent || metrics.ascent,
      descent: h.fontBoundingBoxDescent || metrics.descent,
      capHeight: h.actualBoundingBoxAscent || metrics.capHeight,
    };
  }
  metricsCache.set(font, metrics);
  return metrics;
}

const TEXT_TAGS = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'UL', 'OL']);

/** The first line's baseline of a paragraph, heading or list. */
function firstBaseline(element: HTMLElement): number {
  const first = (element.tagName === 'UL' || element.tagName === 'OL' ? element.querySelector('p, li') : element) as HTMLElement | null;
  const target = first ?? element;
  const style = getComputedStyle(target);
  const { ascent, descent } = metricsOf(style);
  const size = parseFloat(style.fontSize) || 16;
  const lineHeight = style.lineHeight === 'normal' ? ascent + descent : parseFloat(style.lineHeight) || size * 1.2;
  const box = target.getBoundingClientRect();
  return box.top + (parseFloat(style.paddingTop) || 0) + (lineHeight - ascent - descent) / 2 + ascent;
}

/** The baselines of the text from the picture down to a limit. */
function baselines(texts: HTMLElement[], limit: number): number[] {
  const out: number[] = [];
  for (const element of texts) {
    const box = element.getBoundingClientRect();
    if (box.top > limit) break;
    out.push(firstBaseline(element));
    const range = document.createRange();
    range.selectNodeContents(element);
    const { descent } = metricsOf(getComputedStyle(element));
    for (const rect of range.getClientRects()) if (rect.height > 0 && rect.bottom - descent <= limit) out.push(rect.bottom - descent);
  }
  return out;
}

function alignOne(picture: HTMLElement): void {
  const texts: HTMLElement[] = [];
  for (let at = picture.nextElementSibling; at; at = at.nextElementSibling) {
    if (at.classList.contains('text-image') && ['wrap', 'behind', 'front'].includes((at as HTMLElement).dataset.layout ?? '')) continue;
    if (!TEXT_TAGS.has(at.tagName)) break;
    texts.push(at as HTMLElement);
  }
  const set = (shift: number, fit: number) => {
    if (shift) picture.style.setProperty('--shift', `${shift}px`);
    else picture.style.removeProperty('--shift');
    if (fit !== 1) picture.style.setProperty('--fit', String(fit));
    else picture.style.removeProperty('--fit');
  };
  const shiftNow = () => parseFloat(picture.style.getPropertyValue('--shift')) || 0;
  const fitNow = () => parseFloat(picture.style.getPropertyValue('--fit')) || 1;
  if (!texts.length) return set(0, 1);
  const frame = (picture.querySelector('.text-image-frame') as HTMLElement | null) ?? picture;
  const capTop = () => firstBaseline(texts[0]) - metricsOf(getComputedStyle(texts[0])).capHeight;
  // Top: level with the capitals of the first line.
  let shift = shiftNow();
  const offBy = capTop() - frame.getBoundingClientRect().top;
  if (Math.abs(offBy) > 0.5) {
    shift += offBy;
    set(shift, fitNow());
    if (Math.abs(capTop() - frame.getBoundingClientRect().top) > 1) set((shift = 0), fitNow());
  }
  // Bottom: on the nearest baseline, by a small change of width.
  const distance = () => {
    const box = frame.getBoundingClientRect();
    const lines = baselines(texts, box.bottom + 100);
    let best: number | null = null;
    for (const line of lines) if (best === null || Math.abs(line - box.bottom) < Math.abs(best)) best = line - box.bottom;
    return { gap: best, height: box.height };
  };
  let { gap, height } = distance();
  if (gap === null || Math.abs(gap) <= 0.75) return;
  let fit = 1;
  set(shift, fit);
  ({ gap, height } = distance());
  for (let step = 0; step < 4 && gap !== null && Math.abs(gap) > 0.75 && height > 0; step++) {
    const next = fit + gap / height;
    if (Math.abs(next - 1) > 0.12) break;
    fit = next;
    set(shift, fit);
    ({ gap, height } = distance());
  }
  if (gap === null || Math.abs(gap) > 0.75) set(shift, 1);
}

/** Wraps every wrapped picture at the top level, then sets the text's height for the free ones. */
export function alignPictures(text: HTMLElement): void {
  for (const child of text.children) if ((child as HTMLElement).dataset.layout === 'wrap') alignOne(child as HTMLElement);
  let lowest = 0;
  const top = text.getBoundingClientRect().top;
  for (const frame of text.querySelectorAll(':scope > .text-image[data-layout="behind"] > .text-image-frame, :scope > .text-image[data-layout="front"] > .text-image-frame')) {
    lowest = Math.max(lowest, frame.getBoundingClientRect().bottom - top);
  }
  // The text area's own minimum stays when it is the taller.
  if (lowest > 0) text.style.minHeight = `max(4em, ${Math.ceil(lowest)}px)`;
  else text.style.removeProperty('min-height');
}

/** Whether the text holds a wrapped or free picture at its top level, the only ones lined up here. */
export function holdsFloatingPicture(doc: PmNode): boolean {
  let found = false;
  doc.forEach((node) => {
    if (!found && node.type.name === 'textImage') found = isFloating((node.attrs.image as { layout?: unknown } | null)?.layout);
  });
  return found;
}

export const wrapAlignKey = new PluginKey('wmWrapAlign');

export function wrapAlignPlugin(): Plugin {
  return new Plugin({
    key: wrapAlignKey,
    view(view: EditorView) {
      let frame = 0;
      const schedule = () => {
        cancelAnimationFrame(frame);
        frame = requestAnimationFrame(() => {
          if (pictureDragging()) return;
          alignPictures(view.dom as HTMLElement);
        });
      };
      let width = -1;
      let hadFloating = holdsFloatingPicture(view.state.doc);
      // Test pages without layout have no ResizeObserver.
      const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(([entry]) => {
        // Only a change of width rewraps the text; a height set here must not come round again.
        if (entry && entry.contentRect.width === width) return;
        width = entry?.contentRect.width ?? -1;
        schedule();
      });
      observer?.observe(view.dom);
      schedule();
      return {
        update(next, previous) {
          if (next.state.doc === previous.doc) return;
          // Text without such pictures has nothing to line up: typing in it measures nothing.
          // Once more after the last one went, to take back the height it gave.
          const floating = holdsFloatingPicture(next.state.doc);
          if (floating || hadFloating) schedule();
          hadFloating = floating;
        },
        destroy() {
          cancelAnimationFrame(frame);
          observer?.disconnect();
        },
      };
    },
  });
}
