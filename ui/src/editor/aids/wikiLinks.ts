// Links between documents written as [[Title]] or [[Title|shown text]]:
// drawn over the text (never stored), opened with Ctrl+click, and offered
// while typing after two opening brackets.
import { Extension } from '@tiptap/core';
import { Plugin, PluginKey, TextSelection, type EditorState } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { translate } from '../../i18n/i18n';
import { blockDecorationPlugin, Decoration, textBeforeCursorOutsideCode, ViewSet } from './textBlocks';

export interface LinkTarget {
  id: string;
  title: string;
  kind: string;
  sheet?: string | null;
}

export const WIKI_LINK_PATTERN = /\[\[([^[\]|\n]+)(?:\|([^[\]\n]*))?\]\]/g;
const QUERY_BEFORE_CURSOR = /\[\[([^[\]|\n]*)$/;
const MAX_SUGGESTIONS = 8;

export const wikiKey = new PluginKey('wmWikiLinks');
export const linkQueryKey = new PluginKey<LinkQueryState>('wmLinkQuery');
const views = new ViewSet();

let targets: LinkTarget[] = [];
let byTitle = new Map<string, LinkTarget>();
let openHandler: ((title: string, target: LinkTarget | null) => void) | null = null;

export const normaliseTitle = (title: string) => title.trim().toLowerCase();

export function setWikiLinkTargets(next: LinkTarget[]): void {
  targets = next;
  byTitle = new Map();
  for (const t of next) {
    const key = normaliseTitle(t.title);
    if (!byTitle.has(key)) byTitle.set(key, t);
  }
  views.refresh(wikiKey);
}

export function setOpenLinkHandler(handler: ((title: string, target: LinkTarget | null) => void) | null): void {
  openHandler = handler;
}

export function linkTargetFor(title: string): LinkTarget | null {
  return byTitle.get(normaliseTitle(title)) ?? null;
}

export function suggestLinkTargets(query: string): LinkTarget[] {
  const q = normaliseTitle(query);
  const starts = targets.filter((t) => normaliseTitle(t.title).startsWith(q));
  const contains = q ? targets.filter((t) => !normaliseTitle(t.title).startsWith(q) && normaliseTitle(t.title).includes(q)) : [];
  return [...starts, ...contains].slice(0, MAX_SUGGESTIONS);
}

function decorateLinks(text: string, start: number): Decoration[] {
  const found: Decoration[] = [];
  for (const m of text.matchAll(WIKI_LINK_PATTERN)) {
    const title = m[1].trim();
    if (!title) continue;
    const target = linkTargetFor(title);
    const from = start + m.index;
    found.push(
      Decoration.inline(
        from,
        from + m[0].length,
        target
          ? { class: 'wm-wikilink', title: translate('Ctrl+click to open “{title}”', { title: target.title }) }
          : { class: 'wm-wikilink broken', title: translate('No document is called “{title}”. Ctrl+click to create it.', { title }) },
        { wikiTitle: title },
      ),
    );
  }
  return found;
}

export interface LinkQueryState {
  /** Where the query starts (right after the two brackets), or -1 when closed. */
  from: number;
  query: string;
  choice: number;
  /** The query start where Escape last closed the list. */
  escapedAt: number;
}

const CLOSED: LinkQueryState = { from: -1, query: '', choice: 0, escapedAt: -1 };

function queryAt(state: EditorState): { from: number; query: string } | null {
  if (!state.selection.empty) return null;
  const before = textBeforeCursorOutsideCode(state);
  if (before === null) return null;
  const m = QUERY_BEFORE_CURSOR.exec(before);
  return m ? { from: state.selection.from - m[1].length, query: m[1] } : null;
}

function nextQuery(state: EditorState, previous: LinkQueryState, escape: boolean, move: number): LinkQueryState {
  const found = queryAt(state);
  // A closed list stays the same value while typing on, so nothing that shows it draws again.
  if (!found) return previous.from < 0 ? previous : { ...CLOSED, escapedAt: previous.escapedAt };
  if (escape) return { ...CLOSED, escapedAt: found.from };
  if (found.from === previous.escapedAt) return previous.from < 0 ? previous : { ...CLOSED, escapedAt: previous.escapedAt };
  const count = suggestLinkTargets(found.query).length;
  let choice = previous.from === found.from ? Math.min(previous.choice, Math.max(0, count - 1)) : 0;
  if (move && count) choice = (choice + move + count) % count;
  return { from: found.from, query: found.query, choice, escapedAt: previous.escapedAt };
}

/** Replaces the query (and "]]" right after the cursor) with the title and "]]". */
export function insertLinkTarget(view: EditorView, target: LinkTarget): void {
  const state = view.state;
  const current = linkQueryKey.getState(state);
  if (!current || current.from < 0) return;
  const cursor = state.selection.from;
  const after = state.doc.textBetween(cursor, Math.min(cursor + 2, state.doc.resolve(cursor).end()));
  const to = after === ']]' ? cursor + 2 : cursor;
  const text = `${target.title}]]`;
  const tr = state.tr.insertText(text, current.from, to);
  tr.setSelection(TextSelection.create(tr.doc, current.from + text.length));
  view.dispatch(tr.scrollIntoView());
  view.focus();
}

function linkAt(view: EditorView, pos: number): string | null {
  const set = wikiKey.getState(view.state) as import('@tiptap/pm/view').DecorationSet | undefined;
  const hit = set?.find(pos, pos).find((d) => typeof d.spec.wikiTitle === 'string' && d.from <= pos && pos <= d.to);
  return hit ? String(hit.spec.wikiTitle) : null;
}

export const WmWikiLinks = Extension.create({
  name: 'wmWikiLinks',
  addProseMirrorPlugins() {
    return [
      // A link's look depends only on its own block and the targets: an edit redraws the blocks it touched.
      blockDecorationPlugin(wikiKey, decorateLinks),
      new Plugin<LinkQueryState>({
        key: linkQueryKey,
        state: {
          init: () => CLOSED,
          apply(tr, previous, _old, state) {
            const meta = tr.getMeta(linkQueryKey) as { escape?: boolean; move?: number } | undefined;
            if (!meta && !tr.docChanged && !tr.selectionSet) return previous;
            return nextQuery(state, previous, !!meta?.escape, meta?.move ?? 0);
          },
        },
        props: {
          handleKeyDown(view, event) {
            const current = linkQueryKey.getState(view.state);
            if (!current || current.from < 0 || !view.editable) return false;
            if (event.key === 'Escape') {
              view.dispatch(view.state.tr.setMeta(linkQueryKey, { escape: true }));
              return true;
            }
            const entries = suggestLinkTargets(current.query);
            if (!entries.length) return false;
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
              view.dispatch(view.state.tr.setMeta(linkQueryKey, { move: event.key === 'ArrowDown' ? 1 : -1 }));
              return true;
            }
            if (event.key === 'Enter' || event.key === 'Tab') {
              insertLinkTarget(view, entries[Math.min(current.choice, entries.length - 1)]);
              return true;
            }
            return false;
          },
          handleClick(view, pos, event) {
            if (!(event.ctrlKey || event.metaKey)) return false;
            const title = linkAt(view, pos);
            if (title === null) return false;
            openHandler?.(title, linkTargetFor(title));
            return true;
          },
        },
        view: (view) => ({ destroy: views.add(view) }),
      }),
    ];
  },
});
