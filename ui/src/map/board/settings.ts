// The map's view settings of this computer, in local storage: the stored
// record merged over the defaults, the defaults alone when it does not parse.
import { useCallback, useState } from 'react';

export const MAP_PANEL_DEFAULTS = { open: true, tab: 'characters' as 'characters' | 'notes' | 'documents', minimap: true };
export const MAP_PEN_DEFAULTS = { color: '', size: 4 };
export const MAP_LOCK_DEFAULTS = { on: false };

export function readSetting<T extends object>(key: string, defaults: T): T {
  try {
    const text = localStorage.getItem(key);
    if (!text) return defaults;
    const stored = JSON.parse(text);
    if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return defaults;
    const merged = { ...defaults } as Record<string, unknown>;
    for (const [k, v] of Object.entries(defaults)) {
      if (k in stored && typeof stored[k] === typeof v && Array.isArray(stored[k]) === Array.isArray(v)) merged[k] = stored[k];
    }
    return merged as T;
  } catch {
    return defaults;
  }
}

/** A setting written at once on every change. */
export function useStoredSetting<T extends object>(key: string, defaults: T): [T, (patch: Partial<T>) => void] {
  const [value, setValue] = useState(() => readSetting(key, defaults));
  const update = useCallback(
    (patch: Partial<T>) =>
      setValue((before) => {
        const next = { ...before, ...patch };
        try {
          localStorage.setItem(key, JSON.stringify(next));
        } catch {
          // Only this visit keeps the setting.
        }
        return next;
      }),
    [key],
  );
  return [value, update];
}
