import { startApi } from '../api/api';
import type { PreferencesDto } from '../api/types';
import { translate } from '../i18n/i18n';

/**
 * Lets the user choose the folder for new projects and stores it in the
 * preferences when they are loaded. Answers the new default folder, or null
 * when nothing was chosen; a refusal reaches the caller.
 */
export async function chooseDefaultFolder(
  prefs: PreferencesDto | null,
  save: (prefs: PreferencesDto) => Promise<PreferencesDto>,
): Promise<string | null> {
  const folder = await startApi.pickDirectory(translate('Default folder for new projects'));
  if (!folder) return null;
  // Without loaded preferences there is nothing to store, but the choice still serves this visit.
  if (!prefs) return folder;
  const stored = await save({ ...prefs, default_project_dir: folder });
  return stored.default_project_dir || folder;
}
