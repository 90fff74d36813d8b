import { afterEach, describe, expect, it, vi } from 'vitest';
import { GestureSnapshot, SETTLE_MS, shotCovers, shotTransform } from './gestureSnapshot';
import type { View } from './MapViewport';

const shotAt = (view: View) => ({ view, left: -560, top: -360, width: 2240, height: 1440 });

/** Where a board point drawn into the picture at the shot's view shows on screen at `view`. */
function shownAt(shot: ReturnType<typeof shotAt>, view: View, p: { x: number; y: number }) {
  const t = shotTransform(shot, view);
  const inPicture = { x: shot.view.x + p.x * shot.view.zoom - shot.left, y: shot.view.y + p.y * shot.view.zoom - shot.top };
  return { x: t.x + t.k * inPicture.x, y: t.y + t.k * inPicture.y };
}

describe('the picture shown while the view moves', () => {
  it.each([
    ['a pan', { x: 40, y: -25, zoom: 0.6 }],
    ['a zoom in', { x: -80, y: -60, zoom: 0.9 }],
    ['a zoom out', { x: 120, y: 90, zoom: 0.35 }],
  ])('puts every board point where the live board would show it after %s', (_, view) => {
    const shot = shotAt({ x: 10, y: 20, zoom: 0.6 });
    for (const p of [{ x: 0, y: 0 }, { x: 1234, y: -567 }]) {
      const at = shownAt(shot, view, p);
      expect(at.x).toBeCloseTo(view.x + p.x * view.zoom, 6);
      expect(at.y).toBeCloseTo(view.y + p.y * view.zoom, 6);
    }
  });

  it('is drawn again once it no longer covers the board or would look blurred', () => {
    const shot = shotAt({ x: 0, y: 0, zoom: 1 });
    expect(shotCovers(shot, { x: 500, y: 300, zoom: 1 }, 1120, 720)).toBe(true);
    expect(shotCovers(shot, { x: 600, y: 0, zoom: 1 }, 1120, 720)).toBe(false);
    expect(shotCovers(shot, { x: 0, y: 0, zoom: 0.45 }, 1120, 720)).toBe(false);
    expect(shotCovers(shot, { x: -1100, y: -700, zoom: 2.5 }, 1120, 720)).toBe(false);
  });
});

describe('GestureSnapshot', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  function setUp() {
    vi.useFakeTimers();
    let frames: (() => void)[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: () => void) => frames.push(f));
    vi.stubGlobal('cancelAnimationFrame', () => (frames = []));
    const nextFrame = () => {
      const run = frames;
      frames = [];
      run.forEach((f) => f());
    };
    const ctx = { clearRect: () => undefined };
    const canvas = { width: 0, height: 0, hidden: true, style: {} as Record<string, string>, getContext: () => ctx };
    const layer = { style: { transform: 'translate(0px, 0px) scale(1)', visibility: '' } };
    const draw = vi.fn();
    const snapshot = new GestureSnapshot(
      () => ({ canvas: canvas as unknown as HTMLCanvasElement, layer: layer as unknown as HTMLElement, size: () => ({ width: 1120, height: 720 }) }),
      () => draw,
    );
    return { snapshot, canvas, layer, draw, nextFrame };
  }

  it('draws once for a gesture, and brings the live layer back at the last view only after the view was still for whole frames', () => {
    const { snapshot, canvas, layer, draw, nextFrame } = setUp();
    snapshot.viewChanged({ x: 5, y: 0, zoom: 1 });
    snapshot.viewChanged({ x: 10, y: 4, zoom: 1 });
    expect(draw).toHaveBeenCalledTimes(1);
    expect([canvas.hidden, layer.style.visibility]).toEqual([false, 'hidden']);
    expect(canvas.style.transform).toBe('translate(-555px, -356px) scale(1)');

    vi.advanceTimersByTime(SETTLE_MS);
    nextFrame();
    snapshot.viewChanged({ x: 12, y: 4, zoom: 1 }); // a slow frame: the gesture goes on
    vi.advanceTimersByTime(SETTLE_MS);
    nextFrame();
    expect(snapshot.active).toBe(true);
    nextFrame();
    expect(snapshot.active).toBe(false);
    expect([canvas.hidden, layer.style.visibility, layer.style.transform]).toEqual([true, '', 'translate(12px, 4px) scale(1)']);
    expect(draw).toHaveBeenCalledTimes(1);
  });

  it('stays off while a gesture changes the board itself', () => {
    const { snapshot, layer, draw } = setUp();
    snapshot.viewChanged({ x: 5, y: 0, zoom: 1 });
    snapshot.setEnabled(false);
    expect(layer.style.visibility).toBe('');
    snapshot.viewChanged({ x: 9, y: 0, zoom: 1 });
    expect(snapshot.active).toBe(false);
    expect(draw).toHaveBeenCalledTimes(1);
  });
});
