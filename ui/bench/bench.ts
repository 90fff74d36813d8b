// Runs in the browser: the conversions and the page's side of a push.
import { getSchema } from '@tiptap/core';
import { blocksToEditorDoc, countWordsInBlocks, editorDocToBlocks, type EditorNode } from '../src/editor/convert';
import { editorExtensions } from '../src/editor/schema/extensions';
import { chapter } from './corpus';

function timings(runs: number, body: () => void): number[] {
  for (let i = 0; i < 5; i++) body();
  const out: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    body();
    out.push(performance.now() - start);
  }
  return out.sort((a, b) => a - b);
}

const median = (sorted: number[]) => sorted[Math.floor(sorted.length / 2)];

function run() {
  const schema = getSchema(editorExtensions());
  const small = chapter(10_000);
  const smallDoc = schema.nodeFromJSON(blocksToEditorDoc(small)).toJSON() as EditorNode;
  const big = schema.nodeFromJSON(blocksToEditorDoc(chapter(50_000)));
  return {
    'stored to editor, 10,000 words': median(timings(40, () => blocksToEditorDoc(small))),
    'editor to stored, 10,000 words': median(timings(40, () => editorDocToBlocks(smallDoc))),
    'push of 50,000 words (convert and count)': median(
      timings(20, () => {
        countWordsInBlocks(editorDocToBlocks(big.toJSON() as EditorNode));
      }),
    ),
    'words in the big chapter': countWordsInBlocks(editorDocToBlocks(big.toJSON() as EditorNode)),
  };
}

(window as unknown as { benchResults: unknown }).benchResults = run();
