import type { FormatProfileInfo, PreferencesDto } from '../api/types';
import { setLanguage } from '../i18n/i18n';
import { setSmartTypography } from '../editor/smartTypography';
import { applyAppearance } from './applyTheme';
import { applyWritingFormat, resolveSmartQuotes } from './writingFormat';

export async function applyPreferences(prefs: PreferencesDto, profiles: FormatProfileInfo[]): Promise<void> {
  setLanguage(prefs.general?.language ?? 'en');
  await applyAppearance(prefs);
  applyWritingFormat(prefs, profiles);
  setSmartTypography({
    quotes: resolveSmartQuotes(prefs),
    ellipsis: prefs.editor?.smart_ellipsis ?? true,
    dialogueDash: prefs.editor?.dialogue_dash ?? true,
  });
}
