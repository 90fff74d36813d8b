// The workspace's tool dialogs against the real core: targets, find and
// replace, and the labels and statuses.
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { callCore, callsOf, ok, recordCommands, routeCommands, screenshot, withPage, workspaceShows } from './harness.mjs';

const paragraphs = (...texts) => ({ blocks: texts.map((text) => ({ type: 'paragraph', spans: [{ text }] })) });

/** A Blank project whose Manuscript holds the given {title: text} documents, opened in the page; resolves with their ids. */
async function openWithTexts(page, server, name, texts, before = async () => {}) {
  ok(await callCore(server, 'create_project', { args: { name, template_id: 'blank/blank', directory: join(server.home, 'Documents'), author: null } }));
  const draft = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'draft_root').id;
  const ids = {};
  for (const [title, text] of Object.entries(texts)) {
    ids[title] = ok(await callCore(server, 'create_document', { parent: draft, kind: 'document', title })).id;
    ok(await callCore(server, 'update_document', { args: { id: ids[title], content: paragraphs(text) } }));
  }
  await before(ids);
  ok(await callCore(server, 'save_current_project'));
  ok(await callCore(server, 'close_project'));
  await page.goto(server.url);
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  await workspaceShows(page, name);
  return ids;
}

async function menu(page, top, entry) {
  await page.locator('.menubar-button', { hasText: top }).click();
  await page.getByRole('menuitem', { name: entry }).click();
}

const textOf = async (server, id) =>
  ok(await callCore(server, 'get_document', { id })).content.blocks.map((b) => b.spans.map((s) => s.text).join('')).join('\n');

test('the goal button opens Project Targets, which stores whole words', async (t) => {
  await withPage(t, async (page, server) => {
    await openWithTexts(page, server, 'Targets', { One: 'a few words here' }, async () => {
      ok(await callCore(server, 'set_writing_goals', { args: { project_goal: 1000, session_goal: 0, deadline: null } }));
    });
    await page.locator('.status-goal', { hasText: 'Manuscript' }).click();
    const dialog = page.locator('.goals-dialog');
    await dialog.getByText('4 of 1,000 words (0%)').waitFor();
    await dialog.getByLabel('Word goal', { exact: true }).fill('1500.7');
    await dialog.getByLabel('Word goal for each session').fill('-5');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });
    const goals = ok(await callCore(server, 'get_writing_goals'));
    assert.equal(goals.project_goal, 1500);
    assert.equal(goals.session_goal, 0);
    await page.locator('.status-goal', { hasText: 'Manuscript 4 / 1,500' }).waitFor();
    await page.locator('.status-dirty').waitFor();
  });
});

test('Replace changes only the ticked matches, with one snapshot per changed text, and never what is not shown', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openWithTexts(page, server, 'Replacing', { First: 'the cat sat by the cat', Second: 'a cat ran', Third: 'no animal' });
    const calls = await recordCommands(page);
    await menu(page, 'Edit', 'Find and Replace…');
    const dialog = page.locator('.find-dialog');
    await dialog.getByLabel('Find', { exact: true }).fill('cat');
    await dialog.getByText('3 matches in 2 documents').waitFor();
    await dialog.getByLabel('Replace with').fill('dog');
    await dialog.locator('ins', { hasText: 'dog' }).first().waitFor();
    // Untick the second match of First: its group's box is unticked with it.
    await dialog.locator('.find-match').nth(1).getByRole('checkbox').uncheck();
    assert.equal(await dialog.getByLabel('Replace in First').isChecked(), false);
    await dialog.getByRole('button', { name: 'Replace 2' }).click();
    await dialog.getByText('1 match in 1 document').waitFor();
    assert.equal(await textOf(server, ids.First), 'the dog sat by the cat');
    assert.equal(await textOf(server, ids.Second), 'a dog ran');
    for (const id of [ids.First, ids.Second]) assert.equal(ok(await callCore(server, 'list_snapshots', { documentId: id })).length, 1);
    assert.equal(ok(await callCore(server, 'list_snapshots', { documentId: ids.Third })).length, 0);
    await page.locator('.status-message', { hasText: 'Replaced 2 matches in 2 documents.' }).waitFor();

    // A new query and Enter before its result is shown replaces nothing.
    const before = callsOf(calls, 'replace_in_project').length;
    await dialog.getByLabel('Find', { exact: true }).fill('animal');
    await dialog.getByLabel('Replace with').press('Enter');
    await dialog.getByText('1 match in 1 document').waitFor();
    await dialog.locator('.find-context', { hasText: 'no animal' }).waitFor();
    assert.equal(callsOf(calls, 'replace_in_project').length, before);
    assert.equal(await textOf(server, ids.First), 'the dog sat by the cat');
    assert.equal(await textOf(server, ids.Third), 'no animal');
  });
});

test('swapping two label names keeps the documents apart; a refused save keeps the dialog and its edits', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openWithTexts(page, server, 'Labels', { Red: 'one', Blue: 'two' }, async (made) => {
      const defs = [{ name: 'Alpha', color: '#c2475a' }, { name: 'Beta', color: '#3c7cc0' }];
      ok(await callCore(server, 'set_organization', { labelsList: defs, statuses: [], renames: [] }));
      ok(await callCore(server, 'update_document', { args: { id: made.Red, labels: ['Alpha'] } }));
      ok(await callCore(server, 'update_document', { args: { id: made.Blue, labels: ['Beta'] } }));
    });
    await menu(page, 'Tools', 'Labels and Status…');
    const dialog = page.locator('.labels-dialog');
    const names = dialog.locator('.labels-column').first().getByLabel('Name', { exact: true });
    await names.nth(0).fill('Beta');
    await names.nth(1).fill(' Alpha ');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });
    const label = async (id) => ok(await callCore(server, 'get_document', { id })).labels[0];
    assert.deepEqual([await label(ids.Red), await label(ids.Blue)], ['Beta', 'Alpha']);

    await routeCommands(page, { set_organization: () => ({ err: 'the project is open read-only' }) });
    await menu(page, 'Tools', 'Labels and Status…');
    await names.nth(0).fill('Gamma');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.getByRole('alert').filter({ hasText: 'the project is open read-only' }).waitFor();
    assert.equal(await names.nth(0).inputValue(), 'Gamma');
    assert.equal(await dialog.getByRole('button', { name: 'Save' }).isEnabled(), true);
  });
});

test('the compile dialog writes each format at the chosen path, previews the text formats and stays open when the file dialog is cancelled', async (t) => {
  await withPage(t, async (page, server) => {
    await openWithTexts(page, server, 'Compiling', { Opening: 'It was a dark night' });
    const dialog = page.locator('.compile-dialog');
    await menu(page, 'File', 'Compile…');
    // Nothing remembered: the first preset the core lists, the writing format.
    await dialog.getByLabel('Preset', { exact: true }).waitFor();
    assert.equal(await dialog.getByLabel('Preset', { exact: true }).inputValue(), 'writing_format');
    assert.equal(await dialog.getByLabel('Format', { exact: true }).inputValue(), 'pdf');
    assert.equal(await dialog.getByText('appear as “?”').count(), 0);

    await server.answerDialog(null);
    await dialog.getByRole('button', { name: 'Compile…' }).click();
    await dialog.getByRole('button', { name: 'Compile…' }).and(page.locator(':enabled')).waitFor();
    assert.equal(await dialog.isVisible(), true);

    for (const [format, ext] of [['pdf', 'pdf'], ['docx', 'docx'], ['epub', 'epub'], ['html', 'html'], ['markdown', 'md'], ['txt', 'txt']]) {
      if (!(await dialog.isVisible())) await menu(page, 'File', 'Compile…');
      await dialog.getByLabel('Format', { exact: true }).selectOption(format);
      if (['html', 'markdown', 'txt'].includes(format)) {
        await dialog.getByRole('button', { name: 'Preview' }).click();
        await dialog.locator('.compile-preview', { hasText: 'It was a dark night' }).waitFor();
      } else {
        assert.equal(await dialog.getByRole('button', { name: 'Preview' }).count(), 0);
      }
      const path = join(server.home, 'Documents', `out.${ext}`);
      await server.answerDialog(path);
      await dialog.getByRole('button', { name: 'Compile…' }).click();
      await page.locator('.status-message', { hasText: `Compiled to ${path}` }).waitFor();
      assert.ok(existsSync(path) && statSync(path).size > 0, `${path} was written`);
    }
  });
});

test('every preference is stored and applied by Save, and Cancel puts the look back', async (t) => {
  await withPage(t, async (page, server) => {
    await openWithTexts(page, server, 'Prefs', { One: 'text' });
    const dialog = page.locator('.prefs-dialog');
    const tab = (name) => dialog.getByRole('tab', { name, exact: true }).click();
    const theme = () => page.evaluate(() => document.documentElement.getAttribute('data-theme'));
    const width = () => page.evaluate(() => document.documentElement.style.getPropertyValue('--editor-text-width'));
    const before = { theme: await theme(), width: await width() };

    await menu(page, 'Tools', 'Preferences…');
    await tab('Personalization');
    await dialog.getByRole('radio', { name: 'Dark' }).click();
    await page.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'dark');
    await tab('Format');
    await dialog.getByLabel(/Text column width/).fill('1000');
    await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--editor-text-width') === '1000px');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.deepEqual({ theme: await theme(), width: await width() }, before);

    await menu(page, 'Tools', 'Preferences…');
    await dialog.getByLabel('Recent projects to remember').fill('7');
    await tab('Personalization');
    await dialog.getByRole('radio', { name: 'Dark' }).click();
    await tab('Editor');
    await dialog.getByLabel(/Typewriter mode/).check();
    await dialog.getByLabel('Quotation marks').selectOption('curly');
    await dialog.getByLabel(/three dots/).check();
    await dialog.getByLabel(/Dialogue dash/).check();
    await tab('Format');
    await dialog.getByLabel('Format profile').selectOption({ index: 1 });
    const chosen = await dialog.getByLabel('Format profile').inputValue();
    await dialog.getByRole('button', { name: 'Apply Format' }).click();
    await dialog.getByLabel('Size (pt)').fill('14');
    await dialog.getByLabel(/Text column width/).fill('900');
    await tab('Saving');
    await dialog.getByLabel('Autosave every (seconds)').fill('120');
    await dialog.getByLabel('Backups to keep').fill('');
    await tab('Sync');
    await dialog.getByLabel('Name of this computer').fill('Laptop');
    await dialog.getByLabel(/Warn me/).uncheck();
    await dialog.getByLabel(/Reload automatically/).uncheck();
    await tab('Composition');
    await dialog.getByLabel(/Page width/).fill('800');
    await dialog.getByLabel(/Text size/).fill('20');
    await tab('Languages');
    await dialog.getByLabel('Interface language').selectOption('es');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });

    const stored = ok(await callCore(server, 'get_preferences'));
    assert.equal(stored.general.recent_max, 7);
    assert.equal(stored.general.theme, 'dark');
    assert.equal(stored.general.language, 'es');
    assert.deepEqual(
      [stored.editor.typewriter_mode, stored.editor.smart_quotes, stored.editor.smart_ellipsis, stored.editor.dialogue_dash, stored.editor.text_width_px],
      [true, 'curly', true, true, 900],
    );
    assert.equal(stored.format.active_profile, chosen);
    assert.equal(stored.format.custom[chosen].font_size_pt, 14);
    assert.deepEqual([stored.saving.autosave_interval_secs, stored.saving.backup_count], [120, 1]);
    assert.deepEqual([stored.sync.device_name, stored.sync.warn_open_elsewhere, stored.sync.auto_reload], ['Laptop', false, false]);
    assert.deepEqual([stored.composition.page_width_px, stored.composition.font_size], [800, 20]);
    // Applied to the page: language, theme, text width and the profile's size.
    await page.getByRole('menuitem', { name: 'Herramientas' }).or(page.locator('.menubar-button', { hasText: 'Herramientas' })).first().waitFor();
    assert.equal(await theme(), 'dark');
    assert.equal(await width(), '900px');
    assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--editor-font-size')), '14pt');
  });
});

/** Opens the document of that title in the Text view and waits for its text. */
async function showDocument(page, title, text) {
  await page.locator('.binder-row').filter({ has: page.locator('.binder-title', { hasText: new RegExp(`^${title}$`) }) }).click();
  await page.locator('.ProseMirror[contenteditable="true"]', { hasText: text }).waitFor();
}

/** Waits until the stored blocks of the document satisfy the check. */
async function storedBlocks(server, id, check, what) {
  for (let i = 0; i < 400; i++) {
    const blocks = ok(await callCore(server, 'get_document', { id })).content.blocks;
    if (check(blocks)) return blocks;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} was never stored: ${JSON.stringify(ok(await callCore(server, 'get_document', { id })).content.blocks)}`);
}

test('Ctrl+Alt+Enter at the end of a paragraph goes on in a new one; a design chosen in the gallery is stored and drawn', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openWithTexts(page, server, 'Breaks', { Scene: 'The end of a scene' });
    await showDocument(page, 'Scene', 'The end of a scene');
    await page.locator('.ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Control+Alt+Enter');
    await page.locator('.ProseMirror .scene-break').waitFor();
    await page.keyboard.type('Next scene');
    await page.locator('.ProseMirror .scene-break + p', { hasText: 'Next scene' }).waitFor();
    const blocks = await storedBlocks(server, ids.Scene, (b) => b.length === 3 && b[2].spans?.[0]?.text === 'Next scene', 'the text after the break');
    assert.deepEqual(blocks.map((b) => b.type), ['paragraph', 'divider', 'paragraph']);

    await page.locator('.menubar-button', { hasText: 'Insert' }).click();
    await page.getByRole('menuitem', { name: /Scene Breaker/ }).hover();
    await page.getByRole('menuitem', { name: /Style/ }).hover();
    const gallery = page.locator('.menubar-panel .sb-gallery');
    await gallery.waitFor();
    await gallery.getByRole('button', { name: 'Wave', exact: true }).click();
    await page.locator('.status-message', { hasText: 'Ctrl+Alt+Enter now inserts “Wave”.' }).waitFor();
    assert.equal(ok(await callCore(server, 'get_current_project')).scene_break, 'wave');
    const wavePath = 'M22 135C122 -15 272 -15 397 135C523 285 673 285 773 135';
    await page.locator(`.ProseMirror .scene-break path[d="${wavePath}"]`).waitFor();
    await storedBlocks(server, ids.Scene, (b) => b.some((x) => x.type === 'divider' && x.design === 'wave'), 'the wave break');

    // Every design of the catalogue draws in the gallery over a clicked break.
    await page.locator('.ProseMirror .scene-break').first().click();
    const popover = page.locator('.sb-popover');
    await popover.waitFor();
    const drawn = await popover.locator('.sb-design').evaluateAll((buttons) =>
      buttons.map((b) => {
        const svg = b.querySelector('svg');
        const box = svg?.getBoundingClientRect();
        return { id: b.getAttribute('data-design'), paths: svg?.querySelectorAll('path').length ?? 0, width: box?.width ?? 0, height: box?.height ?? 0 };
      }),
    );
    assert.equal(drawn.length, 191);
    assert.deepEqual(drawn.filter((d) => !d.paths || d.width < 4 || d.height < 1).map((d) => d.id), []);
    // For the picture, the whole list at once: a tall window and the popover unbounded.
    await page.setViewportSize({ width: 1120, height: 3100 });
    await page.evaluate(() => {
      const box = document.querySelector('.sb-popover');
      Object.assign(box.style, { left: '10px', top: '10px', width: '1100px', height: 'auto', maxHeight: 'none' });
    });
    await screenshot(page, 'scene-break-gallery');
    await popover.getByRole('button', { name: 'Heart', exact: true }).click();
    await popover.waitFor({ state: 'detached' });
    await storedBlocks(server, ids.Scene, (b) => b.some((x) => x.type === 'divider' && x.design === 'heart'), 'the heart break');
  });
});

test('the Quote panel turns the paragraph at the cursor into a styled quote with its mark', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openWithTexts(page, server, 'Quotes', { Talk: 'Words worth quoting' });
    await showDocument(page, 'Talk', 'Words worth quoting');
    await page.locator('.ProseMirror').click();
    await page.locator('.menubar-button', { hasText: 'Insert' }).click();
    await page.getByRole('menuitem', { name: 'Quote' }).hover();
    await page.locator('.quote-panel').getByRole('button', { name: /^Ornamental/ }).click();
    await page.locator('.ProseMirror blockquote.quote-ornamental .quote-mark path').first().waitFor();
    await storedBlocks(server, ids.Talk, (b) => b[0].design === 'ornamental', 'the quote');
    await screenshot(page, 'quote-ornamental');
  });
});

test('a new timeline event links the selected text and stores the default track as empty', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openWithTexts(page, server, 'Story', { Arrival: 'She came at night' });
    await showDocument(page, 'Arrival', 'She came at night');
    await menu(page, 'Tools', 'Timeline');
    const view = page.getByRole('dialog', { name: 'Story timeline' });
    await view.getByText('No events yet.', { exact: false }).waitFor();
    await view.getByRole('button', { name: 'New Event' }).click();
    await view.getByLabel('Title').fill('The arrival');
    await view.getByLabel('Story date').fill('Day 1');
    await view.getByLabel('Track', { exact: true }).last().fill(' Main story ');
    await view.getByRole('button', { name: 'Save' }).click();
    await view.locator('.timeline-event', { hasText: 'The arrival' }).waitFor();
    const [event] = ok(await callCore(server, 'get_timeline'));
    assert.deepEqual([event.title, event.date, event.track, event.document], ['The arrival', 'Day 1', '', ids.Arrival]);
    await view.getByRole('button', { name: 'Open “Arrival”' }).waitFor();
    await page.keyboard.press('Escape');
    await view.waitFor({ state: 'detached' });
  });
});
