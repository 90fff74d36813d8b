// The scene-break designs, the quote marks and the quote styles: the same
// catalogue files the core compiles in, read at build time, and their
// drawing as inline vector graphics in the colour of the surrounding text.
import designsFile from '../../../data/designs.json';
import marksFile from '../../../data/marks.json';
import '../../../data/quote-styles.css';

export interface DrawingPath {
  d: string;
  /** A stroke width: the path is stroked, not filled. */
  s?: number;
  /** 1: filled with the even-odd rule. */
  e?: number;
}

export interface Drawing {
  id: string;
  w: number;
  h: number;
  parts: DrawingPath[];
}

export interface Design extends Drawing {
  name: string;
  group: string;
}

const EM_UNITS = 400;
const SVG = 'http://www.w3.org/2000/svg';

export const SCENE_BREAK_CATALOGUE: { groups: { id: string; name: string }[]; designs: Design[] } = {
  groups: designsFile.groups,
  designs: designsFile.designs as Design[],
};
export const QUOTE_MARKS: Drawing[] = marksFile as Drawing[];

export const QUOTE_STYLES: { id: string; name: string; mark: string }[] = [
  { id: 'classic', name: 'Classic', mark: 'open' },
  { id: 'editorial', name: 'Editorial', mark: 'open' },
  { id: 'pull', name: 'Pull Quote', mark: 'open' },
  { id: 'ornamental', name: 'Ornamental', mark: 'leaf' },
  { id: 'framed', name: 'Framed', mark: 'open' },
  { id: 'spotlight', name: 'Spotlight', mark: 'disc' },
  { id: 'minimal', name: 'Minimal', mark: 'open' },
  { id: 'modern', name: 'Modern', mark: 'close' },
];

/** The width a drawing takes in the text, in em with two decimals. */
export const drawingWidth = (drawing: Drawing) => `${(drawing.w / EM_UNITS).toFixed(2)}em`;

/** The drawing as an inline graphic; strokes and fills take the text colour. */
export function drawingToSvg(drawing: Drawing): SVGSVGElement {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', `0 0 ${drawing.w} ${drawing.h}`);
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  svg.setAttribute('width', drawingWidth(drawing));
  svg.style.height = 'auto';
  svg.style.maxWidth = '100%';
  for (const part of drawing.parts) {
    const path = document.createElementNS(SVG, 'path');
    path.setAttribute('d', part.d);
    if (part.s !== undefined) {
      path.setAttribute('fill', 'none');
      path.setAttribute('stroke', 'currentColor');
      path.setAttribute('stroke-width', String(part.s));
      path.setAttribute('stroke-linecap', 'round');
      path.setAttribute('stroke-linejoin', 'round');
    } else {
      path.setAttribute('fill', 'currentColor');
      if (part.e) path.setAttribute('fill-rule', 'evenodd');
    }
    svg.append(path);
  }
  return svg;
}

export function sceneBreakDesign(id: string | null | undefined): Design {
  return SCENE_BREAK_CATALOGUE.designs.find((d) => d.id === id) ?? SCENE_BREAK_CATALOGUE.designs[0];
}

/** The value stored for a design: the empty text for the default one. */
export const storedSceneBreakValue = (design: Design) => (design === SCENE_BREAK_CATALOGUE.designs[0] ? '' : design.id);

/** A design drawn in its inline box. */
export function drawDesign(id: string | null | undefined): HTMLElement {
  const box = document.createElement('span');
  box.className = 'scene-break-art';
  box.append(drawingToSvg(sceneBreakDesign(id)));
  return box;
}

export function quoteStyleOf(id: unknown): (typeof QUOTE_STYLES)[number] {
  return QUOTE_STYLES.find((s) => s.id === id) ?? QUOTE_STYLES[0];
}

export function quoteMarkOf(style: unknown): Drawing {
  const mark = quoteStyleOf(style).mark;
  return QUOTE_MARKS.find((m) => m.id === mark) ?? QUOTE_MARKS[0];
}
