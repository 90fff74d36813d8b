// Compile: pick the documents, a format and a preset, adjust the text and
// page options; the core asks where to save and writes the file.
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { compileApi } from '../api/api';
import { displayTitle, flattenBinder, isContainerKind, type BinderRow } from '../binder/binderModel';
import { formatNumber, translate, translatePlural } from '../i18n/i18n';
import { readRecord, writeRecord } from '../shell/localState';
import { usePreferences } from '../shell/PreferencesProvider';
import { Dialog } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import {
  COMPILE_FORMATS,
  fontChoices,
  LAST_COMPILE_KEY,
  lineSpacings,
  numberOr,
  PREVIEW_FORMATS,
  settingsWithPresets,
  WRITING_FORMAT_PRESET,
  type CompilePreset,
  type CompileSettings,
} from './compileModel';

interface Remembered {
  format: string;
  settings: CompileSettings;
}

const isRemembered = (v: unknown): v is Remembered =>
  !!v && typeof v === 'object' && typeof (v as Remembered).format === 'string' && !!(v as Remembered).settings && typeof (v as Remembered).settings === 'object';

function descendants(binder: BinderRow[], id: string): string[] {
  return [id, ...flattenBinder(binder, id).map((e) => e.meta.id)];
}

export function CompileDialog({
  binder,
  projectName,
  projectAuthor,
  onClose,
  onError,
  onCompiled,
}: {
  binder: BinderRow[];
  projectName: string;
  projectAuthor: string;
  onClose: () => void;
  onError: (text: string) => void;
  onCompiled: (path: string) => void;
}) {
  const { prefs, formatProfiles } = usePreferences();
  const [remembered] = useState(() => readRecord<Remembered | null>(LAST_COMPILE_KEY, null, isRemembered));
  const [presets, setPresets] = useState<CompilePreset[]>([]);
  const [format, setFormat] = useState(() => (remembered && COMPILE_FORMATS.some((f) => f.id === remembered.format) ? remembered.format : 'pdf'));
  const [settings, setSettings] = useState<CompileSettings | null>(remembered?.settings ?? null);
  const [title, setTitle] = useState(projectName);
  const [author, setAuthor] = useState(projectAuthor);
  const draftRoot = binder.find((r) => r.kind === 'draft_root');
  const researchRoot = binder.find((r) => r.kind === 'research_root');
  // The manuscript's items, folders among them; the roots themselves are never sent.
  const manuscriptItems = () => (draftRoot ? flattenBinder(binder, draftRoot.id).map((e) => e.meta.id) : []);
  const [included, setIncluded] = useState<Set<string>>(() => new Set(manuscriptItems()));
  const [busy, setBusy] = useState(false);
  const [preview, setPreview] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    compileApi.listCompilePresets().then(
      (reply) => {
        if (!live) return;
        const list = reply as CompilePreset[];
        setPresets(list);
        setSettings((current) => settingsWithPresets(current, list));
      },
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [onError]);

  const paged = COMPILE_FORMATS.find((f) => f.id === format)?.paged ?? false;
  const selected = useMemo(() => binder.filter((r) => included.has(r.id) && !isContainerKind(r.kind)), [binder, included]);
  const words = selected.reduce((sum, r) => sum + (r.word_count || 0), 0);

  const change = (patch: CompileSettings) => {
    setSettings((s) => (s ? { ...s, ...patch } : s));
    setPreview(null);
  };
  const setIncludedSet = (next: Set<string>) => {
    setIncluded(next);
    setPreview(null);
  };
  const toggle = (id: string, on: boolean) => {
    const next = new Set(included);
    for (const d of descendants(binder, id)) (on ? next.add(d) : next.delete(d));
    setIncludedSet(next);
  };

  const request = () =>
    settings && {
      format,
      settings,
      include: binder.filter((r) => included.has(r.id)).map((r) => r.id),
      title: title.trim() || null,
      author: author.trim() || null,
    };

  const showPreview = async () => {
    const req = request();
    if (!req) return;
    try {
      setPreview(await compileApi.compilePreview(req));
    } catch (reason) {
      onError(String(reason));
    }
  };

  const compile = async () => {
    const req = request();
    if (!req || busy) return;
    setBusy(true);
    writeRecord(LAST_COMPILE_KEY, { format, settings });
    try {
      const path = await compileApi.compileProject(req);
      setBusy(false);
      if (path) {
        onCompiled(path);
        onClose();
      }
    } catch (reason) {
      setBusy(false);
      onError(String(reason));
    }
  };

  const presetLabel = (p: CompilePreset) => {
    if (p.id !== WRITING_FORMAT_PRESET) return translate(p.label);
    const profile = formatProfiles.find((f) => f.id === prefs?.format?.active_profile);
    return profile ? translate('Writing Format: {name}', { name: translate(profile.name) }) : translate(p.label);
  };

  const tree = (root: BinderRow | undefined, fallback: string, emptyText: string | null) => {
    if (!root) return null;
    const rows = flattenBinder(binder, root.id);
    return (
      <>
        <div className="compile-root">{displayTitle(root) || translate(fallback)}</div>
        {!rows.length && emptyText && <div className="hint">{emptyText}</div>}
        {rows.map(({ meta, depth }) => (
          <label key={meta.id} className="compile-row" style={{ paddingLeft: 6 + 16 * depth }}>
            <input type="checkbox" checked={included.has(meta.id)} onChange={(e) => toggle(meta.id, e.target.checked)} />
            <UiIcon name={isContainerKind(meta.kind) ? 'folder' : 'document'} size={14} />
            <span className="compile-title">{meta.title}</span>
            {meta.word_count > 0 && <span className="hint">{formatNumber(meta.word_count)}</span>}
          </label>
        ))}
      </>
    );
  };

  const num = (label: string, key: string, fallback: number, min: number, max: number, step: number, placeholder?: string) => (
    <label className="form-field">
      <span className="label">{label}</span>
      <input
        type="number"
        min={min}
        max={max}
        step={step}
        placeholder={placeholder}
        value={String(settings?.[key] ?? '')}
        onChange={(e) => change({ [key]: numberOr(e.target.value, fallback) })}
      />
    </label>
  );
  const flag = (label: string, key: string) => (
    <label className="find-option">
      <input type="checkbox" checked={!!settings?.[key]} onChange={(e) => change({ [key]: e.target.checked })} /> {label}
    </label>
  );
  const text = (label: string, key: string, placeholder: string, maxLength?: number) => (
    <label className="form-field">
      <span className="label">{label}</span>
      <input value={String(settings?.[key] ?? '')} placeholder={placeholder} maxLength={maxLength} onChange={(e) => change({ [key]: e.target.value })} />
    </label>
  );
  const choice = (label: string, key: string, options: [string, string][]) => (
    <label className="form-field">
      <span className="label">{label}</span>
      <select value={String(settings?.[key] ?? '')} onChange={(e) => change({ [key]: e.target.value })}>
        {options.map(([value, shown]) => (
          <option key={value} value={value}>
            {shown}
          </option>
        ))}
      </select>
    </label>
  );

  let options: ReactNode;
  if (!settings) options = <div className="hint">{translate('Loading presets…')}</div>;
  else {
    const preset = presets.find((p) => p.id === settings.preset);
    const spacing = Number(settings.line_spacing ?? 1);
    options = (
      <>
        <div className="compile-grid">
          <label className="form-field">
            <span className="label">{translate('Format')}</span>
            <select
              aria-label={translate('Format')}
              value={format}
              onChange={(e) => {
                setFormat(e.target.value);
                setPreview(null);
              }}
            >
              {COMPILE_FORMATS.map((f) => (
                <option key={f.id} value={f.id}>
                  {translate(f.label)}
                </option>
              ))}
            </select>
          </label>
          <label className="form-field">
            <span className="label">{translate('Preset')}</span>
            <select
              aria-label={translate('Preset')}
              value={settings.preset ?? ''}
              onChange={(e) => {
                const chosen = presets.find((p) => p.id === e.target.value);
                if (chosen) {
                  setSettings({ ...chosen.settings });
                  setPreview(null);
                }
              }}
            >
              {!preset && <option value={settings.preset ?? ''}>{settings.preset ?? ''}</option>}
              {presets.map((p) => (
                <option key={p.id} value={p.id}>
                  {presetLabel(p)}
                </option>
              ))}
            </select>
          </label>
        </div>
        {preset?.description && <div className="hint">{translate(preset.description)}</div>}
        <div className="compile-grid">
          <label className="form-field">
            <span className="label">{translate('Title')}</span>
            <input value={title} placeholder={translate('Optional')} onChange={(e) => setTitle(e.target.value)} />
          </label>
          <label className="form-field">
            <span className="label">{translate('Author')}</span>
            <input value={author} placeholder={translate('Optional')} onChange={(e) => setAuthor(e.target.value)} />
          </label>
        </div>
        <fieldset className="compile-group">
          <legend>{translate('Text')}</legend>
          <div className="compile-grid">
            {choice(translate('Font'), 'font_family', fontChoices(String(settings.font_family ?? '')).map((f) => [f, f]))}
            {num(translate('Size (pt)'), 'font_size', 12, 6, 48, 0.5)}
            <label className="form-field">
              <span className="label">{translate('Line spacing')}</span>
              <select value={String(spacing)} onChange={(e) => change({ line_spacing: Number(e.target.value) })}>
                {lineSpacings(spacing).map((v) => (
                  <option key={v} value={String(v)}>
                    {v === 1 ? translate('Single (1.0)') : v === 2 ? translate('Double (2.0)') : formatNumber(v)}
                  </option>
                ))}
              </select>
            </label>
            {num(translate('First-line indent (in)'), 'first_line_indent', 0, 0, 3, 0.1)}
            {choice(translate('Alignment'), 'alignment', [
              ['left', translate('Left')],
              ['justify', translate('Justified')],
            ])}
            {num(translate('Space before (pt)'), 'paragraph_spacing_before', 0, 0, 72, 1)}
            {num(translate('Space after (pt)'), 'paragraph_spacing', 0, 0, 72, 1)}
            {text(translate('Scene separator'), 'separator', translate('Blank line'))}
            {num(translate('Chapter title size (pt)'), 'chapter_title_size', 0, 0, 72, 1, translate('Automatic'))}
          </div>
          <div className="compile-flags">
            {flag(translate('Folder titles as chapter headings'), 'folder_titles')}
            {flag(translate('Document titles as headings'), 'document_titles')}
            {flag(translate('Titles in capitals'), 'uppercase_titles')}
            {flag(translate('Keep bold, italics and underline'), 'keep_formatting')}
            {flag(translate('Scene breaks with their style'), 'scene_break_designs')}
            {flag(translate('Quotes with their style'), 'quote_designs')}
            {flag(translate('Title page'), 'title_page')}
          </div>
        </fieldset>
        {paged && (
          <fieldset className="compile-group">
            <legend>{translate('Page')}</legend>
            <div className="compile-grid">
              {choice(translate('Paper'), 'page_size', [
                ['letter', translate('US Letter')],
                ['a4', 'A4'],
                ['a5', 'A5'],
              ])}
              {num(translate('Margins (in)'), 'margin', 1, 0.25, 3, 0.05)}
              {num(translate('Left margin (in)'), 'margin_left', 1, 0.25, 3, 0.05)}
              {text(translate('Header'), 'header_text', translate('None'), 200)}
            </div>
            <div className="compile-flags">
              {flag(translate('Each chapter on a new page'), 'page_break_before_chapters')}
              {flag(translate('Page numbers'), 'page_numbers')}
            </div>
          </fieldset>
        )}
        {(format === 'epub' || format === 'html') && text(translate('Language code'), 'language', translate('en, es, fr…'))}
        {preview !== null && <pre className="compile-preview">{preview}</pre>}
      </>
    );
  }

  return (
    <Dialog
      title={translate('Compile')}
      icon="upload"
      className="compile-dialog"
      label={translate('Compile')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          {PREVIEW_FORMATS.has(format) && (
            <button type="button" disabled={!settings || !selected.length} onClick={() => void showPreview()}>
              {translate('Preview')}
            </button>
          )}
          <span className="spacer" />
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="primary" disabled={!settings || busy || !included.size} onClick={() => void compile()}>
            {busy ? translate('Compiling…') : translate('Compile…')}
          </button>
        </>
      }
    >
      <div className="compile-columns">
        <div className="compile-contents">
          <div className="compile-contents-head">
            <h3 className="stats-heading">{translate('Contents')}</h3>
            <span className="spacer" />
            <button
              type="button"
              className="link"
              onClick={() => {
                const next = new Set(included);
                for (const id of manuscriptItems()) next.add(id);
                setIncludedSet(next);
              }}
            >
              {translate('All')}
            </button>
            <button type="button" className="link" onClick={() => setIncludedSet(new Set())}>
              {translate('None')}
            </button>
          </div>
          <div className="compile-tree">
            {tree(draftRoot, 'Manuscript', translate('The manuscript is empty.'))}
            {researchRoot && flattenBinder(binder, researchRoot.id).length > 0 && tree(researchRoot, 'Research', null)}
          </div>
          <div className="hint">
            {translatePlural(selected.length, '{n} document', '{n} documents')} · {translatePlural(words, '{n} word', '{n} words')}
          </div>
        </div>
        <div className="compile-options">{options}</div>
      </div>
    </Dialog>
  );
}
