import { describe, expect, it } from 'vitest';
import { readPastedMap } from './pastedMap';

const ID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const frame = (n: number) => ({ id: ID(n), x: 10, y: 20, width: 190, height: 150 });

describe('pasted map data', () => {
  it('drops every item the core would refuse and keeps the rest', () => {
    const refused = [
      { ...frame(1), kind: 'Note' },
      { ...frame(2), kind: 'note', x: '1' },
      { ...frame(3), kind: 'note', id: 'abc' },
      { ...frame(4), kind: 9 },
      { ...frame(5), kind: 'note', text: null },
      { ...frame(6), kind: 'image' },
      { ...frame(7), kind: 'document', document: 'nope' },
      { ...frame(8), kind: 'tasks', tasks: [['a', true, 'extra']] },
      { ...frame(12), kind: 'note', text: 'half a pair \ud83d' },
      { id: ID(9), x: 1, y: 2, width: 3, kind: 'note' },
      'not an item',
    ];
    const kept = [{ ...frame(10), kind: 'note', text: 'hi \ud83d\ude00' }, { ...frame(11), kind: 3, tasks: [['buy', true], { done: false }] }];
    const read = readPastedMap(JSON.stringify({ project: 'p', items: [...refused, ...kept] }))!;
    expect(read.items.map((i) => i.id)).toEqual([ID(10), ID(11)]);
    expect(read.items[0]).toEqual({ ...frame(10), kind: 'note', text: 'hi \ud83d\ude00', color: '' });
    expect(read.items[1]).toMatchObject({ kind: 'tasks', title: '', tasks: [{ text: 'buy', done: true }, { text: '', done: false }] });
  });

  it('bounds numbers as the core does, a value beyond 32-bit floats counting as not finite', () => {
    const items = [
      { ...frame(1), kind: 'note', x: -300000, width: 2 },
      { ...frame(2), kind: 'note', x: 1e39, width: 1e39 },
      { ...frame(3), kind: 'text', size: 500 },
      { ...frame(4), kind: 'drawing', points: [1.5, -0.2, 0.5], size: 1000 },
    ];
    const read = readPastedMap(JSON.stringify({ items }))!;
    expect(read.items.map((i) => [i.x, i.width])).toEqual([[-200000, 4], [0, 4], [10, 190], [10, 190]]);
    expect(read.items[2]).toMatchObject({ size: 400 });
    expect(read.items[3]).toMatchObject({ points: [1, 0, 0.5], size: 100 });
    expect(read.project).toBeNull();
  });

  it('writes ids in the one form and keeps arrows only between two different pasted items', () => {
    const upper = ID(1).toUpperCase();
    const items = [
      { ...frame(1), id: `{${upper}}`, kind: 'note' },
      { ...frame(2), id: ID(2).replace(/-/g, ''), kind: 'note' },
      { ...frame(3), kind: 'Note' },
    ];
    const arrows = [
      { id: ID(20), from: `urn:uuid:${ID(1)}`, to: ID(2) },
      [ID(21), ID(2), ID(1), 'back', '', 'dotted', true],
      { id: ID(22), from: ID(1), to: ID(3) },
      { id: ID(23), from: ID(1), to: ID(1) },
      { id: ID(24), from: ID(1), to: ID(2), mutual: 'yes' },
      { id: 'x', from: ID(1), to: ID(2) },
    ];
    const read = readPastedMap(JSON.stringify({ items, arrows }))!;
    expect(read.items.map((i) => i.id)).toEqual([ID(1), ID(2)]);
    expect(read.arrows).toEqual([
      { id: ID(20), from: ID(1), to: ID(2), label: '', color: '', line: '', mutual: false },
      { id: ID(21), from: ID(2), to: ID(1), label: 'back', color: '', line: 'dotted', mutual: true },
    ]);
  });

  it('is no map data when the text is not a JSON object', () => {
    expect(readPastedMap('hello')).toBeNull();
    expect(readPastedMap('[1,2]')).toBeNull();
  });
});
