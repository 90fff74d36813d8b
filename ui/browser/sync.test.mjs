// A project shared with a second computer through one folder, as a cloud
// folder shares it: the second computer is a driver of its own home that
// opens the same file, changes it and saves. The page reloads or merges;
// nothing typed here and nothing saved there is lost.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { callCore, makeHome, ok, screenshot, startServer, withPage } from './harness.mjs';
import { closeProject, createProject, storedText } from './steps.mjs';

const paragraph = (text) => ({ blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text }] }] });

/** A second computer named `name` sharing the folder; its edits are saved into the file. */
async function otherComputer(name) {
  const home = makeHome();
  const config = join(home, '.config', 'org.wrenmoor.Wrenmoor');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), JSON.stringify({ sync: { device_id: '0d6f3c52-8a1e-4b7f-9c2d-5e4a3b2c1d0e', device_name: name } }));
  const server = await startServer(home);
  if (typeof server === 'string') throw new Error(server);
  return {
    /** Opens the file, runs edit(call), saves and closes, as the other computer would. */
    async save(path, edit) {
      ok(await callCore(server, 'open_project_at_path', { path }));
      await edit((cmd, args) => callCore(server, cmd, args).then(ok));
      ok(await callCore(server, 'save_current_project'));
      ok(await callCore(server, 'close_project'));
    },
    async stop() {
      await server.stop();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

/** Waits for a condition; the poll for changes elsewhere runs only every 10 s. */
async function waitFor(check, what, ms = 40000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const value = await check();
    if (value) return value;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.fail(`${what} never happened`);
}

/** A project with the documents One and Two, One open with its text saved; gives the path and the ids. */
async function sharedProject(page, server, name) {
  await page.goto(server.url);
  await createProject(page, name);
  const summary = ok(await callCore(server, 'get_current_project'));
  const draft = summary.binder.find((r) => r.kind === 'draft_root').id;
  const ids = {};
  for (const title of ['One', 'Two']) {
    ids[title] = ok(await callCore(server, 'create_document', { parent: draft, kind: 'document', title })).id;
    ok(await callCore(server, 'update_document', { args: { id: ids[title], content: paragraph(`${title} as both began.`) } }));
  }
  ok(await callCore(server, 'save_current_project'));
  // A binder command makes the page read the project again.
  await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
  await page.locator('.binder-header-btn[title="Refresh"]').click();
  await page.locator('.binder-row', { hasText: 'One' }).click();
  await page.locator('.ProseMirror', { hasText: 'One as both began.' }).waitFor();
  return { path: summary.path, ids };
}

const editorText = (page) => page.locator('.ProseMirror').first().innerText();
const statusText = (page) => page.locator('.status-bar').innerText();

/** Puts the caret at the end of the open text. */
async function caretAtEnd(page) {
  await page.locator('.ProseMirror').first().click();
  await page.keyboard.press('Control+End');
}

test('the file replaced while the user types: the reload shows the other text and nothing typed during it is pushed over it', async (t) => {
  await withPage(t, async (page, server) => {
    const laptop = await otherComputer('Laptop');
    t.after(() => laptop.stop());
    const { path, ids } = await sharedProject(page, server, 'Reloaded');
    await laptop.save(path, (call) => call('update_document', { args: { id: ids.One, content: paragraph('One as the laptop wrote it.') } }));
    // Keys pressed while the core reloads the file: before the mend they were
    // pushed after it, over the laptop's text.
    let typed = false;
    await page.route('**/invoke', async (route) => {
      const { cmd } = JSON.parse(route.request().postData() ?? '{}');
      if (cmd === 'reload_from_disk' && !typed) {
        typed = true;
        await page.keyboard.type(' Typed during the reload.');
      }
      return route.fallback();
    });
    await caretAtEnd(page);
    await waitFor(async () => (await statusText(page)).includes('Updated with changes from Laptop (One)'), 'the automatic reload');
    assert.ok(typed, 'the reload was reached');
    await page.locator('.ProseMirror', { hasText: 'One as the laptop wrote it.' }).waitFor();
    // Typing goes on in the rebuilt editor and reaches the core after the laptop's words.
    await caretAtEnd(page);
    await page.keyboard.type(' Then mine.');
    await waitFor(async () => (await storedText(server, ids.One)) === 'One as the laptop wrote it. Then mine.', 'the typing after the reload being stored');
    assert.equal(await editorText(page), 'One as the laptop wrote it. Then mine.');
  });
});

test('the banner’s Reload right after typing pushes the typing first and merges, keeping both computers’ words', async (t) => {
  await withPage(t, async (page, server) => {
    ok(await callCore(server, 'update_preferences', { prefs: { ...ok(await callCore(server, 'get_preferences')), sync: { ...ok(await callCore(server, 'get_preferences')).sync, auto_reload: false } } }));
    const laptop = await otherComputer('Laptop');
    t.after(() => laptop.stop());
    const { path, ids } = await sharedProject(page, server, 'Banner');
    await laptop.save(path, (call) => call('update_document', { args: { id: ids.Two, content: paragraph('Two as the laptop wrote it.') } }));
    await page.locator('.sync-banner', { hasText: 'Laptop saved a newer version of this project.' }).waitFor({ timeout: 40000 });
    await caretAtEnd(page);
    await page.keyboard.type(' Typed before Reload.');
    // At once, well within the 800 ms the editor waits before it pushes.
    await page.locator('.sync-banner').getByRole('button', { name: 'Reload' }).click();
    const dialog = page.locator('.sync-conflict');
    await dialog.getByText('This project was changed here and on Laptop.').waitFor();
    const one = dialog.locator('.sync-item', { hasText: 'One' });
    const two = dialog.locator('.sync-item', { hasText: 'Two' });
    assert.match(await one.innerText(), /only here[\s\S]*✓ kept[\s\S]*Text \(changed here\)/);
    assert.match(await two.innerText(), /only on Laptop[\s\S]*✓ added[\s\S]*Text \(changed on Laptop\)/);
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await page.locator('.status-bar', { hasText: 'Combined the changes from both versions.' }).waitFor();
    assert.equal(await storedText(server, ids.One), 'One as both began. Typed before Reload.');
    assert.equal(await storedText(server, ids.Two), 'Two as the laptop wrote it.');
    await page.locator('.ProseMirror', { hasText: 'One as both began. Typed before Reload.' }).waitFor();
    await page.locator('.binder-row', { hasText: 'Two' }).click();
    await page.locator('.ProseMirror', { hasText: 'Two as the laptop wrote it.' }).waitFor();
    assert.equal(ok(await callCore(server, 'get_current_project')).dirty, false);
  });
});

test('unsaved changes and a file saved elsewhere: Ctrl+S and Close Project open the merge, which keeps both versions', async (t) => {
  await withPage(t, async (page, server) => {
    const laptop = await otherComputer('Laptop');
    t.after(() => laptop.stop());
    const { path, ids } = await sharedProject(page, server, 'Merged');
    await laptop.save(path, (call) => call('update_document', { args: { id: ids.One, content: paragraph('One as the laptop wrote it.') } }));
    await caretAtEnd(page);
    await page.keyboard.type(' Mine too.');
    await page.keyboard.press('Control+s');
    const dialog = page.locator('.sync-conflict');
    await dialog.getByText('This project was changed here and on Laptop.').waitFor();
    assert.doesNotMatch(await statusText(page), /changed on another computer/);
    // Escape and a press outside leave it open: only Apply ends it.
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    await dialog.waitFor();
    const one = dialog.locator('.sync-item', { hasText: 'One' });
    assert.match(await one.innerText(), /on both[\s\S]*Text \(changed on both\)/);
    await one.getByRole('button', { name: 'Show differences' }).click();
    await one.locator('.sync-diff-text del', { hasText: 'laptop' }).waitFor();
    await screenshot(page, 'merge-dialog-en');
    assert.match(await one.locator('.sync-diff-text ins').allInnerTexts().then((t) => t.join('|')), /Mine/);

    // An edit made after the comparison overtakes it: refused, compared
    // again, and the choice made is kept.
    await one.getByRole('combobox').selectOption('both');
    ok(await callCore(server, 'update_document', { args: { id: ids.Two, synopsis: 'Written meanwhile.' } }));
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await dialog.getByText('the project changed after the two versions were compared; compare them again').waitFor();
    await dialog.locator('.sync-item', { hasText: 'Two' }).waitFor();
    assert.equal(await dialog.locator('.sync-item', { hasText: 'One' }).getByRole('combobox').inputValue(), 'both');
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await page.locator('.status-bar', { hasText: 'Combined the changes from both versions.' }).waitFor();
    assert.equal(await storedText(server, ids.One), 'One as both began. Mine too.');
    const snapshots = ok(await callCore(server, 'list_snapshots', { documentId: ids.One }));
    assert.ok(snapshots.some((s) => s.name.startsWith('Version from Laptop')), JSON.stringify(snapshots));
    assert.equal(ok(await callCore(server, 'get_document', { id: ids.Two })).synopsis, 'Written meanwhile.');

    // Again, left by Close Project: the merge comes first, then the close.
    await laptop.save(path, (call) => call('update_document', { args: { id: ids.Two, content: paragraph('Two as the laptop wrote it.') } }));
    await caretAtEnd(page);
    await page.keyboard.type(' Last words.');
    await page.locator('.menubar-button', { hasText: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Close Project' }).click();
    await dialog.getByText('This project was changed here and on Laptop.').waitFor();
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await page.locator('.templates-root').waitFor();
    ok(await callCore(server, 'open_project_at_path', { path }));
    assert.equal(await storedText(server, ids.One), 'One as both began. Mine too. Last words.');
    assert.equal(await storedText(server, ids.Two), 'Two as the laptop wrote it.');
  });
});

test('a conflict copy beside the project is offered, reviewed (Cancel brings the list back) and combined, then goes to the recycle bin', async (t) => {
  await withPage(t, async (page, server) => {
    const laptop = await otherComputer('Laptop');
    t.after(() => laptop.stop());
    const { path, ids } = await sharedProject(page, server, 'Copies');
    // A cloud client kept the laptop's version beside the project as a copy,
    // and the project file as it was.
    const original = readFileSync(path);
    await laptop.save(path, (call) => call('update_document', { args: { id: ids.Two, content: paragraph('Two as the laptop wrote it.') } }));
    const copyPath = path.replace(/\.wmr$/, ' (Laptop conflicted copy).wmr');
    copyFileSync(path, copyPath);
    writeFileSync(path, original);
    await closeProject(page);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    await page.locator('.recent-item').filter({ hasText: 'Copies' }).click();
    await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();

    const copies = page.locator('.sync-copies');
    await copies.getByText('Another copy of this project was found').waitFor();
    const row = copies.locator('.sync-copy-row', { hasText: 'Copies (Laptop conflicted copy).wmr' });
    assert.equal(await row.locator('.sync-copy-name').getAttribute('title'), copyPath);
    await row.getByRole('button', { name: 'Review and combine' }).click();
    const dialog = page.locator('.sync-conflict');
    await dialog.getByText('“Copies (Laptop conflicted copy).wmr” has changes that are not in the open project.').waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await copies.locator('.sync-copy-row').getByRole('button', { name: 'Review and combine' }).click();
    const two = dialog.locator('.sync-item', { hasText: 'Two' });
    await two.waitFor();
    // Compared without a base, a difference counts as made on both sides.
    await two.getByRole('combobox').selectOption({ label: 'Copies (Laptop conflicted copy).wmr' });
    page.once('dialog', (d) => d.accept());
    await dialog.getByRole('button', { name: 'Combine' }).click();
    await page.locator('.status-bar', { hasText: 'Combined the changes from both versions.' }).waitFor();
    await waitFor(() => !existsSync(copyPath), 'the copy going to the recycle bin');
    assert.equal(await copies.count(), 0);
    assert.equal(await storedText(server, ids.Two), 'Two as the laptop wrote it.');
    assert.equal(await storedText(server, ids.One), 'One as both began.');
  });
});
