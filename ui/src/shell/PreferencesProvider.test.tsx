// @vitest-environment jsdom
import { act, useContext } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setTransport } from '../api/invoke';
import type { PreferencesDto } from '../api/types';
import { LanguageContext, setLanguage } from '../i18n/i18n';
import { PreferencesContext, PreferencesProvider, type PreferencesValue } from './PreferencesProvider';
import { TitleBar } from './TitleBar';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const prefs = (language: string, theme: string) =>
  ({
    general: { language, theme },
    appearance: { wallpaper: { file: '', visibility: 0.8, panel_opacity: 0.82, blur_px: 0 } },
    editor: { text_width_px: 720 },
  }) as unknown as PreferencesDto;

let answers: Record<string, () => unknown>;
let calls: string[];
let seen: { value: PreferencesValue; language: string } | null;
let root: Root;
let host: HTMLDivElement;
let schemeListeners: (() => void)[];
let prefersDark = false;

function Probe() {
  seen = { value: useContext(PreferencesContext), language: useContext(LanguageContext) };
  return <p>child</p>;
}

beforeEach(() => {
  calls = [];
  seen = null;
  schemeListeners = [];
  prefersDark = false;
  window.matchMedia = ((query: string) => ({
    get matches() {
      return query.includes('dark') && prefersDark;
    },
    addEventListener: (_: string, fn: () => void) => schemeListeners.push(fn),
    removeEventListener: (_: string, fn: () => void) => {
      schemeListeners = schemeListeners.filter((f) => f !== fn);
    },
  })) as unknown as typeof window.matchMedia;
  setTransport(async (message) => {
    const { cmd } = JSON.parse(message);
    calls.push(cmd);
    const answer = answers[cmd];
    return JSON.stringify(answer ? answer() : { err: `Command ${cmd} not found` });
  });
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  setTransport(null);
  setLanguage('en');
});

async function mount() {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () =>
    root.render(
      <PreferencesProvider>
        <TitleBar />
        <Probe />
      </PreferencesProvider>,
    ),
  );
  await act(async () => {});
}

describe('PreferencesProvider', () => {
  it('still shows the page when the preferences cannot be read', async () => {
    answers = { list_format_profiles: () => ({ ok: [] }) };
    await mount();
    expect(host.querySelector('p')?.textContent).toBe('child');
    expect(seen?.value.prefs).toBeNull();
    expect(seen?.language).toBe('en');
    expect(document.documentElement.lang).not.toBe('es');
  });

  it('applies the loaded preferences before the first render and after a save', async () => {
    answers = {
      get_preferences: () => ({ ok: prefs('es', 'dark') }),
      list_format_profiles: () => ({ ok: [] }),
      update_preferences: () => ({ ok: prefs('en', 'light') }),
    };
    await mount();
    expect(seen?.language).toBe('es');
    const close = () => host.querySelector('.titlebar-btn.close')?.getAttribute('title');
    expect(close()).toBe('Cerrar');
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(document.documentElement.style.getPropertyValue('--editor-text-width')).toBe('720px');

    let stored: PreferencesDto | undefined;
    await act(async () => {
      stored = await seen!.value.save(prefs('en', 'light'));
    });
    expect(stored?.general.language).toBe('en');
    expect(seen?.language).toBe('en');
    expect(close()).toBe('Close');
    expect(document.documentElement.dataset.theme).toBe('light');
  });

  it('passes a refused save to the caller and keeps what it had', async () => {
    answers = {
      get_preferences: () => ({ ok: prefs('es', 'light') }),
      list_format_profiles: () => ({ ok: [] }),
      update_preferences: () => ({ err: 'IO error: disk full' }),
    };
    await mount();
    let rejection: unknown;
    await act(async () => {
      await seen!.value.save(prefs('en', 'dark')).catch((reason) => (rejection = reason));
    });
    expect(rejection).toBe('IO error: disk full');
    expect(seen?.language).toBe('es');
    expect(document.documentElement.dataset.theme).toBe('light');
  });

  it('follows the system scheme only for the system theme', async () => {
    answers = { get_preferences: () => ({ ok: prefs('en', 'system') }), list_format_profiles: () => ({ ok: [] }) };
    await mount();
    expect(document.documentElement.dataset.theme).toBe('light');
    expect(schemeListeners).toHaveLength(1);
    prefersDark = true;
    await act(async () => schemeListeners.forEach((fn) => fn()));
    await act(async () => {});
    expect(document.documentElement.dataset.theme).toBe('dark');

    answers.update_preferences = () => ({ ok: prefs('en', 'light') });
    await act(async () => {
      await seen!.value.save(prefs('en', 'light'));
    });
    expect(schemeListeners).toHaveLength(0);
  });
});
