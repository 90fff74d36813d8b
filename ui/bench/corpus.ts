// Texts of a given size for the benchmarks: paragraphs of varied words,
// some of them bold or italic.
import type { RichDoc, Span } from '../src/editor/richDoc';

const WORDS = 'the night was dark and stormy while rain fell in torrents except at occasional intervals when it was checked by a violent gust of wind'.split(' ');

export function chapter(words: number, perParagraph = 100, seed = 1): RichDoc {
  let state = seed;
  const next = () => (state = (state * 1103515245 + 12345) % 2147483648);
  const blocks: RichDoc['blocks'] = [];
  for (let left = words; left > 0; left -= perParagraph) {
    const spans: Span[] = [];
    let text: string[] = [];
    for (let i = 0; i < Math.min(perParagraph, left); i++) {
      const word = WORDS[next() % WORDS.length];
      if (next() % 23 === 0) {
        spans.push({ text: text.join(' ') + ' ' }, { text: word, marks: [{ type: next() % 2 ? 'bold' : 'italic' }] });
        text = [''];
      } else {
        text.push(word);
      }
    }
    spans.push({ text: text.join(' ') + '.' });
    blocks.push({ type: 'paragraph', attrs: {}, spans });
  }
  return { blocks };
}
