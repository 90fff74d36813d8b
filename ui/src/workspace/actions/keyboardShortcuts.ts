// The workspace's keys, from the one key table. They act whatever has the
// focus, dialogs and text fields included, and win over the editor's own
// keys unless the table gives the chord to the focused editor: the
// listener runs first (capture) and stops a key it uses. Keys of actions no
// part handles yet stay with the editor and the web view. F10 takes the
// focus into the menu bar.
import { useEffect, useRef } from 'react';
import { layerOpen } from '../../ui/modalLayers';
import type { Dispatch } from './dispatcher';
import { actionForKey } from './keyTable';

export { actionForKey } from './keyTable';

function inEditableText(target: EventTarget | null): boolean {
  return target instanceof Element && !!target.closest('.ProseMirror[contenteditable="true"]');
}

export function useKeyboardShortcuts(
  dispatch: Dispatch,
  { compositionOpen = false, mapOpen = false, focusMenus }: { compositionOpen?: boolean; mapOpen?: boolean; focusMenus?: () => void } = {},
): void {
  const latest = useRef({ dispatch, compositionOpen, mapOpen, focusMenus });
  latest.current = { dispatch, compositionOpen, mapOpen, focusMenus };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { dispatch: run, compositionOpen: composing, mapOpen: map, focusMenus: menus } = latest.current;
      if (map || event.defaultPrevented) return;
      if (event.key === 'F10' && !event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
        if (!menus || layerOpen()) return;
        event.preventDefault();
        event.stopPropagation();
        menus();
        return;
      }
      const action = actionForKey(event, { inEditor: inEditableText(event.target), compositionOpen: composing });
      if (!action || !run.handles(action)) return;
      event.preventDefault();
      event.stopPropagation();
      void run(action);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
}
