// Writing in the workspace against the real core: every word typed reaches
// the project file, whether the writer saves, closes at once, switches
// documents quickly, or the program ends after an autosave.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, callsOf, createBlankProject, ok, routeCommands, screenshot, withPage } from './harness.mjs';

const createProject = createBlankProject;

async function openRecent(page, name) {
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  await page.locator('.binder-row.root').first().waitFor();
}

/** Ctrl+N makes a document under the Manuscript and opens it; resolves with its id. */
async function newDocument(page, server) {
  const before = new Set(ok(await callCore(server, 'get_current_project')).binder.map((r) => r.id));
  await page.keyboard.press('Control+n');
  await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
  const rows = ok(await callCore(server, 'get_current_project')).binder;
  return rows.find((r) => !before.has(r.id)).id;
}

async function storedContent(server, id) {
  return ok(await callCore(server, 'get_document', { id })).content;
}

const plain = (content) => content.blocks.flatMap((b) => (b.spans ?? []).map((s) => s.text)).join('');

async function typeWithBoldWord(page) {
  const text = page.locator('.ProseMirror');
  await text.click();
  await page.keyboard.type('It was a ');
  await page.keyboard.press('Control+b');
  await page.keyboard.type('dark');
  await page.keyboard.press('Control+b');
  await page.keyboard.type(' and stormy night.');
}

const BOLD_SENTENCE = [
  { text: 'It was a ' },
  { text: 'dark', marks: [{ type: 'bold' }] },
  { text: ' and stormy night.' },
];

async function waitForStored(server, id, predicate, what) {
  for (let i = 0; i < 200; i++) {
    const content = await storedContent(server, id);
    if (predicate(content)) return content;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never reached the core`);
}

test('a sentence with a bold word is pushed, saved with Ctrl+S and reopened from Open Recent', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Storm');
    const id = await newDocument(page, server);
    await typeWithBoldWord(page);
    const pushed = await waitForStored(server, id, (c) => plain(c).endsWith('night.'), 'the push');
    assert.deepEqual(pushed.blocks[0].spans, BOLD_SENTENCE);
    await page.locator('.status-dirty').waitFor();
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    assert.equal(await page.locator('.status-dirty').count(), 0);
    await screenshot(page, 'workspace-saved');

    await page.locator('.menubar-button', { hasText: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Close Project' }).click();
    await page.locator('.templates-root').waitFor();
    await server.restart();
    await page.goto(server.url);
    await openRecent(page, 'Storm');
    await page.locator('.binder-row', { hasText: 'Untitled Document' }).click();
    await page.locator('.ProseMirror strong', { hasText: 'dark' }).waitFor();
    assert.equal(await page.locator('.ProseMirror').innerText(), 'It was a dark and stormy night.');
    await screenshot(page, 'workspace-reopened');
  });
});

// Each way of ending, right after the last key: nothing waits for the 800 ms push.
const ENDINGS = [
  ['the window closes', (page, server) => server.restart()],
  [
    'Close Project',
    async (page) => {
      await page.locator('.menubar-button', { hasText: 'File' }).click();
      await page.getByRole('menuitem', { name: 'Close Project' }).click();
      await page.locator('.templates-root').waitFor();
    },
  ],
];

for (const [ending, end] of ENDINGS) {
  test(`text typed just before ${ending} is kept`, async (t) => {
    await withPage(t, async (page, server) => {
      await page.goto(server.url);
      await createProject(page, 'Quick');
      const id = await newDocument(page, server);
      await page.locator('.ProseMirror').click();
      await page.keyboard.type('Last words before the end.');
      await end(page, server);
      ok(await callCore(server, 'open_project_at_path', { path: `${server.home}/Documents/Wrenmoor/Quick.wmr` }));
      assert.equal(plain(await storedContent(server, id)), 'Last words before the end.');
    });
  });
}

test('switching documents and back at once loses nothing', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Switch');
    const first = await newDocument(page, server);
    await page.locator('.ProseMirror').click();
    await page.keyboard.type('First chapter.');
    await waitForStored(server, first, (c) => plain(c) === 'First chapter.', 'the first push');
    await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
    const second = await newDocument(page, server);
    const rows = page.locator('.binder-row', { hasText: 'Untitled Document' });
    for (let round = 0; round < 3; round++) {
      await page.locator('.ProseMirror').click();
      await page.keyboard.press('End');
      await page.keyboard.type(` more${round}`);
      // Away and back within 300 ms, while the push is still held back.
      await rows.nth(0).click();
      await rows.nth(1).click();
      await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
      await page.locator('.ProseMirror', { hasText: `more${round}` }).waitFor();
    }
    const text = plain(await waitForStored(server, second, (c) => plain(c).includes('more2'), 'the last push'));
    assert.equal(text, ' more0 more1 more2');
    assert.equal(plain(await storedContent(server, first)), 'First chapter.');
  });
});

test('an autosave keeps the text when the program then ends without saving', async (t) => {
  await withPage(t, async (page, server) => {
    const prefs = ok(await callCore(server, 'get_preferences'));
    ok(await callCore(server, 'update_preferences', { prefs: { ...prefs, saving: { ...prefs.saving, autosave_interval_secs: 5 } } }));
    await page.goto(server.url);
    await createProject(page, 'Auto');
    const id = await newDocument(page, server);
    await page.locator('.ProseMirror').click();
    await page.keyboard.type('Kept by the autosave.');
    await page.locator('.status-message').filter({ hasText: 'Autosaved' }).waitFor({ timeout: 15000 });
    await server.crash();
    const path = `${server.home}/Documents/Wrenmoor/Auto.wmr`;
    ok(await callCore(server, 'open_project_at_path', { path }));
    assert.equal(plain(await storedContent(server, id)), 'Kept by the autosave.');
  });
});

test('a stored text that the editor cannot build opens read-only and is never pushed', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Broken');
    const id = await newDocument(page, server);
    await page.locator('.binder-row', { hasText: 'Research' }).click();
    const broken = { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: 'kept' }, { text: 7 }] }] };
    const calls = await routeCommands(page, {
      get_document: (args) => ({ ok: { ...ok({ ok: { id: args.id, title: 'Untitled Document', kind: 'document', synopsis: '', notes: '', labels: [], status: '', word_count: 1, word_goal: 0, created_at: '', modified_at: '' } }), content: broken } }),
    });
    await page.locator('.binder-row', { hasText: 'Untitled Document' }).click();
    await page.locator('.rt-editor-broken').waitFor();
    assert.equal(await page.locator('.ProseMirror').getAttribute('contenteditable'), 'false');
    await page.locator('.ProseMirror').click();
    await page.keyboard.type('x');
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    assert.equal(callsOf(calls, 'update_document').length, 0);
    assert.equal(plain(await storedContent(server, id)), '');
    await screenshot(page, 'workspace-broken-content');
  });
});

test('stored links and styles cannot reach the page: no script links, no CSS, no navigation', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Hostile');
    const id = await newDocument(page, server);
    const content = {
      blocks: [
        {
          type: 'paragraph',
          attrs: { align: 'center; background: red' },
          spans: [
            { text: 'script', marks: [{ type: 'link', href: 'javascript:document.title="owned"' }] },
            { text: ' file', marks: [{ type: 'link', href: 'file:///etc/passwd' }] },
            { text: ' web', marks: [{ type: 'link', href: 'https://example.org/' }] },
            { text: ' red', marks: [{ type: 'color', hex: 'red; background-image: url(https://example.org/x)' }] },
            { text: ' big', marks: [{ type: 'font_size', pt: 14 }, { type: 'font_family', family: 'x"; background: url(y)' }] },
          ],
        },
      ],
    };
    ok(await callCore(server, 'update_document', { args: { id, content } }));
    await page.locator('.binder-row', { hasText: 'Research' }).click();
    await page.locator('.binder-row', { hasText: 'Untitled Document' }).click();
    await page.locator('.ProseMirror', { hasText: 'script file web red big' }).waitFor();
    const hrefs = await page.locator('.ProseMirror a').evaluateAll((links) => links.map((a) => a.getAttribute('href')));
    assert.deepEqual(hrefs, ['https://example.org/']);
    const styles = await page.locator('.ProseMirror [style]').evaluateAll((els) => els.map((e) => e.getAttribute('style')));
    assert.deepEqual(styles, ['font-size: 14pt;']);
    const url = page.url();
    await page.locator('.ProseMirror a').click();
    assert.equal(page.url(), url);
    assert.notEqual(await page.title(), 'owned');
  });
});
