// Text measured the way a canvas draws it, each answer kept: the labels'
// widths and the lines that a note's text wraps into are asked for again on
// every drawing of the board, and measuring is what makes a drawing slow.

type MeasureContext = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

let context: MeasureContext | null | undefined;

function measurer(): MeasureContext | null {
  if (context !== undefined) return context;
  try {
    if (typeof OffscreenCanvas !== 'undefined') context = new OffscreenCanvas(1, 1).getContext('2d');
    else if (typeof document !== 'undefined') context = document.createElement('canvas').getContext('2d');
    else context = null;
  } catch {
    context = null;
  }
  return context ?? null;
}

/** Past this many distinct entries a cache starts again, so a long session does not grow without end. */
const MAX_ENTRIES = 20_000;

function remember<V>(cache: Map<string, V>, key: string, value: V): V {
  if (cache.size >= MAX_ENTRIES) cache.clear();
  cache.set(key, value);
  return value;
}

const widths = new Map<string, number>();

/** The width of a text in a CSS font; 6 units a character where nothing can measure. */
export function textWidth(text: string, font: string): number {
  const key = font + '\u0000' + text;
  const known = widths.get(key);
  if (known !== undefined) return known;
  const ctx = measurer();
  if (!ctx) return remember(widths, key, text.length * 6);
  if (ctx.font !== font) ctx.font = font;
  return remember(widths, key, ctx.measureText(text).width);
}

const wrapped = new Map<string, readonly string[]>();

/**
 * The lines of at most `width` that a text breaks into, at spaces or, for a
 * word longer than a line, inside it; a new line in the text starts a line;
 * at most `max` of them (a long text is not measured beyond what shows).
 */
export function wrapText(text: string, width: number, font: string, max = Infinity): readonly string[] {
  const key = `${font}\u0000${width}\u0000${max}\u0000${text}`;
  const known = wrapped.get(key);
  if (known) return known;
  const fits = (s: string) => textWidth(s, font) <= width;
  const out: string[] = [];
  for (const paragraph of text.split('\n')) {
    let line = '';
    for (const word of paragraph.split(/\s+/).filter(Boolean)) {
      const next = line ? `${line} ${word}` : word;
      if (!line || fits(next)) line = next;
      else {
        out.push(line);
        line = word;
      }
      while (line.length > 1 && !fits(line)) {
        let cut = line.length - 1;
        while (cut > 1 && !fits(line.slice(0, cut))) cut--;
        out.push(line.slice(0, cut));
        line = line.slice(cut);
      }
    }
    out.push(line);
    if (out.length >= max) break;
  }
  if (out.length > max) out.length = max;
  return remember(wrapped, key, out);
}
