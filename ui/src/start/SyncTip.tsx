import { useState } from 'react';
import { translate } from '../i18n/i18n';
import { readFlag, writeFlag } from '../shell/localState';
import { CloudSetupGuide } from './CloudSetupGuide';

export const SYNC_TIP_KEY = 'wm.syncTip.dismissed';

const tipDismissed = () => readFlag(SYNC_TIP_KEY, false);

export function SyncTip({ chooseFolder }: { chooseFolder: () => Promise<void> }) {
  const [hidden, setHidden] = useState(tipDismissed);
  const [guide, setGuide] = useState(false);
  const text = translate(
    'Save your projects inside your OneDrive, Google Drive or Dropbox folder and open them on any computer with Wrenmoor.',
  );

  const dismiss = () => {
    writeFlag(SYNC_TIP_KEY, true);
    setHidden(true);
  };

  return (
    <>
      {!hidden && (
        <div className="sync-tip" title={text}>
          <div className="sync-tip-title">{translate('Do you write on several computers?')}</div>
          <p className="sync-tip-text">{text}</p>
          <div className="sync-tip-actions">
            <button className="primary" onClick={() => void chooseFolder().then(dismiss)}>
              {translate('Choose projects folder')}
            </button>
            <button onClick={() => setGuide(true)}>{translate('How do I set it up?')}</button>
            <button className="subtle" onClick={dismiss}>
              {translate('Not now')}
            </button>
          </div>
        </div>
      )}
      {guide && <CloudSetupGuide onClose={() => setGuide(false)} />}
    </>
  );
}
