import type { CSSProperties, ReactElement } from 'react';

// Each drawing is a list of shapes in a 24 x 24 box: path data, circles
// [cx, cy, r] and rectangles [x, y, w, h, rx]. A trailing "fill" marks a
// filled detail.
type Shape =
  | string
  | { c: [number, number, number]; fill?: boolean; w?: number }
  | { r: [number, number, number, number, number?]; fill?: boolean };

const TRAY = 'M4 15v3a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-3';

const ICONS = {
  document: ['M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z', 'M14 3v5h5', 'M9 13h6M9 17h6'],
  folder: ['M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z'],
  folderOpen: ['M3 7a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v1', 'M3 19l2.6-7.2A2 2 0 0 1 7.5 10.5H21l-2.8 7.6A2 2 0 0 1 16.3 19.5H5a2 2 0 0 1-2-2V7'],
  folderOpening: ['M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z', 'M12 10v6M9 13l3-3 3 3'],
  pencil: ['M4 20h4L19 9l-4-4L4 16z', 'M13.5 6.5l4 4'],
  clock: [{ c: [12, 12, 9] }, 'M12 7v5l3 2'],
  cross: ['M6 6l12 12', 'M18 6L6 18'],
  gear: [{ c: [12, 12, 3] }, 'M12 2v3M12 19v3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M2 12h3M19 12h3M4.9 19.1L7 17M17 7l2.1-2.1'],
  inspector: [{ r: [3, 4, 18, 16, 2] }, 'M15 4v16', 'M17.5 8h1M17.5 11h1'],
  info: [{ c: [12, 12, 9] }, 'M12 11v6', { c: [12, 7.5, 1.1], fill: true }],
  magnifier: [{ c: [11, 11, 7] }, 'M21 21l-4.3-4.3'],
  disk: ['M5 3h11l3 3v13a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z', 'M7 3v5h8V3', { r: [7, 13, 10, 8, 1] }],
  trash: ['M4 7h16', 'M10 11v6M14 11v6', 'M6 7l1 12a2 2 0 0 0 2 2h6a2 2 0 0 0 2-2l1-12', 'M9 7V4h6v3'],
  chevronRight: ['M9 6l6 6-6 6'],
  chevronDown: ['M6 9l6 6 6-6'],
  plus: ['M12 5v14M5 12h14'],
  target: [{ c: [12, 12, 9] }, { c: [12, 12, 5] }, { c: [12, 12, 1.2], fill: true }],
  list: ['M9 6h11M9 12h11M9 18h11', 'M4 6h1M4 12h1M4 18h1'],
  cards: [{ r: [3, 4, 8, 7, 1] }, { r: [13, 4, 8, 7, 1] }, { r: [3, 13, 8, 7, 1] }, { r: [13, 13, 8, 7, 1] }],
  upload: [TRAY, 'M12 4v11M7 9l5-5 5 5'],
  downloadTray: [TRAY, 'M12 4v11M7 10l5 5 5-5'],
  download: [TRAY, 'M12 4v11M7 10l5 5 5-5'],
  stopwatch: [{ c: [12, 13, 8] }, 'M12 9v4l2.5 2', 'M10 2h4M12 2v3'],
  refresh: ['M20 11a8 8 0 0 0-14.8-4M4 4v4h4', 'M4 13a8 8 0 0 0 14.8 4M20 20v-4h-4'],
  bold: ['M7 5h6a3.5 3.5 0 0 1 0 7H7z', 'M7 12h7a3.5 3.5 0 0 1 0 7H7z'],
  italic: ['M10 5h8M6 19h8M14 5l-4 14'],
  underline: ['M7 4v7a5 5 0 0 0 10 0V4', 'M5 20h14'],
  strikethrough: ['M5 12h14', 'M16 7a4 3 0 0 0-4-2c-2.5 0-4 1.3-4 3', 'M8 17a4 3 0 0 0 4 2c2.5 0 4-1.3 4-3'],
  alignLeft: ['M4 6h16M4 10h10M4 14h16M4 18h10'],
  alignCenter: ['M4 6h16M7 10h10M4 14h16M7 18h10'],
  alignRight: ['M4 6h16M10 10h10M4 14h16M10 18h10'],
  justify: ['M4 6h16M4 10h16M4 14h16M4 18h16'],
  undo: ['M9 14L4 9l5-5', 'M4 9h10a6 6 0 0 1 0 12h-3'],
  redo: ['M15 14l5-5-5-5', 'M20 9H10a6 6 0 0 0 0 12h3'],
  scissors: [{ c: [6, 6, 3] }, { c: [6, 18, 3] }, 'M20 4L8.1 15.9M14.5 14.5L20 20M8.1 8.1L12 12'],
  copy: [{ r: [9, 9, 12, 12, 2] }, 'M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v1'],
  clipboard: [{ r: [5, 4, 14, 17, 2] }, { r: [9, 2, 6, 4, 1] }, 'M9 11h6M9 15h6'],
  fullscreen: ['M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5'],
  textT: ['M5 5h14M12 5v14M9 19h6'],
  link: ['M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1', 'M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1'],
  question: [{ c: [12, 12, 9] }, 'M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.5', { c: [12, 17, 1], fill: true }],
  picture: [{ r: [3, 5, 18, 14, 2] }, { c: [8.5, 10, 1.5] }, 'M21 16l-5-5-9 8'],
  expand: ['M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7'],
  speechBubble: ['M4 5h16v11H9l-5 4z'],
  camera: ['M4 8h3l2-3h6l2 3h3v11H4z', { c: [12, 13, 3.5] }],
  barChart: ['M4 20h16', 'M7 16v-5M12 16V6M17 16v-8'],
  swap: ['M4 8h13l-3-3M20 16H7l3 3'],
  check: ['M4 12.5l5 5L20 6.5'],
  network: [{ c: [6, 6, 2.5] }, { c: [18, 6, 2.5] }, { c: [12, 18, 2.5] }, 'M8.5 6h7M7.2 8.2l3.6 7.6M16.8 8.2l-3.6 7.6'],
  hand: ['M8 13V6a1.5 1.5 0 0 1 3 0v5M11 11V4.5a1.5 1.5 0 0 1 3 0V11M14 11V6a1.5 1.5 0 0 1 3 0v7a7 7 0 0 1-7 7 6 6 0 0 1-5-3l-2-4a1.5 1.5 0 0 1 2.6-1.5L8 13'],
  pointer: ['M5 3l14 8-6 1.5L10 19z'],
  eraser: ['M8 20h12', 'M4.5 14.5l9-9a2 2 0 0 1 2.8 0l2.2 2.2a2 2 0 0 1 0 2.8L11 18H8z', 'M9 10l5 5'],
  shapes: [{ c: [8, 8, 4.5] }, { r: [12, 12, 9, 9, 1] }],
  stickyNote: ['M4 4h16v11l-5 5H4z', 'M15 20v-5h5'],
  quote: ['M7 11H4V7h4v4c0 3-1.5 5-4 6', 'M17 11h-3V7h4v4c0 3-1.5 5-4 6'],
  chart: ['M4 20h16', 'M7 16v-5M12 16V6M17 16v-8'],
  checklist: ['M4 6l1.5 1.5L8 5M4 12l1.5 1.5L8 11M4 18l1.5 1.5L8 17', 'M11 6h9M11 12h9M11 18h9'],
  palette: ['M12 3a9 9 0 1 0 0 18c1.2 0 2-.8 2-2 0-1.5 1-2 2.2-2H18a3 3 0 0 0 3-3c0-6-4-11-9-11z', { c: [7.5, 11, 0.4], w: 2.6 }, { c: [10, 7, 0.4], w: 2.6 }, { c: [15, 7.5, 0.4], w: 2.6 }],
  eye: ['M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z', { c: [12, 12, 3] }],
  eyeOff: ['M3 3l18 18', 'M10.6 5.1A10 10 0 0 1 12 5c6.5 0 10 7 10 7a17 17 0 0 1-3 3.9M6.6 6.6A17 17 0 0 0 2 12s3.5 7 10 7a9.7 9.7 0 0 0 5.4-1.6', 'M9.9 9.9a3 3 0 0 0 4.2 4.2'],
  lock: [{ r: [5, 11, 14, 10, 2] }, 'M8 11V7a4 4 0 0 1 8 0v4'],
  unlock: [{ r: [5, 11, 14, 10, 2] }, 'M8 11V7a4 4 0 0 1 7.7-1.5'],
  fitView: ['M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5', { r: [8, 8, 8, 8, 1] }],
  minimap: [{ r: [3, 4, 18, 16, 2] }, { r: [12, 12, 7, 6, 1] }],
  tree: [{ r: [9, 3, 6, 5, 1] }, { r: [3, 16, 6, 5, 1] }, { r: [15, 16, 6, 5, 1] }, 'M12 8v4M6 16v-4h12v4'],
  sliders: ['M4 7h10M18 7h2M4 17h4M12 17h8', { c: [16, 7, 2] }, { c: [10, 17, 2] }],
  swapSides: ['M8 4v16M16 4v16', 'M4 9l4-4 4 4M12 15l4 4 4-4'],
  arrow: ['M4 12h15M14 7l5 5-5 5'],
  doubleArrow: ['M4 12h16M8 8l-4 4 4 4M16 8l4 4-4 4'],
  minus: ['M5 12h14'],
  bringFront: [{ r: [9, 9, 11, 11, 1], fill: true }, { r: [4, 4, 11, 11, 1] }],
  sendBack: [{ r: [4, 4, 11, 11, 1], fill: true }, { r: [9, 9, 11, 11, 1] }],
} satisfies Record<string, Shape[]>;

export type IconName = keyof typeof ICONS;
export const ICON_NAMES = Object.keys(ICONS) as IconName[];

function drawShape(shape: Shape, key: number): ReactElement {
  if (typeof shape === 'string') return <path key={key} d={shape} />;
  if ('c' in shape) {
    const [cx, cy, r] = shape.c;
    return (
      <circle
        key={key}
        cx={cx}
        cy={cy}
        r={r}
        fill={shape.fill || shape.w ? 'currentColor' : undefined}
        strokeWidth={shape.w}
      />
    );
  }
  const [x, y, width, height, rx] = shape.r;
  return <rect key={key} x={x} y={y} width={width} height={height} rx={rx} fill={shape.fill ? 'currentColor' : undefined} />;
}

export function UiIcon({
  name,
  size = 16,
  className,
  style,
}: {
  name: IconName;
  size?: number;
  className?: string;
  style?: CSSProperties;
}) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      className={className}
      style={style}
    >
      {(ICONS[name] as Shape[]).map(drawShape)}
    </svg>
  );
}
