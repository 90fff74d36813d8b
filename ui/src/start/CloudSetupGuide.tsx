import { useState } from 'react';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';

type Tab = 'Google Drive' | 'OneDrive' | 'Dropbox';
const TABS: Tab[] = ['Google Drive', 'OneDrive', 'Dropbox'];

function steps(tab: Tab): string[] {
  switch (tab) {
    case 'Google Drive':
      return [
        translate('Install “Google Drive for desktop” from Google\'s website.'),
        translate('Open it and sign in with your Google account — in Google\'s app, not in Wrenmoor.'),
        translate(
          'A new drive appears: “Google Drive (G:)” on Windows, or “Google Drive” in the Finder sidebar on a Mac.',
        ),
        translate('Save your projects in a folder inside “My Drive”, for example My Drive\\Novels.'),
        translate(
          'Recommended: right-click that folder → “Available offline”, so projects open quickly and without internet.',
        ),
        translate('Repeat on your other computer with the same Google account.'),
      ];
    case 'OneDrive':
      return [
        translate(
          'OneDrive comes with Windows. Sign in to it with your Microsoft account (on a Mac, install the OneDrive app).',
        ),
        translate('Save your projects in a folder inside OneDrive, for example OneDrive\\Novels.'),
        translate('Recommended: right-click that folder → “Always keep on this device”.'),
        translate('Repeat on your other computer with the same Microsoft account.'),
      ];
    case 'Dropbox':
      return [
        translate('Install the Dropbox app and sign in to it.'),
        translate('Save your projects in a folder inside Dropbox, for example Dropbox\\Novels.'),
        translate('Recommended: right-click that folder → “Make available offline”.'),
        translate('Repeat on your other computer with the same Dropbox account.'),
      ];
  }
}

export function CloudSetupGuide({ onClose }: { onClose: () => void }) {
  const [tab, setTab] = useState<Tab>('Google Drive');
  return (
    <Dialog
      title={translate('Write on several computers')}
      icon="network"
      className="cloud-guide"
      onOutside={onClose}
      onEscape={onClose}
      footer={<button onClick={onClose}>{translate('Close')}</button>}
    >
      <p>
        {translate(
          'Wrenmoor does not connect to your cloud account. It only saves files in the folder you choose; your OneDrive, Google Drive or Dropbox app uploads them and brings them to your other computers.',
        )}
      </p>
      <div className="guide-tabs" role="tablist">
        {TABS.map((name) => (
          <button
            key={name}
            role="tab"
            aria-selected={tab === name}
            className={'guide-tab' + (tab === name ? ' active' : '')}
            onClick={() => setTab(name)}
          >
            {name}
          </button>
        ))}
      </div>
      <ol className="guide-steps">
        {steps(tab).map((step) => (
          <li key={step}>{step}</li>
        ))}
      </ol>
      <p className="hint">
        {translate(
          'Close the project when you finish on one computer. If something does not match, Wrenmoor warns you and lets you choose, without losing anything.',
        )}
      </p>
    </Dialog>
  );
}
