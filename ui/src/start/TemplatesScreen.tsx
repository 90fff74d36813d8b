import { useCallback, useEffect, useRef, useState } from 'react';
import { startApi } from '../api/api';
import type { Category, OpenedProject, TemplateInfo } from '../api/types';
import { translate, translatePlural } from '../i18n/i18n';
import { usePreferences } from '../shell/PreferencesProvider';
import { Spinner } from '../ui/Dialog';
import { itemKeyDown } from '../ui/roving';
import { UiIcon } from '../ui/UiIcon';
import { ImportScrivenerDialog } from './ImportScrivenerDialog';
import { NewProjectDialog } from './NewProjectDialog';
import { OpenRecentDialog } from './OpenRecentDialog';
import { chooseDefaultFolder } from './defaultFolder';
import { useProjectOpener } from './ProjectOpener';
import { SyncTip } from './SyncTip';

type Status = { kind: 'idle' | 'busy' | 'error' | 'success'; message: string };
const IDLE: Status = { kind: 'idle', message: '' };

export function categoryLabel(categories: Category[], id: string): string {
  const row = categories.find((c) => c.id === id);
  return row ? translate(row.label) : translate(id.replace(/-/g, ' '));
}

export function TemplatesScreen({
  startImport,
  onOpened,
  onCancel,
}: {
  startImport: boolean;
  onOpened: (project: OpenedProject) => void;
  onCancel: () => void;
}) {
  const { prefs, save } = usePreferences();
  const [categories, setCategories] = useState<Category[]>([]);
  const [category, setCategory] = useState('getting-started');
  const [templates, setTemplates] = useState<TemplateInfo[]>([]);
  const [selected, setSelected] = useState<TemplateInfo | null>(null);
  const [status, setStatus] = useState<Status>(IDLE);
  const [dialog, setDialog] = useState<'recent' | 'import' | 'create' | null>(startImport ? 'import' : null);
  const [defaultFolder, setDefaultFolder] = useState('');
  // The card that holds the grid's one tab stop.
  const [activeCard, setActiveCard] = useState(0);
  const grid = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    startApi.listCategories().then(
      (rows) => live && setCategories(rows),
      (reason) =>
        live && setStatus({ kind: 'error', message: translate('Failed to load categories: {error}', { error: String(reason) }) }),
    );
    startApi.getDefaultProjectDir().then(
      (dir) => live && setDefaultFolder(typeof dir === 'string' ? dir : ''),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    setStatus(IDLE);
    setSelected(null);
    setActiveCard(0);
    startApi.listTemplates(category).then(
      (rows) => live && setTemplates(rows),
      (reason) => {
        if (!live) return;
        setTemplates([]);
        setStatus({ kind: 'error', message: translate('Failed to load templates: {error}', { error: String(reason) }) });
      },
    );
    return () => {
      live = false;
    };
  }, [category]);

  const opener = useProjectOpener({
    onOpened: useCallback(
      (project: OpenedProject) => {
        setStatus({ kind: 'success', message: translate('Opened {name}', { name: project?.manifest?.name ?? '' }) });
        onOpened(project);
      },
      [onOpened],
    ),
    onError: useCallback((message: string) => setStatus({ kind: 'error', message }), []),
    onCancel: useCallback(() => setStatus(IDLE), []),
  });

  const openExisting = () => {
    setStatus({ kind: 'busy', message: translate('Opening file dialog…') });
    startApi.pickProjectFile().then(
      (path) => {
        if (path) {
          setStatus({ kind: 'busy', message: translate('Opening project…') });
          opener.request(path);
        } else setStatus(IDLE);
      },
      (reason) =>
        setStatus({ kind: 'error', message: translate('Failed to open project: {error}', { error: String(reason) }) }),
    );
  };

  const chooseFolder = async () => {
    try {
      const folder = await chooseDefaultFolder(prefs, save);
      if (folder) setDefaultFolder(folder);
    } catch (reason) {
      setStatus({ kind: 'error', message: String(reason) });
    }
  };

  const current = categories.find((c) => c.id === category);
  const busy = status.kind === 'busy';

  return (
    <div className="templates-root">
      <div className="templates-body">
        <nav className="templates-sidebar">
          <h2 className="templates-sidebar-title">{translate('New Project')}</h2>
          {categories.map((row) => (
            <button
              key={row.id}
              className={'category-item' + (row.id === category ? ' active' : '')}
              title={translate(row.description)}
              onClick={() => setCategory(row.id)}
            >
              <span className="category-label">{translate(row.label)}</span>
              {row.id === category && <span className="category-count figures">{templates.length}</span>}
            </button>
          ))}
        </nav>
        <main className="templates-main">
          <h1 className="templates-heading">{current ? translate(current.label) : translate('Templates')}</h1>
          {current && (
            <p className="templates-description" title={translate(current.description)}>
              {translate(current.description)}
            </p>
          )}
          <SyncTip chooseFolder={chooseFolder} />
          <div className="template-grid" ref={grid} role="listbox" aria-label={translate('Templates')}>
            {templates.length === 0 && <p className="hint">{translate('No templates in this category.')}</p>}
            {templates.map((template, index) => (
              <div
                key={template.id}
                className={'template-card' + (selected?.id === template.id ? ' selected' : '')}
                role="option"
                aria-selected={selected?.id === template.id}
                tabIndex={index === activeCard ? 0 : -1}
                onClick={() => {
                  setSelected(template);
                  setActiveCard(index);
                }}
                onDoubleClick={() => {
                  setSelected(template);
                  setDialog('create');
                }}
                onKeyDown={(event) =>
                  itemKeyDown(
                    event,
                    grid.current,
                    '.template-card',
                    index,
                    'grid',
                    (enter) => {
                      // Enter on the chosen card opens it, as a double click does.
                      if (enter && selected?.id === template.id) setDialog('create');
                      else setSelected(template);
                    },
                    setActiveCard,
                  )
                }
              >
                <div className="template-card-cover">
                  <span className="template-card-category">{categoryLabel(categories, template.category)}</span>
                  <span className="template-card-name">{translate(template.name)}</span>
                  <span className="template-card-rule" />
                  <span className={'template-card-badge' + (template.has_starter_content ? '' : ' empty')}>
                    {template.has_starter_content ? translate('Includes sample content') : translate('Empty')}
                  </span>
                </div>
                <p className="template-card-description" title={translate(template.description)}>
                  {translate(template.description)}
                </p>
              </div>
            ))}
          </div>
        </main>
        <aside className="templates-preview">
          {selected ? (
            <>
              <div className="preview-category">{categoryLabel(categories, selected.category)}</div>
              <h2 className="preview-name">{translate(selected.name)}</h2>
              <p className="preview-description">{translate(selected.description)}</p>
              <h3>{translate('Preview')}</h3>
              <p className="preview-text">{translate(selected.preview)}</p>
              <h3>{translate('Starter Content')}</h3>
              <p className="hint">
                {selected.has_starter_content
                  ? translate('This template creates sample documents you can edit or delete.')
                  : translate('This template creates an empty project structure.')}
              </p>
            </>
          ) : (
            <p className="hint">{translate('Select a template to see its preview.')}</p>
          )}
        </aside>
      </div>
      <div className="templates-actions">
        <button onClick={() => setDialog('recent')}>
          <UiIcon name="clock" size={14} />
          {translate('Open Recent')}
        </button>
        <button onClick={openExisting}>
          <UiIcon name="folderOpen" size={14} />
          {translate('Open Existing File')}
        </button>
        <button onClick={() => setDialog('import')}>
          <UiIcon name="downloadTray" size={14} />
          {translate('Import from Scrivener')}
        </button>
        <span className="spacer" />
        <button onClick={onCancel}>
          <UiIcon name="cross" size={14} />
          {translate('Cancel')}
        </button>
        <button className="primary" disabled={!selected || busy} onClick={() => setDialog('create')}>
          <UiIcon name="plus" size={14} />
          {translate('Open')}
        </button>
      </div>
      <div className={'templates-status status-' + status.kind}>
        {busy && <Spinner />}
        <span className="status-message">
          {status.kind === 'idle'
            ? translatePlural(templates.length, '{n} template available', '{n} templates available')
            : status.message}
        </span>
        <span className="spacer" />
        <span className="status-version">Wrenmoor 0.1.0</span>
      </div>

      {dialog === 'create' && selected && (
        <NewProjectDialog
          template={selected}
          defaultFolder={defaultFolder}
          onCancel={() => setDialog(null)}
          onCreated={(project) => {
            setDialog(null);
            setStatus({ kind: 'success', message: translate('Project created.') });
            onOpened(project);
          }}
        />
      )}
      {dialog === 'import' && (
        <ImportScrivenerDialog
          defaultFolder={defaultFolder}
          onCancel={() => setDialog(null)}
          onDone={(project) => {
            setDialog(null);
            onOpened(project);
          }}
        />
      )}
      {dialog === 'recent' && (
        <OpenRecentDialog
          onClose={() => setDialog(null)}
          onOpen={(path, replaces) => {
            setStatus({ kind: 'busy', message: translate('Opening project…') });
            setDialog(null);
            opener.request(path, replaces ? () => void startApi.removeRecentProject(replaces).catch(() => {}) : undefined);
          }}
        />
      )}
      {opener.dialog}
    </div>
  );
}
