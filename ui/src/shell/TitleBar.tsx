import { useContext, useEffect, useState, type MouseEvent } from 'react';
import { LanguageContext, translate } from '../i18n/i18n';
import { windowOps, type WindowEventDetail } from './windowOps';

// A left press directly on a drag element moves the window; a double
// click there toggles maximise. Presses on children do neither.
function dragRegion(event: MouseEvent<HTMLElement>): void {
  if (event.button !== 0 || event.target !== event.currentTarget) return;
  if (event.detail >= 2) windowOps.toggleMaximize();
  else windowOps.startDragging();
}

const DRAG = { 'data-wrenmoor-drag-region': '', onMouseDown: dragRegion };

function MinimizeDrawing() {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <path d="M0 5.5h10" stroke="currentColor" strokeWidth="1" />
    </svg>
  );
}

function MaximizeDrawing({ maximized }: { maximized: boolean }) {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" fill="none" stroke="currentColor" strokeWidth="1" aria-hidden="true">
      {maximized ? (
        <>
          <rect x="0.5" y="2.5" width="7" height="7" />
          <path d="M2.5 2.5V0.5h7v7h-2" />
        </>
      ) : (
        <rect x="0.5" y="0.5" width="9" height="9" />
      )}
    </svg>
  );
}

function CloseDrawing() {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" stroke="currentColor" strokeWidth="1" aria-hidden="true">
      <path d="M0 0l10 10M10 0L0 10" />
    </svg>
  );
}

export function TitleBar() {
  // Redraws the button titles when the language changes.
  useContext(LanguageContext);
  const [maximized, setMaximized] = useState(false);
  const [focused, setFocused] = useState(true);

  useEffect(() => {
    if (!windowOps.available()) return;
    let live = true;
    const refresh = () => {
      windowOps
        .isMaximized()
        .then((value) => live && setMaximized(value))
        .catch(() => {});
    };
    refresh();
    const onWindow = (event: Event) => {
      const detail = (event as CustomEvent<WindowEventDetail>).detail;
      if (detail?.kind === 'resized') refresh();
      else if (detail?.kind === 'focus') setFocused(detail.focused !== false);
    };
    window.addEventListener('wrenmoor:window', onWindow);
    return () => {
      live = false;
      window.removeEventListener('wrenmoor:window', onWindow);
    };
  }, []);

  return (
    <header className={'titlebar' + (focused ? '' : ' inactive')} {...DRAG}>
      <div className="titlebar-brand" {...DRAG}>
        <span className="titlebar-mark" {...DRAG}>
          ¶
        </span>
        <span className="titlebar-name" {...DRAG}>
          Wren<span className="titlebar-name-accent">moor</span>
        </span>
      </div>
      <div className="titlebar-controls">
        <button className="titlebar-btn" title={translate('Minimize')} onClick={() => windowOps.minimize()}>
          <MinimizeDrawing />
        </button>
        <button
          className="titlebar-btn"
          title={maximized ? translate('Restore') : translate('Maximize')}
          onClick={() => windowOps.toggleMaximize()}
        >
          <MaximizeDrawing maximized={maximized} />
        </button>
        <button className="titlebar-btn close" title={translate('Close')} onClick={() => void windowOps.close()}>
          <CloseDrawing />
        </button>
      </div>
    </header>
  );
}
