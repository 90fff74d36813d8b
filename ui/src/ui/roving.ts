import type { KeyboardEvent } from 'react';

// Arrow-key movement through a list or a grid of items that together are one
// tab stop (the item at `index` holds it): Left and Right step through the
// items, Up and Down a row at a time, Home and End to the ends.

/** The items of a grid that share the first one's row: its number of columns. */
export function columnsOf(items: readonly HTMLElement[]): number {
  if (items.length === 0) return 1;
  const top = items[0].offsetTop;
  const columns = items.findIndex((item) => item.offsetTop !== top);
  return columns < 0 ? items.length : Math.max(1, columns);
}

/** The item a key moves to from `index`, or null for a key that is no movement. */
export function rovingTarget(key: string, index: number, count: number, columns: number): number | null {
  if (count === 0) return null;
  const clamp = (at: number) => Math.min(count - 1, Math.max(0, at));
  switch (key) {
    case 'ArrowRight':
      return columns > 1 ? clamp(index + 1) : null;
    case 'ArrowLeft':
      return columns > 1 ? clamp(index - 1) : null;
    case 'ArrowDown':
      return clamp(index + columns);
    case 'ArrowUp':
      return clamp(index - columns);
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}

/**
 * The keys of one item: movement focuses the target item (found among the
 * container's elements matching `selector`), Enter and Space run `choose`
 * (with whether it was Enter). Returns whether it handled the key. Keys that
 * come from a control inside the item are left to that control.
 */
export function itemKeyDown(
  event: KeyboardEvent<HTMLElement>,
  container: HTMLElement | null,
  selector: string,
  index: number,
  columns: 'grid' | 'list',
  choose: (enter: boolean) => void,
  moveTo: (index: number) => void,
): boolean {
  if (event.target !== event.currentTarget || event.altKey || event.ctrlKey || event.metaKey) return false;
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    choose(event.key === 'Enter');
    return true;
  }
  const items = container ? [...container.querySelectorAll<HTMLElement>(selector)] : [];
  const target = rovingTarget(event.key, index, items.length, columns === 'grid' ? columnsOf(items) : 1);
  if (target === null) return false;
  event.preventDefault();
  moveTo(target);
  items[target]?.focus();
  return true;
}
