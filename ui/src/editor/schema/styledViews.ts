// The page's content-security policy refuses style attributes, so nodes and
// marks that carry formatting are drawn by views that set their styles
// through the style object. The values are the checked ones of renderHTML.
import type { Node as PmNode } from '@tiptap/pm/model';

export function elementWith(tag: string, attrs: Record<string, unknown>): HTMLElement {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null || value === undefined || value === false) continue;
    if (name === 'style') element.style.cssText = String(value);
    else element.setAttribute(name, String(value));
  }
  return element;
}

function sameAttrs(a: PmNode, b: PmNode): boolean {
  return a.type === b.type && JSON.stringify(a.attrs) === JSON.stringify(b.attrs);
}

/** A text block drawn as `tag(node)` with its attributes; redrawn when they change. */
export function textBlockView(tag: (node: PmNode) => string) {
  return ({ node, HTMLAttributes }: { node: PmNode; HTMLAttributes: Record<string, unknown> }) => {
    const dom = elementWith(tag(node), HTMLAttributes);
    return { dom, contentDOM: dom, update: (next: PmNode) => sameAttrs(node, next) };
  };
}

/** A mark drawn as `tag` with its attributes. */
export function markView(tag: string) {
  return ({ HTMLAttributes }: { HTMLAttributes: Record<string, unknown> }) => {
    const dom = elementWith(tag, HTMLAttributes);
    return { dom, contentDOM: dom };
  };
}
