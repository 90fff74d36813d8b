// The workspace's keys. They act whatever has the focus, dialogs and text
// fields included, and win over the editor's own keys: the listener runs
// first (capture) and stops a key it uses. Keys of actions no part handles
// yet stay with the editor and the web view.
import { useEffect, useRef } from 'react';
import type { Dispatch } from './dispatcher';

const ANY_SHIFT: Record<string, string> = {
  s: 'save',
  o: 'open-project',
  f: 'find',
  h: 'find-replace',
  '5': 'take-snapshot',
  ',': 'preferences',
};

const WITH_SHIFT: Record<string, string> = {
  m: 'add-comment',
  t: 'toggle-typewriter',
  l: 'timeline',
  g: 'relationship-map',
  b: 'toggle-binder',
  i: 'toggle-inspector',
  d: 'duplicate',
  p: 'compile',
};

/** The action of a key press, or null. */
export function actionForKey(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>, compositionOpen: boolean): string | null {
  if (event.key === 'F11') return compositionOpen ? null : 'composition-mode';
  if (!event.ctrlKey && !event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'n' && !event.shiftKey) return 'new-document';
  if (ANY_SHIFT[key]) return ANY_SHIFT[key];
  if (event.shiftKey && WITH_SHIFT[key]) return WITH_SHIFT[key];
  return null;
}

export function useKeyboardShortcuts(dispatch: Dispatch, { compositionOpen = false, mapOpen = false } = {}): void {
  const latest = useRef({ dispatch, compositionOpen, mapOpen });
  latest.current = { dispatch, compositionOpen, mapOpen };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { dispatch: run, compositionOpen: composing, mapOpen: map } = latest.current;
      if (map || event.altKey) return;
      const action = actionForKey(event, composing);
      if (!action || !run.handles(action)) return;
      event.preventDefault();
      event.stopPropagation();
      void run(action);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
}
