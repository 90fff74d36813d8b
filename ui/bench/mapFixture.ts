// The maps of the map benchmarks: 500 characters with 2,000 relationships,
// and 500 items with 2,000 arrows between them, spread as a writer's would be.
import type { MapData, MapItem, Relationship } from '../src/map/model/types';

const rng = (seed: number) => () => (seed = (seed * 48271) % 2147483647) / 2147483647;
const KINDS = ['family', 'love', 'friendship', 'alliance', 'conflict', 'guidance', 'power', 'secret', 'other', ''];

export function castMap(characters = 500, relationships = 2000): { data: MapData; cast: { id: string; name: string; color: string }[] } {
  const random = rng(11);
  const cast = Array.from({ length: characters }, (_, i) => ({ id: `c${i}`, name: `Persona ${i}`, color: '#3c7cc0' }));
  const places: MapData['map']['characters'] = {};
  const columns = Math.ceil(Math.sqrt(characters));
  cast.forEach((c, i) => (places[c.id] = { x: (i % columns) * 260, y: Math.floor(i / columns) * 300 }));
  const rels: Relationship[] = Array.from({ length: relationships }, (_, i) => {
    const a = Math.floor(random() * characters);
    // Most relations are between neighbours, as in a story's circles.
    const b = (a + 1 + Math.floor(random() * (random() < 0.8 ? 30 : characters - 1))) % characters;
    return {
      id: `r${i}`, from: `c${a}`, to: `c${b}`, label: i % 3 ? '' : 'Old rival', back: '', mutual: i % 2 === 0,
      kind: KINDS[i % KINDS.length], color: '', line: '', note: '',
    };
  });
  return { data: { map: { characters: places, bends: {}, items: [], arrows: [] }, relationships: rels }, cast };
}

export function itemMap(items = 500, arrows = 2000): MapData {
  const random = rng(5);
  const columns = Math.ceil(Math.sqrt(items));
  const list: MapItem[] = Array.from({ length: items }, (_, i) => ({
    id: `n${i}`, kind: 'note', x: (i % columns) * 300, y: Math.floor(i / columns) * 260, width: 190, height: 150,
    text: `Note ${i}: the storm passed over the hills`, color: '',
  }));
  return {
    map: {
      characters: {},
      bends: {},
      items: list,
      arrows: Array.from({ length: arrows }, (_, i) => {
        const a = Math.floor(random() * items);
        const b = (a + 1 + Math.floor(random() * 40)) % items;
        return { id: `a${i}`, from: `n${a}`, to: `n${b}`, label: i % 4 ? '' : 'leads to', color: '', line: '', mutual: false };
      }),
    },
    relationships: [],
  };
}
