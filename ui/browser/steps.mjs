// Steps the workspace tests share: making a Blank project, a new document
// with the cursor in its text, closing the project, and waiting for a
// condition (never a fixed time).
import assert from 'node:assert/strict';
import { callCore, createBlankProject, ok } from './harness.mjs';

/** A Blank project of that name, made from the start screen. */
export const createProject = createBlankProject;

/** Ctrl+N, then a click in the new text; resolves with the document's id. */
export async function newDocument(page, server) {
  const before = new Set(ok(await callCore(server, 'get_current_project')).binder.map((r) => r.id));
  await page.keyboard.press('Control+n');
  await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
  const rows = ok(await callCore(server, 'get_current_project')).binder;
  await page.locator('.ProseMirror').click();
  return rows.find((r) => !before.has(r.id)).id;
}

export async function closeProject(page) {
  await page.locator('.menubar-button', { hasText: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Close Project' }).click();
  await page.locator('.templates-root').waitFor();
}

/** Polls check until it gives a truthy value, which it resolves with. */
export async function until(check, what) {
  for (let i = 0; i < 200; i++) {
    const value = await check();
    if (value) return value;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never happened`);
}

/** The document's text, its blocks joined by line breaks. */
export async function storedText(server, id) {
  const { content } = ok(await callCore(server, 'get_document', { id }));
  return content.blocks.map((b) => (b.spans ?? []).map((s) => s.text).join('')).join('\n');
}

/** Adds characters by name in the binder column's Characters tab, then goes back to the binder. */
export async function addCharacters(page, names) {
  await page.getByRole('tab', { name: 'Characters' }).click();
  for (const name of names) {
    await page.getByRole('textbox', { name: 'Add a character…' }).fill(name);
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.locator('.character-row').filter({ hasText: name }).waitFor();
  }
  await page.getByRole('tab', { name: 'Binder' }).click();
}

/** Opens the relationship map with its key and waits until every character has a card. */
export async function openMap(page, cards) {
  await page.keyboard.press('Control+Shift+G');
  await page.locator('.rm-root').waitFor();
  if (cards !== undefined) await until(async () => (await page.locator('.rm-card').count()) === cards, `${cards} cards on the map`);
}

/** The map and relationships as the core holds them. */
export async function storedMap(server) {
  return ok(await callCore(server, 'get_relationship_map'));
}

/**
 * Stores a picture drawn by the browser itself (one colour with a band of
 * another across its top) as the wallpaper, with these appearance settings
 * and these general preferences.
 */
export async function chooseWallpaper(page, server, { base, band, type = 'image/png' }, wallpaper, general = {}) {
  await page.goto('about:blank');
  const picture = await page.evaluate(
    ([base, band, type]) => {
      const canvas = document.createElement('canvas');
      canvas.width = 160;
      canvas.height = 160;
      const context = canvas.getContext('2d');
      context.fillStyle = base;
      context.fillRect(0, 0, 160, 160);
      context.fillStyle = band;
      context.fillRect(0, 0, 160, 24);
      return canvas.toDataURL(type);
    },
    [base, band, type],
  );
  const file = ok(await callCore(server, 'set_wallpaper', { dataUrl: picture }));
  const prefs = ok(await callCore(server, 'get_preferences'));
  ok(
    await callCore(server, 'update_preferences', {
      prefs: { ...prefs, general: { ...prefs.general, ...general }, appearance: { ...prefs.appearance, wallpaper: { file, ...wallpaper } } },
    }),
  );
}
