// Where cards stand on the corkboard and what a card without a synopsis shows.
import type { BinderRow } from '../binder/binderModel';
import type { Block, RichDoc, Span } from '../editor/richDoc';

export const CARD_SIZE = { width: 220, height: 190 };
export const CARD_GAP = 22;
export const BOARD_MARGIN = 16;
export const CARD_EXCERPT_LENGTH = 400;
const STEP_X = CARD_SIZE.width + CARD_GAP;
const STEP_Y = CARD_SIZE.height + CARD_GAP;

export interface Point {
  x: number;
  y: number;
}

/** The grid slot of the card at this index. */
export function gridSlot(index: number, columns: number): Point {
  return { x: BOARD_MARGIN + (index % columns) * STEP_X, y: BOARD_MARGIN + Math.floor(index / columns) * STEP_Y };
}

/** How many cards fit side by side on a board this wide. */
export function freeColumns(boardWidth: number): number {
  return Math.max(1, Math.floor((boardWidth - BOARD_MARGIN) / STEP_X));
}

/** Each card's stored place, or its grid slot when it has none. */
export function freePositions(cards: BinderRow[], columns: number): Map<string, Point> {
  return new Map(cards.map((card, i) => [card.id, card.card_pos ?? gridSlot(i, columns)]));
}

export const isContainer = (kind: string) => kind === 'folder' || kind.endsWith('_root');

const spansText = (spans: Span[] | undefined) => (spans ?? []).map((span) => span.text ?? '').join('');

/** The start of a document's text: its non-blank blocks on lines of their own. */
export function excerptOf(content: RichDoc | null | undefined): string {
  const lines: string[] = [];
  for (const raw of content?.blocks ?? []) {
    const block = raw as Block;
    let text: string;
    if (block.type === 'code_block') text = block.text ?? '';
    else if (block.type === 'list_ordered' || block.type === 'list_unordered') text = (block.items ?? []).map((item) => spansText(item.spans)).join('');
    else text = spansText((block as { spans?: Span[] }).spans);
    if (text.trim()) lines.push(text);
  }
  return [...lines.join('\n')].slice(0, CARD_EXCERPT_LENGTH).join('');
}

/** The index a dragged card is moved to when dropped on a side of another. */
export function dropIndex(cardIds: string[], dragged: string, target: string, side: 'before' | 'after'): number | null {
  const others = cardIds.filter((id) => id !== dragged);
  const at = others.indexOf(target);
  return at < 0 ? null : at + (side === 'after' ? 1 : 0);
}
