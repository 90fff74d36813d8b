// Whether a change of the text can move the comment cards. A card stands
// level with the start of its comment's text, so a change after every such
// start moves none; a change inside one text block that holds no start
// moves them only by changing that block's height, which the margin watches
// for itself. Anything else places the cards again.
import type { Transaction } from '@tiptap/pm/state';
import { changedRanges } from '../aids/textBlocks';
import type { CommentRange } from './commentPlugin';

export interface CardMoves {
  /** The cards must be placed again now. */
  place: boolean;
  /** The start of the one text block the change stayed in, whose height is worth watching. */
  block: number | null;
}

export function cardMoves(tr: Transaction, ranges: ReadonlyMap<string, CommentRange>): CardMoves {
  const starts = [...ranges.values()].map((r) => r.from);
  if (!starts.length) return { place: false, block: null };
  const last = Math.max(...starts);
  let block: number | null = null;
  for (const [from, to] of changedRanges(tr)) {
    if (from > last) continue;
    const $from = tr.doc.resolve(from);
    const $to = tr.doc.resolve(to);
    const within = $from.parent.isTextblock && $from.sameParent($to);
    if (!within || starts.some((s) => s >= $from.start() && s <= $from.end())) return { place: true, block: null };
    if (block !== null && block !== $from.before()) return { place: true, block: null };
    block = $from.before();
  }
  return { place: false, block };
}
