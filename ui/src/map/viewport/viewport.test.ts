import { afterEach, describe, expect, it, vi } from 'vitest';
import { gridStep, lineColour } from './backgrounds';
import { applyGroundView } from './MapGround';
import { applyFirstView, handleMapWheel, wheelZoomFactor } from './gestures';
import { MapViewport, parseStoredView } from './MapViewport';
import { minimapFrame } from './MapMinimap';

const board = (width = 1200, height = 800) => ({ getBoundingClientRect: () => ({ left: 10, top: 20, width, height }) });
const margins = { left: 264, right: 12, top: 70, bottom: 84 };

function viewport(reduced = true, key: string | null = null) {
  const v = new MapViewport(key, () => reduced);
  v.attach(board());
  return v;
}

function fakeStorage(entries: Record<string, string> = {}) {
  const store = new Map(Object.entries(entries));
  vi.stubGlobal('localStorage', {
    getItem: (k: string) => store.get(k) ?? null,
    setItem: (k: string, value: string) => store.set(k, value),
    removeItem: (k: string) => store.delete(k),
  });
  return store;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('MapViewport', () => {
  it.each([
    [2.5, 1.25, 3],
    [0.13, 0.8, 0.12],
  ])('zooming from %s by %s stops at %s', (from, factor, to) => {
    const v = viewport();
    v.set({ x: 0, y: 0, zoom: from });
    v.zoomAt({ x: 0, y: 0 }, factor);
    expect(v.view.zoom).toBe(to);
  });

  it('keeps the board point under the pointer while zooming', () => {
    const v = viewport();
    v.set({ x: 100, y: 50, zoom: 1 });
    const before = v.toMap(410, 320);
    v.zoomAt({ x: 400, y: 300 }, 2);
    expect(v.toMap(410, 320)).toEqual(before);
  });

  it('fits a single card at 1.1 at most, centred in the visible board; an empty board not at all', () => {
    const v = viewport();
    v.fit({ x: 0, y: 0, w: 108, h: 146 }, margins);
    const c = v.center(margins);
    expect(v.view).toEqual({ zoom: 1.1, x: c.x - 54 * 1.1, y: c.y - 73 * 1.1 });
    v.fit(null, margins);
    expect(v.view.zoom).toBe(1.1);
    v.fit({ x: 0, y: 0, w: 100_000, h: 10 }, margins);
    expect(v.view.zoom).toBe(0.12);
  });

  it('goes to a point with at least the least zoom and reveals a box by the smallest shift', () => {
    const v = viewport();
    v.set({ x: 0, y: 0, zoom: 0.5 });
    v.goTo({ x: 1000, y: 1000 }, margins);
    expect(v.view.zoom).toBe(0.85);
    v.set({ x: 0, y: 0, zoom: 1 });
    v.reveal({ x: 1150, y: 100, w: 108, h: 146 }, margins);
    expect(v.view).toEqual({ x: 1200 - 12 - 1258, y: 0, zoom: 1 });
    v.reveal({ x: -50, y: 700, w: 108, h: 146 }, margins);
    expect(v.view).toEqual({ x: 264 + 50, y: 800 - 84 - 846, zoom: 1 });
  });

  it.each([
    ['{"x":5,"y":6,"zoom":10}', { x: 5, y: 6, zoom: 3 }],
    ['{"x":5,"y":null,"zoom":1}', null],
    ['{"x":"5","y":6,"zoom":1}', null],
    ['{"x":1e999,"y":6,"zoom":1}', null],
    ['not json', null],
  ])('reads the stored view %s as %j', (text, view) => {
    expect(parseStoredView(text)).toEqual(view);
  });

  it('remembers the view per project 300 ms after it last changed', () => {
    vi.useFakeTimers();
    const store = fakeStorage({ 'wm.map.view.p1': '{"x":1,"y":2,"zoom":10}' });
    const v = viewport(true, 'wm.map.view.p1');
    expect([v.remembered, v.view]).toEqual([true, { x: 1, y: 2, zoom: 3 }]);
    v.panBy(10, 0);
    v.panBy(10, 0);
    vi.advanceTimersByTime(299);
    expect(store.get('wm.map.view.p1')).toBe('{"x":1,"y":2,"zoom":10}');
    vi.advanceTimersByTime(1);
    expect(JSON.parse(store.get('wm.map.view.p1')!)).toEqual({ x: 21, y: 2, zoom: 3 });
    expect(viewport(true, 'wm.map.view.p2').remembered).toBe(false);
  });

  it('animates over 360 ms, or jumps at once with reduced motion', () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => frames.push(f));
    vi.stubGlobal('cancelAnimationFrame', () => {});
    const reduced = viewport(true);
    reduced.fit({ x: 0, y: 0, w: 108, h: 146 }, margins);
    expect(reduced.view.zoom).toBe(1.1);
    expect(frames).toEqual([]);

    const animated = viewport(false);
    const start = performance.now();
    animated.fit({ x: 0, y: 0, w: 108, h: 146 }, margins);
    expect(animated.view.zoom).toBe(1);
    frames.shift()!(start + 180);
    // Half the time is 1 − 0.5³ = 87.5% of the way.
    expect(animated.view.zoom).toBeCloseTo(1 + 0.1 * 0.875);
    frames.shift()!(start + 400);
    expect([animated.view.zoom, animated.animating]).toEqual([1.1, false]);
  });
});

describe('wheel and first view', () => {
  const wheel = (deltaX: number, deltaY: number, ctrlKey = false, deltaMode = 0) => ({
    deltaX, deltaY, deltaMode, ctrlKey, clientX: 410, clientY: 320, preventDefault: vi.fn(),
  });

  it('pans with a horizontal part and zooms around the pointer otherwise', () => {
    const v = viewport();
    handleMapWheel(wheel(30, 10), v);
    expect(v.view).toEqual({ x: -30, y: -10, zoom: 1 });
    handleMapWheel(wheel(0, -100, true), v);
    expect(v.view.zoom).toBeCloseTo(Math.exp(0.8));
    const text = wheel(0, 50);
    handleMapWheel(text, v, () => true);
    expect(text.preventDefault).not.toHaveBeenCalled();
  });

  it.each([
    [-1000, 0, false, Math.exp(240 * 0.0016)],
    [3, 1, false, Math.exp(-48 * 0.0016)],
    [100, 0, true, Math.exp(-0.8)],
  ])('a delta of %s (mode %s, ctrl %s) zooms by %f', (d, mode, ctrl, factor) => {
    expect(wheelZoomFactor(d, mode, ctrl)).toBeCloseTo(factor);
  });

  it('keeps a remembered view that shows a box, else fits the boxes at once', () => {
    fakeStorage({ k: '{"x":0,"y":0,"zoom":1}' });
    const v = new MapViewport('k', () => false);
    v.attach(board());
    applyFirstView(v, [{ x: 100, y: 100, w: 108, h: 146 }], margins);
    expect(v.view).toEqual({ x: 0, y: 0, zoom: 1 });
    applyFirstView(v, [{ x: 5000, y: 100, w: 108, h: 146 }], margins);
    expect(v.view.zoom).toBe(1.1);
  });
});

describe('backgrounds and minimap', () => {
  it.each([
    [1, 24],
    [0.75, 18],
    [0.4, 19.2],
    [0.12, 23.04],
  ])('the grid step at zoom %s is %s px', (zoom, step) => {
    expect(gridStep(zoom)).toBeCloseTo(step);
  });

  it.each([
    ['kraft', { x: 500, y: -30, zoom: 1 }, 220],
    ['cork', { x: -1000, y: 7, zoom: 0.5 }, 180],
    ['dots', { x: 31, y: -100, zoom: 0.4 }, 19.2],
  ])('shifts the %s pattern by less than one repeat, keeping it on the board origin', (background, view, repeat) => {
    const props = new Map<string, string>();
    const el = { style: { transform: '', setProperty: (k: string, v: string) => props.set(k, v), getPropertyValue: (k: string) => props.get(k) ?? '' } };
    applyGroundView(el as unknown as HTMLElement, view, background);
    const [x, y] = /translate\((.+)px, (.+)px\)/.exec(el.style.transform)!.slice(1).map(Number);
    for (const [shift, at] of [[x, view.x], [y, view.y]]) {
      expect(shift).toBeLessThanOrEqual(0);
      expect(shift).toBeGreaterThan(-repeat);
      // What the layer shows at its shifted origin is what the board's origin shows.
      const off = (((at - shift) % repeat) + repeat) % repeat;
      expect(Math.min(off, repeat - off)).toBeCloseTo(0, 6);
    }
  });

  it('mixes a line colour with the ink by the background', () => {
    expect(lineColour('#c2475a', 'paper', false)).toBe('#c2475a');
    expect(lineColour('#c2475a', 'bogus', false)).toBe('#c2475a');
    expect(lineColour('#ffffff', 'cork', false)).toBe('#998e84');
    expect(lineColour('', 'night', true)).toBe('#cdd3e4');
  });

  it('centres the world in the minimap', () => {
    const f = minimapFrame({ x: 0, y: 0, w: 1000, h: 100 }, { x: 0, y: 0, w: 100, h: 100 });
    expect(f.scale).toBeCloseTo(1080 / 184);
    expect(f.origin.x).toBeCloseTo(-40);
    expect(f.origin.y).toBeCloseTo(-40 - (120 * f.scale - 180) / 2);
  });
});
