// The application preferences in eight tabs: every control edits a working
// copy, the look is previewed live, Save stores the whole copy and Cancel
// puts the stored look back.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { startApi } from '../api/api';
import type { FormatProfile, PreferencesDto } from '../api/types';
import { LANGUAGES, translate } from '../i18n/i18n';
import { usePreferences } from '../shell/PreferencesProvider';
import { CloudSetupGuide } from '../start/CloudSetupGuide';
import { applyAppearance, applyTheme } from '../theme/applyTheme';
import { loadWallpaper, storeWallpaper, type LoadedWallpaper } from '../theme/wallpaper';
import { activeFormatProfile, applyWritingFormat, availableFont, EDITOR_FONTS, FORMAT_RANGES, profileToCssVars, withCustomProfile } from '../theme/writingFormat';
import { Dialog } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';

export const PREFERENCE_TABS: [string, string][] = [
  ['general', 'General'],
  ['personalization', 'Personalization'],
  ['editor', 'Editor'],
  ['format', 'Format'],
  ['saving', 'Saving'],
  ['sync', 'Sync'],
  ['composition', 'Composition'],
  ['languages', 'Languages'],
];

/** A number field's stored value: the typed number when finite, 0 when emptied, else the previous value. */
export function typedNumber(text: string, previous: number): number {
  if (text.trim() === '') return 0;
  const n = Number(text);
  return Number.isFinite(n) ? n : previous;
}

type Prefs = PreferencesDto;
type Edit = (change: (p: Prefs) => Prefs) => void;

const THEMES: [string, string][] = [
  ['light', 'Light'],
  ['dark', 'Dark'],
  ['system', 'Same as Windows'],
  ['auto', 'Automatic'],
];

function Switch({ label, checked, disabled, onChange }: { label: string; checked: boolean; disabled?: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className="prefs-switch">
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} /> {label}
    </label>
  );
}

function Field({ label, hint, children }: { label: string; hint?: ReactNode; children: ReactNode }) {
  return (
    <label className="form-field">
      <span className="label">{label}</span>
      {children}
      {hint && <span className="hint">{hint}</span>}
    </label>
  );
}

function Slider({ label, value, min, max, step, onChange }: { label: string; value: number; min: number; max: number; step: number; onChange: (v: number) => void }) {
  return (
    <Field label={label}>
      <input type="range" aria-label={label} min={min} max={max} step={step} value={value} onChange={(e) => onChange(Number(e.target.value))} />
    </Field>
  );
}

function ThemePicture({ theme }: { theme: string }) {
  const part = (mode: string) => (
    <span className={'prefs-theme-half ' + mode}>
      <span className="bar" />
      <span className="side">
        <span className="mark" />
      </span>
      <span className="page" />
    </span>
  );
  if (theme === 'auto')
    return (
      <span className="prefs-theme-picture stripes">
        {['#b88a5e', '#6f8a9c', '#5f7457'].map((c) => (
          <span key={c} style={{ background: c }} />
        ))}
      </span>
    );
  return <span className="prefs-theme-picture">{theme === 'system' ? [part('light'), part('dark')] : part(theme)}</span>;
}

/** A profile number that takes only valid text and puts the value back on leaving. */
function ProfileNumber({ label, value, range, onChange }: { label: string; value: number; range: readonly [number, number, number]; onChange: (v: number) => void }) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const [min, max, step] = range;
  const n = Number(text);
  const valid = text.trim() !== '' && Number.isFinite(n) && n >= min && n <= max;
  return (
    <Field label={label} hint={valid ? undefined : <span className="error">{translate('Between {min} and {max}.', { min, max })}</span>}>
      <input
        type="number"
        min={min}
        max={max}
        step={step}
        className={valid ? '' : 'invalid'}
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          const v = Number(e.target.value);
          if (e.target.value.trim() !== '' && Number.isFinite(v) && v >= min && v <= max) onChange(v);
        }}
        onBlur={() => setText(String(value))}
      />
    </Field>
  );
}

function FormatTab({ work, edit }: { work: Prefs; edit: Edit }) {
  const { formatProfiles } = usePreferences();
  const [viewed, setViewed] = useState(work.format.active_profile);
  if (!formatProfiles.length) return <p className="hint">{translate('The format profiles could not be loaded.')}</p>;
  const row = formatProfiles.find((p) => p.id === viewed) ?? formatProfiles[0];
  const profile = activeFormatProfile(work.format, formatProfiles, row.id) ?? row.profile;
  const customised = (id: string) => Object.prototype.hasOwnProperty.call(work.format.custom ?? {}, id);
  const active = formatProfiles.find((p) => p.id === work.format.active_profile);
  const change = (patch: Partial<FormatProfile>, exportPatch?: Partial<FormatProfile['export']>) =>
    edit((p) => ({
      ...p,
      format: withCustomProfile(p.format, formatProfiles, row.id, { ...profile, ...patch, export: { ...profile.export, ...exportPatch } }),
    }));
  const font = profile.font_family.trim();
  const used = font ? availableFont(font) : font;
  return (
    <>
      <p>
        {translate('Active format:')} <b>{active ? translate(active.name) : work.format.active_profile}</b>
        {customised(work.format.active_profile) && <> ({translate('customized')})</>}
      </p>
      <div className="prefs-row">
        <Field label={translate('Format profile')}>
          <select value={row.id} onChange={(e) => setViewed(e.target.value)}>
            {formatProfiles.map((p) => (
              <option key={p.id} value={p.id}>
                {translate(p.name)}
                {customised(p.id) ? ` (${translate('customized')})` : ''}
                {p.id === work.format.active_profile ? ` — ${translate('active')}` : ''}
              </option>
            ))}
          </select>
        </Field>
        <button
          type="button"
          disabled={row.id === work.format.active_profile}
          onClick={() => edit((p) => ({ ...p, format: { ...p.format, active_profile: row.id } }))}
        >
          {row.id === work.format.active_profile ? translate('Applied') : translate('Apply Format')}
        </button>
      </div>
      <p className="hint">{translate(row.description)}</p>
      <div className="prefs-sample" style={profileToCssVars(profile) as React.CSSProperties}>
        <h4>{translate('Chapter One')}</h4>
        <p>{translate('The rain had washed away the valley roads by the time Elena reached the inn. Nobody was expecting her, but the innkeeper had left the door ajar.')}</p>
        <p>{translate('“Come far?” he asked, without looking up from the fire.')}</p>
        <p className="prefs-sample-break">* * *</p>
        <p>{translate('By dawn the whole village knew that a stranger was sleeping upstairs.')}</p>
      </div>
      <h3>{translate('Editor')}</h3>
      <div className="prefs-grid">
        <Field label={translate('Font')}>
          <input
            list="wm-format-fonts"
            value={profile.font_family}
            onChange={(e) => change({ font_family: e.target.value })}
            onBlur={(e) => {
              if (!e.target.value.trim()) change({ font_family: row.profile.font_family });
            }}
          />
          <datalist id="wm-format-fonts">
            {EDITOR_FONTS.map((f) => (
              <option key={f} value={f} />
            ))}
          </datalist>
        </Field>
        <ProfileNumber label={translate('Size (pt)')} value={profile.font_size_pt} range={FORMAT_RANGES.font_size_pt} onChange={(v) => change({ font_size_pt: v })} />
        <Field label={translate('Alignment')}>
          <select value={profile.alignment} onChange={(e) => change({ alignment: e.target.value })}>
            <option value="justify">{translate('Justified')}</option>
            <option value="left">{translate('Left')}</option>
          </select>
        </Field>
        <ProfileNumber label={translate('Line spacing')} value={profile.line_height} range={FORMAT_RANGES.line_height} onChange={(v) => change({ line_height: v })} />
        <ProfileNumber label={translate('First-line indent (cm)')} value={profile.first_line_indent_cm} range={FORMAT_RANGES.first_line_indent_cm} onChange={(v) => change({ first_line_indent_cm: v })} />
        <ProfileNumber label={translate('Space before (pt)')} value={profile.space_before_pt} range={FORMAT_RANGES.space_pt} onChange={(v) => change({ space_before_pt: v })} />
        <ProfileNumber label={translate('Space after (pt)')} value={profile.space_after_pt} range={FORMAT_RANGES.space_pt} onChange={(v) => change({ space_after_pt: v })} />
      </div>
      {font && used !== font && (
        <p className="hint">
          {used
            ? translate('“{font}” is not installed on this computer; the editor uses “{fallback}”.', { font, fallback: used })
            : translate('“{font}” is not installed on this computer; the editor uses a similar generic font.', { font })}
        </p>
      )}
      <Switch label={translate('No indent on the first paragraph after a heading or a separator')} checked={profile.no_indent_after_heading} onChange={(on) => change({ no_indent_after_heading: on })} />
      <details className="prefs-export">
        <summary>{translate('Export options')}</summary>
        <p className="hint">
          {translate(
            'These do not change the editor. They apply when compiling with the “Writing Format” preset. Page, margins, page numbers and header only affect PDF and DOCX, not HTML or EPUB.',
          )}
        </p>
        <div className="prefs-grid">
          <Field label={translate('Page size')}>
            <select value={profile.export.page_size} onChange={(e) => change({}, { page_size: e.target.value })}>
              <option value="a4">{translate('A4 (21 × 29.7 cm)')}</option>
              <option value="a5">{translate('A5 (14.8 × 21 cm)')}</option>
              <option value="letter">{translate('US Letter (21.6 × 27.9 cm)')}</option>
            </select>
          </Field>
          <Field label={translate('Chapter start')}>
            <select value={profile.export.chapter_start} onChange={(e) => change({}, { chapter_start: e.target.value })}>
              <option value="new_page">{translate('New page')}</option>
              <option value="continuous">{translate('Title followed by the text')}</option>
            </select>
          </Field>
          <ProfileNumber label={translate('Margins (cm)')} value={profile.export.margin_cm} range={FORMAT_RANGES.margin_cm} onChange={(v) => change({}, { margin_cm: v })} />
          <ProfileNumber label={translate('Inner margin (cm)')} value={profile.export.inner_margin_cm} range={FORMAT_RANGES.margin_cm} onChange={(v) => change({}, { inner_margin_cm: v })} />
          <Field label={translate('Scene separator')}>
            <input maxLength={40} placeholder={translate('Blank line')} value={profile.export.scene_separator} onChange={(e) => change({}, { scene_separator: e.target.value })} />
          </Field>
          <ProfileNumber
            label={translate('Chapter titles (pt)')}
            value={profile.export.chapter_title_size_pt}
            range={FORMAT_RANGES.chapter_title_size_pt}
            onChange={(v) => change({}, { chapter_title_size_pt: v })}
          />
          <Field label={translate('Header')}>
            <input maxLength={200} placeholder={translate('No header')} value={profile.export.header_text} onChange={(e) => change({}, { header_text: e.target.value })} />
          </Field>
        </div>
        <Switch label={translate('Number the pages')} checked={profile.export.page_numbers} onChange={(on) => change({}, { page_numbers: on })} />
      </details>
      <div className="prefs-row">
        <button type="button" disabled={!customised(row.id)} onClick={() => edit((p) => ({ ...p, format: withCustomProfile(p.format, formatProfiles, row.id, null) }))}>
          {translate('Restore Original Values')}
        </button>
        <span className="hint">{customised(row.id) ? translate('This profile has changes; they are stored when you press Save.') : translate("The profile's original values.")}</span>
      </div>
      <h3>{translate('Writing area')}</h3>
      <Slider
        label={translate('Text column width: {px}px', { px: work.editor.text_width_px })}
        value={work.editor.text_width_px}
        min={400}
        max={1400}
        step={20}
        onChange={(v) => edit((p) => ({ ...p, editor: { ...p.editor, text_width_px: v } }))}
      />
      <p className="hint">{translate('Shared by all profiles.')}</p>
    </>
  );
}

export function PreferencesDialog({ onClose, onError, onSaved }: { onClose: () => void; onError: (text: string) => void; onSaved: () => void }) {
  const { prefs, formatProfiles, save } = usePreferences();
  const [work, setWork] = useState<Prefs | null>(prefs ? structuredClone(prefs) : null);
  const [tab, setTab] = useState('general');
  const [saving, setSaving] = useState(false);
  const [wallpaper, setWallpaper] = useState<LoadedWallpaper | null>(null);
  const [processing, setProcessing] = useState(false);
  const [guide, setGuide] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const wallName = work?.appearance.wallpaper.file ?? '';

  useEffect(() => {
    if (!work && prefs) setWork(structuredClone(prefs));
  }, [prefs]);
  const edit: Edit = (change) => setWork((w) => (w ? change(w) : w));

  useEffect(() => {
    if (work) applyWritingFormat(work, formatProfiles);
  }, [work, formatProfiles]);
  useEffect(() => {
    let live = true;
    setWallpaper(null);
    if (wallName) loadWallpaper(wallName).then((w) => live && setWallpaper(w), (reason) => live && onError(String(reason)));
    return () => {
      live = false;
    };
  }, [wallName]);
  useEffect(() => {
    if (work && (!wallName || wallpaper)) applyTheme(work, wallpaper);
  }, [work, wallName, wallpaper]);

  const cancel = () => {
    applyWritingFormat(prefs, formatProfiles);
    void applyAppearance(prefs);
    onClose();
  };

  const submit = async () => {
    if (!work) return;
    setSaving(true);
    try {
      await save(work);
      onSaved();
      onClose();
    } catch (reason) {
      onError(String(reason));
      setSaving(false);
    }
  };

  const takeWallpaper = async (file: File) => {
    if (file.type && !file.type.startsWith('image/')) {
      onError(translate('“{name}” is not an image (got {type}).', { name: file.name, type: file.type }));
      return;
    }
    setProcessing(true);
    try {
      const name = await storeWallpaper(file);
      edit((p) => ({ ...p, appearance: { ...p.appearance, wallpaper: { ...p.appearance.wallpaper, file: name } } }));
    } catch (reason) {
      onError(String(reason));
    } finally {
      setProcessing(false);
    }
  };

  const pct = (v: number) => Math.round(v * 100);
  let panel: ReactNode = null;
  if (work) {
    const wall = work.appearance.wallpaper;
    const setWall = (patch: Partial<typeof wall>) => edit((p) => ({ ...p, appearance: { ...p.appearance, wallpaper: { ...p.appearance.wallpaper, ...patch } } }));
    const comp = work.composition;
    const setComp = (patch: Partial<typeof comp>) => edit((p) => ({ ...p, composition: { ...p.composition, ...patch } }));
    const setEditor = (patch: Partial<Prefs['editor']>) => edit((p) => ({ ...p, editor: { ...p.editor, ...patch } }));
    const setSaving_ = (patch: Partial<Prefs['saving']>) => edit((p) => ({ ...p, saving: { ...p.saving, ...patch } }));
    const setSync = (patch: Partial<Prefs['sync']>) => edit((p) => ({ ...p, sync: { ...p.sync, ...patch } }));
    const setGeneral = (patch: Partial<Prefs['general']>) => edit((p) => ({ ...p, general: { ...p.general, ...patch } }));
    switch (tab) {
      case 'general':
        panel = (
          <Field label={translate('Recent projects to remember')}>
            <input type="number" min={1} max={50} value={work.general.recent_max} onChange={(e) => setGeneral({ recent_max: typedNumber(e.target.value, work.general.recent_max) })} />
          </Field>
        );
        break;
      case 'personalization':
        panel = (
          <>
            <h3>{translate('Theme')}</h3>
            <div className="prefs-themes" role="radiogroup" aria-label={translate('Theme')}>
              {THEMES.map(([id, label]) => (
                <button key={id} type="button" role="radio" aria-checked={work.general.theme === id} className={'prefs-theme' + (work.general.theme === id ? ' chosen' : '')} onClick={() => setGeneral({ theme: id })}>
                  <ThemePicture theme={id} />
                  {translate(label)}
                </button>
              ))}
            </div>
            {work.general.theme === 'auto' && !wallpaper && (
              <p className="hint">{translate('Choose a wallpaper below: the automatic theme takes its colours from it. Until then it follows Windows.')}</p>
            )}
            <h3>{translate('Wallpaper')}</h3>
            <div className="prefs-row">
              <button
                type="button"
                className="prefs-wallpaper"
                style={wallpaper ? { backgroundImage: `url("${wallpaper.url}")` } : undefined}
                onClick={() => picker.current?.click()}
                onDragOver={(e) => e.preventDefault()}
                onDrop={(e) => {
                  e.preventDefault();
                  const file = e.dataTransfer.files[0];
                  if (file) void takeWallpaper(file);
                }}
              >
                {processing ? translate('Processing…') : !wallpaper && (<><UiIcon name="picture" size={18} /> {translate('Choose an image or drop one here')}</>)}
              </button>
              <input
                ref={picker}
                type="file"
                hidden
                accept="image/png,image/jpeg,image/webp,image/bmp,image/gif"
                onChange={(e) => {
                  const file = e.target.files?.[0];
                  if (file) void takeWallpaper(file);
                  e.target.value = '';
                }}
              />
              <button type="button" onClick={() => picker.current?.click()}>
                {wall.file ? translate('Change image…') : translate('Choose image…')}
              </button>
              {wall.file && (
                <button type="button" onClick={() => setWall({ file: '' })}>
                  {translate('Remove')}
                </button>
              )}
            </div>
            {wall.file && (
              <>
                <Slider label={translate('Image visibility: {pct}%', { pct: pct(wall.visibility) })} value={wall.visibility} min={0.1} max={1} step={0.05} onChange={(v) => setWall({ visibility: v })} />
                <p className="hint">{translate('Lower it to soften the image with the theme colour.')}</p>
                <Slider label={translate('Panel opacity: {pct}%', { pct: pct(wall.panel_opacity) })} value={wall.panel_opacity} min={0.3} max={1} step={0.02} onChange={(v) => setWall({ panel_opacity: v })} />
                <p className="hint">{translate('How solid the binder, inspector, toolbars and editor are over the image.')}</p>
                <Slider label={translate('Blur: {px}px', { px: wall.blur_px })} value={wall.blur_px} min={0} max={40} step={1} onChange={(v) => setWall({ blur_px: v })} />
              </>
            )}
            <h3>{translate('Composition mode')}</h3>
            <Switch
              label={wall.file ? translate('Show the wallpaper behind the page, tinted with the background colour') : translate('Show the wallpaper behind the page (choose a wallpaper above first)')}
              checked={comp.use_wallpaper}
              disabled={!wall.file}
              onChange={(on) => setComp(on && comp.page_opacity >= 1 ? { use_wallpaper: on, page_opacity: 0.82 } : { use_wallpaper: on })}
            />
            <div className="prefs-row">
              {(
                [
                  ['background', 'Background'],
                  ['page_color', 'Page'],
                  ['text_color', 'Text'],
                ] as const
              ).map(([key, label]) => (
                <Field key={key} label={translate(label)}>
                  <input type="color" value={comp[key]} onChange={(e) => setComp({ [key]: e.target.value })} />
                </Field>
              ))}
            </div>
            <Slider label={translate('Page opacity: {pct}%', { pct: pct(comp.page_opacity) })} value={comp.page_opacity} min={0} max={1} step={0.05} onChange={(v) => setComp({ page_opacity: v })} />
          </>
        );
        break;
      case 'editor': {
        const marks = work.general.language === 'es' ? '« »' : '“ ”';
        panel = (
          <>
            <p className="hint">{translate('Font, size, spacing, indents and text width are set in the Format tab, as part of the writing format profile.')}</p>
            <h3>{translate('Writing')}</h3>
            <Switch label={translate('Typewriter mode: keep the line I am writing in the middle of the screen')} checked={work.editor.typewriter_mode} onChange={(on) => setEditor({ typewriter_mode: on })} />
            <Field
              label={translate('Quotation marks')}
              hint={translate('A typed straight double quote becomes the marks chosen here. A typed straight single quote becomes ‘ or ’.')}
            >
              <select value={work.editor.smart_quotes ?? 'auto'} onChange={(e) => setEditor({ smart_quotes: e.target.value })}>
                <option value="auto">{translate('As usual in the interface language ({marks})', { marks })}</option>
                <option value="angular">{translate('Spanish « » (with “ ” inside)')}</option>
                <option value="curly">{translate('Curly “ ”')}</option>
                <option value="off">{translate('Straight " (no change)')}</option>
              </select>
            </Field>
            <Switch label={translate('Turn three dots (...) into an ellipsis (…)')} checked={!!work.editor.smart_ellipsis} onChange={(on) => setEditor({ smart_ellipsis: on })} />
            <Switch label={translate('Dialogue dash: a hyphen and a space at the start of a paragraph become —')} checked={!!work.editor.dialogue_dash} onChange={(on) => setEditor({ dialogue_dash: on })} />
            <p className="hint">{translate('Two hyphens (--) always become an em dash (—). Nothing changes inside code.')}</p>
          </>
        );
        break;
      }
      case 'format':
        panel = <FormatTab work={work} edit={edit} />;
        break;
      case 'saving':
        panel = (
          <>
            <Switch label={translate('Autosave the project while I work')} checked={work.saving.autosave} onChange={(on) => setSaving_({ autosave: on })} />
            <Field label={translate('Autosave every (seconds)')} hint={translate('Between 5 and 3600.')}>
              <input
                type="number"
                min={5}
                max={3600}
                disabled={!work.saving.autosave}
                value={work.saving.autosave_interval_secs}
                onChange={(e) => setSaving_({ autosave_interval_secs: typedNumber(e.target.value, work.saving.autosave_interval_secs) })}
              />
            </Field>
            <Field
              label={translate('Backups to keep')}
              hint={translate(
                'Each save copies the project into a backup folder on this computer, outside any synced folder; older copies beyond this number are removed. See File → Backups.',
              )}
            >
              <input type="number" min={1} max={50} value={work.saving.backup_count} onChange={(e) => setSaving_({ backup_count: typedNumber(e.target.value, work.saving.backup_count) })} />
            </Field>
          </>
        );
        break;
      case 'sync':
        panel = (
          <>
            <p className="hint">
              {translate('Wrenmoor does not connect to your cloud account. It only saves files in the folder you choose; your OneDrive, Google Drive or Dropbox app uploads them.')}
            </p>
            <Field
              label={translate('Name of this computer')}
              hint={translate('Shown on your other computers, as in “open on Laptop”. Leave it empty to show “another computer”.')}
            >
              <input maxLength={60} placeholder={translate('For example: Laptop')} value={work.sync.device_name} onChange={(e) => setSync({ device_name: e.target.value })} />
            </Field>
            <Field label={translate('Default folder for new projects')} hint={translate('Choose a folder inside OneDrive, Google Drive or Dropbox to have your projects on every computer.')}>
              <div className="prefs-row">
                <input readOnly value={work.default_project_dir || translate('Documents › Wrenmoor (default)')} />
                <button
                  type="button"
                  onClick={async () => {
                    try {
                      const dir = await startApi.pickDirectory(translate('Default folder for new projects'));
                      if (dir) edit((p) => ({ ...p, default_project_dir: dir }));
                    } catch (reason) {
                      onError(String(reason));
                    }
                  }}
                >
                  {translate('Change…')}
                </button>
                {work.default_project_dir && (
                  <button type="button" onClick={() => edit((p) => ({ ...p, default_project_dir: '' }))}>
                    {translate('Use Documents')}
                  </button>
                )}
              </div>
            </Field>
            <Switch label={translate('Warn me when the project is open on another computer')} checked={work.sync.warn_open_elsewhere} onChange={(on) => setSync({ warn_open_elsewhere: on })} />
            <Switch label={translate('Reload automatically when changes arrive from another computer')} checked={work.sync.auto_reload} onChange={(on) => setSync({ auto_reload: on })} />
            <button type="button" onClick={() => setGuide(true)}>
              {translate('How do I set it up?')}
            </button>
          </>
        );
        break;
      case 'composition':
        panel = (
          <>
            <p className="hint">{translate('Defaults for composition mode. You can also change them from its bottom bar while writing.')}</p>
            <p className="hint">{translate('Its colours are in Personalization.')}</p>
            <Slider label={translate('Page width: {px}px', { px: comp.page_width_px })} value={comp.page_width_px} min={400} max={1400} step={20} onChange={(v) => setComp({ page_width_px: v })} />
            <Slider label={translate('Text size: {px}px', { px: comp.font_size })} value={comp.font_size} min={12} max={32} step={1} onChange={(v) => setComp({ font_size: v })} />
          </>
        );
        break;
      case 'languages':
        panel = (
          <>
            <Field label={translate('Interface language')} hint={translate('Menus, dialogs and messages. Your documents are never translated.')}>
              <select value={work.general.language} onChange={(e) => setGeneral({ language: e.target.value })}>
                {LANGUAGES.map((l) => (
                  <option key={l.id} value={l.id}>
                    {l.name}
                  </option>
                ))}
              </select>
            </Field>
            <p className="hint">{translate('The new language is used as soon as you press Save.')}</p>
          </>
        );
        break;
    }
  }

  return (
    <>
      <Dialog
        title={translate('Preferences')}
        icon="gear"
        className="prefs-dialog"
        label={translate('Preferences')}
        onOutside={guide ? null : cancel}
        onEscape={guide ? null : cancel}
        footer={
          <>
            <button type="button" onClick={cancel}>
              {translate('Cancel')}
            </button>
            <button type="button" className="primary" disabled={!work || saving} onClick={() => void submit()}>
              {saving ? translate('Saving…') : translate('Save')}
            </button>
          </>
        }
      >
        {!work ? (
          <div className="hint">{translate('Loading preferences…')}</div>
        ) : (
          <div className="prefs-layout">
            <div className="prefs-tabs" role="tablist">
              {PREFERENCE_TABS.map(([id, label]) => (
                <button key={id} type="button" role="tab" aria-selected={tab === id} className={'prefs-tab' + (tab === id ? ' active' : '')} onClick={() => setTab(id)}>
                  {translate(label)}
                </button>
              ))}
            </div>
            <div className="prefs-panel" role="tabpanel">
              {panel}
            </div>
          </div>
        )}
      </Dialog>
      {guide && <CloudSetupGuide onClose={() => setGuide(false)} />}
    </>
  );
}
