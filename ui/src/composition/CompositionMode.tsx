// Composition mode: the selected document (or a folder's documents one
// after another) alone on one page over the whole window, in the writer's
// colours, width and size, optionally over the wallpaper. Bar changes are
// saved 600 ms after the last one, and at once when the mode closes before
// that.
import { useEffect, useRef, useState } from 'react';
import { documentApi } from '../api/api';
import type { CompositionSettings, DocumentRecord, PreferencesDto } from '../api/types';
import { isContainerKind, isRootKind, type BinderRow } from '../binder/binderModel';
import type { EditorApi } from '../editor/editorApi';
import type { PaneCallbacks } from '../editor/panes/paneCallbacks';
import { ScriveningsView } from '../editor/panes/ScriveningsView';
import { RichTextEditor } from '../editor/RichTextEditor';
import { useEditable, useGeneration } from '../workspace/editorRegistry';
import { translate, translatePlural } from '../i18n/i18n';
import { windowOps } from '../shell/windowOps';
import { wallpaperImageStyle } from '../theme/applyTheme';
import { hexToRgba } from '../theme/color';
import { cssStringLiteral } from '../theme/cssString';
import { loadWallpaper, type LoadedWallpaper } from '../theme/wallpaper';
import { PomodoroPill, PomodoroToggle } from './PomodoroViews';

export const COMPOSITION_DEFAULTS: CompositionSettings = {
  background: '#2b2620',
  page_color: '#f7f3ea',
  text_color: '#2b2620',
  page_width_px: 720,
  font_size: 18,
  page_opacity: 1,
  use_wallpaper: false,
};
export const COMPOSITION_BACKGROUNDS = ['#2b2620', '#1d2430', '#2f3a2f', '#3b2f3f', '#e8e3d8', '#000000'];
export const COMPOSITION_SAVE_MS = 600;
const PANE_KEY = 'composition';
/** The page opacity set when the wallpaper is turned on over an opaque page. */
const WALLPAPER_PAGE_OPACITY = 0.82;

/** The page colour with the opacity as its alpha (hex colours only; others unchanged). */
export function pageColour(color: string, opacity: number): string {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(color);
  if (!m) return color;
  const hex = m[1].length === 3 ? [...m[1]].map((c) => c + c).join('') : m[1];
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${Math.min(1, Math.max(0, opacity))})`;
}

function descendantsOf(binder: BinderRow[], id: string): BinderRow[] {
  const out: BinderRow[] = [];
  const walk = (parent: string) => {
    for (const row of binder) if (row.parent === parent) {
      out.push(row);
      walk(row.id);
    }
  };
  walk(id);
  return out;
}

/** The wallpaper over the whole window, blurred as the appearance says, under a tint of the background. */
function CompositionWallpaper({ url, blurPx, tint }: { url: string; blurPx: number; tint: string }) {
  const { filter, inset } = wallpaperImageStyle(blurPx);
  return (
    <div className="composition-wallpaper" aria-hidden="true">
      <div className="composition-wallpaper-image" style={{ backgroundImage: `url(${cssStringLiteral(url)})`, filter, inset }} />
      <div className="composition-wallpaper-tint" style={{ background: tint }} />
    </div>
  );
}

export function CompositionMode({
  target,
  binder,
  prefs,
  savePrefs,
  callbacks,
  onExit,
}: {
  target: BinderRow;
  binder: BinderRow[];
  prefs: PreferencesDto | null;
  savePrefs: (prefs: PreferencesDto) => Promise<PreferencesDto>;
  callbacks: PaneCallbacks;
  onExit: () => void;
}) {
  const [settings, setSettings] = useState<CompositionSettings>(() => ({ ...COMPOSITION_DEFAULTS, ...(prefs?.composition ?? {}) }));
  const [doc, setDoc] = useState<DocumentRecord | null>(null);
  const latest = useRef({ settings, prefs, savePrefs, callbacks, onExit });
  latest.current = { settings, prefs, savePrefs, callbacks, onExit };
  const saveTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const combined = isContainerKind(target.kind) || binder.some((r) => r.parent === target.id);
  const page = useRef<HTMLDivElement>(null);
  const wallpaperPrefs = prefs?.appearance?.wallpaper;
  const wallpaperFile = wallpaperPrefs?.file ?? '';
  const [wallpaper, setWallpaper] = useState<LoadedWallpaper | null>(null);
  const wallpaperShown = settings.use_wallpaper && wallpaperFile !== '';

  const saveNow = () => {
    saveTimer.current = null;
    const { prefs: p, settings: s } = latest.current;
    if (!p) return;
    latest.current.savePrefs({ ...p, composition: s }).catch((reason) => latest.current.callbacks.onError(String(reason)));
  };
  const change = (next: Partial<CompositionSettings>) => {
    setSettings((s) => {
      const merged = { ...s, ...next };
      latest.current.settings = merged;
      return merged;
    });
    if (saveTimer.current !== null) clearTimeout(saveTimer.current);
    saveTimer.current = setTimeout(saveNow, COMPOSITION_SAVE_MS);
  };

  useEffect(() => {
    windowOps.available() ? void windowOps.setFullscreen(true) : document.documentElement.requestFullscreen?.().catch(() => undefined);
    const keys = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' && event.key !== 'F11') return;
      // A shown picture panel or popover closes first.
      if (event.key === 'Escape' && document.querySelector('.picture-panel, .scene-break-popover')) return;
      event.preventDefault();
      event.stopPropagation();
      latest.current.onExit();
    };
    window.addEventListener('keydown', keys, true);
    return () => {
      window.removeEventListener('keydown', keys, true);
      // A change made less than the wait before leaving is saved on leaving.
      if (saveTimer.current !== null) {
        clearTimeout(saveTimer.current);
        saveNow();
      }
      latest.current.callbacks.registerEditorApi(PANE_KEY, null);
      if (windowOps.available()) void windowOps.setFullscreen(false);
      else if (document.fullscreenElement) void document.exitFullscreen().catch(() => undefined);
    };
  }, []);

  // The project replaced by a reload or merge: the text is read again, and
  // nothing is typed while that is under way.
  const generation = useGeneration(callbacks.registry);
  const [loadedIn, setLoadedIn] = useState(generation);
  const fresh = useEditable(callbacks.registry, loadedIn);
  useEffect(() => {
    if (combined) return;
    let live = true;
    const loading = callbacks.registry.generation;
    (async () => {
      await callbacks.registry.pushedAndSettled(target.id);
      try {
        const loaded = await documentApi.getDocument(target.id);
        if (!live) return;
        setDoc(loaded);
        setLoadedIn(loading);
      } catch (reason) {
        if (live) latest.current.callbacks.onError(String(reason));
      }
    })();
    return () => {
      live = false;
    };
  }, [target.id, combined, generation]);

  useEffect(() => {
    if (!wallpaperShown) return;
    let live = true;
    loadWallpaper(wallpaperFile).then(
      (loaded) => live && setWallpaper(loaded),
      (reason) => live && latest.current.callbacks.onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [wallpaperShown, wallpaperFile]);

  useEffect(() => {
    const el = page.current?.parentElement;
    if (!el) return;
    el.style.setProperty('--composition-bg', settings.background);
    el.style.setProperty('--composition-page', pageColour(settings.page_color, settings.page_opacity));
    el.style.setProperty('--composition-text', settings.text_color);
    el.style.setProperty('--composition-width', `${settings.page_width_px}px`);
    el.style.setProperty('--composition-size', `${settings.font_size}px`);
  }, [settings]);

  const words = combined
    ? (isRootKind(target.kind) || target.kind === 'folder' ? 0 : target.word_count) + descendantsOf(binder, target.id).reduce((n, r) => n + r.word_count, 0)
    : target.word_count;

  const slider = (label: string, key: 'page_width_px' | 'font_size' | 'page_opacity', min: number, max: number, step: number) => (
    <label className="composition-slider">
      <span>{label}</span>
      <input type="range" min={min} max={max} step={step} value={settings[key]} onChange={(e) => change({ [key]: Number(e.target.value) })} />
    </label>
  );
  const picker = (label: string, title: string, key: 'background' | 'page_color' | 'text_color') => (
    <label className="composition-picker" title={title}>
      {label && <span>{label}</span>}
      <input type="color" aria-label={title} value={/^#[0-9a-f]{6}$/i.test(settings[key]) ? settings[key] : '#000000'} onChange={(e) => change({ [key]: e.target.value })} />
    </label>
  );

  return (
    <div className={'composition-root' + (wallpaperShown && wallpaper ? ' with-wallpaper' : '')} role="region" aria-label={translate('Composition Mode')}>
      {wallpaperShown && wallpaper && (
        <CompositionWallpaper
          url={wallpaper.url}
          blurPx={wallpaperPrefs?.blur_px ?? 0}
          tint={hexToRgba(settings.background, 1 - (wallpaperPrefs?.visibility ?? 0.8))}
        />
      )}
      <PomodoroPill />
      <div className="composition-page" ref={page}>
        {combined ? (
          <ScriveningsView
            key={generation}
            held={!fresh}
            rootId={target.id}
            includeRoot={!isContainerKind(target.kind)}
            binder={binder}
            paneKey={PANE_KEY}
            lockedIds={[]}
            plain
            onOpenDocument={() => undefined}
            callbacks={callbacks}
          />
        ) : doc ? (
          <RichTextEditor
            key={loadedIn}
            initialContent={doc.content}
            documentId={doc.id}
            paneId={PANE_KEY}
            editable={fresh}
            onContentChanged={(content, n) => (loadedIn === callbacks.registry.generation ? callbacks.onContentChanged(doc.id, content, n) : undefined)}
            registerApi={(api: EditorApi | null) => {
              callbacks.registerEditorApi(PANE_KEY, api);
              api?.focus();
            }}
            onFocused={(key) => callbacks.onPaneFocused(key)}
            onError={callbacks.onError}
          />
        ) : (
          <p className="composition-loading">{translate('Loading…')}</p>
        )}
      </div>
      <div className="composition-bar">
        <span className="composition-title">{target.title}</span>
        <span className="composition-words">{translatePlural(words, '{n} word', '{n} words')}</span>
        <span className="composition-group">
          {translate('Background')}
          {COMPOSITION_BACKGROUNDS.map((c) => (
            <button
              key={c}
              type="button"
              title={c}
              aria-label={c}
              className={'composition-swatch' + (settings.background === c ? ' chosen' : '')}
              ref={(el) => el?.style.setProperty('--swatch', c)}
              onClick={() => change({ background: c })}
            />
          ))}
          {picker('', translate('Custom background'), 'background')}
        </span>
        <button
          type="button"
          className={'composition-toggle' + (settings.use_wallpaper ? ' pressed' : '')}
          aria-pressed={settings.use_wallpaper}
          disabled={!wallpaperFile}
          title={
            wallpaperFile
              ? translate('Show the wallpaper behind the page, tinted with the background colour')
              : translate('Choose a wallpaper in Preferences → Personalization first')
          }
          onClick={() => {
            const on = !settings.use_wallpaper;
            change(on && settings.page_opacity === 1 ? { use_wallpaper: on, page_opacity: WALLPAPER_PAGE_OPACITY } : { use_wallpaper: on });
          }}
        >
          {translate('Wallpaper')}
        </button>
        {picker(translate('Page'), translate('Page colour'), 'page_color')}
        {picker(translate('Text'), translate('Text colour'), 'text_color')}
        {slider(translate('Width'), 'page_width_px', 400, 1400, 20)}
        {slider(translate('Size'), 'font_size', 12, 32, 1)}
        {slider(translate('Opacity'), 'page_opacity', 0, 1, 0.05)}
        <PomodoroToggle />
        <button type="button" className="composition-exit" title={translate('Leave composition mode (Esc)')} onClick={onExit}>
          {translate('Exit')}
        </button>
      </div>
    </div>
  );
}
