// The board's scene. Edits and gestures need it in the render that asks for
// it, so it is built there; only a large map's scene before the board first
// shows is built over idle moments, which keeps the opening of a map of
// thousands of lines free of one long task. Until then there is no scene
// (nothing is drawn), so no card ever shows where it does not stand.
import { useEffect, useMemo, useState } from 'react';
import type { MapData } from '../model/types';
import { buildScene, sceneSteps, type GestureState, type MapFilters, type Scene, type SceneMemory } from '../geometry/scene';
import { runInSlices } from '../viewport/idleSlices';

/** From this many lines on, the first scene is built in slices. */
export const SLICED_FROM_LINKS = 300;

type Inputs = readonly unknown[];
const same = (a: Inputs, b: Inputs) => a.length === b.length && a.every((v, i) => Object.is(v, b[i]));

export function useScene<C extends { id: string }>(
  data: MapData | null,
  cast: readonly C[],
  filters: MapFilters,
  gesture: GestureState,
  memory: SceneMemory,
  firstShown: boolean,
): Scene<C> | null {
  const [sliced, setSliced] = useState<{ inputs: Inputs; scene: Scene<C> } | null>(null);
  const inputs = [data, cast, filters, gesture, memory];
  const slicing = !firstShown && !!data && data.relationships.length + data.map.arrows.length >= SLICED_FROM_LINKS;
  // The scene built in slices serves the first showing too, unless something it was built from changed since.
  const ready = sliced && same(sliced.inputs, inputs) ? sliced.scene : null;
  const scene = useMemo(
    () => ready ?? (!data || slicing ? null : buildScene(data, cast, filters, gesture, memory)),
    [ready, slicing, data, cast, filters, gesture, memory],
  );
  useEffect(() => {
    if (!slicing || ready || !data) return;
    const from = [data, cast, filters, gesture, memory] as const;
    const steps = sceneSteps(data, cast, filters, gesture, memory);
    let built: Scene<C> | null = null;
    const work: Iterator<unknown> = {
      next: () => {
        const step = steps.next();
        if (step.done) built = step.value;
        return step;
      },
    };
    const job = runInSlices(work, () => built && setSliced({ inputs: from, scene: built }));
    return () => job.cancel();
  }, [slicing, ready, data, cast, filters, gesture, memory]);
  return scene;
}
