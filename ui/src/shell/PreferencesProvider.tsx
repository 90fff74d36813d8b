import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { appApi, compileApi } from '../api/api';
import type { FormatProfileInfo, PreferencesDto } from '../api/types';
import { currentLanguage, LanguageContext, type LanguageCode } from '../i18n/i18n';
import { applyPreferences } from '../theme/applyPreferences';

export interface PreferencesValue {
  prefs: PreferencesDto | null;
  formatProfiles: FormatProfileInfo[];
  save: (prefs: PreferencesDto) => Promise<PreferencesDto>;
}

export const PreferencesContext = createContext<PreferencesValue>({
  prefs: null,
  formatProfiles: [],
  save: (prefs) => appApi.updatePreferences(prefs),
});

export function usePreferences(): PreferencesValue {
  return useContext(PreferencesContext);
}

// For code outside the view tree that needs the loaded preferences.
let latest: PreferencesValue | null = null;
export function currentPreferences(): PreferencesValue | null {
  return latest;
}

function followsSystemScheme(prefs: PreferencesDto): boolean {
  const theme = prefs.general?.theme;
  return theme === 'system' || (theme === 'auto' && !prefs.appearance?.wallpaper?.file);
}

export function PreferencesProvider({ children }: { children: ReactNode }) {
  const [loaded, setLoaded] = useState(false);
  const [prefs, setPrefs] = useState<PreferencesDto | null>(null);
  const [formatProfiles, setFormatProfiles] = useState<FormatProfileInfo[]>([]);
  const [language, setLanguageCode] = useState<LanguageCode>('en');
  const profilesRef = useRef(formatProfiles);
  profilesRef.current = formatProfiles;

  useEffect(() => {
    let live = true;
    (async () => {
      try {
        const [p, profiles] = await Promise.all([appApi.getPreferences(), compileApi.listFormatProfiles()]);
        await applyPreferences(p, profiles);
        if (!live) return;
        setPrefs(p);
        setFormatProfiles(profiles);
        setLanguageCode(currentLanguage());
      } catch {
        // The page runs on its defaults without preferences.
      }
      if (live) setLoaded(true);
    })();
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (!prefs || typeof matchMedia !== 'function' || !followsSystemScheme(prefs)) return;
    const query = matchMedia('(prefers-color-scheme: dark)');
    const onChange = () => {
      applyPreferences(prefs, formatProfiles).catch(() => {});
    };
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, [prefs, formatProfiles]);

  const save = useCallback(async (next: PreferencesDto) => {
    const stored = await appApi.updatePreferences(next);
    await applyPreferences(stored, profilesRef.current);
    setPrefs(stored);
    setLanguageCode(currentLanguage());
    return stored;
  }, []);

  const value: PreferencesValue = { prefs, formatProfiles, save };
  latest = value;
  if (!loaded) return null;
  return (
    <PreferencesContext.Provider value={value}>
      <LanguageContext.Provider value={language}>{children}</LanguageContext.Provider>
    </PreferencesContext.Provider>
  );
}
