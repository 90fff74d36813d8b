// `npm run bench`: the page's speed targets in Debian's chromium.
//   conversion of 10,000 words < 10 ms each way, one push of 50,000 words
//   < 40 ms (in a page of their own), key to paint in a 50,000-word chapter
//   p95 < 16 ms over 600 keys and within 1.1× of a bare editable element
//   holding the same text (median and p95, typed in alternating rounds in
//   the same run, with spelling, the marks of 150 characters, a comment and
//   the pusher on; the pauses between keys spread over the frame), the
//   underlines of 10,000 words < 500 ms after the check starts,
//   scrivenings of 100 documents of 1,000 words interactive < 3 s, 100
//   cards with their excerpts drawn < 1 s, and an outliner of 2,000 rows
//   scrolled at 60 frames a second (in the real page against
//   wrenmoor-headless); on the relationship map of 500 characters with
//   2,000 relationships and of 500 items with 2,000 lines, pan and zoom
//   p95 < 8 ms of work per frame with nothing of the drawn scene changed
//   during the gesture, and the automatic layout of the 500 characters
//   < 2.5 s in slices with no task over 100 ms.
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { binderRowFound, callCore, createBlankProject, launchBrowser, startServer, unavailableReason } from '../browser/harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const out = resolve(here, '../../build/page-bench');
const MIME = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

const results = [];
const report = (name, value, target, unit = 'ms') =>
  results.push({ name, value: Math.round(value * 100) / 100, target, unit, ok: value < target });
/** A figure that must reach its target (frames a second). */
const reportAtLeast = (name, value, target, unit) =>
  results.push({ name, value: Math.round(value * 100) / 100, target, unit, ok: value >= target, atLeast: true });
/** A seeded generator of numbers in [0, 1): the same figures from run to run. */
const seededRandom = (seed) => () => (seed = (seed * 48271) % 2147483647) / 2147483647;

function paragraphs(words, perParagraph, seed) {
  const vocabulary = 'the night was dark and stormy while rain fell in torrents except at occasional intervals'.split(' ');
  let state = seed;
  const blocks = [];
  for (let left = words; left > 0; left -= perParagraph) {
    const text = [];
    for (let i = 0; i < Math.min(perParagraph, left); i++) text.push(vocabulary[(state = (state * 48271) % 2147483647) % vocabulary.length]);
    blocks.push({ type: 'paragraph', attrs: {}, spans: [{ text: text.join(' ') + '.' }] });
  }
  return { blocks };
}

const ok = (answer) => {
  if (!('ok' in answer)) throw new Error(answer.err);
  return answer.ok;
};

/** A page of the benchmarks' own build, served from build/page-bench. */
async function benchPage(browser, path, viewport) {
  const page = await browser.newPage(viewport ? { viewport } : {});
  await page.route('http://bench.test/**', (route) => {
    const asked = new URL(route.request().url()).pathname;
    const file = join(out, asked === '/' ? 'index.html' : asked);
    route.fulfill({ status: 200, contentType: MIME[extname(file)] ?? 'application/octet-stream', body: readFileSync(file) });
  });
  await page.goto(`http://bench.test${path}`);
  return page;
}

async function conversion(browser) {
  const page = await benchPage(browser, '/');
  const figures = await page.waitForFunction(() => window.benchResults, null, { timeout: 120000 }).then((h) => h.jsonValue());
  report('stored to editor, 10,000 words', figures['stored to editor, 10,000 words'], 10);
  report('editor to stored, 10,000 words', figures['editor to stored, 10,000 words'], 10);
  report('one push of 50,000 words', figures['push of 50,000 words (convert and count)'], 40);
  await page.close();
}

// The map's scene on a board of its own: pan and zoom through the viewport,
// frame by frame, and the automatic layout in slices.
async function mapBoard(browser) {
  const page = await benchPage(browser, '/map.html', { width: 1120, height: 720 });
  const figures = await page.waitForFunction(() => window.mapBenchResults, null, { timeout: 180000 }).then((h) => h.jsonValue());
  if (figures.error) throw new Error(figures.error);
  for (const [name, value] of Object.entries(figures)) {
    if (name.endsWith('scene build') || name.includes('gap between frames') || name.includes('wheel handler') || name.includes('no target')) results.push({ name, value: Math.round(value * 100) / 100, target: '—', unit: 'ms', ok: true });
    else if (name.startsWith('layout of')) report(name, value, 2500);
    else if (name.startsWith('layout: longest task')) report(name, value, 100);
    else if (name.includes('changes to the drawn scene')) report(name, value, 1, '');
    else report(name, value, 8);
  }
  await page.close();
}

// The same on the real map against wrenmoor-headless: 500 characters with
// 2,000 relationships placed by the map itself when it opens, then panned
// and zoomed; then 500 notes with 2,000 arrows (the characters hidden).
const BOARD_GESTURE = async (frames) => {
  const board = document.querySelector('.rm-board');
  const layer = document.querySelector('.rm-layer');
  const r = board.getBoundingClientRect();
  let changes = 0;
  const observer = new MutationObserver((records) => (changes += records.filter((m) => !(m.target === layer && m.attributeName === 'style')).length));
  observer.observe(layer, { subtree: true, childList: true, attributes: true, characterData: true });
  const afterPaint = () => new Promise((done) => { const c = new MessageChannel(); c.port1.onmessage = () => done(performance.now()); c.port2.postMessage(null); });
  const run = async (wheel) => {
    const work = [];
    for (let i = 0; i < frames; i++) {
      await new Promise((done) => requestAnimationFrame(done));
      const start = performance.now();
      board.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2, ...wheel(i) }));
      work.push((await afterPaint()) - start);
    }
    return work.sort((a, b) => a - b);
  };
  const pan = await run((i) => ({ deltaX: i % 40 < 20 ? 9 : -9, deltaY: 4 }));
  const zoom = await run((i) => ({ deltaY: i % 60 < 30 ? 40 : -40 }));
  await afterPaint();
  observer.disconnect();
  const p95 = (s) => s[Math.ceil(s.length * 0.95) - 1];
  return { pan: p95(pan), zoom: p95(zoom), changes };
};

async function mapInPage(browser, server) {
  const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
  await openProject(page, server, 'Map bench');
  const ids = await cast(server, 500);
  const random = seededRandom(11);
  const relationships = Array.from({ length: 2000 }, (_, i) => {
    const a = Math.floor(random() * 500);
    const b = (a + 1 + Math.floor(random() * (random() < 0.8 ? 30 : 499))) % 500;
    return { id: randomUUID(), from: ids[a], to: ids[b], label: i % 3 ? '' : 'Old rival', back: '', mutual: i % 2 === 0, kind: ['family', 'love', 'conflict', ''][i % 4], color: '', line: '', note: '' };
  });
  ok(await callCore(server, 'save_relationship_map', { map: { characters: {}, bends: {}, items: [], arrows: [], background: 'kraft' }, relationships }));
  await page.getByRole('button', { name: 'Refresh' }).click();
  // The map opens once the page knows the whole cast, as a writer's would: opened
  // before the list arrives, it would place the cast one free spot at a time instead of laying it out.
  await page.getByRole('tab', { name: 'Characters' }).click();
  await page.waitForFunction(() => document.querySelectorAll('.character-row').length === 500, null, { timeout: 60000, polling: 100 });
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => list.getEntries().forEach((e) => (window.longest = Math.max(window.longest, e.duration)))).observe({ type: 'longtask' });
    window.mapOpened = performance.now();
  });
  await page.keyboard.press('Control+Shift+G');
  // Opened: every card shown, and the board done with its first showing (it mounts a batch a frame).
  await page.waitForFunction(() => document.querySelectorAll('.rm-card').length === 500 && !document.querySelector('.rm-board[aria-busy]'), null, { timeout: 120000, polling: 100 });
  const placed = await page.evaluate(() => ({ elapsed: performance.now() - window.mapOpened, longest: window.longest }));
  results.push({ name: 'real map: opening with 500 characters and 2,000 relationships to all cards placed and drawn', value: Math.round(placed.elapsed), target: '—', unit: 'ms', ok: true });
  report('real map: longest task while the cast is placed', placed.longest, 100);
  const cards = await page.evaluate(BOARD_GESTURE, 120);
  report('real map, 500 characters, 2,000 relationships: pan, p95 of work per frame', cards.pan, 8);
  report('real map, 500 characters, 2,000 relationships: zoom, p95 of work per frame', cards.zoom, 8);
  report('real map, 500 characters: changes to the drawn board during the gestures', cards.changes, 1, '');

  await page.keyboard.press('Control+Shift+G');
  await page.locator('.rm-root').waitFor({ state: 'detached' });
  const { map } = ok(await callCore(server, 'get_relationship_map'));
  const characters = Object.fromEntries(Object.entries(map.characters).map(([id, p]) => [id, { ...p, hidden: true }]));
  const items = Array.from({ length: 500 }, (_, i) => ({ id: randomUUID(), kind: 'note', x: (i % 23) * 300, y: Math.floor(i / 23) * 260, width: 190, height: 150, text: `Note ${i}: the storm passed over the hills`, color: '' }));
  const arrows = Array.from({ length: 2000 }, (_, i) => {
    const a = Math.floor(random() * 500);
    return { id: randomUUID(), from: items[a].id, to: items[(a + 1 + Math.floor(random() * 40)) % 500].id, label: i % 4 ? '' : 'leads to', color: '', line: '', mutual: false };
  });
  ok(await callCore(server, 'save_relationship_map', { map: { ...map, characters, items, arrows }, relationships }));
  await page.keyboard.press('Control+Shift+G');
  await page.waitForFunction(() => document.querySelectorAll('.rm-item').length === 500 && !document.querySelector('.rm-board[aria-busy]'), null, { timeout: 120000, polling: 100 });
  const board = await page.evaluate(BOARD_GESTURE, 120);
  report('real map, 500 items, 2,000 lines: pan, p95 of work per frame', board.pan, 8);
  report('real map, 500 items, 2,000 lines: zoom, p95 of work per frame', board.zoom, 8);
  report('real map, 500 items: changes to the drawn board during the gestures', board.changes, 1, '');
  await page.close();
}

async function openProject(page, server, name = 'Bench') {
  await page.goto(server.url);
  await createBlankProject(page, name);
  return ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'draft_root').id;
}

const LATENCY_PROBE = () => {
  window.keyLatency = [];
  if (window.keyProbe) return;
  window.keyProbe = true;
  document.addEventListener(
    'keydown',
    (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.keyLatency.push(performance.now() - start);
        channel.port2.postMessage(null);
      });
    },
    true,
  );
};
const TYPED = 'and then the storm passed over the hills '.repeat(15).slice(0, 600);
const ROUNDS = 20;

// The pauses between keys: 25 ms and a part of a 60 Hz frame drawn at random
// (the same for both pages), so keys land at every point of the frame as a
// writer's do. With one fixed pause the keys lock onto a few points of the
// frame and the median only tells which of them it fell on.
function keyPauses(count, seed) {
  const random = seededRandom(seed);
  return Array.from({ length: count }, () => 25 + random() * 16.7);
}

/** Types `text` into the focused element of the page, a key after each pause, and gives the latencies of its keys. */
async function latenciesOf(page, text, pauses) {
  await page.evaluate(() => (window.keyLatency = []));
  for (let i = 0; i < text.length; i++) {
    await page.keyboard.type(text[i]);
    await new Promise((done) => setTimeout(done, pauses[i]));
  }
  await page.waitForFunction((n) => window.keyLatency.length >= n, text.length);
  return page.evaluate(() => window.keyLatency);
}

const p95 = (sorted) => sorted[Math.ceil(sorted.length * 0.95) - 1];
const median = (sorted) => sorted[Math.floor(sorted.length / 2)];
const sorted = (values) => [...values].sort((a, b) => a - b);

// The same text in a bare editable element: what this browser and machine take without the editor.
async function barePage(browser) {
  const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
  const text = paragraphs(50_000, 120, 7).blocks.map((b) => `<p>${b.spans[0].text}</p>`).join('');
  await page.setContent(`<div id="e" contenteditable style="white-space:pre-wrap;font:16px Georgia;max-width:720px;margin:auto;height:600px;overflow:auto">${text}</div>`);
  await page.evaluate(LATENCY_PROBE);
  await page.locator('#e p').nth(200).click();
  return page;
}

// Characters (150 for the text benchmarks, so the name marking has a
// pattern of real size); resolves with their ids.
async function cast(server, count = 150) {
  const research = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'research_root').id;
  const ids = [];
  for (let i = 0; i < count; i++) {
    const doc = ok(await callCore(server, 'create_document', { parent: research, kind: 'research', title: `Persona${i} Apellido${i}` }));
    ok(await callCore(server, 'update_document', { args: { id: doc.id, sheet: { kind: 'character', fields: [], relations: [] } } }));
    ids.push(doc.id);
  }
  return ids;
}

const FIRST_CHECK_PROBE = () => {
  const send = window.fetch;
  window.fetch = (url, init) => {
    if (window.checkStarted === undefined && typeof init?.body === 'string' && init.body.includes('"spell_check"')) window.checkStarted = performance.now();
    return send(url, init);
  };
};

async function underline(page, server, manuscript) {
  const words = paragraphs(10_000, 100, 3);
  for (const b of words.blocks) b.spans[0].text = b.spans[0].text.replace(/stormy/g, 'stromy');
  const expected = words.blocks.reduce((n, b) => n + (b.spans[0].text.match(/stromy/g) ?? []).length, 0);
  const doc = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'document', title: 'Misspelled' }));
  ok(await callCore(server, 'update_document', { args: { id: doc.id, content: words } }));
  ok(await callCore(server, 'set_spell_language', { language: 'en' }));
  await page.evaluate(() => (window.checkStarted = undefined));
  await page.getByRole('button', { name: 'Refresh' }).click();
  await (await binderRowFound(page, 'Misspelled')).click();
  await page.waitForFunction((n) => document.querySelectorAll('.ProseMirror .wm-misspelled').length >= n, expected, { timeout: 60000, polling: 'raf' });
  const elapsed = await page.evaluate(() => performance.now() - window.checkStarted);
  report('underlines of 10,000 words after the check starts', elapsed, 500);
}

// The editor with the same text, a comment in its margin and its pusher on,
// typed into in rounds that alternate with the bare element's, so both meet
// the same load.
async function keyToPaint(browser, page, server, manuscript) {
  const doc = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'document', title: 'Long chapter' }));
  const content = paragraphs(50_000, 120, 7);
  const comment = { id: '0f1e2d3c-4b5a-4697-8877-665544332211', text: 'Check this.', resolved: false, created_at: '2026-12-01T10:00:00Z', modified_at: '2026-12-01T10:00:00Z' };
  content.blocks[199].spans = [{ text: 'Noted', marks: [{ type: 'comment', id: comment.id }] }, ...content.blocks[199].spans];
  ok(await callCore(server, 'update_document', { args: { id: doc.id, content, comments: [comment] } }));
  await page.getByRole('button', { name: 'Refresh' }).click();
  await (await binderRowFound(page, 'Long chapter')).click();
  const paragraph = page.locator('.ProseMirror p').nth(200);
  await paragraph.waitFor({ timeout: 60000 });
  await page.locator('.comment-card').waitFor();
  await page.evaluate(LATENCY_PROBE);
  await paragraph.click();
  const bare = await barePage(browser);
  const editor = [];
  const floor = [];
  const chunk = Math.ceil(TYPED.length / ROUNDS);
  for (let round = 0; round < ROUNDS; round++) {
    const text = TYPED.slice(round * chunk, (round + 1) * chunk);
    const pauses = keyPauses(text.length, round + 1);
    const [first, second] = round % 2 ? [bare, page] : [page, bare];
    const a = await latenciesOf(first, text, pauses);
    const b = await latenciesOf(second, text, pauses);
    (first === page ? editor : floor).push(...a);
    (second === page ? editor : floor).push(...b);
  }
  await bare.close();
  const e = sorted(editor);
  const f = sorted(floor);
  report(`key to paint, 50,000-word chapter, p95 of ${e.length} keys`, p95(e), 16);
  report('key to paint, median', median(e), 16);
  results.push({ name: 'a bare editable element with the same text, p95 / median', value: `${p95(f).toFixed(1)} / ${median(f).toFixed(1)}`, unit: 'ms', target: '—', ok: true });
  report('key to paint against the bare element, median ratio', median(e) / median(f), 1.1, '×');
  report('key to paint against the bare element, p95 ratio', p95(e) / p95(f), 1.1, '×');
}

/** Resolves in the page once what was drawn has been painted (a frame and a task after it). */
const PAINTED = () =>
  new Promise((done) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(performance.now());
      channel.port2.postMessage(null);
    }),
  );

/**
 * A folder of `n` documents under the Manuscript, each filled by `fill`
 * (the update_document args besides its id); shown in the binder and
 * opened in the first pane as an outline.
 */
async function folderOf(page, server, manuscript, title, n, name, fill) {
  const folder = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'folder', title }));
  for (let i = 0; i < n; i++) {
    const doc = ok(await callCore(server, 'create_document', { parent: folder.id, kind: 'document', title: `${name} ${i + 1}` }));
    const args = fill(i);
    if (args) ok(await callCore(server, 'update_document', { args: { id: doc.id, ...args } }));
  }
  await page.getByRole('button', { name: 'Refresh' }).click();
  await (await binderRowFound(page, title)).click();
  const pane = page.locator('.editor-pane').first();
  await pane.locator('.view-switch-btn', { hasText: 'Outliner' }).click();
  await page.locator('.outliner-view').waitFor();
  return pane;
}

/** Switches the pane to a view and times it until `drawn` holds in the page and what it drew is painted. */
async function timedSwitch(page, pane, view, drawn) {
  await page.evaluate(() => (window.benchStart = performance.now()));
  await pane.locator('.view-switch-btn', { hasText: view }).click();
  await page.waitForFunction(drawn, null, { timeout: 60000, polling: 'raf' });
  const painted = await page.evaluate(PAINTED);
  return painted - (await page.evaluate(() => window.benchStart));
}

// A folder opens in the view its pane last showed: shown as an outline
// first, each timed switch builds its view alone.
async function scrivenings(page, server, manuscript) {
  const pane = await folderOf(page, server, manuscript, 'Hundred', 100, 'Scene', (i) => ({ content: paragraphs(1000, 100, i + 1) }));
  const elapsed = await timedSwitch(page, pane, 'Scrivenings', () => document.querySelectorAll('.scrivenings .ProseMirror').length === 100);
  report('scrivenings of 100 documents of 1,000 words interactive', elapsed, 3000);
}

// 100 cards without a synopsis, each showing the excerpt of its text.
async function corkboard(page, server, manuscript) {
  const pane = await folderOf(page, server, manuscript, 'Board', 100, 'Card', (i) => ({ content: paragraphs(600, 60, i + 11) }));
  const elapsed = await timedSwitch(page, pane, 'Corkboard', () => document.querySelectorAll('.corkboard .cork-card-body.excerpt').length === 100);
  report('100 cards with their excerpts drawn', elapsed, 1000);
}

// The outliner's table scrolled from the top down a frame at a time (at
// most 10 s); the gaps between its frames.
const SCROLL_OUTLINE = () =>
  new Promise((done) => {
    const table = document.querySelector('.outliner-table');
    table.scrollTop = 0;
    const times = [];
    // A quick, steady scroll: 3,600 px a second at 60 frames a second.
    const step = 60;
    const frame = (now) => {
      times.push(now);
      if (table.scrollTop + table.clientHeight >= table.scrollHeight - 1 || times.length > 600) return done(times.slice(1).map((t, i) => t - times[i]));
      table.scrollTop += step;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
const framesPerSecond = (gaps) => 1000 / (gaps.reduce((a, b) => a + b, 0) / gaps.length);

// 2,000 rows in the outliner, scrolled down; then again with the binder
// hidden, which shows what the outliner's own rows cost.
async function outliner(page, server, manuscript) {
  await folderOf(page, server, manuscript, 'Long outline', 2000, 'Scene', (i) =>
    i % 3 === 0 ? { synopsis: `What happens in scene ${i + 1}, told in a line or two so the cell wraps.` } : null,
  );
  await page.locator('.outliner-foot', { hasText: '2,000 items' }).waitFor({ timeout: 60000 });
  await page.locator('.outliner-row').first().waitFor();
  const gaps = await page.evaluate(SCROLL_OUTLINE);
  reportAtLeast(`outliner of 2,000 rows scrolled, frames a second (${gaps.length} frames)`, framesPerSecond(gaps), 58, 'fps');
  report('outliner scroll, p95 frame interval', p95(sorted(gaps)), 20);
  await page.keyboard.press('Control+Shift+B');
  await page.locator('.binder-row').first().waitFor({ state: 'detached' });
  const alone = await page.evaluate(SCROLL_OUTLINE);
  results.push({ name: `the same with the binder hidden, frames a second (${alone.length} frames)`, value: Math.round(framesPerSecond(alone) * 100) / 100, target: '—', unit: 'fps', ok: true });
  results.push({ name: 'the same with the binder hidden, p95 frame interval', value: Math.round(p95(sorted(alone)) * 100) / 100, target: '—', unit: 'ms', ok: true });
  await page.keyboard.press('Control+Shift+B');
}

const reason = unavailableReason();
if (reason) {
  console.error(`bench: ${reason}`);
  process.exit(1);
}
const load = loadavg().map((n) => n.toFixed(2)).join(' ');
const browser = await launchBrowser();
const server = await startServer();
// `npm run bench -- map` runs the map's benchmarks alone, `-- views` the
// corkboard and outliner figures alone, `-- typing` the key-to-paint
// figures alone. A step that fails (a timeout on a
// loaded machine) still leaves the figures measured before it.
const only = process.argv[2];
let failure = null;
try {
  // The conversion and map benchmarks' own pages.
  if (only !== 'views' && only !== 'typing') await build({ configFile: join(here, 'vite.bench.config.ts') });
  if (!only) await conversion(browser);
  if (!only || only === 'map') {
    await mapBoard(browser);
    await mapInPage(browser, server);
  }
  if (only !== 'map') await textBenchmarks(browser, server, only);
} catch (error) {
  failure = error;
} finally {
  await browser.close();
  await server.stop();
}

async function textBenchmarks(browser, server, only) {
  const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
  await page.addInitScript(FIRST_CHECK_PROBE);
  const manuscript = await openProject(page, server);
  if (only !== 'views') {
    await underline(page, server, manuscript);
    await cast(server);
    await keyToPaint(browser, page, server, manuscript);
    if (only === 'typing') return;
    await scrivenings(page, server, manuscript);
  }
  await corkboard(page, server, manuscript);
  await outliner(page, server, manuscript);
}
console.log(`machine load (1, 5, 15 min): ${load} before, ${loadavg().map((n) => n.toFixed(2)).join(' ')} after`);
for (const r of results) console.log(`${r.ok ? 'ok  ' : 'SLOW'} ${r.name}: ${r.value} ${r.unit}${r.target === '—' ? '' : ` (target ${r.atLeast ? '≥' : '<'} ${r.target})`}`);
if (failure) console.error(`bench stopped: ${failure.stack ?? failure}`);
process.exit(!failure && results.every((r) => r.ok) ? 0 : 1);
