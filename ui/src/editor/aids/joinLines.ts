// Text cut into lines at a fixed width (an e-mail, a PDF copy) becomes
// paragraphs again. The width is guessed from the lines themselves, and a
// line joins the next only when the next word would not have fitted on it.
import type { Editor } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { TextSelection } from '@tiptap/pm/state';

const MAX_LINE = 140;
const MIN_WIDTH = 35;
const SENTENCE_END = /[.!?…:;»”"')\]]$/u;
const LIST_START = /^\s*(?:[—–―•·*]|-\s|\d+[.)]\s)/u;
const HYPHEN_BREAK = /\p{L}-\s*$/u;
const LOWER_START = /^\p{Ll}/u;

const chars = (text: string) => [...text].length;

/** The width the lines were cut at, or null when they do not look cut. */
export function brokenLineWidth(lines: string[]): number | null {
  const lengths = lines.map((l) => chars(l.trim())).filter((n) => n > 0);
  if (lengths.length < 3 || lengths.some((n) => n > MAX_LINE)) return null;
  const sorted = [...lengths].sort((a, b) => b - a);
  const width = sorted[1];
  if (width < MIN_WIDTH) return null;
  const long = lengths.filter((n) => n >= 0.7 * width).length;
  return long * 2 >= lengths.length ? width : null;
}

/** Whether a line cut at `width` continues on the next one. */
export function joinsNext(line: string, next: string, width: number): boolean {
  const here = line.trim();
  if (!here || !next.trim() || LIST_START.test(next)) return false;
  const firstWord = next.trim().split(/\s+/u)[0] ?? '';
  const limit = width * (SENTENCE_END.test(here) ? 0.95 : 0.85);
  return chars(here) + 1 + chars(firstWord) > limit;
}

const hyphenJoin = (before: string, after: string) => HYPHEN_BREAK.test(before) && LOWER_START.test(after);

export function joinBrokenLines(text: string): string {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  const width = brokenLineWidth(lines);
  if (width === null) return text;
  const paragraphs: string[] = [];
  let current: string | null = null;
  const end = () => {
    if (current !== null) paragraphs.push(current);
    current = null;
  };
  lines.forEach((line, i) => {
    if (!line.trim()) {
      end();
      return;
    }
    const piece = line.trim();
    if (current === null) current = piece;
    else if (hyphenJoin(current, piece)) current = current.replace(/-\s*$/u, '') + piece;
    else current = `${current} ${piece}`;
    if (!(i + 1 < lines.length && joinsNext(line, lines[i + 1], width))) end();
  });
  end();
  return paragraphs.join('\n');
}

interface Para {
  pos: number;
  node: PmNode;
}

/** Runs of sibling paragraphs of 1 to 140 characters, in document order. */
function paragraphRuns(doc: PmNode, from: number, to: number): Para[][] {
  const runs: Para[][] = [];
  const walk = (parent: PmNode, offset: number) => {
    let run: Para[] = [];
    const close = () => {
      if (run.length > 1) runs.push(run);
      run = [];
    };
    parent.forEach((child, childOffset) => {
      const pos = offset + childOffset;
      const inRange = pos + child.nodeSize > from && pos < to;
      const length = chars(child.textContent.trim());
      if (child.type.name === 'paragraph' && inRange && length >= 1 && length <= MAX_LINE) {
        run.push({ pos, node: child });
        return;
      }
      close();
      if (!child.isTextblock && !child.isLeaf) walk(child, pos + 1);
    });
    close();
  };
  walk(doc, 0);
  return runs;
}

/** Joins cut paragraphs over the selection (or the whole text); gives the number of joins. */
export function joinBrokenLinesInEditor(editor: Editor): number {
  if (!editor.isEditable) return 0;
  const { state } = editor;
  const { from, to, empty } = state.selection;
  const runs = empty ? paragraphRuns(state.doc, 0, state.doc.content.size) : paragraphRuns(state.doc, from, to);
  const tr = state.tr;
  let joins = 0;
  for (let r = runs.length - 1; r >= 0; r--) {
    const run = runs[r];
    const texts = run.map((p) => p.node.textContent);
    const width = brokenLineWidth(texts);
    if (width === null) continue;
    for (let i = run.length - 2; i >= 0; i--) {
      if (!joinsNext(texts[i], texts[i + 1], width)) continue;
      const first = run[i];
      // Positions before this pair are untouched by the later (rightward) joins.
      const boundary = first.pos + first.node.nodeSize;
      const firstText = texts[i];
      const secondText = texts[i + 1];
      tr.join(boundary);
      const joint = boundary - 1;
      if (hyphenJoin(firstText, secondText.trimStart())) {
        const cut = /-\s*$/u.exec(firstText)!;
        tr.delete(joint - cut[0].length, joint);
      } else if (!/\s$/u.test(firstText) && !/^\s/u.test(secondText)) {
        tr.insertText(' ', joint);
      }
      joins++;
    }
  }
  if (joins === 0) return 0;
  tr.setSelection(TextSelection.near(tr.doc.resolve(Math.min(tr.mapping.map(from), tr.doc.content.size))));
  editor.view.dispatch(tr.scrollIntoView());
  return joins;
}
