// Characters and sheets against the real core: a character added in the
// Characters tab is marked in the text and counted as the core counts it; a
// sheet edit saved at once is stored, and one the core refuses is reported.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, callsOf, ok, withPage } from './harness.mjs';
import { createProject, until } from './steps.mjs';

test('a character “Ana” is marked in the text and the panel counts her as list_characters does', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Cast');
    await page.getByRole('tab', { name: 'Characters' }).click();
    await page.getByRole('textbox', { name: 'Add a character…' }).fill('  Ana  ');
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.locator('.character-row').filter({ hasText: 'Ana' }).waitFor();
    const sheet = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.title === 'Ana');
    assert.equal(sheet.sheet_kind, 'character');

    await page.getByRole('tab', { name: 'Binder' }).click();
    await page.locator('.binder-row').filter({ hasText: 'Manuscript' }).click();
    await page.keyboard.press('Control+n');
    await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
    await page.locator('.ProseMirror').click();
    await page.keyboard.type('Ana llegó tarde. Luego ana y Ana se fueron.');
    await until(async () => (await page.locator('.ProseMirror .wm-character').count()) === 2, 'the two marks');
    const total = await until(async () => {
      const [ana] = ok(await callCore(server, 'list_characters'));
      return ana.total === 2 ? ana.total : 0;
    }, 'the core counting the pushed text');
    await page.getByRole('tab', { name: 'Characters' }).click();
    await page.locator('.character-row').filter({ hasText: `×${total}` }).waitFor();

    // Her portrait and a new colour, through the character dialog.
    await page.locator('.character-row').filter({ hasText: 'Ana' }).click();
    const dialog = page.locator('.character-dialog');
    const chooser = page.waitForEvent('filechooser');
    await dialog.getByRole('button', { name: 'Choose image…' }).first().click();
    const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGP4z8DwHwQZGBgAHvQD/Xl8YvQAAAAASUVORK5CYII=', 'base64');
    await (await chooser).setFiles({ name: 'ana.png', mimeType: 'image/png', buffer: png });
    await dialog.locator('.portrait-stage img').waitFor();
    await dialog.getByRole('button', { name: '#3c7cc0' }).click();
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });
    const [ana] = ok(await callCore(server, 'list_characters'));
    assert.equal(ana.color, '#3c7cc0');
    assert.ok(ana.portrait?.id, 'the portrait is stored');
    assert.match(ok(await callCore(server, 'get_character_portrait', { id: ana.portrait.id })), /^data:image\/(webp|jpeg);base64,/);
  });
});

test('a sheet edit followed by Ctrl+S within 300 ms is stored; a refused one is reported, kept and sent again', async (t) => {
  await withPage(t, async (page, server) => {
    let refuse = false;
    const calls = [];
    await page.route('**/invoke', async (route) => {
      const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
      calls.push({ cmd, args });
      if (refuse && cmd === 'update_document' && args.args?.sheet) {
        return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ err: 'the project is open read-only' }) });
      }
      return route.continue();
    });
    await page.goto(server.url);
    await createProject(page, 'Sheets');
    await page.locator('.menubar-button', { hasText: 'Documents' }).click();
    await page.getByRole('menuitem', { name: 'New Character Sheet' }).click();
    const age = page.getByRole('textbox', { name: 'Age', exact: true });
    await age.waitFor();
    const id = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.sheet_kind === 'character').id;
    await age.fill('42');
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    const fields = ok(await callCore(server, 'get_document', { id })).sheet.fields;
    assert.equal(fields.find((f) => f.label === 'Age').value, '42');

    refuse = true;
    await age.fill('43');
    await page.keyboard.press('Control+s');
    await page.locator('.status-error, .ws-error').filter({ hasText: 'read-only' }).first().waitFor();
    assert.equal(await page.locator('.status-message').filter({ hasText: 'Project saved' }).count(), 0);
    refuse = false;
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    const again = ok(await callCore(server, 'get_document', { id })).sheet.fields;
    assert.equal(again.find((f) => f.label === 'Age').value, '43');
    assert.ok(callsOf(calls, 'update_document').filter((c) => c.args.args?.sheet).length >= 3);
  });
});
