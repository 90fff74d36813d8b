import { afterEach, describe, expect, it, vi } from 'vitest';
import { AHEAD_MS, GestureSnapshot, SETTLE_MS, shotArea, shotCovers, shotTransform, type Shot } from './gestureSnapshot';
import type { View } from './MapViewport';
import type { PictureSurface } from './pictureSurface';

const shotAt = (view: View): Shot => ({ view, left: -560, top: -360, width: 2240, height: 1440 });

/** Where a board point drawn into the picture at the shot's view shows on screen at `view`. */
function shownAt(shot: Shot, view: View, p: { x: number; y: number }) {
  const t = shotTransform(shot, view);
  const inPicture = { x: shot.view.x + p.x * shot.view.zoom - shot.left, y: shot.view.y + p.y * shot.view.zoom - shot.top };
  return { x: t.x + t.k * inPicture.x, y: t.y + t.k * inPicture.y };
}

describe('the pictures shown while the view moves', () => {
  it.each([
    ['a pan', { x: 40, y: -25, zoom: 0.6 }],
    ['a zoom in', { x: -80, y: -60, zoom: 0.9 }],
    ['a zoom out', { x: 120, y: 90, zoom: 0.35 }],
  ])('put every board point where the live board would show it after %s', (_, view) => {
    const shot = shotAt({ x: 10, y: 20, zoom: 0.6 });
    for (const p of [{ x: 0, y: 0 }, { x: 1234, y: -567 }]) {
      const at = shownAt(shot, view, p);
      expect(at.x).toBeCloseTo(view.x + p.x * view.zoom, 6);
      expect(at.y).toBeCloseTo(view.y + p.y * view.zoom, 6);
    }
  });

  it('are drawn again once they no longer cover what the board shows, or would look blurred', () => {
    const shot = shotAt({ x: 0, y: 0, zoom: 1 });
    expect(shotCovers(shot, { x: 500, y: 300, zoom: 1 }, 1120, 720)).toBe(true);
    expect(shotCovers(shot, { x: 600, y: 0, zoom: 1 }, 1120, 720)).toBe(false);
    expect(shotCovers(shot, { x: 0, y: 0, zoom: 0.45 }, 1120, 720)).toBe(false);
    expect(shotCovers(shot, { x: -1100, y: -700, zoom: 2.5 }, 1120, 720)).toBe(false);
    // Where the board is empty nothing needs covering: a small map zoomed far out still fits.
    const map = { x: 0, y: 0, w: 400, h: 300 };
    expect(shotCovers(shot, { x: 0, y: 0, zoom: 0.45 }, 1120, 720, map)).toBe(true);
    expect(shotCovers(shot, { x: 5000, y: 0, zoom: 1 }, 1120, 720, map)).toBe(true);
  });

  it('hold only the part of the board that has anything on it', () => {
    const view = { x: 0, y: 0, zoom: 0.5 };
    expect(shotArea(view, 1000, 600, 2, null)).toEqual({ x: -1000, y: -600, w: 4000, h: 2400 });
    expect(shotArea(view, 1000, 600, 2, { x: 100, y: 100, w: 300, h: 200 })).toEqual({ x: 100, y: 100, w: 300, h: 200 });
    expect(shotArea(view, 1000, 600, 2, { x: 9000, y: 0, w: 10, h: 10 })).toBeNull();
  });
});

describe('GestureSnapshot', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  /** Idle moments are run by hand; a picture is drawn in steps. */
  function setUp() {
    vi.useFakeTimers();
    let frames: (() => void)[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: () => void) => frames.push(f));
    vi.stubGlobal('cancelAnimationFrame', () => (frames = []));
    vi.stubGlobal('requestIdleCallback', undefined);
    const nextFrame = () => {
      const run = frames;
      frames = [];
      run.forEach((f) => f());
    };
    const surfaces: { className: string; shown: boolean; transform: string; presented: number }[] = [];
    const makeSurface = (_: HTMLElement, className: string): PictureSurface => {
      const s = { className, shown: false, transform: '', presented: 0 };
      surfaces.push(s);
      return {
        begin: () => ({}) as CanvasRenderingContext2D,
        present: () => void s.presented++,
        place: (t) => void (s.transform = t),
        show: (on) => void (s.shown = on),
        release: () => undefined,
        dispose: () => undefined,
      };
    };
    const layer = { style: { transform: 'translate(0px, 0px) scale(1)', visibility: '', setProperty: vi.fn() } };
    let view: View = { x: 0, y: 0, zoom: 1 };
    const snapshot = new GestureSnapshot(
      () => ({ container: {} as HTMLElement, layer: layer as unknown as HTMLElement, size: () => ({ width: 1120, height: 720 }) }),
      () => view,
      makeSurface,
    );
    const steps = vi.fn(function* () {
      for (let i = 0; i < 3; i++) yield;
    });
    const board = { content: { x: -5000, y: -5000, w: 10000, h: 10000 }, steps };
    const move = (v: View) => {
      view = v;
      snapshot.viewChanged(v);
    };
    const sharp = () => surfaces.find((s) => s.className.includes('sharp'));
    const coarse = () => surfaces.find((s) => s.className.includes('coarse'));
    return { snapshot, layer, steps, board, move, nextFrame, sharp, coarse };
  }

  it('draws its pictures ahead once the board rests, so a gesture shows them without drawing', () => {
    const { snapshot, layer, steps, board, move, sharp, coarse } = setUp();
    snapshot.setBoard(['scene 1'], board);
    vi.advanceTimersByTime(AHEAD_MS);
    vi.runOnlyPendingTimers();
    vi.runOnlyPendingTimers();
    expect(steps).toHaveBeenCalledTimes(2);
    expect([sharp()?.presented, coarse()?.presented]).toEqual([1, 1]);

    move({ x: 40, y: 10, zoom: 1 });
    expect(steps).toHaveBeenCalledTimes(2);
    expect(layer.style.visibility).toBe('hidden');
    expect(sharp()).toMatchObject({ shown: true, transform: 'translate(-520px, -350px) scale(1)' });
    expect(coarse()?.shown).toBe(false);
  });

  it('never shows a picture of a board that has changed since', () => {
    const { snapshot, board, move, sharp, coarse } = setUp();
    snapshot.setBoard(['scene 1'], board);
    vi.advanceTimersByTime(AHEAD_MS);
    vi.runOnlyPendingTimers();
    vi.runOnlyPendingTimers();
    snapshot.setBoard(['scene 2'], board);
    // The gesture comes before anything new was drawn ahead: the sharp picture is drawn for it at once.
    move({ x: 40, y: 10, zoom: 1 });
    expect(sharp()).toMatchObject({ shown: true, presented: 2 });
    expect(coarse()).toMatchObject({ shown: false, presented: 1 });
  });

  it('leaves a change of view that is no gesture to the live layer, and draws the pictures for it ahead later', () => {
    const { snapshot, layer, steps, board, move, sharp } = setUp();
    snapshot.setBoard(['scene 1'], board);
    snapshot.withoutPictures(() => move({ x: 300, y: 200, zoom: 0.5 }));
    expect(steps).not.toHaveBeenCalled();
    expect(layer.style.visibility).toBe('');
    expect(snapshot.active).toBe(false);
    vi.advanceTimersByTime(AHEAD_MS);
    vi.runOnlyPendingTimers();
    vi.runOnlyPendingTimers();
    expect(sharp()?.presented).toBe(1);
    // The next gesture shows them without drawing.
    move({ x: 320, y: 200, zoom: 0.5 });
    expect(steps).toHaveBeenCalledTimes(2);
    expect(snapshot.active).toBe(true);
  });

  it('shows the coarse picture where a zoom out leaves the sharp one, while the sharp one is drawn again', () => {
    const { snapshot, board, move, sharp, coarse } = setUp();
    snapshot.setBoard(['scene'], board);
    vi.advanceTimersByTime(AHEAD_MS);
    vi.runOnlyPendingTimers();
    vi.runOnlyPendingTimers();
    move({ x: 300, y: 200, zoom: 0.4 });
    expect([sharp()?.shown, coarse()?.shown]).toEqual([true, true]);
    vi.runOnlyPendingTimers();
    expect(sharp()?.presented).toBe(2);
    expect(coarse()?.shown).toBe(false);
  });

  it('brings the live layer back at the last view only after the view was still for whole frames', () => {
    const { snapshot, layer, board, move, nextFrame } = setUp();
    snapshot.setBoard(['scene'], board);
    move({ x: 5, y: 0, zoom: 1 });
    vi.advanceTimersByTime(SETTLE_MS);
    nextFrame();
    move({ x: 12, y: 4, zoom: 1 }); // a slow frame: the gesture goes on
    vi.advanceTimersByTime(SETTLE_MS);
    nextFrame();
    expect(snapshot.active).toBe(true);
    nextFrame();
    expect(snapshot.active).toBe(false);
    expect([layer.style.visibility, layer.style.transform]).toEqual(['', 'translate(12px, 4px) scale(1)']);
  });

  it('stays off while a gesture changes the board itself', () => {
    const { snapshot, layer, board, move } = setUp();
    snapshot.setBoard(['scene'], board);
    move({ x: 5, y: 0, zoom: 1 });
    snapshot.setEnabled(false);
    expect(layer.style.visibility).toBe('');
    move({ x: 9, y: 0, zoom: 1 });
    expect(snapshot.active).toBe(false);
  });
});
