// A table pasted into the text: the editor has no tables, and read as they
// come its cells would run together into one word ("cell1cell2"). Each row
// becomes a paragraph of its own, its cells' texts separated by a tab.
// The editor's reading of HTML folds a tab into a space, so the HTML holds
// a stand-in that the pasted slice turns back into a tab.
import { Fragment, Slice, type Node as PmNode } from '@tiptap/pm/model';

const TAB_STAND_IN = '\uE000';
const INLINE = new Set(['A', 'B', 'STRONG', 'I', 'EM', 'U', 'S', 'STRIKE', 'DEL', 'CODE', 'SPAN', 'SUB', 'SUP', 'MARK', 'FONT', 'SMALL', 'BIG']);

function onlyInline(cell: Element): boolean {
  return [...cell.querySelectorAll('*')].every((el) => INLINE.has(el.tagName));
}

/** A cell's text with its blocks and line breaks as spaces. */
function cellText(node: Node): string {
  if (node.nodeType === 3) return node.textContent ?? '';
  if (node.nodeType !== 1) return '';
  const inner = [...node.childNodes].map(cellText).join('');
  return INLINE.has((node as Element).tagName) ? inner : ` ${inner} `;
}

/** The cells of a row as one paragraph: inline formatting is kept, blocks inside a cell become spaces. */
function rowParagraph(doc: Document, row: HTMLTableRowElement): HTMLParagraphElement {
  const paragraph = doc.createElement('p');
  [...row.cells].forEach((cell, i) => {
    if (i) paragraph.append(doc.createTextNode(TAB_STAND_IN));
    if (onlyInline(cell)) paragraph.append(...[...cell.childNodes]);
    else paragraph.append(doc.createTextNode(cellText(cell).replace(/\s+/g, ' ').trim()));
  });
  return paragraph;
}

/** The pasted HTML with every table written as paragraphs, a row each. */
export function tablesAsParagraphs(html: string): string {
  if (!/<table[\s>]/i.test(html) || typeof DOMParser === 'undefined') return html;
  const doc = new DOMParser().parseFromString(html, 'text/html');
  // Innermost first, so a table inside a cell is written before its cell is.
  for (const table of [...doc.querySelectorAll('table')].reverse()) {
    const rows = [...table.rows].filter((row) => row.closest('table') === table);
    const paragraphs = rows.map((row) => rowParagraph(doc, row)).filter((p) => (p.textContent ?? '').trim() !== '');
    table.replaceWith(...paragraphs);
  }
  // The editor reads the HTML again; the serializer's XHTML reads as the same HTML.
  return new XMLSerializer().serializeToString(doc.body);
}

function withTabs(fragment: Fragment): Fragment {
  const nodes: PmNode[] = [];
  fragment.forEach((node) => {
    if (node.isText) nodes.push(node.text!.includes(TAB_STAND_IN) ? node.type.schema.text(node.text!.replaceAll(TAB_STAND_IN, '\t'), node.marks) : node);
    else nodes.push(node.copy(withTabs(node.content)));
  });
  return Fragment.from(nodes);
}

/** The pasted slice with the cells' separators back as tabs. */
export function cellTabs(slice: Slice): Slice {
  let found = false;
  slice.content.descendants((node) => {
    if (node.isText && node.text!.includes(TAB_STAND_IN)) found = true;
    return !found;
  });
  return found ? new Slice(withTabs(slice.content), slice.openStart, slice.openEnd) : slice;
}
