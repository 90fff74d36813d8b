import { useEffect, useRef } from 'react';
import { startApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { UiIcon } from '../ui/UiIcon';

// Name and folder fields shared by New Project and the Scrivener import.
export function ProjectLocationFields({
  name,
  setName,
  nameMessage,
  folder,
  setFolder,
  folderMessage,
  exists,
  disabled,
  focusName,
}: {
  name: string;
  setName: (name: string) => void;
  nameMessage: string;
  folder: string;
  setFolder: (folder: string) => void;
  folderMessage: string;
  exists: boolean;
  disabled: boolean;
  focusName: boolean;
}) {
  const nameField = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (focusName) nameField.current?.focus();
  }, [focusName]);

  const browse = () => {
    startApi
      .pickDirectory(translate('Choose Project Location'))
      .then((path) => path && setFolder(path))
      .catch(() => {});
  };
  const file = (name.trim() || translate('Untitled Project')) + '.wmr';

  return (
    <>
      <div className="form-field">
        <label htmlFor="project-name">{translate('Project Name')}</label>
        <input
          id="project-name"
          ref={nameField}
          value={name}
          placeholder={translate('My Novel')}
          disabled={disabled}
          onChange={(event) => setName(event.target.value)}
        />
        {nameMessage && <div className="error name-message">{nameMessage}</div>}
      </div>
      <div className="form-field">
        <label htmlFor="project-folder">{translate('Location')}</label>
        <div className="flex-row gap-sm">
          <input
            id="project-folder"
            value={folder}
            placeholder={translate('C:\\Users\\you\\Documents\\Wrenmoor')}
            disabled={disabled}
            onChange={(event) => setFolder(event.target.value)}
          />
          <button onClick={browse} disabled={disabled}>
            <UiIcon name="folderOpen" size={14} />
            {translate('Browse')}
          </button>
        </div>
        {folderMessage && <div className="error folder-message">{folderMessage}</div>}
        <div className="hint">{translate('The project will be saved as “{file}” in this folder.', { file })}</div>
        {exists && (
          <div className="error exists-message">
            {translate(
              'A project file with this name already exists in the chosen folder. Choose a different name or location.',
            )}
          </div>
        )}
      </div>
    </>
  );
}
