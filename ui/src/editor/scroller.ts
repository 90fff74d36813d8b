// The container that scrolls the text: what keeps the caret in view, the
// typewriter scrolling and picture drags near an edge all move the same one.

/** The nearest ancestor that can scroll and has more than it shows. */
export function scrollerOf(element: Element): HTMLElement | null {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && at.scrollHeight > at.clientHeight) return at;
  }
  return null;
}
