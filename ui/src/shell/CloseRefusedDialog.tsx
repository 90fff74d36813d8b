import { useContext, useEffect, useState } from 'react';
import { LanguageContext, translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { windowOps, type WindowEventDetail } from './windowOps';

/**
 * The window's close was refused because the unsaved changes could be kept
 * nowhere (the project file, a conflict copy and the recovery folder all
 * refused them). The window stays; closing again closes without them.
 */
export function CloseRefusedDialog() {
  useContext(LanguageContext);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    const onWindow = (event: Event) => {
      const detail = (event as CustomEvent<WindowEventDetail>).detail;
      if (detail?.kind === 'closeRefused') setError(detail.error ?? '');
    };
    window.addEventListener('wrenmoor:window', onWindow);
    return () => window.removeEventListener('wrenmoor:window', onWindow);
  }, []);

  if (error === null) return null;
  const keepWorking = () => setError(null);
  return (
    <Dialog
      title={translate('Your changes could not be saved')}
      icon="disk"
      onOutside={null}
      onEscape={keepWorking}
      footer={
        <>
          <button
            className="danger"
            onClick={() => {
              setError(null);
              void windowOps.close();
            }}
          >
            {translate('Close without saving')}
          </button>
          <button className="primary" onClick={keepWorking}>
            {translate('Keep working')}
          </button>
        </>
      }
    >
      <p>{translate('Neither the project file nor a copy of it could be written: {error}', { error })}</p>
      <p className="hint">
        {translate(
          'If you close now, what you wrote since the last save is lost. Free some space or keep working and try again.',
        )}
      </p>
    </Dialog>
  );
}
