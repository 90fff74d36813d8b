import { useState } from 'react';
import { startApi } from '../api/api';
import type { OpenedProject, TemplateInfo } from '../api/types';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { FormFooter } from './FormFooter';
import { folderMessage, projectNameMessage } from './nameCheck';
import { ProjectLocationFields } from './ProjectLocationFields';
import { useExistsCheck } from './useExistsCheck';

export function NewProjectDialog({
  template,
  defaultFolder,
  onCreated,
  onCancel,
}: {
  template: TemplateInfo;
  defaultFolder: string;
  onCreated: (project: OpenedProject) => void;
  onCancel: () => void;
}) {
  const [name, setName] = useState(() => translate('Untitled Project'));
  const [folder, setFolder] = useState(defaultFolder);
  const [withAuthor, setWithAuthor] = useState(false);
  const [author, setAuthor] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const exists = useExistsCheck(folder, name);

  const nameMessage = projectNameMessage(name);
  const folderProblem = folderMessage(folder);
  const allowed = !nameMessage && !folderProblem && !busy && !exists;

  const create = () => {
    if (!allowed) return;
    setBusy(true);
    setError('');
    const trimmedAuthor = author.trim();
    startApi
      .createProject({
        name: name.trim(),
        template_id: template.id,
        directory: folder.trim(),
        author: withAuthor && trimmedAuthor ? trimmedAuthor : null,
      })
      .then(
        (project) => onCreated(project),
        (reason) => {
          setError(String(reason));
          setBusy(false);
        },
      );
  };

  return (
    <Dialog
      title={translate('Create New Project')}
      icon="plus"
      className="new-project-dialog"
      style={{ minWidth: 480 }}
      onOutside={onCancel}
      footer={
        <FormFooter
          busy={busy}
          onCancel={onCancel}
          action={translate('Create Project')}
          allowed={allowed}
          onAction={create}
        />
      }
    >
      <div className="form-field">
        <span className="label">{translate('Template')}</span>
        <div>{translate(template.name)}</div>
        <div className="hint">{translate(template.description)}</div>
      </div>
      <ProjectLocationFields
        name={name}
        setName={setName}
        nameMessage={nameMessage}
        folder={folder}
        setFolder={setFolder}
        folderMessage={folderProblem}
        exists={exists}
        disabled={busy}
        focusName
      />
      <div className="form-field">
        <label className="flex-row gap-sm check-row">
          <input type="checkbox" checked={withAuthor} onChange={(event) => setWithAuthor(event.target.checked)} />
          {translate('Author')}
        </label>
        {withAuthor && (
          <input
            value={author}
            placeholder={translate('Your name (optional)')}
            onChange={(event) => setAuthor(event.target.value)}
          />
        )}
      </div>
      {error && <div className="error dialog-error">{error}</div>}
    </Dialog>
  );
}
