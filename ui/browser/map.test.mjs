// The relationship map against the real core: cards placed by themselves,
// a relation drawn on the board kept on the right sheet, delete and undo,
// a forged paste, a refused save, a read-only project, and the workspace
// under the map.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, routeCommands, screenshot, withPage, writeMarker } from './harness.mjs';
import { addCharacters, closeProject, createProject, newDocument, openMap, storedMap, until } from './steps.mjs';

const cardBox = async (page, name) => page.locator('.rm-card').filter({ hasText: name }).boundingBox();

/** Presses at a screen point, moves by (dx, dy) in steps and lets go. */
async function dragBy(page, at, dx, dy) {
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.mouse.move(at.x + dx, at.y + dy, { steps: 6 });
  await page.mouse.up();
}

/** Drags the right join dot of one card onto another card. */
async function joinCards(page, from, to) {
  const card = page.locator('.rm-card').filter({ hasText: from });
  await card.hover();
  const dot = await card.locator('.rm-join-right').boundingBox();
  const target = await cardBox(page, to);
  await page.mouse.move(dot.x + dot.width / 2, dot.y + dot.height / 2);
  await page.mouse.down();
  await page.mouse.move(dot.x + 30, dot.y + 10, { steps: 4 });
  await page.mouse.move(target.x + target.width / 2, target.y + target.height / 2, { steps: 8 });
  await page.mouse.up();
}

test('cards are placed by themselves, and a relation drawn between two cards is kept on the sheet it starts from', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Cast');
    await addCharacters(page, ['Ana', 'Berto', 'Carmen']);
    await openMap(page, 3);
    const places = await until(async () => {
      const { map } = await storedMap(server);
      return Object.keys(map.characters).length === 3 ? map.characters : null;
    }, 'the places stored');
    const boxes = Object.values(places).map((p) => ({ x: p.x, y: p.y }));
    for (const [i, a] of boxes.entries())
      for (const b of boxes.slice(i + 1)) assert.ok(Math.abs(a.x - b.x) >= 108 || Math.abs(a.y - b.y) >= 146, 'no two cards overlap');

    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-root').waitFor({ state: 'detached' });
    // Ana's sheet stays open in the pane while the map is open.
    await page.getByRole('tab', { name: 'Characters' }).click();
    await page.locator('.character-row').filter({ hasText: 'Ana' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Open sheet' }).click();
    await page.locator('.sheet-panel').waitFor();
    await openMap(page, 3);
    await joinCards(page, 'Ana', 'Berto');
    await page.locator('.rm-details').filter({ hasText: 'Relationship' }).waitFor();
    const { relationships } = await until(async () => {
      const stored = await storedMap(server);
      return stored.relationships.length === 1 ? stored : null;
    }, 'the relationship saved');
    const rows = ok(await callCore(server, 'get_current_project')).binder;
    const ana = rows.find((r) => r.title === 'Ana');
    const berto = rows.find((r) => r.title === 'Berto');
    assert.equal(relationships[0].from, ana.id);
    assert.equal(relationships[0].to, berto.id);
    const sheet = ok(await callCore(server, 'get_document', { id: ana.id })).sheet;
    assert.deepEqual(sheet.relations.map((r) => r.target), [berto.id]);

    // Its name on the line, and a note beside the cards.
    await page.getByRole('textbox', { name: 'What Ana is to Berto' }).fill('Sister');
    await page.locator('.rm-label').filter({ hasText: 'Sister' }).waitFor();
    await page.locator('.rm-board').click({ position: { x: 560, y: 560 } });
    await page.keyboard.press('n');
    await page.keyboard.type('They meet at the harbour.');
    await page.keyboard.press('Escape');
    await page.locator('.rm-item-note').filter({ hasText: 'harbour' }).waitFor();
    await screenshot(page, 'map-board');
    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-root').waitFor({ state: 'detached' });
    await until(async () => (await page.locator('.sheet-relation select').evaluateAll((s) => s.map((e) => e.value))).includes(berto.id), 'the relation shown on the open sheet');
  });
});

test('the map opened on a character from the Characters panel; delete hides her and Ctrl+Z brings her back', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Hide');
    await addCharacters(page, ['Ana', 'Berto']);
    // Opened from the Characters panel on Ana: she is selected, with her details.
    await page.getByRole('tab', { name: 'Characters' }).click();
    await page.locator('.character-row').filter({ hasText: 'Ana' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'See on the relationship map' }).click();
    await page.locator('.rm-details').filter({ hasText: 'Part in the story' }).filter({ hasText: 'Ana' }).waitFor();
    // The cards are drawn in batches, so her card may come a frame after her details.
    await until(async () => (await page.locator('.rm-card.selected').filter({ hasText: 'Ana' }).count()) === 1, 'her card selected');
    const ana = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.title === 'Ana').id;
    await page.keyboard.press('Delete');
    await until(async () => (await page.locator('.rm-card').count()) === 1, 'the card hidden');
    await until(async () => (await storedMap(server)).map.characters[ana]?.hidden === true, 'the hidden card stored');
    await page.keyboard.press('Control+z');
    await until(async () => (await page.locator('.rm-card').count()) === 2, 'the card back');
    await until(async () => (await storedMap(server)).map.characters[ana]?.hidden === undefined, 'the shown card stored');
  });
});

const ID = (n) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

test('a forged paste saves only what the core reads, and later saves still go through', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Paste');
    await addCharacters(page, ['Ana']);
    await openMap(page, 1);
    const frame = (n) => ({ id: ID(n), x: 0, y: 0, width: 190, height: 150 });
    const forged = {
      project: 'elsewhere',
      items: [
        { ...frame(1), kind: 'Note', text: 'bad kind' },
        { ...frame(2), kind: 'note', x: '1', text: 'bad number' },
        { ...frame(3), kind: 'note', id: 'abc', text: 'bad id' },
        { ...frame(4), kind: 'note', text: 'kept', width: 1e39 },
        { ...frame(5), kind: 'image', image: ID(9) },
        { ...frame(6), kind: 'note', text: 'also kept', x: 400 },
      ],
      arrows: [
        { id: ID(20), from: ID(4), to: ID(6) },
        { id: ID(21), from: ID(4), to: ID(1) },
      ],
    };
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('application/x-wrenmoor-map', text);
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, JSON.stringify(forged));
    const { map } = await until(async () => {
      const stored = await storedMap(server);
      return stored.map.items.length ? stored : null;
    }, 'the paste saved');
    assert.deepEqual(map.items.map((i) => i.text).sort(), ['also kept', 'kept']);
    assert.ok(map.items.every((i) => i.kind === 'note' && i.width >= 4 && !Object.values(frame(0)).includes(i.id)));
    assert.equal(map.arrows.length, 1);
    assert.deepEqual([map.arrows[0].from, map.arrows[0].to].sort(), map.items.map((i) => i.id).sort());
    // The map still saves: a note added by key reaches the core.
    await page.keyboard.press('Escape');
    await page.locator('.rm-board').click({ position: { x: 600, y: 500 } });
    await page.keyboard.press('n');
    await page.keyboard.type('later');
    await until(async () => (await storedMap(server)).map.items.some((i) => i.text === 'later'), 'a later save');
  });
});

test('a refused save keeps the map open with its changes, and Save does not say "Project saved"', async (t) => {
  await withPage(t, async (page, server) => {
    let refuse = true;
    await page.route('**/invoke', (route) => {
      const { cmd } = JSON.parse(route.request().postData() ?? '{}');
      if (!refuse || cmd !== 'save_relationship_map') return route.continue();
      const err = 'invalid args `map` for command `save_relationship_map`: refused';
      return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ err }) });
    });
    await page.goto(server.url);
    await createProject(page, 'Refused');
    await openMap(page);
    await page.locator('.rm-empty').waitFor();
    await page.keyboard.press('n');
    await page.keyboard.type('keep me');
    await page.locator('.rm-notice').filter({ hasText: 'invalid args' }).waitFor();
    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-notice').filter({ hasText: 'invalid args' }).waitFor();
    await page.keyboard.press('Control+s');
    await page.locator('.rm-notice').filter({ hasText: 'invalid args' }).waitFor();
    assert.equal(await page.locator('.rm-notice').filter({ hasText: 'Project saved' }).count(), 0);
    assert.equal(await page.locator('.rm-item-note').filter({ hasText: 'keep me' }).count(), 1);
    assert.equal(await page.locator('.rm-root').count(), 1);
    refuse = false;
    await page.keyboard.press('Control+s');
    await page.locator('.rm-notice').filter({ hasText: 'Project saved' }).waitFor();
    assert.ok((await storedMap(server)).map.items.some((i) => i.text === 'keep me'));
    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-root').waitFor({ state: 'detached' });
  });
});

test('a read-only project never changes the map', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Locked');
    await addCharacters(page, ['Ana', 'Berto']);
    const path = ok(await callCore(server, 'get_current_project')).path;
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    await closeProject(page);
    writeMarker(path, { state: 'open', heartbeat: new Date() });
    const calls = await routeCommands(page, {});
    await server.answerDialog(path);
    await page.getByRole('button', { name: 'Open Existing File' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Open read-only' }).click();
    await page.locator('.binder-row.root').first().waitFor();
    // Shown at automatic places that are not stored.
    await openMap(page, 2);
    const ana = page.locator('.rm-card').filter({ hasText: 'Ana' });
    const before = await ana.boundingBox();
    await dragBy(page, { x: before.x + 50, y: before.y + 60 }, 100, 40);
    await ana.click();
    await page.keyboard.press('Delete');
    await page.keyboard.press('n');
    await page.locator('.rm-board').dblclick({ position: { x: 700, y: 500 } });
    assert.equal(await page.locator('.rm-card').count(), 2);
    assert.equal(await page.locator('.rm-item').count(), 0);
    assert.equal(await page.locator('.rm-toolbar').count(), 0);
    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-root').waitFor({ state: 'detached' });
    assert.equal(calls.filter((c) => c.cmd === 'save_relationship_map').length, 0);
    const { map } = await storedMap(server);
    assert.deepEqual(map.characters, {});
  });
});

test('an empty text goes when its writing ends; a card and a note move together; a short press only selects; Escape during a drag puts them back', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Moves');
    await addCharacters(page, ['Ana']);
    await openMap(page, 1);
    const ana = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.title === 'Ana').id;
    // A text whose writing ends empty goes; a note stays.
    await page.keyboard.press('t');
    await page.locator('.rm-item-text.writing').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.rm-item-text').waitFor({ state: 'detached' });
    await page.keyboard.press('n');
    await page.keyboard.type('note');
    await page.keyboard.press('Escape');
    const stored = () => until(async () => {
      const { map } = await storedMap(server);
      return map.items.length && map.characters[ana] ? { card: map.characters[ana], note: map.items[0] } : null;
    }, 'the card and the note stored');
    const before = await stored();
    const card = page.locator('.rm-card');
    const box = await card.boundingBox();
    const at = { x: box.x + 54, y: box.y + 60 };
    await page.locator('.rm-item-note').click();
    // A press that moves 3 px is a click: with Shift it adds the card to the selection.
    await page.keyboard.down('Shift');
    await dragBy(page, at, 3, 0);
    await page.keyboard.up('Shift');
    await until(async () => (await page.locator('.rm-node.selected').count()) === 2, 'the card and the note selected');
    assert.deepEqual(await card.boundingBox(), box);
    // Escape mid-drag: nothing moves.
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.mouse.move(at.x + 60, at.y + 20, { steps: 5 });
    await page.keyboard.press('Escape');
    await page.mouse.up();
    assert.deepEqual(await card.boundingBox(), box);
    const zoom = await page.evaluate(() => new DOMMatrix(getComputedStyle(document.querySelector('.rm-layer')).transform).a);
    await dragBy(page, at, 100 * zoom, 50 * zoom);
    const after = await until(async () => {
      const now = await stored();
      return now.card.x !== before.card.x ? now : null;
    }, 'the move stored');
    assert.deepEqual([after.card.x - before.card.x, after.card.y - before.card.y], [100, 50]);
    assert.deepEqual([after.note.x - before.note.x, after.note.y - before.note.y], [100, 50]);
  });
});

test('with the lock on, dragging a card pans the board and leaves the card, and a task can still be ticked', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Lock');
    await addCharacters(page, ['Ana']);
    await openMap(page, 1);
    await page.getByRole('button', { name: 'To-do list', exact: true }).click();
    await page.getByRole('textbox', { name: 'Task' }).fill('Find the letter');
    await page.keyboard.press('Escape');
    const ana = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.title === 'Ana').id;
    const place = await until(async () => {
      const { map } = await storedMap(server);
      return map.items[0]?.tasks?.[0]?.text === 'Find the letter' ? map.characters[ana] : null;
    }, 'the task stored');
    await page.getByRole('button', { name: 'Lock the map' }).click();
    await page.locator('.rm-toolbar').waitFor({ state: 'detached' });
    const card = page.locator('.rm-card');
    const before = await card.boundingBox();
    await dragBy(page, { x: before.x + 50, y: before.y + 60 }, 100, 40);
    const after = await card.boundingBox();
    assert.deepEqual([Math.round(after.x - before.x), Math.round(after.y - before.y)], [100, 40]);
    await page.getByRole('checkbox', { name: 'Find the letter' }).check();
    await until(async () => (await storedMap(server)).map.items[0].tasks[0].done, 'the ticked task stored');
    assert.deepEqual((await storedMap(server)).map.characters[ana], place);
  });
});

test('while a pan shows the picture of the board, a press still selects the card under it, and the live board comes back where the view went', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Pan');
    await addCharacters(page, ['Ana', 'Bruno']);
    await openMap(page, 2);
    const box = await cardBox(page, 'Ana');
    const board = await page.locator('.rm-board').boundingBox();
    await page.mouse.move(board.x + board.width - 60, board.y + 120);
    // A horizontal wheel pans the view 30 px left; once the view is still the live board shows, moved with it.
    await page.mouse.wheel(30, 0);
    await until(async () => Math.round((await cardBox(page, 'Ana')).x - box.x) === -30 && (await page.locator('.rm-snapshot:not([hidden])').count()) === 0, 'the live board back');
    assert.equal(await page.locator('.rm-layer').evaluate((el) => getComputedStyle(el).visibility), 'visible');
    const now = await cardBox(page, 'Ana');
    assert.deepEqual([Math.round(now.x - box.x), Math.round(now.y - box.y)], [-30, 0]);
    // A press right after the next wheel, while the picture shows, goes to the card where it now shows.
    await page.mouse.wheel(30, 0);
    await page.mouse.click(now.x + 54 - 30, now.y + 60);
    await until(async () => (await page.locator('.rm-card.selected').filter({ hasText: 'Ana' }).count()) === 1, 'Ana selected');
    // The picture shown in the board's place holds what the board shows.
    const picture = await page.evaluate(() => {
      document.querySelector('.rm-board').dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: 600, clientY: 300, deltaX: 1 }));
      const shown = document.querySelector('.rm-snapshot');
      const copy = document.createElement('canvas');
      copy.width = shown.width;
      copy.height = shown.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(shown, 0, 0);
      const pixels = ctx.getImageData(0, 0, copy.width, copy.height).data;
      let painted = 0;
      for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) painted++;
      return { hidden: shown.hidden, painted };
    });
    assert.equal(picture.hidden, false);
    assert.ok(picture.painted > 2 * 108 * 146, `the two cards drawn in the picture (${picture.painted} pixels)`);
  });
});

test('the workspace under the open map is hidden and holds no selection; closed, typing goes on at the caret it had', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Caret');
    await newDocument(page, server);
    await page.keyboard.type('Hello world');
    for (let i = 0; i < 6; i++) await page.keyboard.press('ArrowLeft');
    await openMap(page);
    const under = () =>
      page.evaluate(() => ({
        body: getComputedStyle(document.querySelector('.ws-body')).visibility,
        ranges: document.getSelection().rangeCount,
      }));
    assert.deepEqual(await under(), { body: 'hidden', ranges: 0 });
    await page.keyboard.press('Control+Shift+G');
    await page.locator('.rm-root').waitFor({ state: 'detached' });
    assert.equal((await under()).body, 'visible');
    await page.keyboard.type(',');
    await until(async () => (await page.locator('.ProseMirror').textContent()) === 'Hello, world', 'the comma typed at the caret');
  });
});
