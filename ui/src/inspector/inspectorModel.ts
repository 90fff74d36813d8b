// The inspector's pure rules: how label and keywords make the stored labels,
// how a typed word target reads, the character figure, and how a comparison
// shortens long unchanged runs.
import type { Block, RichDoc, Span } from '../editor/richDoc';

/** The stored labels: the label first, then each new keyword; only an empty label is no list. */
export function labelsWithKeywords(label: string, keywords: string): string[] {
  const list = [label.trim()];
  for (const piece of keywords.split(',')) {
    const word = piece.trim();
    if (word && !list.includes(word)) list.push(word);
  }
  return list.length === 1 && list[0] === '' ? [] : list;
}

/** The label and keywords text of stored labels. */
export function splitLabels(labels: string[]): { label: string; keywords: string } {
  return { label: labels[0] ?? '', keywords: labels.slice(1).join(', ') };
}

/** The word target a typed text stands for: its whole part, never below 0. */
export function parseWordTarget(text: string): number {
  const n = Number(text.trim());
  return text.trim() && Number.isFinite(n) ? Math.max(0, Math.trunc(n)) : 0;
}

const spansText = (spans: Span[]) => spans.map((span) => (span.image ? '' : span.text)).join('');

/** The characters of all plain text of a document (lists and code included), as code points. */
export function characterCount(doc: RichDoc | null | undefined): number {
  let count = 0;
  for (const block of doc?.blocks ?? []) {
    const b = block as Block;
    let text = '';
    if (b.type === 'paragraph' || b.type === 'heading' || b.type === 'block_quote') text = spansText(b.spans ?? []);
    else if (b.type === 'list_ordered' || b.type === 'list_unordered') text = (b.items ?? []).map((item) => spansText(item.spans ?? [])).join('');
    else if (b.type === 'code_block') text = b.text ?? '';
    count += [...text].length;
  }
  return count;
}

export interface DiffChunk {
  kind: 'equal' | 'insert' | 'delete';
  text: string;
}

const KEEP_WHOLE = 340;
const EDGE = 160;

/** Long unchanged runs shortened to their edges; the first keeps no head, the last no tail. */
export function trimEqualRuns(chunks: DiffChunk[]): DiffChunk[] {
  return chunks.map((chunk, i) => {
    const chars = [...chunk.text];
    if (chunk.kind !== 'equal' || chars.length <= KEEP_WHOLE) return chunk;
    const pieces = [...(i === 0 ? [] : [chars.slice(0, EDGE).join('')]), '⋯', ...(i === chunks.length - 1 ? [] : [chars.slice(-EDGE).join('')])];
    return { kind: 'equal', text: pieces.join('\n') };
  });
}
