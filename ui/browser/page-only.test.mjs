// Start-screen situations the real core cannot produce on demand, so these
// answer a few commands in the core's place (every other command still goes
// to the real core): a catalogue that fails to load, a reply that arrives
// late, and the Scrivener import, which the core does not offer yet.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callsOf, missingCommands, routeCommands, withPage } from './harness.mjs';

const opened = (name, path = '/books/p.wmr') => ({ ok: { path, project_id: 'p1', manifest: { name } } });

test('a catalogue refusal holding markup is shown as text', async (t) => {
  await withPage(t, async (page, server) => {
    // The core's catalogue is built in and always loads.
    const hostile = '<img src=x onerror="window.__injected=1"><b>bold</b>';
    await routeCommands(page, { list_categories: () => ({ err: hostile }), list_templates: () => ({ ok: [] }) });
    await page.goto(server.url);
    const status = page.locator('.templates-status .status-message');
    await status.filter({ hasText: 'Failed to load categories:' }).waitFor();
    assert.equal(await status.innerText(), `Failed to load categories: ${hostile}`);
    assert.equal(await page.locator('.templates-status img, .templates-status b').count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
  });
});

test('a late exists reply for an old name does not bring the warning back', async (t) => {
  await withPage(t, async (page, server) => {
    // The real core answers at once; the race needs a reply held back.
    let releaseTaken;
    const takenHeld = new Promise((r) => (releaseTaken = r));
    await routeCommands(page, {
      project_path_exists: async ({ name }) => {
        if (name === 'Taken') await takenHeld;
        return { ok: name === 'Taken' };
      },
    });
    await page.goto(server.url);
    await page.locator('.template-card').first().dblclick();
    const dialog = page.locator('.new-project-dialog');
    const create = dialog.getByRole('button', { name: 'Create Project' });
    const takenAnswered = page.waitForEvent(
      'requestfinished',
      (r) => r.url().endsWith('/invoke') && (r.postData() ?? '').includes('"name":"Taken"'),
    );
    await dialog.locator('#project-name').fill('Taken');
    await dialog.locator('#project-name').fill('Free');
    await page.waitForFunction(() => !document.querySelector('.new-project-dialog button.primary')?.disabled);
    releaseTaken();
    await takenAnswered;
    // Let the page handle the late reply before looking.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))));
    assert.equal(await dialog.locator('.exists-message').count(), 0);
    assert.equal(await create.isDisabled(), false);
  });
});

test('the import dialog reports a refused import in its error line', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, { pick_scrivener_project: () => ({ ok: { path: '/in/Old.scriv', name: 'Old' } }) });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Import from Scrivener' }).click();
    const dialog = page.locator('.import-dialog');
    const importButton = dialog.getByRole('button', { name: 'Import', exact: true });
    assert.equal(await importButton.isDisabled(), true);
    await dialog.getByRole('button', { name: 'Choose…' }).click();
    assert.equal(await dialog.locator('#project-name').inputValue(), 'Old');
    await importButton.click();
    const error = dialog.locator('.dialog-error');
    await error.waitFor();
    const [notThere] = await missingCommands(server, ['import_scrivener']);
    if (notThere) assert.equal(await error.innerText(), 'Command import_scrivener not found');
    assert.equal(await page.locator('.import-dialog').count(), 1);
  });
});

test('a finished import shows its summary and leads to the workspace', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await routeCommands(page, {
      get_default_project_dir: () => ({ ok: '/books' }),
      pick_scrivener_project: () => ({ ok: { path: '/in/Old.scriv', name: 'Old' } }),
      project_path_exists: () => ({ ok: false }),
      import_scrivener: () => ({
        ok: { opened: opened('Old').ok, summary: { documents: 12, images: 1, not_copied: ['<i>map.pdf</i>'] } },
      }),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Import from Scrivener' }).click();
    const dialog = page.locator('.import-dialog');
    await dialog.getByRole('button', { name: 'Choose…' }).click();
    await dialog.locator('#project-name').fill('  Old Book ');
    await dialog.getByRole('button', { name: 'Import', exact: true }).click();
    const summary = page.locator('.import-summary');
    await summary.waitFor();
    assert.equal(await summary.locator('.import-counts').innerText(), '12 documents imported · 1 image');
    assert.equal(await summary.locator('.not-copied-list li').innerText(), '<i>map.pdf</i>');
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Start writing');
    await page.mouse.click(5, 300);
    assert.equal(await summary.count(), 1);
    await summary.getByRole('button', { name: 'Start writing' }).click();
    await page.locator('.ws-root').waitFor();
    assert.deepEqual(callsOf(calls, 'import_scrivener')[0].args, {
      args: { source: '/in/Old.scriv', name: 'Old Book', directory: '/books' },
    });
  });
});
