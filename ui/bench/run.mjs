// `npm run bench`: the page's speed targets in Debian's chromium.
//   conversion of 10,000 words < 10 ms each way, one push of 50,000 words
//   < 40 ms (in a page of their own), key to paint in a 50,000-word chapter
//   p95 < 16 ms over 200 keys and within 1.1× of a bare editable element
//   holding the same text (median and p95, typed in alternating rounds in
//   the same run, with spelling, the marks of 150 characters, a comment and
//   the pusher on), the underlines of 10,000 words < 500 ms after the check
//   starts, and scrivenings of 100 documents of 1,000 words interactive
//   < 3 s (in the real page against wrenmoor-headless).
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { callCore, launchBrowser, startServer, unavailableReason } from '../browser/harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const out = resolve(here, '../../build/page-bench');
const MIME = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

const results = [];
const report = (name, value, target, unit = 'ms') =>
  results.push({ name, value: Math.round(value * 100) / 100, target, unit, ok: value < target });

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

async function conversion(browser) {
  await build({ configFile: join(here, 'vite.bench.config.ts') });
  const page = await browser.newPage();
  await page.route('http://bench.test/**', (route) => {
    const path = new URL(route.request().url()).pathname;
    const file = join(out, path === '/' ? 'index.html' : path);
    route.fulfill({ status: 200, contentType: MIME[extname(file)] ?? 'application/octet-stream', body: readFileSync(file) });
  });
  await page.goto('http://bench.test/');
  const figures = await page.waitForFunction(() => window.benchResults, null, { timeout: 120000 }).then((h) => h.jsonValue());
  report('stored to editor, 10,000 words', figures['stored to editor, 10,000 words'], 10);
  report('editor to stored, 10,000 words', figures['editor to stored, 10,000 words'], 10);
  report('one push of 50,000 words', figures['push of 50,000 words (convert and count)'], 40);
  await page.close();
}

async function openProject(page, server) {
  await page.goto(server.url);
  await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
  await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
  const dialog = page.locator('.new-project-dialog');
  await dialog.locator('#project-name').fill('Bench');
  await dialog.getByRole('button', { name: 'Create Project' }).click();
  await page.locator('.binder-row.root').first().waitFor();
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
const TYPED = 'and then the storm passed over the hills '.repeat(6).slice(0, 200);
const ROUNDS = 10;

/** Types `text` into the focused element of the page and gives the latencies of its keys. */
async function latenciesOf(page, text) {
  await page.evaluate(() => (window.keyLatency = []));
  await page.keyboard.type(text, { delay: 25 });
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

// 150 characters, so the name marking has a pattern of real size.
async function cast(server) {
  const research = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'research_root').id;
  for (let i = 0; i < 150; i++) {
    const doc = ok(await callCore(server, 'create_document', { parent: research, kind: 'research', title: `Persona${i} Apellido${i}` }));
    ok(await callCore(server, 'update_document', { args: { id: doc.id, sheet: { kind: 'character', fields: [], relations: [] } } }));
  }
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
  await page.locator('.binder-row', { hasText: 'Misspelled' }).click();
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
  await page.locator('.binder-row', { hasText: 'Long chapter' }).click();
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
    const [first, second] = round % 2 ? [bare, page] : [page, bare];
    const a = await latenciesOf(first, text);
    const b = await latenciesOf(second, text);
    (first === page ? editor : floor).push(...a);
    (second === page ? editor : floor).push(...b);
  }
  await bare.close();
  const e = sorted(editor);
  const f = sorted(floor);
  report('key to paint, 50,000-word chapter, p95 of 200 keys', p95(e), 16);
  report('key to paint, median', median(e), 16);
  results.push({ name: 'a bare editable element with the same text, p95 / median', value: `${p95(f).toFixed(1)} / ${median(f).toFixed(1)}`, unit: 'ms', target: '—', ok: true });
  report('key to paint against the bare element, median ratio', median(e) / median(f), 1.1, '×');
  report('key to paint against the bare element, p95 ratio', p95(e) / p95(f), 1.1, '×');
}

async function scrivenings(page, server, manuscript) {
  const folder = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'folder', title: 'Hundred' }));
  for (let i = 0; i < 100; i++) {
    const doc = ok(await callCore(server, 'create_document', { parent: folder.id, kind: 'document', title: `Scene ${i + 1}` }));
    ok(await callCore(server, 'update_document', { args: { id: doc.id, content: paragraphs(1000, 100, i + 1) } }));
  }
  await page.getByRole('button', { name: 'Refresh' }).click();
  const row = page.locator('.binder-row', { hasText: 'Hundred' });
  await row.waitFor();
  await page.evaluate(() => (window.benchStart = performance.now()));
  await row.click();
  await page.waitForFunction(() => document.querySelectorAll('.scrivenings .ProseMirror').length === 100, null, { timeout: 60000 });
  const elapsed = await page.evaluate(
    () =>
      new Promise((done) =>
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done(performance.now() - window.benchStart);
          channel.port2.postMessage(null);
        }),
      ),
  );
  report('scrivenings of 100 documents of 1,000 words interactive', elapsed, 3000);
}

const reason = unavailableReason();
if (reason) {
  console.error(`bench: ${reason}`);
  process.exit(1);
}
const load = loadavg().map((n) => n.toFixed(2)).join(' ');
const browser = await launchBrowser();
const server = await startServer();
// A step that fails (a timeout on a loaded machine) still leaves the figures measured before it.
let failure = null;
try {
  await conversion(browser);
  const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
  await page.addInitScript(FIRST_CHECK_PROBE);
  const manuscript = await openProject(page, server);
  await underline(page, server, manuscript);
  await cast(server);
  await keyToPaint(browser, page, server, manuscript);
  await scrivenings(page, server, manuscript);
} catch (error) {
  failure = error;
} finally {
  await browser.close();
  await server.stop();
}
console.log(`machine load (1, 5, 15 min): ${load} before, ${loadavg().map((n) => n.toFixed(2)).join(' ')} after`);
for (const r of results) console.log(`${r.ok ? 'ok  ' : 'SLOW'} ${r.name}: ${r.value} ${r.unit}${r.target === '—' ? '' : ` (target < ${r.target})`}`);
if (failure) console.error(`bench stopped: ${failure.stack ?? failure}`);
process.exit(!failure && results.every((r) => r.ok) ? 0 : 1);
