// The binder's own icons: small full-colour drawings on a 16 x 16 box. Four
// shapes come in every colour ("book:red"); the others are fixed drawings.
import type { CSSProperties, ReactElement } from 'react';
import { currentLanguage, translate } from '../i18n/i18n';

export interface IconColour {
  id: string;
  label: string;
  fill: string;
  stroke: string;
}

export const ICON_COLOURS: IconColour[] = [
  { id: 'red', label: 'Red', fill: '#e5534b', stroke: '#a8312b' },
  { id: 'orange', label: 'Orange', fill: '#f0883e', stroke: '#b45f1f' },
  { id: 'yellow', label: 'Yellow', fill: '#f5c842', stroke: '#b8901c' },
  { id: 'green', label: 'Green', fill: '#57ab5a', stroke: '#2f7a33' },
  { id: 'teal', label: 'Teal', fill: '#39b0a8', stroke: '#1f7a74' },
  { id: 'blue', label: 'Blue', fill: '#4a90d9', stroke: '#2a62a3' },
  { id: 'purple', label: 'Purple', fill: '#9b6bd3', stroke: '#6a419e' },
  { id: 'pink', label: 'Pink', fill: '#ec7fb0', stroke: '#b24d7d' },
  { id: 'brown', label: 'Brown', fill: '#a87b51', stroke: '#6f4d2e' },
  { id: 'grey', label: 'Grey', fill: '#9aa0a6', stroke: '#5f6368' },
  { id: 'black', label: 'Black', fill: '#3c3c3c', stroke: '#111111' },
];

const WHITE = '#ffffff';
const GREY = '#7d8590';
const DARK = '#4b5258';

/** One element of a drawing: its tag and its attributes. */
type Part = [tag: 'path' | 'rect' | 'circle' | 'ellipse' | 'line' | 'polygon', attrs: Record<string, string | number>];

const path = (d: string, fill = 'none', stroke: string | null = null, width = 1, extra: Record<string, string | number> = {}): Part => [
  'path',
  { d, fill, ...(stroke ? { stroke, strokeWidth: width } : {}), ...extra },
];
const rect = (x: number, y: number, w: number, h: number, fill: string, stroke: string | null = null, rx = 0): Part => [
  'rect',
  { x, y, width: w, height: h, rx, fill, ...(stroke ? { stroke, strokeWidth: 1 } : {}) },
];
const circle = (cx: number, cy: number, r: number, fill: string, stroke: string | null = null, width = 1): Part => [
  'circle',
  { cx, cy, r, fill, ...(stroke ? { stroke, strokeWidth: width } : {}) },
];
const line = (d: string, stroke: string, width = 1): Part => path(d, 'none', stroke, width, { strokeLinecap: 'round' });

/** A page with a folded corner, the ground of the two sheet icons and a few others. */
const PAGE: Part[] = [path('M3.5 1.5H10l2.5 2.5v10.5h-9z', WHITE, GREY), path('M10 1.5V4h2.5', 'none', GREY)];

const COLOURED_SHAPES: Record<string, (c: IconColour) => Part[]> = {
  book: (c) => [rect(3, 1.5, 10, 13, c.fill, c.stroke, 1), line('M5.5 1.5v13', c.stroke), rect(7, 4, 4.5, 2.5, WHITE)],
  'way-station': (c) => [
    line('M4 1.5v13', DARK, 1.3),
    path('M4.6 2.2 12.5 4.2 4.6 6.2z', c.fill, c.stroke),
    path('M4.6 7.4 11 9.2 4.6 11z', c.fill, c.stroke, 1, { opacity: 0.75 }),
  ],
  flag: (c) => [line('M3.5 1.5v13', DARK, 1.3), path('M4.2 2.5c3-1.6 5 1.6 8.8 0V9c-3.8 1.6-5.8-1.6-8.8 0z', c.fill, c.stroke)],
  notes: (c) => [
    rect(2.5, 3, 11, 11.5, c.fill, c.stroke, 1),
    circle(5, 3, 1, WHITE, DARK, 0.8),
    circle(8, 3, 1, WHITE, DARK, 0.8),
    circle(11, 3, 1, WHITE, DARK, 0.8),
    line('M5 7h6M5 9.5h6M5 12h4', WHITE, 1.1),
  ],
};

function gear(cx: number, cy: number, outer: number, inner: number, teeth: number): string {
  const points: string[] = [];
  for (let i = 0; i < teeth * 2; i++) {
    const r = i % 2 === 0 ? outer : inner;
    for (const shift of [-0.22, 0.22]) {
      const a = ((i + shift + 0.5) * Math.PI) / teeth;
      points.push(`${(cx + r * Math.cos(a)).toFixed(2)} ${(cy + r * Math.sin(a)).toFixed(2)}`);
    }
  }
  return `M${points.join('L')}z`;
}

interface FixedIcon {
  label: string;
  parts: Part[];
}

const FIXED_ICONS: Record<string, FixedIcon> = {
  'character:sheet': {
    label: 'Character Sheet',
    parts: [...PAGE, circle(8, 7.2, 1.9, DARK), path('M4.9 12.6c.3-2.7 5.9-2.7 6.2 0z', DARK)],
  },
  'character:mask': {
    label: 'Mask',
    parts: [
      path('M2.5 3c3.5-1.3 7.5-1.3 11 0 .2 5.5-2 10-5.5 10.5C4.5 13 2.3 8.5 2.5 3z', '#f5c842', '#b8901c'),
      path('M4.6 6.2c.6-.6 1.8-.6 2.4 0-.6.8-1.8.8-2.4 0zM9 6.2c.6-.6 1.8-.6 2.4 0-.6.8-1.8.8-2.4 0z', DARK),
      line('M5.5 9.5c1.5 1.4 3.5 1.4 5 0', DARK, 1.1),
    ],
  },
  'character:photo': {
    label: 'Photo',
    parts: [
      rect(1.5, 2, 13, 12, '#a87b51', '#6f4d2e', 1),
      rect(3.2, 3.7, 9.6, 8.6, '#dbe9f6'),
      circle(8, 6.9, 1.7, DARK),
      path('M5 12.3c.3-2.6 5.7-2.6 6 0z', DARK),
    ],
  },
  'location:sheet': {
    label: 'Location Sheet',
    parts: [...PAGE, path('M8 5a2.6 2.6 0 0 1 2.6 2.6C10.6 9.6 8 12.5 8 12.5S5.4 9.6 5.4 7.6A2.6 2.6 0 0 1 8 5z', '#e5534b', '#a8312b', 0.8), circle(8, 7.6, 0.9, WHITE)],
  },
  'location:map': {
    label: 'Map',
    parts: [
      path('M1.5 3.5 5.5 2l5 1.5 4-1.5v10.5l-4 1.5-5-1.5-4 1.5z', '#f2e6c9', GREY),
      line('M5.5 2v10.5M10.5 3.5V14', GREY, 0.8),
      path('M2 9c2.5-1 3.5 1.5 6 0s3.5-2 6.2-1', 'none', '#4a90d9', 1.3),
      circle(11.5, 6, 1.2, '#e5534b'),
    ],
  },
  'todo:ticked': {
    label: 'Ticked',
    parts: [rect(2.5, 2.5, 11, 11, WHITE, GREY, 1.5), path('M4.8 8.2 7.2 10.6 11.5 5.2', 'none', '#57ab5a', 2, { strokeLinecap: 'round', strokeLinejoin: 'round' })],
  },
  'todo:unticked': { label: 'Unticked', parts: [rect(2.5, 2.5, 11, 11, WHITE, GREY, 1.5)] },
  'back-matter': {
    label: 'Back Matter',
    parts: [rect(3, 1.5, 10, 13, '#9aa0a6', '#5f6368', 1), line('M5.5 1.5v13', '#5f6368'), line('M7.5 10.5h4M7.5 12.3h3', WHITE, 1.1)],
  },
  blackboard: {
    label: 'Blackboard',
    parts: [line('M4 11.5 2.8 15M12 11.5l1.2 3.5', '#6f4d2e', 1.3), rect(1.5, 2, 13, 9.5, '#2f7a33', '#6f4d2e', 0.8), line('M3.5 5h5M3.5 7.5h7', WHITE, 0.9)],
  },
  calendar: {
    label: 'Calendar',
    parts: [
      rect(2, 2.5, 12, 12, WHITE, GREY, 1),
      rect(2, 2.5, 12, 3, '#e5534b'),
      line('M2.5 8.5h11M2.5 11.5h11M6 5.5v9M10 5.5v9', GREY, 0.6),
    ],
  },
  'clapper-board': {
    label: 'Clapper Board',
    parts: [
      rect(1.5, 6, 13, 8.5, DARK, null, 0.8),
      path('M1.3 3.6 13.6 1.2l.5 2.7L1.8 6.3z', DARK),
      path('M3.6 3.2 5.8 5.6M7.3 2.5l2.2 2.4M11 1.8l2.2 2.4', 'none', WHITE, 1),
      line('M1.5 8.5h13', WHITE, 0.8),
    ],
  },
  clock: { label: 'Clock', parts: [circle(8, 8, 6.3, WHITE, DARK, 1.2), line('M8 4.3V8l2.6 1.6', DARK, 1.2)] },
  cog: { label: 'Cog', parts: [path(gear(8, 8, 6.8, 5, 8), '#9aa0a6', '#5f6368', 0.8), circle(8, 8, 2, WHITE, '#5f6368', 0.8)] },
  eye: {
    label: 'Eye',
    parts: [path('M1 8c3.8-5.3 10.2-5.3 14 0-3.8 5.3-10.2 5.3-14 0z', WHITE, DARK), circle(8, 8, 2.7, '#4a90d9'), circle(8, 8, 1.2, DARK)],
  },
  'figures-graphs': {
    label: 'Figures and Graphs',
    parts: [line('M2 2v12h12.5', DARK, 1.2), path('M3.5 11.5 6.5 7.5l2.5 2 4.5-6', 'none', '#4a90d9', 1.5, { strokeLinejoin: 'round', strokeLinecap: 'round' })],
  },
  'filing-cabinet': {
    label: 'Filing Cabinet',
    parts: [rect(3, 1.5, 10, 13, '#9aa0a6', '#5f6368', 1), line('M3 5.8h10M3 10.2h10', '#5f6368'), line('M7 3.6h2M7 8h2M7 12.4h2', DARK, 1.3)],
  },
  'front-matter': {
    label: 'Front Matter',
    parts: [rect(3, 1.5, 10, 13, '#9aa0a6', '#5f6368', 1), line('M10.5 1.5v13', '#5f6368'), line('M4.8 4h4M4.8 5.8h3', WHITE, 1.1)],
  },
  information: {
    label: 'Information',
    parts: [path('M8 1.5 15 14H1z', '#4a90d9', '#2a62a3', 1, { strokeLinejoin: 'round' }), line('M8 7.5v4', WHITE, 1.6), circle(8, 5.4, 0.9, WHITE)],
  },
  lectern: {
    label: 'Lectern',
    parts: [path('M2.5 5.5 13.5 3.5v2.8L2.5 8.3z', '#a87b51', '#6f4d2e'), rect(7, 7, 2, 6, '#a87b51', '#6f4d2e'), rect(4, 13, 8, 1.6, '#6f4d2e')],
  },
  'light-bulb': {
    label: 'Light Bulb',
    parts: [path('M8 1.5a4.6 4.6 0 0 0-2.6 8.4V11h5.2V9.9A4.6 4.6 0 0 0 8 1.5z', '#f5c842', '#b8901c'), rect(5.5, 11.4, 5, 1.4, '#9aa0a6'), rect(6.2, 13.2, 3.6, 1.4, '#5f6368')],
  },
  'magnifying-glass': {
    label: 'Magnifying Glass',
    parts: [line('M10 10l4.3 4.3', DARK, 2.4), circle(6.8, 6.8, 4.6, '#dbe9f6', DARK, 1.3)],
  },
  music: {
    label: 'Music',
    parts: [
      path('M6 12V3.5l7.5-1.5v8.5', 'none', DARK, 1.2),
      path('M6 3.5 13.5 2v2L6 5.5z', DARK),
      ['ellipse', { cx: 4.4, cy: 12, rx: 1.9, ry: 1.5, fill: DARK }],
      ['ellipse', { cx: 11.9, cy: 10.5, rx: 1.9, ry: 1.5, fill: DARK }],
    ],
  },
  'musical-notes': {
    label: 'Musical Notes',
    parts: [
      line('M6 11.5V2.5l2.2 1.5', '#4a90d9', 1.2),
      ['ellipse', { cx: 4.4, cy: 11.6, rx: 1.9, ry: 1.5, fill: '#4a90d9' }],
      line('M13 13.5V5l2 1.3', '#9b6bd3', 1.2),
      ['ellipse', { cx: 11.4, cy: 13.5, rx: 1.9, ry: 1.5, fill: '#9b6bd3' }],
    ],
  },
  outline: { label: 'Outline', parts: [...PAGE, line('M5.2 5.5h4M6.8 7.8h4M6.8 10h3.6M5.2 12.3h4.6', DARK, 0.9)] },
  pencil: {
    label: 'Pencil',
    parts: [
      path('M3 13 2.3 14.7l1.7-.7z', DARK),
      path('M2.6 11.7 10.8 3.5l2.7 2.7-8.2 8.2L2 14z', '#f5c842', '#b8901c', 0.8, { strokeLinejoin: 'round' }),
      path('M10.8 3.5 12.3 2l2.7 2.7-1.5 1.5z', '#ec7fb0', '#b24d7d', 0.8),
    ],
  },
  'question-mark': {
    label: 'Question Mark',
    parts: [circle(8, 8, 6.6, '#f0883e', '#b45f1f'), path('M6 6.3a2 2 0 1 1 2.9 1.8c-.6.3-.9.8-.9 1.4v.5', 'none', WHITE, 1.6, { strokeLinecap: 'round' }), circle(8, 12, 0.95, WHITE)],
  },
  'reviewer-comments': {
    label: 'Reviewer Comments',
    parts: [['polygon', { points: '8,1.3 9.9,5.6 14.5,6 11,9.1 12.1,13.7 8,11.3 3.9,13.7 5,9.1 1.5,6 6.1,5.6', fill: '#f5c842', stroke: '#b8901c', strokeWidth: 0.9, strokeLinejoin: 'round' }]],
  },
  scissors: {
    label: 'Scissors',
    parts: [line('M5.5 10.2 13.5 1.8M10.5 10.2 2.5 1.8', '#7d8590', 1.4), circle(4.3, 12, 2.2, WHITE, '#e5534b', 1.5), circle(11.7, 12, 2.2, WHITE, '#e5534b', 1.5)],
  },
  'speech-bubble': {
    label: 'Speech Bubble',
    parts: [path('M2 3.2c0-.9.7-1.7 1.7-1.7h8.6c1 0 1.7.8 1.7 1.7v6.1c0 .9-.7 1.7-1.7 1.7H7L3.8 14v-3H3.7c-1 0-1.7-.8-1.7-1.7z', '#f5c842', '#b8901c')],
  },
  'speech-marks': {
    label: 'Speech Marks',
    parts: [path('M2 9.5V6c0-2.2 1.2-3.6 3.4-4l.5 1.2C4.6 3.6 4 4.5 4 5.7h2.5v3.8zM9 9.5V6c0-2.2 1.2-3.6 3.4-4l.5 1.2c-1.3.4-1.9 1.3-1.9 2.5h2.5v3.8z', DARK)],
  },
  statistics: {
    label: 'Statistics',
    parts: [rect(2, 9, 3, 5.5, '#f0883e'), rect(6.5, 5.5, 3, 9, '#f5c842'), rect(11, 2, 3, 12.5, '#57ab5a'), line('M1.5 14.5h13', DARK)],
  },
  'sync-folder': {
    label: 'Sync Folder',
    parts: [
      path('M1.5 4a1 1 0 0 1 1-1h3.5l1.5 1.5h6a1 1 0 0 1 1 1V13a1 1 0 0 1-1 1h-11a1 1 0 0 1-1-1z', '#f0883e', '#b45f1f'),
      path('M5.3 8.8a2.8 2.8 0 0 1 5-1.5M10.7 9.2a2.8 2.8 0 0 1-5 1.5', 'none', WHITE, 1.1, { strokeLinecap: 'round' }),
      path('M10.6 5.8v1.8H8.8M5.4 12.2v-1.8h1.8', 'none', WHITE, 1.1, { strokeLinecap: 'round', strokeLinejoin: 'round' }),
    ],
  },
  tables: {
    label: 'Tables',
    parts: [rect(1.5, 2.5, 13, 11, WHITE, GREY, 0.8), rect(1.5, 2.5, 13, 3, '#4a90d9'), line('M1.5 9h13M6 5.5v8M10.5 5.5v8', GREY, 0.7)],
  },
  'test-tube': {
    label: 'Test Tube',
    parts: [path('M6.3 8.5h3.4v3.2a1.7 1.7 0 0 1-3.4 0z', '#9b6bd3'), path('M6.3 1.8v9.9a1.7 1.7 0 0 0 3.4 0V1.8', 'none', DARK, 1.1), line('M5 1.8h6', DARK, 1.1)],
  },
  'thought-bubble': {
    label: 'Thought Bubble',
    parts: [
      path('M4.3 9.6a2.5 2.5 0 0 1-.2-4.9 3 3 0 0 1 4.8-2 2.8 2.8 0 0 1 4.4 2.3 2.3 2.3 0 0 1-1 4.5z', WHITE, GREY),
      circle(4.5, 11.8, 1.1, WHITE, GREY, 0.8),
      circle(2.7, 14, 0.7, WHITE, GREY, 0.8),
    ],
  },
  tv: {
    label: 'TV',
    parts: [line('M5.5 1.5 8 4l2.5-2.5', DARK), rect(1.5, 4, 13, 9, DARK, null, 1.2), rect(3, 5.5, 8, 6, '#4a90d9', null, 0.6), circle(12.7, 7, 0.7, WHITE), circle(12.7, 9.5, 0.7, WHITE), line('M4 13.5v1.2M12 13.5v1.2', DARK, 1.2)],
  },
  warning: {
    label: 'Warning',
    parts: [path('M8 1.5 15 14H1z', '#f5c842', '#b8901c', 1, { strokeLinejoin: 'round' }), line('M8 5.8v4.2', DARK, 1.6), circle(8, 12, 0.9, DARK)],
  },
};

function resolve(id: string): Part[] | null {
  // Ids come from the project file: only the table's own entries count.
  if (Object.hasOwn(FIXED_ICONS, id)) return FIXED_ICONS[id].parts;
  const [shape, colourId, ...rest] = id.split(':');
  const draw = Object.hasOwn(COLOURED_SHAPES, shape) ? COLOURED_SHAPES[shape] : null;
  const colour = ICON_COLOURS.find((c) => c.id === colourId);
  return draw && colour && rest.length === 0 ? draw(colour) : null;
}

export function isKnownIcon(id: string | null | undefined): boolean {
  return !!id && resolve(id) !== null;
}

export function BinderIcon({ id, size = 16, className, style }: { id: string; size?: number; className?: string; style?: CSSProperties }) {
  const parts = resolve(id);
  if (!parts) return null;
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true" className={className} style={style}>
      {parts.map(([Tag, attrs], i): ReactElement => <Tag key={i} {...attrs} />)}
    </svg>
  );
}

export interface IconChoice {
  id: string;
  label: string;
}

export interface IconGroup {
  label: string;
  items: IconChoice[];
}

const coloured = (shape: string): IconChoice[] => ICON_COLOURS.map((c) => ({ id: `${shape}:${c.id}`, label: c.label }));
const fixed = (...ids: string[]): IconChoice[] => ids.map((id) => ({ id, label: FIXED_ICONS[id].label }));

/** The "Change Icon" menu: the groups in their order, then the single icons by their translated label. */
export function iconMenu(): { groups: IconGroup[]; singles: IconChoice[] } {
  const groups: IconGroup[] = [
    { label: 'Book', items: coloured('book') },
    { label: 'Characters', items: fixed('character:sheet', 'character:mask', 'character:photo') },
    { label: 'Flag', items: coloured('flag') },
    { label: 'Locations', items: fixed('location:sheet', 'location:map') },
    { label: 'Notes', items: coloured('notes') },
    { label: 'To Do', items: fixed('todo:ticked', 'todo:unticked') },
    { label: 'Way-Station', items: coloured('way-station') },
  ];
  const grouped = new Set(groups.flatMap((g) => g.items.map((i) => i.id)));
  const collator = new Intl.Collator(currentLanguage());
  const singles = Object.keys(FIXED_ICONS)
    .filter((id) => !grouped.has(id))
    .map((id) => ({ id, label: FIXED_ICONS[id].label }))
    .sort((a, b) => collator.compare(translate(a.label), translate(b.label)));
  return { groups, singles };
}
