// Save on request and autosave on a timer. Save pushes every held-back edit
// first and waits for it, so a push the core refused is reported instead of
// "Project saved".
import { useCallback, useEffect, useRef } from 'react';
import { isExternalChangeError, projectApi } from '../../api/api';
import type { PreferencesDto } from '../../api/types';
import { translate } from '../../i18n/i18n';
import type { EditorRegistry } from '../editorRegistry';
import type { ProjectState } from '../projectState';

export const AUTOSAVE_MIN_SECS = 5;
export const AUTOSAVE_DEFAULT_SECS = 30;

/** The autosave period in ms, or null while autosave is off. */
export function autosavePeriod(prefs: PreferencesDto | null): number | null {
  if (prefs?.saving?.autosave === false) return null;
  const secs = prefs?.saving?.autosave_interval_secs;
  const interval = typeof secs === 'number' && Number.isFinite(secs) ? secs : AUTOSAVE_DEFAULT_SECS;
  return Math.max(AUTOSAVE_MIN_SECS, interval) * 1000;
}

/** The explicit save: every held-back edit first, then the project; true when saved. */
export async function saveProject(
  registry: EditorRegistry,
  state: Pick<ProjectState, 'setError' | 'setStatus' | 'setDirty' | 'unsentErrors'>,
  handleExternalChange: () => Promise<void>,
): Promise<boolean> {
  await registry.flushAll();
  try {
    await projectApi.saveCurrentProject();
  } catch (reason) {
    if (isExternalChangeError(reason)) await handleExternalChange();
    else state.setError(String(reason));
    return false;
  }
  const unsent = [...state.unsentErrors(), ...registry.unsentErrors()];
  if (unsent.length) {
    state.setError(unsent[0]);
    return false;
  }
  state.setDirty(false);
  state.setStatus(translate('Project saved'));
  return true;
}

export function useSaveController({
  prefs,
  registry,
  state,
  handleExternalChange,
}: {
  prefs: PreferencesDto | null;
  registry: EditorRegistry;
  state: ProjectState;
  handleExternalChange: () => Promise<void>;
}) {
  const latest = useRef({ state, handleExternalChange });
  latest.current = { state, handleExternalChange };

  const save = useCallback(
    () => saveProject(registry, latest.current.state, () => latest.current.handleExternalChange()),
    [registry],
  );

  const period = autosavePeriod(prefs);
  useEffect(() => {
    if (period === null) return;
    const timer = setInterval(() => {
      projectApi.autosaveProject().then(
        (saved) => {
          if (!saved) return;
          latest.current.state.setDirty(false);
          latest.current.state.setStatus(translate('Autosaved'));
        },
        (reason) => {
          if (isExternalChangeError(reason)) void latest.current.handleExternalChange();
          else latest.current.state.setError(String(reason));
        },
      );
    }, period);
    return () => clearInterval(timer);
  }, [period]);

  return { save };
}
