// The views a pane can show an item in, and the one it remembers per pane
// and kind (not per item) on this computer.
import { translate } from '../../i18n/i18n';

export type ViewMode = 'text' | 'scrivenings' | 'corkboard' | 'outliner';

export const AVAILABLE_VIEWS: ViewMode[] = ['text', 'scrivenings', 'corkboard', 'outliner'];

export function viewLabel(mode: ViewMode): string {
  switch (mode) {
    case 'text':
      return translate('Text');
    case 'scrivenings':
      return translate('Scrivenings');
    case 'corkboard':
      return translate('Corkboard');
    default:
      return translate('Outliner');
  }
}

const key = (paneKey: string, container: boolean) => `wm.view.${paneKey}.${container ? 'folder' : 'document'}`;

export function viewModesFor(container: boolean): ViewMode[] {
  return AVAILABLE_VIEWS.filter((mode) => !(container && mode === 'text'));
}

export function viewModeOf(paneKey: string, container: boolean): ViewMode {
  let stored: string | null = null;
  try {
    stored = localStorage.getItem(key(paneKey, container));
  } catch {
    stored = null;
  }
  const modes = viewModesFor(container);
  if (stored && (modes as string[]).includes(stored) && (stored !== 'text' || !container)) return stored as ViewMode;
  return modes.includes('corkboard') && container ? 'corkboard' : modes[0];
}

export function rememberViewMode(paneKey: string, container: boolean, mode: ViewMode): void {
  try {
    localStorage.setItem(key(paneKey, container), mode);
  } catch {
    // Forgetting view state is harmless.
  }
}
