import { describe, expect, it } from 'vitest';
import type { MapItem, Relationship } from '../model/types';
import { textSeenFrom } from '../editors/MapDetails';
import { itemBarPlace } from './ItemToolbar';
import { itemsText, pastePlan } from './mapClipboard';
import { fold, noteText } from './MapSidePanel';
import { edgeScroll, resizedBox } from './pointerInput';

const ID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

describe('pasting map data', () => {
  const items = [
    { id: ID(1), kind: 'note', x: 0, y: 0, width: 100, height: 100, text: 'a' },
    { id: ID(2), kind: 'image', x: 200, y: 0, width: 100, height: 100, image: ID(9) },
    { id: ID(3), kind: 'document', x: 0, y: 200, width: 100, height: 100, document: ID(8) },
  ];
  const arrows = [{ id: ID(20), from: ID(1), to: ID(2) }];
  const raw = (project: string) => JSON.stringify({ project, items, arrows });

  it('from another project drops pictures and document cards with their arrows', () => {
    const plan = pastePlan(raw('other'), 'mine', { x: 0, y: 0 })!;
    expect(plan.items.map((i) => i.kind)).toEqual(['note']);
    expect(plan.arrows).toEqual([]);
  });

  it('from this project keeps them, with new ids, centred on the point', () => {
    const plan = pastePlan(raw('mine'), 'mine', { x: 1000, y: 1000 })!;
    expect(plan.items.map((i) => i.kind)).toEqual(['note', 'image', 'document']);
    expect(plan.items.some((i) => items.some((o) => o.id === i.id))).toBe(false);
    // The pasted extent (0..300 both ways) is centred on the point.
    expect(plan.items.map((i) => [i.x, i.y])).toEqual([[850, 850], [1050, 850], [850, 1050]]);
    expect([plan.arrows[0].from, plan.arrows[0].to]).toEqual([plan.items[0].id, plan.items[1].id]);
  });

  it('with nothing usable is no paste', () => {
    expect(pastePlan(JSON.stringify({ project: 'x', items: [items[1]] }), 'mine', { x: 0, y: 0 })).toBeNull();
  });

  it('copies the texts and titles of items, an empty line between', () => {
    const copied = [
      { id: '1', kind: 'note', text: 'first', color: '' },
      { id: '2', kind: 'image', image: 'x' },
      { id: '3', kind: 'palette', title: 'Colours', colors: [] },
    ] as unknown as MapItem[];
    expect(itemsText(copied)).toBe('first\n\nColours');
  });
});

describe('resizing', () => {
  const start = { x: 100, y: 100, w: 200, h: 100 };
  it.each([
    ['the corner follows, the opposite one stays', 'nw', -20, -10, false, { x: 80, y: 90, w: 220, h: 110 }],
    ['never below the minimum', 'se', -500, -500, false, { x: 100, y: 100, w: 90, h: 60 }],
    ['a side handle changes the width only', 'e', 30, 40, false, { x: 100, y: 100, w: 230, h: 100 }],
    ['pictures keep their proportions by the larger ratio', 'se', 100, 10, true, { x: 100, y: 100, w: 300, h: 150 }],
    ['pictures keep proportions at the minimum too', 'se', -190, -90, true, { x: 100, y: 100, w: 120, h: 60 }],
  ] as const)('%s', (_, handle, dx, dy, keep, box) => {
    expect(resizedBox(start, handle, dx, dy, { w: 90, h: 60 }, keep)).toEqual(box);
  });
});

describe('texts of the side panel and details', () => {
  it('finds without accents or case', () => {
    expect(fold('Tomás ÁNGEL').includes(fold('tomas angel'))).toBe(true);
  });

  it('lists the text of the items that have one', () => {
    const quote = { kind: 'quote', text: ' Words ', author: 'Ana' } as unknown as MapItem;
    const tasks = { kind: 'tasks', title: 'To do', tasks: [{ text: 'buy', done: false }, { text: '', done: true }] } as unknown as MapItem;
    const empty = { kind: 'note', text: '  ' } as unknown as MapItem;
    expect([noteText(quote), noteText(tasks), noteText(empty)]).toEqual(['Words — Ana', 'To do · buy', null]);
  });

  it('names a relationship as seen from one of its characters', () => {
    const r = (fields: Partial<Relationship>): Relationship => ({ id: 'r', from: 'a', to: 'b', label: '', back: '', mutual: true, kind: '', color: '', line: '', note: '', ...fields });
    expect([
      textSeenFrom(r({ label: 'Boss', back: 'Employee' }), 'b'),
      textSeenFrom(r({ label: 'Boss', back: 'Employee', mutual: false }), 'b'),
      textSeenFrom(r({ label: 'Boss', back: 'Employee' }), 'a'),
      textSeenFrom(r({ kind: 'other' }), 'a'),
      textSeenFrom(r({}), 'a'),
    ]).toEqual(['Employee', 'Boss', 'Boss', 'Other', 'No name']);
  });
});

describe('scrolling at the board edges', () => {
  it('scrolls up to 12 px a frame, in proportion to how deep the pointer is in the 36 px band', () => {
    expect([edgeScroll(500, 0, 1000), edgeScroll(36, 0, 1000), edgeScroll(18, 0, 1000), edgeScroll(0, 0, 1000), edgeScroll(-50, 0, 1000), edgeScroll(991, 0, 1000)]).toEqual([0, 0, 6, 12, 12, -9]);
  });
});

describe('the item bar', () => {
  // A box 200 x 100 at (400, y) seen at zoom 1 on a board 1200 x 800, the side panel closed.
  const at = (y: number, x = 400, h = 100) => itemBarPlace({ x0: x, y0: y, x1: x + 200, y1: y + h }, { x: 0, y: 0, zoom: 1 }, 1200, 800, 12);

  it.each([
    ['12 px above the box', at(300), { x: 500, y: 288, below: false }],
    ['below it near the top of the board', at(100), { x: 500, y: 212, below: true }],
    ['at least 60 down when below', at(-90), { x: 500, y: 60, below: true }],
    ['at most 130 above the bottom when below', at(0, 400, 700), { x: 500, y: 670, below: true }],
    ['kept in the board on the left', at(300, -300), { x: 172, y: 288, below: false }],
    ['and on the right', at(300, 1100), { x: 1028, y: 288, below: false }],
  ])('stands %s', (_, place, expected) => expect(place).toEqual(expected));
});
