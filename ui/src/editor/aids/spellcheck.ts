// Spell checking with wavy underlines. Every editor that checks registers
// here; the cache of answers is page-wide, so each distinct word is asked
// once. A reset (spelling switched, its language changed, the dictionary
// changed) starts a new generation: answers to questions asked before it
// are dropped, so they never fill the new cache.
import { Extension } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type EditorState } from '@tiptap/pm/state';
import { DecorationSet, type EditorView } from '@tiptap/pm/view';
import { spellingApi } from '../../api/api';
import { isNameWord } from './characterMarks';
import { blockText, Decoration, eachTextBlockNode } from './textBlocks';

export const BATCH = 2000;
const OPEN_DELAY = 300;
const CHANGE_DELAY = 500;
const RECENT = 1500;
const AFTER_PAUSE = 1600;

const WORD = /[\p{L}\p{M}]+(?:['’][\p{L}\p{M}]+)*/gu;

let enabled = true;
let generation = 0;
const cache = new Map<string, boolean>();
const ignored = new Set<string>();
const checkers = new Set<SpellChecker>();
let askSpelling: (words: string[]) => Promise<string[]> = (words) => spellingApi.spellCheck(words);

/** Tests and benchmarks answer in the core's place. */
export function setSpellCheckCall(call: (words: string[]) => Promise<string[]>): void {
  askSpelling = call;
}

export const spellKey = new PluginKey<DecorationSet>('wmSpellcheck');

interface Word {
  from: number;
  to: number;
  word: string;
}

/** A text block's words, offsets counted from the block's start; kept with its (never changing) node. */
const blockWords = new WeakMap<PmNode, Word[]>();
/** Text blocks all of whose words were in the cache (or ignored) in the generation noted. */
const knownIn = new WeakMap<PmNode, number>();

function wordsOfBlock(block: PmNode): Word[] {
  let words = blockWords.get(block);
  if (!words) {
    words = [];
    for (const m of blockText(block).matchAll(WORD)) words.push({ from: m.index, to: m.index + m[0].length, word: m[0] });
    blockWords.set(block, words);
  }
  return words;
}

/** The distinct words never asked about nor ignored, and the blocks they came from. */
function unknownWords(doc: PmNode): { words: string[]; blocks: PmNode[] } {
  const words = new Set<string>();
  const blocks: PmNode[] = [];
  eachTextBlockNode(doc, (block) => {
    if (knownIn.get(block) === generation) return;
    blocks.push(block);
    for (const { word } of wordsOfBlock(block)) if (!cache.has(word) && !ignored.has(word)) words.add(word);
  });
  return { words: [...words], blocks };
}

const sameMarks = (a: Decoration[], b: Decoration[]) =>
  a.length === b.length && a.every((d, i) => d.from === b[i].from && d.to === b[i].to && d.spec.word === b[i].spec.word);

class SpellChecker {
  private timer: ReturnType<typeof setTimeout> | null = null;
  lastChange = 0;
  gone = false;

  constructor(readonly view: EditorView) {}

  schedule(ms: number): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.check();
    }, ms);
  }

  changed(): void {
    this.lastChange = Date.now();
    this.schedule(CHANGE_DELAY);
  }

  stop(): void {
    this.gone = true;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  async check(): Promise<void> {
    if (this.gone) return;
    if (!enabled) {
      this.show(DecorationSet.empty);
      return;
    }
    const asked = generation;
    const { words: unknown, blocks } = unknownWords(this.view.state.doc);
    for (let i = 0; i < unknown.length; i += BATCH) {
      const batch = unknown.slice(i, i + BATCH);
      let misspelled: string[];
      try {
        misspelled = await askSpelling(batch);
      } catch {
        return;
      }
      if (asked !== generation) return;
      const wrong = new Set(misspelled);
      for (const word of batch) cache.set(word, wrong.has(word));
    }
    if (asked !== generation) return;
    for (const block of blocks) knownIn.set(block, asked);
    if (this.gone) return;
    this.mark();
  }

  private mark(): void {
    const state = this.view.state;
    const recent = Date.now() - this.lastChange < RECENT;
    const { head, empty } = state.selection;
    const decorations: Decoration[] = [];
    eachTextBlockNode(state.doc, (block, start) => {
      for (const w of wordsOfBlock(block)) {
        if (cache.get(w.word) !== true || ignored.has(w.word) || isNameWord(w.word)) continue;
        const from = start + w.from;
        const to = start + w.to;
        if (recent && empty && head >= from && head <= to) continue;
        decorations.push(Decoration.inline(from, to, { class: 'wm-misspelled' }, { word: w.word }));
      }
    });
    // Marks as they are need no new drawing of the text.
    const shown = spellKey.getState(state);
    if (!shown || !sameMarks(shown.find(), decorations)) this.show(DecorationSet.create(state.doc, decorations));
    if (recent) this.schedule(Math.max(100, this.lastChange + AFTER_PAUSE - Date.now()));
  }

  private show(set: DecorationSet): void {
    if (!this.view.isDestroyed) this.view.dispatch(this.view.state.tr.setMeta(spellKey, set));
  }
}

function checkEveryEditor(): void {
  for (const checker of checkers) void checker.check();
}

/** Empties the cache and drops every answer still on its way. */
export function resetSpelling(): void {
  generation++;
  cache.clear();
  checkEveryEditor();
}

export function setSpellingEnabled(on: boolean): void {
  enabled = on;
  resetSpelling();
}

export function spellingEnabled(): boolean {
  return enabled;
}

export function acceptWord(word: string, how: 'ignore' | 'dictionary'): void {
  if (how === 'ignore') ignored.add(word);
  // An answer asked before the word was accepted would mark it again.
  generation++;
  cache.set(word, false);
  checkEveryEditor();
}

/** The marked word at a position, or null. */
export function misspellingAt(state: EditorState, pos: number): Word | null {
  const set = spellKey.getState(state);
  const found = set?.find(pos, pos, (spec) => typeof spec.word === 'string') ?? [];
  const hit = found.find((d) => d.from <= pos && pos <= d.to);
  return hit ? { from: hit.from, to: hit.to, word: String(hit.spec.word) } : null;
}

export const WmSpellcheck = Extension.create({
  name: 'wmSpellcheck',
  addProseMirrorPlugins() {
    return [
      new Plugin<DecorationSet>({
        key: spellKey,
        state: {
          init: () => DecorationSet.empty,
          apply(tr, set) {
            const next = tr.getMeta(spellKey) as DecorationSet | undefined;
            if (next) return next;
            return tr.docChanged ? set.map(tr.mapping, tr.doc) : set;
          },
        },
        props: { decorations: (state) => spellKey.getState(state) },
        view(view) {
          const checker = new SpellChecker(view);
          checkers.add(checker);
          checker.schedule(OPEN_DELAY);
          return {
            update(_view, previous) {
              if (previous.doc !== view.state.doc) checker.changed();
            },
            destroy() {
              checker.stop();
              checkers.delete(checker);
            },
          };
        },
      }),
    ];
  },
});
