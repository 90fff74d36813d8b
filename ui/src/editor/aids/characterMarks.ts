// Marks on the names of the project's characters, in each character's
// colour. One pattern of all names and aliases, longest first, serves every
// editor; after an edit only the touched text blocks are searched again.
import { Extension } from '@tiptap/core';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { safeHex } from '../safeValues';
import { blockDecorationPlugin, Decoration, ViewSet } from './textBlocks';

export interface CharacterRow {
  id: string;
  color: string;
  names: string[];
}

interface NamedCharacter {
  id: string;
  color: string;
}

export const characterKey = new PluginKey('wmCharacters');
const views = new ViewSet();

let pattern: RegExp | null = null;
let byName = new Map<string, NamedCharacter>();
let nameWords = new Set<string>();
let installedKey = '';

export function normaliseName(name: string): string {
  return name.trim().replace(/\s+/gu, ' ').toLowerCase();
}

const NOT_AROUND = '[\\p{L}\\p{M}\\p{Nd}\\p{Pc}\\u200C\\u200D]';

function nameSource(name: string): string {
  let out = '';
  for (const part of name.trim().split(/\s+/u)) {
    if (out) out += '[ \\t\\u00A0]+';
    for (const ch of part) {
      const upper = ch.toUpperCase();
      if (ch !== upper && ch === ch.toLowerCase() && [...upper].length === 1) out += `[${ch}${upper}]`;
      else out += ch.replace(/[\\^$.*+?()[\]{}|/-]/g, '\\$&');
    }
  }
  return out;
}

/** The pattern of all names, or null when there are none. */
export function characterNamePattern(names: string[]): RegExp | null {
  const usable = [...new Set(names.map((n) => n.trim()).filter(Boolean))];
  if (!usable.length) return null;
  usable.sort((a, b) => [...b].length - [...a].length);
  return new RegExp(`(?<!${NOT_AROUND})(?:${usable.map(nameSource).join('|')})(?!${NOT_AROUND})`, 'gu');
}

export function setCharacterNames(rows: CharacterRow[]): void {
  const key = JSON.stringify(rows.map((r) => [r.id, r.color, r.names]));
  if (key === installedKey) return;
  installedKey = key;
  byName = new Map();
  nameWords = new Set();
  const all: string[] = [];
  for (const row of rows) {
    for (const name of row.names) {
      const normal = normaliseName(name);
      if (!normal) continue;
      all.push(name);
      byName.set(normal, { id: row.id, color: row.color });
      for (const word of normal.split(' ')) nameWords.add(word);
    }
  }
  pattern = characterNamePattern(all);
  views.refresh(characterKey);
}

/** Whether a word (any case) is a word of some character's name. */
export function isNameWord(word: string): boolean {
  return nameWords.has(word.toLowerCase());
}

function decorateNames(text: string, start: number): Decoration[] {
  if (!pattern) return [];
  const found: Decoration[] = [];
  for (const match of text.matchAll(pattern)) {
    const character = byName.get(normaliseName(match[0]));
    if (!character) continue;
    const from = start + match.index;
    const color = safeHex(character.color);
    found.push(
      Decoration.inline(from, from + match[0].length, {
        class: 'wm-character',
        'data-character': character.id,
        ...(color ? { style: `--character: ${color}` } : {}),
      }),
    );
  }
  return found;
}

export const WmCharacterMarks = Extension.create({
  name: 'wmCharacterMarks',
  addProseMirrorPlugins() {
    return [
      blockDecorationPlugin(characterKey, decorateNames),
      new Plugin({ view: (view) => ({ destroy: views.add(view) }) }),
    ];
  },
});
