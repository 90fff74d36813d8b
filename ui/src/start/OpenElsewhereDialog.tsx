import { useEffect, useRef, useState } from 'react';
import { syncApi } from '../api/api';
import type { OpenCheck } from '../api/types';
import { translate } from '../i18n/i18n';
import { Dialog, Spinner } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import { deviceLabel, relativeTime } from './timeFormat';

export const RECHECK_MS = 3000;

export function OpenElsewhereDialog({
  path,
  check: initial,
  onOpen,
  onCancel,
}: {
  path: string;
  check: OpenCheck;
  onOpen: (readOnly: boolean) => void;
  onCancel: () => void;
}) {
  const [check, setCheck] = useState<OpenCheck>(initial);
  const [waiting, setWaiting] = useState(false);
  const primary = useRef<HTMLButtonElement>(null);
  const openRef = useRef(onOpen);
  openRef.current = onOpen;

  useEffect(() => {
    primary.current?.focus();
  }, [check.status]);

  useEffect(() => {
    if (!waiting) return;
    let live = true;
    const timer = window.setInterval(() => {
      syncApi.checkProjectOpen(path).then(
        (next) => {
          if (!live) return;
          if (next.status === 'ok') {
            live = false;
            window.clearInterval(timer);
            openRef.current(false);
            return;
          }
          setCheck(next);
          if (next.status !== 'syncing') setWaiting(false);
        },
        () => {},
      );
    }, RECHECK_MS);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [waiting, path]);

  if (check.status === 'syncing') {
    return (
      <Dialog
        title={translate('The latest version is still syncing')}
        icon="clock"
        onOutside={onCancel}
        onEscape={onCancel}
        footer={
          <>
            <button onClick={onCancel}>{translate('Cancel')}</button>
            <button onClick={() => onOpen(false)}>{translate('Open the version that is here')}</button>
            <button ref={primary} className="primary" disabled={waiting} onClick={() => setWaiting(true)}>
              <UiIcon name="clock" size={14} />
              {translate('Wait')}
            </button>
          </>
        }
      >
        <p>
          {translate(
            'You saved this project on {device} {when}, but your cloud app has not brought that version to this computer yet.',
            { device: deviceLabel(check.device_name), when: relativeTime(check.saved_at) },
          )}
        </p>
        {waiting && (
          <p className="flex-row gap-sm waiting-line">
            <Spinner />
            {translate('Waiting for the new version…')}
          </p>
        )}
      </Dialog>
    );
  }

  // Another window of this computer, or another computer: the same choices.
  const inAnotherWindow = check.status === 'open_in_another_window';
  const elsewhere = check as Extract<OpenCheck, { status: 'open_elsewhere' }>;
  return (
    <Dialog
      title={
        inAnotherWindow
          ? translate('This project is open in another Wrenmoor window on this computer')
          : translate('This project is open on {device}', { device: deviceLabel(elsewhere.device_name) })
      }
      icon="info"
      onOutside={onCancel}
      onEscape={onCancel}
      footer={
        <>
          <button onClick={onCancel}>{translate('Cancel')}</button>
          <button onClick={() => onOpen(false)}>{translate('Open anyway')}</button>
          <button ref={primary} className="primary" onClick={() => onOpen(true)}>
            {translate('Open read-only')}
          </button>
        </>
      }
    >
      {!inAnotherWindow && <p>{translate('Last activity: {when}.', { when: relativeTime(elsewhere.last_seen) })}</p>}
      <p className="hint">
        {inAnotherWindow
          ? translate("If you write in both windows, one of them will have to combine its changes with the other’s.")
          : translate('If you write in both places at once, you may have to choose between versions later.')}
      </p>
    </Dialog>
  );
}
