// The main toolbar, in groups; buttons of actions no part handles yet are left out.
import { translate } from '../../i18n/i18n';
import { UiIcon, type IconName } from '../../ui/UiIcon';
import type { Dispatch } from './dispatcher';

type Button = [action: string, title: string, icon: IconName];

function groups(): Button[][] {
  return [
    [
      ['new-project', translate('New Project'), 'plus'],
      ['open-project', translate('Open Project (Ctrl+O)'), 'folderOpen'],
      ['save', translate('Save (Ctrl+S)'), 'disk'],
    ],
    [
      ['new-document', translate('New Document (Ctrl+N)'), 'document'],
      ['new-folder', translate('New Folder'), 'folder'],
    ],
    [
      ['undo', translate('Undo (Ctrl+Z)'), 'undo'],
      ['redo', translate('Redo (Ctrl+Y)'), 'redo'],
      ['cut', translate('Cut (Ctrl+X)'), 'scissors'],
      ['copy', translate('Copy (Ctrl+C)'), 'copy'],
      ['paste', translate('Paste (Ctrl+V)'), 'clipboard'],
    ],
    [['find', translate('Find (Ctrl+F)'), 'magnifier']],
    [
      ['composition-mode', translate('Composition Mode (F11)'), 'fullscreen'],
      ['relationship-map', translate('Relationship Map (Ctrl+Shift+G)'), 'network'],
      ['compile', translate('Compile (Ctrl+Shift+P)'), 'upload'],
      ['preferences', translate('Preferences (Ctrl+,)'), 'gear'],
    ],
  ];
}

export function Toolbar({ dispatch, disabled, inspectorShown = false }: { dispatch: Dispatch; disabled: Set<string>; inspectorShown?: boolean }) {
  const shown = groups()
    .map((group) => group.filter(([action]) => dispatch.handles(action)))
    .filter((group) => group.length);
  return (
    <div className="toolbar" role="toolbar" aria-label={translate('Main toolbar')}>
      {shown.map((group, g) => (
        <div className="toolbar-group" key={g}>
          {g > 0 && <span className="toolbar-sep" aria-hidden="true" />}
          {group.map(([action, title, icon]) => (
            <button
              type="button"
              key={action}
              className="toolbar-btn"
              title={title}
              aria-label={title}
              disabled={disabled.has(action)}
              // Keep the focus (and the selection) in the text.
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => void dispatch(action)}
            >
              <UiIcon name={icon} size={16} />
            </button>
          ))}
        </div>
      ))}
      {dispatch.handles('toggle-inspector') && (
        <button
          type="button"
          className={'toolbar-btn toolbar-inspector' + (inspectorShown ? ' open' : '')}
          title={inspectorShown ? translate('Hide Inspector (Ctrl+Shift+I)') : translate('Show Inspector (Ctrl+Shift+I)')}
          aria-label={translate('Inspector')}
          aria-expanded={inspectorShown}
          aria-controls="inspector-panel"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => void dispatch('toggle-inspector')}
        >
          <UiIcon name="inspector" size={20} />
        </button>
      )}
    </div>
  );
}
