import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/tokens.css';
import './styles/base.css';
import './styles/shell.css';
import './styles/start.css';
import './styles/workspace.css';
import './styles/dialogs.css';
import './styles/ornaments.css';
import './styles/editor.css';
import './styles/aids.css';
import './styles/views.css';
import './styles/map.css';
import { CloseRefusedDialog } from './shell/CloseRefusedDialog';
import { PreferencesProvider } from './shell/PreferencesProvider';
import { ScreenSwitch } from './shell/ScreenSwitch';
import { TitleBar } from './shell/TitleBar';
import { listenForClose } from './shell/closeFlush';
import { guardNavigation } from './shell/navigationGuard';

const container = document.getElementById('root');
if (!container) throw new Error('Root container #root not found');
guardNavigation();
listenForClose();

createRoot(container).render(
  <StrictMode>
    <PreferencesProvider>
      <div className="app-frame">
        <TitleBar />
        <div className="app-content">
          <ScreenSwitch />
          <CloseRefusedDialog />
        </div>
      </div>
    </PreferencesProvider>
  </StrictMode>,
);
