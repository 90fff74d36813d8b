import { appApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { UiIcon } from '../ui/UiIcon';
import type { Screen } from './screens';

export function WelcomeScreen({ setScreen }: { setScreen: (screen: Screen) => void }) {
  return (
    <div className="welcome-root">
      <div className="welcome-block">
        <h1 className="welcome-title">
          <span className="welcome-mark">¶</span>
          Wren<em>moor</em>
        </h1>
        <p className="welcome-text">
          {translate('No project is open. Create a new project or open an existing one to begin writing.')}
        </p>
        <div className="welcome-actions">
          <button className="primary" onClick={() => setScreen('templates')}>
            <UiIcon name="plus" size={15} />
            {translate('New Project')}
          </button>
          <button className="subtle" onClick={() => void appApi.quitApp().catch(() => {})}>
            {translate('Quit')}
          </button>
        </div>
      </div>
    </div>
  );
}
