// Window operations of the program's shell; inert in a browser.
import { insideProgramWindow, windowOperation } from '../api/invoke';

export interface WindowEventDetail {
  /** closeRefused: the close found unsaved changes that could be kept nowhere; the window stays. */
  kind: 'resized' | 'focus' | 'closeRefused';
  maximized?: boolean;
  focused?: boolean;
  error?: string;
}

function quietly(name: string, args?: Record<string, unknown>): void {
  windowOperation(name, args).catch(() => {});
}

type BeforeClose = () => Promise<void>;
const beforeClose = new Set<BeforeClose>();

/** Work to finish (pending text) before the window closes from the title bar. */
export function onBeforeWindowClose(hook: BeforeClose): () => void {
  beforeClose.add(hook);
  return () => beforeClose.delete(hook);
}

export const windowOps = {
  available: insideProgramWindow,
  minimize: () => quietly('window.minimize'),
  toggleMaximize: () => quietly('window.toggleMaximize'),
  startDragging: () => quietly('window.startDragging'),
  setFullscreen: (fullscreen: boolean) => quietly('window.setFullscreen', { fullscreen }),
  requestAttention: () => quietly('window.requestAttention'),
  isMaximized: async (): Promise<boolean> => (await windowOperation<boolean>('window.isMaximized')) === true,
  close: async (): Promise<void> => {
    await Promise.allSettled([...beforeClose].map((hook) => hook()));
    quietly('window.close');
  },
};
