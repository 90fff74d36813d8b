// The one table of the window's keys. Each chord belongs to the window (an
// action id), to the editor (its own formatting keys), or to both: then the
// editor has it while an editable text has the focus, and the window
// everywhere else. Chords with Alt are chords of their own, so Ctrl+Alt+5
// (a heading) is never Ctrl+5 (a snapshot).

export interface KeyBinding {
  /** The action the window runs for the chord. */
  window?: string;
  /** What the focused editor does with it (its own keymap carries it out). */
  editor?: string;
}

const WINDOW: Record<string, string> = {
  F11: 'composition-mode',
  'Ctrl+N': 'new-document',
  'Ctrl+S': 'save',
  'Ctrl+Shift+S': 'save',
  'Ctrl+O': 'open-project',
  'Ctrl+Shift+O': 'open-project',
  'Ctrl+F': 'find',
  'Ctrl+Shift+F': 'find',
  'Ctrl+H': 'find-replace',
  'Ctrl+Shift+H': 'find-replace',
  'Ctrl+5': 'take-snapshot',
  'Ctrl+Shift+5': 'take-snapshot',
  'Ctrl+,': 'preferences',
  'Ctrl+Shift+,': 'preferences',
  'Ctrl+Shift+M': 'add-comment',
  'Ctrl+Shift+T': 'toggle-typewriter',
  'Ctrl+Shift+L': 'timeline',
  'Ctrl+Shift+G': 'relationship-map',
  'Ctrl+Shift+B': 'toggle-binder',
  'Ctrl+Shift+I': 'toggle-inspector',
  'Ctrl+Shift+D': 'duplicate',
  'Ctrl+Shift+P': 'compile',
};

const EDITOR: Record<string, string> = {
  'Ctrl+B': 'bold',
  'Ctrl+I': 'italic',
  'Ctrl+U': 'underline',
  'Ctrl+Shift+S': 'strike',
  'Ctrl+E': 'code',
  'Ctrl+Shift+H': 'highlight',
  'Ctrl+Alt+0': 'paragraph',
  'Ctrl+Alt+1': 'heading 1',
  'Ctrl+Alt+2': 'heading 2',
  'Ctrl+Alt+3': 'heading 3',
  'Ctrl+Alt+4': 'heading 4',
  'Ctrl+Alt+5': 'heading 5',
  'Ctrl+Alt+6': 'heading 6',
  'Ctrl+Alt+C': 'code block',
  'Ctrl+Shift+8': 'bulleted list',
  'Ctrl+Shift+7': 'numbered list',
  'Ctrl+Z': 'undo',
  'Ctrl+Shift+Z': 'redo',
  'Ctrl+Y': 'redo',
  'Ctrl+Shift+L': 'align left',
  'Ctrl+Shift+E': 'align centre',
  'Ctrl+Shift+R': 'align right',
  'Ctrl+Shift+J': 'justify',
  'Ctrl+Alt+Enter': 'scene break',
  'Ctrl+Enter': 'line break',
};

export const KEY_TABLE: Readonly<Record<string, KeyBinding>> = Object.fromEntries(
  [...new Set([...Object.keys(WINDOW), ...Object.keys(EDITOR)])].map((chord) => [chord, { window: WINDOW[chord], editor: EDITOR[chord] }]),
);

type KeyLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'> & { code?: string };

/** The chord of a key press as the table writes it ("Ctrl+Shift+S", "Ctrl+Alt+5", "F11"). */
export function chordOf(event: KeyLike): string {
  let name = event.key.length === 1 ? event.key.toUpperCase() : event.key;
  // Digits and the comma by their place on the keyboard, whatever Shift makes of them.
  const code = event.code ?? '';
  if (/^Digit\d$/.test(code)) name = code.slice(5);
  else if (code === 'Comma') name = ',';
  const parts: string[] = [];
  if (event.ctrlKey || event.metaKey) parts.push('Ctrl');
  if (event.altKey) parts.push('Alt');
  if (event.shiftKey) parts.push('Shift');
  parts.push(name);
  return parts.join('+');
}

/**
 * The window's action for a key press, or null when the window leaves the
 * key alone: it is not in the table, or the editor that has the focus owns it.
 */
export function actionForKey(event: KeyLike, where: { inEditor: boolean; compositionOpen: boolean }): string | null {
  const chord = chordOf(event);
  if (chord === 'F11') return where.compositionOpen ? null : WINDOW.F11;
  if (!event.ctrlKey && !event.metaKey) return null;
  const binding = KEY_TABLE[chord];
  if (!binding || (binding.editor && where.inEditor)) return null;
  return binding.window ?? null;
}
