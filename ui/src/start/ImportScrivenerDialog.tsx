import { useEffect, useRef, useState } from 'react';
import { startApi } from '../api/api';
import type { ImportResult, OpenedProject, ScrivenerChoice } from '../api/types';
import { translate, translatePlural } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { FormFooter } from './FormFooter';
import { UiIcon } from '../ui/UiIcon';
import { projectNameMessage } from './nameCheck';
import { ProjectLocationFields } from './ProjectLocationFields';
import { useExistsCheck } from './useExistsCheck';

export function ImportScrivenerDialog({
  defaultFolder,
  onDone,
  onCancel,
}: {
  defaultFolder: string;
  onDone: (project: OpenedProject) => void;
  onCancel: () => void;
}) {
  const [source, setSource] = useState<ScrivenerChoice | null>(null);
  const [name, setName] = useState('');
  const [folder, setFolder] = useState(defaultFolder);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<ImportResult | null>(null);
  const summary = result?.summary ?? null;
  const exists = useExistsCheck(folder, name, source !== null);
  const choose = useRef<HTMLButtonElement>(null);
  const start = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    // Only a newly arrived default fills the field, and only while it is empty.
    setFolder((current) => current || defaultFolder);
  }, [defaultFolder]);
  useEffect(() => {
    if (!source) choose.current?.focus();
  }, [source]);
  useEffect(() => {
    if (summary) start.current?.focus();
  }, [summary]);

  const pick = () => {
    setError('');
    startApi.pickScrivenerProject().then(
      (choice) => {
        if (choice) {
          setSource(choice);
          setName(choice.name);
        }
      },
      (reason) => setError(String(reason)),
    );
  };

  const nameMessage = source ? projectNameMessage(name) : '';
  const allowed = source !== null && !nameMessage && folder.trim() !== '' && !exists && !busy;

  const run = () => {
    if (!allowed || !source) return;
    setBusy(true);
    setError('');
    startApi
      .importScrivener({ source: source.path, name: name.trim(), directory: folder.trim() })
      .then(
        (reply) => setResult(reply),
        (reason) => setError(String(reason)),
      )
      .finally(() => setBusy(false));
  };

  if (summary) {
    const notCopied = summary.not_copied ?? [];
    return (
      <Dialog title={translate('Project imported')} icon="check" className="import-summary" style={{ width: 500 }}>
        <p className="import-counts">
          {translatePlural(summary.documents, '{n} document imported', '{n} documents imported')}
          {summary.images > 0 && ' · ' + translatePlural(summary.images, '{n} image', '{n} images')}
        </p>
        <p className="hint">
          {translate(
            'Texts, synopses, notes, labels, statuses, targets and dates came over. Fonts and indents now follow your writing format profile.',
          )}
        </p>
        {notCopied.length > 0 && (
          <div className="form-field">
            <span className="label">{translate('Not copied (PDFs and other files)')}</span>
            <div className="hint">
              {translate('Each one has a note saying where the original file is in the Scrivener project.')}
            </div>
            <ul className="not-copied-list">
              {notCopied.map((entry, index) => (
                <li key={index}>{entry}</li>
              ))}
            </ul>
          </div>
        )}
        <p className="hint">
          {translate(
            'Not imported: snapshots, keywords and compile settings. Your Scrivener project was not changed.',
          )}
        </p>
        <div className="flex-row">
          <span className="spacer" />
          <button ref={start} className="primary" onClick={() => result && onDone(result.opened)}>
            {translate('Start writing')}
          </button>
        </div>
      </Dialog>
    );
  }

  return (
    <Dialog
      title={translate('Import from Scrivener')}
      icon="folderOpen"
      className="import-dialog"
      style={{ width: 520, maxWidth: '92vw' }}
      onOutside={busy ? null : onCancel}
      onEscape={busy ? null : onCancel}
      footer={
        <FormFooter
          busy={busy}
          busyText={translate('Importing…')}
          onCancel={onCancel}
          action={translate('Import')}
          allowed={allowed}
          onAction={run}
        />
      }
    >
      <div className="form-field">
        <label htmlFor="scrivener-source">{translate('Scrivener project')}</label>
        <div className="flex-row gap-sm">
          <input
            id="scrivener-source"
            readOnly
            value={source?.path ?? ''}
            placeholder={translate('Choose the .scriv folder')}
            onClick={pick}
          />
          <button ref={choose} onClick={pick} disabled={busy}>
            <UiIcon name="folderOpen" size={14} />
            {translate('Choose…')}
          </button>
        </div>
        <div className="hint">
          {translate(
            'Scrivener 3, Scrivener 2 and Scrivener 1 for Windows. Your Scrivener project is only read, never changed.',
          )}
        </div>
      </div>
      {source && (
        <ProjectLocationFields
          name={name}
          setName={setName}
          nameMessage={nameMessage}
          folder={folder}
          setFolder={setFolder}
          folderMessage=""
          exists={exists}
          disabled={busy}
          focusName={false}
        />
      )}
      {error && <div className="error dialog-error">{error}</div>}
    </Dialog>
  );
}
