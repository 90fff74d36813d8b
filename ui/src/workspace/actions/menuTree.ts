// The menu bar's tree. Labels are English keys, translated when drawn.
// Entries whose action no part handles yet are left out, so each menu
// grows as its parts land.
import type { ReactNode } from 'react';

export interface SidePanel {
  /** The panel's view, given the menu's close operation. */
  render: (close: () => void) => ReactNode;
  width?: number;
}

export type MenuEntry =
  | { separator: true }
  | {
      label: string;
      action?: string;
      shortcut?: string;
      disabled?: boolean;
      submenu?: MenuEntry[];
      panel?: SidePanel;
      preview?: ReactNode;
    };

export type MenuItem = Exclude<MenuEntry, { separator: true }>;

export interface Menu {
  label: string;
  entries: MenuEntry[];
}

export interface MenuInputs {
  binderShown: boolean;
  inspectorShown?: boolean;
  typewriter: boolean;
  disabled: Set<string>;
  handles: (action: string) => boolean;
}

type Row = [label: string, action: string, shortcut?: string] | '-';

function menu(label: string, rows: Row[], inputs: MenuInputs): Menu {
  const entries: MenuEntry[] = [];
  for (const row of rows) {
    if (row === '-') {
      if (entries.length && !('separator' in entries[entries.length - 1])) entries.push({ separator: true });
      continue;
    }
    const [text, action, shortcut] = row;
    if (!inputs.handles(action)) continue;
    entries.push({ label: text, action, shortcut, disabled: inputs.disabled.has(action) });
  }
  while (entries.length && 'separator' in entries[entries.length - 1]) entries.pop();
  return { label, entries };
}

export function buildMenuTree(inputs: MenuInputs): Menu[] {
  const menus = [
    menu('File', [
      ['New Project', 'new-project'],
      ['New Document', 'new-document', 'Ctrl+N'],
      ['New Folder', 'new-folder'],
      '-',
      ['Open Project…', 'open-project', 'Ctrl+O'],
      ['Import from Scrivener…', 'import-scrivener'],
      '-',
      ['Save', 'save', 'Ctrl+S'],
      ['Save As…', 'save-as'],
      ['Backups…', 'backups'],
      '-',
      ['Compile…', 'compile', 'Ctrl+Shift+P'],
      '-',
      ['Close Project', 'close-project'],
      ['Exit', 'exit', 'Alt+F4'],
    ], inputs),
    menu('Edit', [
      ['Undo', 'undo', 'Ctrl+Z'],
      ['Redo', 'redo', 'Ctrl+Y'],
      '-',
      ['Cut', 'cut', 'Ctrl+X'],
      ['Copy', 'copy', 'Ctrl+C'],
      ['Paste', 'paste', 'Ctrl+V'],
      ['Select All', 'select-all', 'Ctrl+A'],
      '-',
      ['Find…', 'find', 'Ctrl+F'],
      ['Find and Replace…', 'find-replace', 'Ctrl+H'],
      ['Search Project…', 'search-project', 'Ctrl+Shift+F'],
      '-',
      ['Add Comment', 'add-comment', 'Ctrl+Shift+M'],
      ['Join Broken Lines', 'join-lines'],
    ], inputs),
    menu('Insert', [
      ['Scene Breaker', 'scene-break', 'Ctrl+Alt+Enter'],
      ['Image…', 'insert-image'],
    ], inputs),
    menu('View', [
      [inputs.binderShown ? 'Hide Binder' : 'Show Binder', 'toggle-binder', 'Ctrl+Shift+B'],
      [inputs.inspectorShown ? 'Hide Inspector' : 'Show Inspector', 'toggle-inspector', 'Ctrl+Shift+I'],
      '-',
      ['Composition Mode', 'composition-mode', 'F11'],
      [inputs.typewriter ? '✓ Typewriter Mode' : 'Typewriter Mode', 'toggle-typewriter', 'Ctrl+Shift+T'],
      ['Timeline', 'timeline', 'Ctrl+Shift+L'],
      ['Relationship Map', 'relationship-map', 'Ctrl+Shift+G'],
      '-',
      ['Zoom In', 'zoom-in', 'Ctrl+='],
      ['Zoom Out', 'zoom-out', 'Ctrl+-'],
      ['Reset Zoom', 'zoom-reset'],
      '-',
      ['Reset Layout', 'reset-layout'],
    ], inputs),
    menu('Documents', [
      ['New Document', 'new-document', 'Ctrl+N'],
      ['New Folder', 'new-folder'],
      '-',
      ['Rename', 'rename'],
      ['Duplicate', 'duplicate', 'Ctrl+Shift+D'],
      ['Take Snapshot', 'take-snapshot', 'Ctrl+5'],
      '-',
      ['New Character Sheet', 'new-character-sheet'],
      ['New Place Sheet', 'new-place-sheet'],
      '-',
      ['Move to Trash', 'move-to-trash'],
      ['Restore', 'restore'],
      ['Delete Permanently', 'delete-permanently'],
    ], inputs),
    menu('Tools', [
      ['Search Project…', 'project-search', 'Ctrl+Shift+F'],
      ['Find and Replace…', 'find-replace', 'Ctrl+H'],
      '-',
      ['Project Targets…', 'project-targets'],
      ['Writing Statistics…', 'writing-stats'],
      ['Spelling…', 'spelling'],
      ['Labels and Status…', 'labels-status'],
      ['Timeline', 'timeline', 'Ctrl+Shift+L'],
      '-',
      ['Word Count', 'word-count'],
      ['Project Statistics', 'project-stats'],
      '-',
      ['Preferences…', 'preferences', 'Ctrl+,'],
    ], inputs),
    menu('Window', [['Reset Layout', 'reset-layout']], inputs),
    menu('Help', [
      ['Keyboard Shortcuts', 'shortcuts'],
      ['About Wrenmoor', 'about'],
    ], inputs),
  ];
  return menus.filter((m) => m.entries.length > 0);
}

export const PANEL_MIN_WIDTH = 600;
export const PANEL_MAX_WIDTH = 1000;
export const PANEL_MAX_HEIGHT = 720;
const PANEL_GAP = 4;
const PANEL_EDGE = 10;

/** Where a side panel stands against the entry that opens it. */
export function panelPlacement(entry: { right: number; top: number }, fixedWidth: number | undefined, width = window.innerWidth, height = window.innerHeight) {
  const room = width - entry.right - PANEL_GAP - PANEL_EDGE;
  const wanted = fixedWidth ?? Math.min(PANEL_MAX_WIDTH, Math.max(PANEL_MIN_WIDTH, room));
  const panelWidth = Math.min(wanted, width - 2 * PANEL_EDGE);
  const left = Math.min(entry.right + PANEL_GAP, width - PANEL_EDGE - panelWidth);
  const top = entry.top - 6;
  return { left, top, width: panelWidth, height: Math.min(height - top - PANEL_EDGE, PANEL_MAX_HEIGHT) };
}
