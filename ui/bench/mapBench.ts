// Runs in the browser: the map's scene drawn on a board of its own, panned
// and zoomed through the viewport frame by frame, and the automatic layout
// in slices. The work of a frame is timed from the frame's start (where the
// wheel event is handled) to the first task after it was painted. This board
// moves its DOM layer itself, without the pictures the map shows during a
// gesture: its frame figures are for diagnosis only (the real map's, in
// run.mjs, are measured on the page itself).
import type { MapData } from '../src/map/model/types';
import { buildScene, MAP_FILTER_DEFAULTS, SceneMemory, type Scene } from '../src/map/geometry/scene';
import { layoutCharactersInSlices } from '../src/map/geometry/layout';
import { relationshipPairs } from '../src/map/geometry/placement';
import { handleMapWheel } from '../src/map/viewport/gestures';
import { MapViewport, viewTransform } from '../src/map/viewport/MapViewport';
import { applyGroundView } from '../src/map/viewport/MapGround';
import '../src/map/viewport/viewport.css';
import { castMap, itemMap } from './mapFixture';

const SVG = 'http://www.w3.org/2000/svg';
const board = document.getElementById('board')!;

function draw(scene: Scene<{ id: string; name?: string }>): HTMLElement {
  board.textContent = '';
  // The ground as the map draws it: a pattern layer that the view shifts.
  const frame = document.createElement('div');
  frame.className = 'rm-ground-frame';
  const ground = document.createElement('div');
  ground.className = 'rm-ground rm-ground-tile rm-bg-kraft';
  ground.style.backgroundColor = '#dccfb8';
  frame.appendChild(ground);
  board.appendChild(frame);
  const layer = document.createElement('div');
  layer.className = 'layer';
  const lines = document.createElementNS(SVG, 'svg');
  lines.setAttribute('width', '1');
  lines.setAttribute('height', '1');
  for (const l of scene.links) {
    if (!l.curve) continue;
    const path = document.createElementNS(SVG, 'path');
    path.setAttribute('d', l.curve.path);
    path.setAttribute('fill', 'none');
    path.setAttribute('stroke', l.color || '#4a3f31');
    path.setAttribute('stroke-width', '2');
    if (l.line === 'dashed') path.setAttribute('stroke-dasharray', '7 5');
    lines.appendChild(path);
    const head = document.createElementNS(SVG, 'path');
    head.setAttribute('d', l.curve.head);
    head.setAttribute('fill', l.color || '#4a3f31');
    lines.appendChild(head);
  }
  layer.appendChild(lines);
  for (const [id, b] of scene.boxes) {
    const el = document.createElement('div');
    el.className = id.startsWith('n') ? 'box note' : 'box';
    el.style.cssText = `left:${b.x}px;top:${b.y}px;width:${b.w}px;height:${b.h}px`;
    const item = scene.items.find((i) => i.id === id);
    el.textContent = item?.kind === 'note' ? item.text : (scene.cast.find((c) => c.id === id)?.name ?? '');
    layer.appendChild(el);
  }
  for (const l of scene.links) {
    if (!l.label || !l.text) continue;
    const el = document.createElement('div');
    el.className = 'label';
    el.style.cssText = `left:${l.label.x - l.labelWidth / 2}px;top:${l.label.y - 10}px;width:${l.labelWidth}px`;
    el.textContent = l.labelText;
    layer.appendChild(el);
  }
  board.appendChild(layer);
  return layer;
}

const afterPaint = () =>
  new Promise<number>((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(null);
  });

const frame = () => new Promise<number>((done) => requestAnimationFrame(done));

async function gesture(viewport: MapViewport, frames: number, wheel: (i: number) => WheelEventInit): Promise<{ frame: number[]; own: number[] }> {
  const work: number[] = [];
  const own: number[] = [];
  for (let i = 0; i < frames; i++) {
    await frame();
    const start = performance.now();
    const event = new WheelEvent('wheel', { cancelable: true, clientX: 560, clientY: 360, ...wheel(i) });
    handleMapWheel(event, viewport);
    board.getBoundingClientRect();
    own.push(performance.now() - start);
    // A frame's work: the handler here, inside the frame, then the frame's
    // style, layout and paint; the message posted now arrives after them.
    work.push((await afterPaint()) - start);
  }
  return { frame: work.sort((a, b) => a - b), own: own.sort((a, b) => a - b) };
}

const p95 = (sorted: number[]) => sorted[Math.ceil(sorted.length * 0.95) - 1];

async function panAndZoom(name: string, data: MapData, cast: { id: string; name?: string }[]) {
  const t0 = performance.now();
  const scene = buildScene(data, cast, MAP_FILTER_DEFAULTS, {}, new SceneMemory());
  const built = performance.now() - t0;
  const layer = draw(scene);
  const ground = board.querySelector<HTMLElement>('.rm-ground')!;
  const viewport = new MapViewport(null, () => true);
  viewport.attach(board);
  let builds = 0;
  viewport.subscribe((v) => {
    layer.style.transform = viewTransform(v);
    applyGroundView(ground, v, 'kraft');
  });
  viewport.set({ x: 0, y: 0, zoom: 0.6 });
  const observer = new MutationObserver((records) => (builds += records.filter((r) => r.target !== layer && r.target !== ground).length));
  observer.observe(board, { subtree: true, childList: true, attributes: true, characterData: true });
  const pan = await gesture(viewport, 120, (i) => ({ deltaX: i % 40 < 20 ? 9 : -9, deltaY: 4 }));
  const zoom = await gesture(viewport, 120, (i) => ({ deltaY: i % 60 < 30 ? 40 : -40 }));
  await afterPaint();
  observer.disconnect();
  return {
    [`${name}: scene build`]: built,
    // The product never moves its live layer in a gesture (it shows pictures of it): these say what that would cost.
    [`${name}: pan, p95 of work per frame (the board without its gesture picture; no target)`]: p95(pan.frame),
    [`${name}: zoom, p95 of work per frame (the board without its gesture picture; no target)`]: p95(zoom.frame),
    [`${name}: pan and zoom, p95 of the wheel handler with its style and layout`]: p95([...pan.own, ...zoom.own].sort((a, b) => a - b)),
    [`${name}: changes to the drawn scene during the gestures`]: builds,
  };
}

async function layout() {
  const { data, cast } = castMap();
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const e of list.getEntries()) longest = Math.max(longest, e.duration);
  });
  try {
    observer.observe({ type: 'longtask', buffered: false });
  } catch {
    // No long-task entries here: the frame gaps below still show the slices.
  }
  let gap = 0;
  let last = performance.now();
  let running = true;
  const tick = (now: number) => {
    gap = Math.max(gap, now - last);
    last = now;
    if (running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const start = performance.now();
  await layoutCharactersInSlices(cast.map((c) => c.id), relationshipPairs(data.relationships));
  const total = performance.now() - start;
  running = false;
  await afterPaint();
  observer.disconnect();
  return {
    'layout of 500 characters with 2,000 relationships': total,
    'layout: longest task (long tasks over 50 ms; 0 when none)': longest,
    'layout: longest gap between frames': gap,
  };
}

async function run() {
  const characters = castMap();
  // The cards stand where the automatic layout puts them, as on a map that big.
  const places = await layoutCharactersInSlices(characters.cast.map((c) => c.id), relationshipPairs(characters.data.relationships));
  for (const [id, p] of places) characters.data.map.characters[id] = p;
  const results = {
    ...(await panAndZoom('500 characters, 2,000 relationships', characters.data, characters.cast)),
    ...(await panAndZoom('500 items, 2,000 lines', itemMap(), [])),
    ...(await layout()),
  };
  (window as unknown as { mapBenchResults: unknown }).mapBenchResults = results;
}

void run().catch((e) => ((window as unknown as { mapBenchResults: unknown }).mapBenchResults = { error: String(e) }));
