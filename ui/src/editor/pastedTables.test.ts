// @vitest-environment jsdom
import { getSchema } from '@tiptap/core';
import { DOMParser as PmDOMParser, Slice } from '@tiptap/pm/model';
import { describe, expect, it } from 'vitest';
import { cellTabs, tablesAsParagraphs } from './pastedTables';
import { editorExtensions } from './schema/extensions';

const schema = getSchema(editorExtensions());

/** The paragraphs the editor makes of pasted HTML once the tables are written out. */
function pasted(html: string): { text: string; marks: string[] }[][] {
  const host = document.createElement('div');
  host.innerHTML = tablesAsParagraphs(html);
  const doc = cellTabs(new Slice(PmDOMParser.fromSchema(schema).parse(host).content, 0, 0)).content;
  const out: { text: string; marks: string[] }[][] = [];
  doc.forEach((block) => {
    const runs: { text: string; marks: string[] }[] = [];
    block.forEach((inline) => runs.push({ text: inline.text ?? '', marks: inline.marks.map((m) => m.type.name) }));
    out.push(runs);
  });
  return out;
}

const texts = (html: string) => pasted(html).map((runs) => runs.map((r) => r.text).join(''));

describe('pasted tables', () => {
  it.each([
    ['two cells in one row', '<table><tr><td>cell1</td><td>cell2</td></tr></table>', ['cell1\tcell2']],
    ['a head row and a body row', '<table><thead><tr><th>Name</th><th>Age</th></tr></thead><tbody><tr><td>Ana</td><td>30</td></tr></tbody></table>', ['Name\tAge', 'Ana\t30']],
    ['paragraphs inside a cell', '<table><tr><td><p>one</p><p>two</p></td><td>three</td></tr></table>', ['one two\tthree']],
    ['text around the table', '<p>Before</p><table><tr><td>a</td><td>b</td></tr></table><p>After</p>', ['Before', 'a\tb', 'After']],
    ['a table inside a cell', '<table><tr><td><table><tr><td>x</td><td>y</td></tr></table></td><td>z</td></tr></table>', ['x\ty\tz']],
    ['empty rows', '<table><tr><td></td></tr><tr><td>kept</td></tr></table>', ['kept']],
  ])('keeps the cells apart: %s', (_, html, expected) => {
    expect(texts(html).map((t) => t.replace(/\s*\n\s*/g, ' ').trim())).toEqual(expected);
  });

  it('keeps the formatting inside a cell', () => {
    expect(pasted('<table><tr><td><b>bold</b></td><td>plain</td></tr></table>')).toEqual([
      [
        { text: 'bold', marks: ['bold'] },
        { text: '\tplain', marks: [] },
      ],
    ]);
  });

  it('leaves HTML without tables as it is', () => {
    expect(tablesAsParagraphs('<p>No <b>table</b></p>')).toBe('<p>No <b>table</b></p>');
  });
});
