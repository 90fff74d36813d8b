import { useState } from 'react';
import { translate } from '../i18n/i18n';
import { CloudSetupGuide } from './CloudSetupGuide';

export const SYNC_TIP_KEY = 'wm.syncTip.dismissed';

function tipDismissed(): boolean {
  try {
    return localStorage.getItem(SYNC_TIP_KEY) === '1';
  } catch {
    return false;
  }
}

export function SyncTip({ chooseFolder }: { chooseFolder: () => Promise<void> }) {
  const [hidden, setHidden] = useState(tipDismissed);
  const [guide, setGuide] = useState(false);

  const dismiss = () => {
    try {
      localStorage.setItem(SYNC_TIP_KEY, '1');
    } catch {
      // A storage that cannot be written only forgets the dismissal.
    }
    setHidden(true);
  };

  return (
    <>
      {!hidden && (
        <div className="sync-tip">
          <div className="sync-tip-title">{translate('Do you write on several computers?')}</div>
          <p className="sync-tip-text">
            {translate(
              'Save your projects inside your OneDrive, Google Drive or Dropbox folder and open them on any computer with Wrenmoor.',
            )}
          </p>
          <div className="flex-row gap-sm">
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
