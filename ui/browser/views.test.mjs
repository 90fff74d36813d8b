// The inspector and the views of a folder against the real core: metadata
// typed just before the project closes is kept, quick edits of two fields
// both arrive, and a load never overwrites an edit still waiting.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';

async function createProject(page, name) {
  await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
  await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
  const dialog = page.locator('.new-project-dialog');
  await dialog.locator('#project-name').fill(name);
  await dialog.getByRole('button', { name: 'Create Project' }).click();
  await page.locator('.binder-row.root').first().waitFor();
}

async function openRecent(page, name) {
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  await page.locator('.binder-row.root').first().waitFor();
}

async function closeProject(page) {
  await page.locator('.menubar-button', { hasText: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Close Project' }).click();
  await page.locator('.templates-root').waitFor();
}

/** Makes documents under the Manuscript through the core and shows them in the binder. */
async function addDocuments(page, server, titles) {
  const summary = ok(await callCore(server, 'get_current_project'));
  const draft = summary.binder.find((r) => r.kind === 'draft_root');
  const ids = [];
  for (const title of titles) ids.push(ok(await callCore(server, 'create_document', { parent: draft.id, kind: 'document', title })).id);
  // A binder command makes the page read the project again.
  await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
  await page.keyboard.press('Control+n');
  await page.locator('.binder-row', { hasText: titles[titles.length - 1] }).waitFor();
  return { draft: draft.id, ids };
}

async function waitForDocument(server, id, predicate, what) {
  for (let i = 0; i < 200; i++) {
    const doc = ok(await callCore(server, 'get_document', { id }));
    if (predicate(doc)) return doc;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never reached the core`);
}

const inspector = (page) => page.locator('#inspector-panel');
const tab = (page, name) => inspector(page).getByRole('tab', { name, exact: true });

test('a synopsis typed just before Close Project is kept and shows again after reopening', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Synopsis');
    await addDocuments(page, server, ['Arrival']);
    await page.locator('.binder-row', { hasText: 'Arrival' }).click();
    const synopsis = inspector(page).getByRole('textbox', { name: 'Synopsis' });
    await synopsis.fill('She comes home by the night train.');
    // Well within the 600 ms the field waits for.
    await closeProject(page);
    await openRecent(page, 'Synopsis');
    await page.locator('.binder-row', { hasText: 'Arrival' }).click();
    await inspector(page).getByRole('textbox', { name: 'Synopsis' }).and(page.locator('textarea')).waitFor();
    assert.equal(await inspector(page).getByRole('textbox', { name: 'Synopsis' }).inputValue(), 'She comes home by the night train.');
    await screenshot(page, 'inspector-synopsis');
  });
});

test('two quick edits of different fields and documents all reach the core, and no load overwrites them', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Quick edits');
    const { ids } = await addDocuments(page, server, ['One', 'Two']);
    await page.locator('.binder-row', { hasText: 'One' }).click();
    await inspector(page).getByRole('textbox', { name: 'Synopsis' }).fill('first synopsis');
    await tab(page, 'Metadata').click();
    await inspector(page).getByPlaceholder('comma, separated, keywords').fill('storm, sea');
    // Away and back at once: the load must keep both edits still waiting.
    await page.locator('.binder-row', { hasText: 'Two' }).click();
    await inspector(page).getByPlaceholder('comma, separated, keywords').fill('quiet');
    await page.locator('.binder-row', { hasText: 'One' }).click();
    assert.equal(await inspector(page).getByPlaceholder('comma, separated, keywords').inputValue(), 'storm, sea');
    await waitForDocument(server, ids[0], (d) => d.synopsis === 'first synopsis' && d.labels.join('|') === '|storm|sea', 'both edits of One');
    await waitForDocument(server, ids[1], (d) => d.labels.join('|') === '|quiet', 'the edit of Two');
    await tab(page, 'Synopsis').click();
    assert.equal(await inspector(page).getByRole('textbox', { name: 'Synopsis' }).inputValue(), 'first synopsis');
  });
});
