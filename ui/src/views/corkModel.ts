// Where cards stand on the corkboard, and how a board asks for the excerpts
// its cards without a synopsis show.
import type { BinderRow } from '../binder/binderModel';

export const CARD_SIZE = { width: 220, height: 190 };
export const CARD_GAP = 22;
export const BOARD_MARGIN = 16;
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

/** How many cards' excerpts one call asks for. */
export const EXCERPT_BATCH = 100;

/**
 * Asks the core for the excerpts of these cards a batch at a time, the next
 * batch only once the one before is answered and only while `live()` holds:
 * a board that is left, or whose cards changed, sends no more reads. Each
 * answered batch is handed to `take`; a card the core does not answer for,
 * or a batch that fails, shows no excerpt.
 */
export async function loadExcerpts(
  ids: string[],
  ask: (ids: string[]) => Promise<Record<string, string>>,
  live: () => boolean,
  take: (batch: Map<string, string>) => void,
): Promise<void> {
  for (let at = 0; at < ids.length && live(); at += EXCERPT_BATCH) {
    const batch = ids.slice(at, at + EXCERPT_BATCH);
    const answer = await ask(batch).catch((): Record<string, string> => ({}));
    if (!live()) return;
    take(new Map(batch.map((id) => [id, typeof answer[id] === 'string' ? answer[id] : ''])));
  }
}

/** The index a dragged card is moved to when dropped on a side of another. */
export function dropIndex(cardIds: string[], dragged: string, target: string, side: 'before' | 'after'): number | null {
  const others = cardIds.filter((id) => id !== dragged);
  const at = others.indexOf(target);
  return at < 0 ? null : at + (side === 'after' ? 1 : 0);
}
