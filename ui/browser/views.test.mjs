// The inspector and the views of a folder against the real core: metadata
// typed just before the project closes is kept, quick edits of two fields
// both arrive, and a load never overwrites an edit still waiting.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { binderRowFound, callCore, ok, screenshot, withPage } from './harness.mjs';
import { closeProject, createProject, newDocument, storedText } from './steps.mjs';

async function openRecent(page, name) {
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  // The binder, or the collection whose tab was open when the project closed.
  await page.locator('.collection-tabs').waitFor();
}

/** Makes documents under the Manuscript through the core and shows them in the binder. */
async function addDocuments(page, server, titles) {
  const summary = ok(await callCore(server, 'get_current_project'));
  const draft = summary.binder.find((r) => r.kind === 'draft_root');
  const ids = [];
  for (const title of titles) ids.push(ok(await callCore(server, 'create_document', { parent: draft.id, kind: 'document', title })).id);
  // A binder command makes the page read the project again.
  await (await binderRowFound(page, 'Manuscript')).click();
  await page.keyboard.press('Control+n');
  await binderRowFound(page, titles[titles.length - 1]);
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

const card = (page, title) => page.locator('.cork-card').filter({ has: page.locator(`.cork-card-title[value="${title}"]`) });

/** Shows the Manuscript as a corkboard in the pane. */
async function showCorkboard(page) {
  await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
  await page.locator('.view-switch-btn', { hasText: 'Corkboard' }).click();
  await page.locator('.corkboard').waitFor();
}

test('a card without a synopsis shows its excerpt, and one typed just before Close Project shows on the card and in the inspector after reopening', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Cards');
    const { ids } = await addDocuments(page, server, ['Harbour', 'Lighthouse']);
    const content = { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: '  ' }] }, { type: 'paragraph', attrs: {}, spans: [{ text: 'Light on the rocks.' }] }] };
    ok(await callCore(server, 'update_document', { args: { id: ids[1], content } }));
    await showCorkboard(page);
    // A card without a synopsis shows the start of its text, blank paragraphs left out.
    const excerpt = card(page, 'Lighthouse').locator('textarea.excerpt');
    await excerpt.waitFor();
    assert.equal(await excerpt.inputValue(), 'Light on the rocks.');
    await card(page, 'Harbour').locator('textarea').fill('Boats come in at dawn.');
    await closeProject(page);
    await openRecent(page, 'Cards');
    await showCorkboard(page);
    assert.equal(await card(page, 'Harbour').locator('textarea').inputValue(), 'Boats come in at dawn.');
    await card(page, 'Harbour').locator('.cork-card-open').click({ force: true });
    await inspector(page).locator('.inspector-title', { hasText: 'Harbour' }).waitFor();
    await page.waitForFunction(() => document.querySelector('#inspector-panel textarea')?.value === 'Boats come in at dawn.');
    assert.equal(ok(await callCore(server, 'get_document', { id: ids[0] })).synopsis, 'Boats come in at dawn.');
  });
});

test('a synopsis typed on a card in the other pane shows in the inspector once its document is active again', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Stale');
    await addDocuments(page, server, ['Harbour']);
    await page.locator('.binder-row', { hasText: 'Harbour' }).click();
    await inspector(page).getByRole('textbox', { name: 'Synopsis' }).waitFor();
    // The other pane shows the folder as cards; the inspector keeps showing Harbour.
    await page.getByRole('button', { name: 'Vertical' }).click();
    const second = page.locator('.editor-pane').nth(1);
    await second.click({ position: { x: 40, y: 10 } });
    await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
    await second.locator('.view-switch-btn', { hasText: 'Corkboard' }).click();
    await card(page, 'Harbour').locator('textarea').fill('Written on the card.');
    await page.locator('.primary-pane, .editor-pane').first().locator('.pane-title').click();
    await page.waitForFunction(() => document.querySelector('#inspector-panel textarea')?.value === 'Written on the card.');
  });
});

test('free card positions survive a reopen, and Tidy Up puts the cards back on the grid', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Free');
    const { ids } = await addDocuments(page, server, ['North', 'South']);
    await showCorkboard(page);
    await page.getByRole('tab', { name: 'Freeform' }).click();
    const head = card(page, 'North').locator('.cork-card-head');
    const box = await head.boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.move(box.x + 105, box.y + 65, { steps: 5 });
    await page.mouse.up();
    let stored;
    for (let i = 0; i < 100 && !stored?.card_pos; i++) {
      stored = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.id === ids[0]);
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.ok(stored.card_pos, 'the card position reached the core');
    await closeProject(page);
    await openRecent(page, 'Free');
    await showCorkboard(page);
    const style = await card(page, 'North').evaluate((el) => [el.style.left, el.style.top]);
    assert.deepEqual(style, [`${stored.card_pos.x}px`, `${stored.card_pos.y}px`]);
    assert.ok(stored.card_pos.x > 16);
    await screenshot(page, 'corkboard-free');
    await page.getByRole('button', { name: 'Tidy Up' }).click();
    await page.waitForFunction(() => document.querySelector('.cork-card')?.style.left === '16px');
  });
});

test('a card dropped on the other pane\'s text types nothing, and a grid drag reorders the folder', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Drops');
    const { draft, ids } = await addDocuments(page, server, ['Alpha', 'Beta']);
    await page.locator('.binder-row', { hasText: 'Alpha' }).click();
    await page.locator('.ProseMirror[contenteditable="true"]').click();
    await page.keyboard.type('Text of alpha.');
    await page.getByRole('button', { name: 'Vertical' }).click();
    const second = page.locator('.editor-pane').nth(1);
    await second.click({ position: { x: 40, y: 10 } });
    await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
    await second.locator('.view-switch-btn', { hasText: 'Corkboard' }).click();
    await page.locator('.corkboard').waitFor();
    await page.dragAndDrop('.cork-card:has(.cork-card-title[value="Beta"]) .cork-card-icon', '.editor-pane >> nth=0 >> .ProseMirror');
    await page.waitForTimeout(1000); // let a wrongly typed id reach the push
    assert.equal(await page.locator('.editor-pane').first().locator('.ProseMirror').innerText(), 'Text of alpha.');
    // Beta onto the left half of Alpha: the first place in the folder.
    const alpha = await card(page, 'Alpha').boundingBox();
    await page.dragAndDrop('.cork-card:has(.cork-card-title[value="Beta"]) .cork-card-icon', '.cork-card:has(.cork-card-title[value="Alpha"])', {
      targetPosition: { x: 10, y: alpha.height / 2 },
    });
    for (let i = 0; i < 100; i++) {
      const order = ok(await callCore(server, 'get_current_project'))
        .binder.filter((r) => r.parent === draft)
        .sort((a, b) => a.order - b.order)
        .map((r) => r.id);
      if (order[0] === ids[1]) return;
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.fail('the card never moved');
  });
});

test('an outliner drag reorders the binder, and is off while the table is sorted', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Outline');
    const { draft, ids } = await addDocuments(page, server, ['Opening', 'Middle', 'Ending']);
    await page.locator('.binder-row', { hasText: 'Manuscript' }).click();
    await page.locator('.view-switch-btn', { hasText: 'Outliner' }).click();
    const row = (id) => page.locator(`.outliner-row[data-row-id="${id}"]`);
    await row(ids[2]).waitFor();
    await page.locator('.outliner-head button', { hasText: 'Title' }).click();
    assert.equal(await row(ids[2]).getAttribute('draggable'), 'false');
    await page.getByRole('button', { name: 'Back to binder order' }).click();
    // Ending onto the top quarter of Opening: first in the Manuscript.
    const box = await row(ids[0]).boundingBox();
    await page.dragAndDrop(`.outliner-row[data-row-id="${ids[2]}"]`, `.outliner-row[data-row-id="${ids[0]}"]`, { targetPosition: { x: 40, y: 2 } });
    for (let i = 0; i < 100; i++) {
      const order = ok(await callCore(server, 'get_current_project'))
        .binder.filter((r) => r.parent === draft)
        .sort((a, b) => a.order - b.order)
        .map((r) => r.id);
      if (order[0] === ids[2]) {
        await page.locator('.binder-row').nth(1).filter({ hasText: 'Ending' }).waitFor();
        await screenshot(page, 'outliner');
        assert.ok(box.height > 0);
        return;
      }
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.fail('the row never moved');
  });
});

test('an outliner synopsis being typed stays in its field while the table scrolls far away, and is saved', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Long');
    const { ids } = await addDocuments(page, server, Array.from({ length: 300 }, (_, i) => `Scene ${i + 1}`));
    await (await binderRowFound(page, 'Manuscript')).click();
    await page.locator('.view-switch-btn', { hasText: 'Outliner' }).click();
    const first = page.locator(`.outliner-row[data-row-id="${ids[0]}"]`);
    await first.locator('.outliner-synopsis').dblclick();
    await page.keyboard.type('Typed while scrolling');
    // Far enough that the first rows are no longer in view or near it.
    await page.locator('.outliner-table').evaluate((table) => (table.scrollTop = table.scrollHeight));
    await page.locator(`.outliner-row[data-row-id="${ids[299]}"]`).waitFor();
    assert.equal(await first.locator('textarea').inputValue(), 'Typed while scrolling');
    await page.locator('.outliner-table').evaluate((table) => (table.scrollTop = 0));
    await first.locator('textarea').press('Control+Enter');
    await waitForDocument(server, ids[0], (doc) => doc.synopsis === 'Typed while scrolling', 'the synopsis');
  });
});

test('a collection made from the binder menu holds its document and is there again after reopening', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Gathered');
    await addDocuments(page, server, ['Clue']);
    await page.locator('.binder-row', { hasText: 'Clue' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Add to Collection' }).hover();
    await page.getByRole('menuitem', { name: 'New Collection…' }).click();
    const dialog = page.locator('.collection-dialog');
    await dialog.getByText('It holds 1 document.', { exact: false }).waitFor();
    await dialog.getByRole('textbox').first().fill('Evidence');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await page.locator('.collection-tab.active', { hasText: 'Evidence' }).waitFor();
    await page.locator('.collection-row', { hasText: 'Clue' }).waitFor();
    await closeProject(page);
    await openRecent(page, 'Gathered');
    await page.locator('.collection-tab', { hasText: 'Evidence' }).click();
    await page.locator('.collection-row', { hasText: 'Clue' }).waitFor();
    await screenshot(page, 'collection');
    await page.locator('.collection-tab', { hasText: 'Binder' }).click();
    await page.locator('.binder-tree').waitFor();
  });
});

test('Search Project finds a synopsis and a click on the hit opens its document', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Searching');
    const { ids } = await addDocuments(page, server, ['Lantern', 'Other']);
    ok(await callCore(server, 'update_document', { args: { id: ids[0], synopsis: 'A lighthouse keeper waits.' } }));
    await page.keyboard.press('Control+Shift+f');
    const popup = page.locator('.search-dialog');
    await popup.getByPlaceholder('Search titles, content, synopsis, notes…').fill('lighthouse');
    await popup.locator('.search-result', { hasText: 'Lantern' }).click();
    await popup.waitFor({ state: 'detached' });
    await page.locator('.pane-title', { hasText: 'Lantern' }).waitFor();
    await page.keyboard.press('Control+f');
    // The query and its hits outlive closing the popup.
    assert.equal(await popup.getByRole('textbox').inputValue(), 'lighthouse');
    await popup.getByRole('textbox').fill('nothing like this');
    await popup.getByText('No results.').waitFor();
  });
});

test('an attachment resized by its grip is sent once and keeps its size after reopening, and a JPEG copies', async (t) => {
  await withPage(t, async (page, server) => {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await page.goto(server.url);
    await createProject(page, 'Pictures');
    const { ids } = await addDocuments(page, server, ['Map']);
    const jpeg = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 200;
      canvas.height = 100;
      const g = canvas.getContext('2d');
      g.fillStyle = '#c33';
      g.fillRect(0, 0, 200, 100);
      return canvas.toDataURL('image/jpeg');
    });
    const added = ok(await callCore(server, 'add_image_attachment', { documentId: ids[0], dataUrl: jpeg, filename: 'map.jpg' }));
    await page.locator('.binder-row', { hasText: 'Map' }).click();
    await tab(page, 'Notes').click();
    await page.locator('.img-att-fit').click();
    const picture = page.locator('.img-att-picture');
    await picture.locator('img').waitFor();
    await page.waitForFunction(() => document.querySelector('.img-att-size .muted'));
    let resizes = 0;
    page.on('request', (request) => {
      if (request.method() === 'POST' && (request.postData() ?? '').includes('resize_image_attachment')) resizes += 1;
    });
    const box = await picture.boundingBox();
    await picture.hover();
    await page.mouse.move(box.x + box.width - 3, box.y + box.height - 3);
    await page.mouse.down();
    for (let step = 1; step <= 8; step++) await page.mouse.move(box.x + box.width - 3 - step * 5, box.y + box.height - 3);
    await page.mouse.up();
    const width = Math.round(box.width) - 40;
    await page.locator('.img-att-size', { hasText: `${width}×${width / 2}` }).waitFor();
    await closeProject(page);
    await openRecent(page, 'Pictures');
    const stored = ok(await callCore(server, 'list_image_attachments', { documentId: ids[0] })).find((a) => a.id === added.id);
    assert.deepEqual([stored.display_width, stored.display_height], [width, width / 2]);
    assert.equal(resizes, 1, "one resize, sent on release");
    await page.locator('.binder-row', { hasText: 'Map' }).click();
    await tab(page, 'Notes').click();
    await page.locator('.img-att-item').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Copy' }).click();
    await page.locator('.status-error, .status-message', { hasText: 'Image copied to clipboard.' }).waitFor();
  });
});

test('a snapshot is taken of the text just typed, compared with later words, and restored, the later text kept as a snapshot', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Snapshots');
    const id = await newDocument(page, server);
    await page.keyboard.type('The first draft.');
    await tab(page, 'Snapshots').click();
    await inspector(page).getByPlaceholder('Snapshot name (optional)').fill('Draft one');
    await inspector(page).getByRole('button', { name: 'Take' }).click();
    await inspector(page).locator('.snapshot-row', { hasText: 'Draft one' }).waitFor();
    await page.locator('.ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' Then a second thought.');
    await inspector(page).locator('.snapshot-row', { hasText: 'Draft one' }).click();
    await inspector(page).getByRole('button', { name: 'Compare with current' }).click();
    const compare = page.locator('.compare-dialog');
    await compare.locator('.compare-body ins', { hasText: 'second' }).waitFor();
    assert.equal(await compare.locator('.compare-body del').count(), 0);
    page.once('dialog', (d) => d.accept());
    await compare.getByRole('button', { name: 'Restore this snapshot' }).click();
    await page.locator('.ProseMirror', { hasText: /^The first draft\.$/ }).waitFor();
    assert.equal(await storedText(server, id), 'The first draft.');
    const kept = ok(await callCore(server, 'list_snapshots', { documentId: id }));
    assert.equal(kept.length, 2);
    const previous = kept.find((s) => s.name !== 'Draft one');
    assert.match(ok(await callCore(server, 'get_snapshot', { documentId: id, snapshotId: previous.id })).content.blocks.map((b) => b.spans.map((s) => s.text).join('')).join(''), /Then a second thought\./);
  });
});
