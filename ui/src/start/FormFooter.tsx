import type { ReactNode } from 'react';
import { translate } from '../i18n/i18n';
import { Spinner } from '../ui/Dialog';

// Footer of the project forms: a spinner while busy, Cancel and the action.
export function FormFooter({
  busy,
  busyText,
  onCancel,
  action,
  allowed,
  onAction,
}: {
  busy: boolean;
  busyText?: ReactNode;
  onCancel: () => void;
  action: string;
  allowed: boolean;
  onAction: () => void;
}) {
  return (
    <>
      {busy && <Spinner />}
      {busy && busyText && <span>{busyText}</span>}
      <button onClick={onCancel} disabled={busy}>
        {translate('Cancel')}
      </button>
      <button className="primary" disabled={!allowed} onClick={onAction}>
        {action}
      </button>
    </>
  );
}
