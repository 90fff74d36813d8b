// "Save as a picture…" on the relationship map against the real core: the
// page draws the whole map and the core writes it where its dialog says.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { withPage } from './harness.mjs';
import { addCharacters, createProject, openMap, storedMap, until } from './steps.mjs';

/** Width, height and format as ImageMagick reads the file. */
/** A new project with these characters, its map open; resolves with their stored places. */
async function mapOf(page, server, project, names) {
  await page.goto(server.url);
  await createProject(page, project);
  await addCharacters(page, names);
  await openMap(page, names.length);
  return until(async () => {
    const { map } = await storedMap(server);
    return Object.keys(map.characters).length === names.length ? Object.values(map.characters) : null;
  }, 'the places stored');
}

/** Keeps a copy of a written picture beside the screenshots. */
function keepForALook(path, name) {
  const shots = join(import.meta.dirname, '..', '..', 'build', 'browser-shots');
  mkdirSync(shots, { recursive: true });
  copyFileSync(path, join(shots, name));
}

const identify = (path) => execFileSync('identify', ['-format', '%w %h %m', path], { encoding: 'utf8' }).trim();

test('save as a picture writes a PNG of the whole map at twice its size', async (t) => {
  await withPage(t, async (page, server) => {
    const places = await mapOf(page, server, 'Picture', ['Ana', 'Berto']);

    const path = join(server.home, 'Documents', 'cast.png');
    await server.answerDialog(path);
    await page.getByRole('button', { name: 'Save as a picture…' }).click();
    await page.locator('.rm-notice').filter({ hasText: `Saved to ${path}` }).waitFor();
    assert.ok(existsSync(path));

    // The cards' extent with 60 units around it, drawn at scale 2 (a small map).
    const xs = places.map((p) => p.x);
    const ys = places.map((p) => p.y);
    const w = Math.max(...xs) + 108 - Math.min(...xs) + 120;
    const h = Math.max(...ys) + 146 - Math.min(...ys) + 120;
    assert.equal(identify(path), `${w * 2} ${h * 2} PNG`);
    // Not a blank picture: the ground, the cards and their names are in it.
    const colours = Number(execFileSync('identify', ['-format', '%k', path], { encoding: 'utf8' }));
    assert.ok(colours > 50, `only ${colours} colours in the picture`);
    keepForALook(path, 'map-picture.png');
  });
});

// As a web view does that will not read back a canvas that drew an SVG with a foreignObject.
const TAINT_SVG_CANVASES = () => {
  const tainted = new WeakSet();
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    if (image instanceof HTMLImageElement && image.src.startsWith('data:image/svg+xml')) tainted.add(this.canvas);
    return draw.call(this, image, ...rest);
  };
  const read = HTMLCanvasElement.prototype.toDataURL;
  HTMLCanvasElement.prototype.toDataURL = function (...args) {
    if (tainted.has(this)) throw new DOMException('The canvas has been tainted by cross-origin data.', 'SecurityError');
    return read.apply(this, args);
  };
};

test('where the copy of the board cannot be read back, the picture is drawn from the map itself', async (t) => {
  await withPage(t, async (page, server) => {
    await page.addInitScript(TAINT_SVG_CANVASES);
    const places = await mapOf(page, server, 'Drawn', ['Ana', 'Berto']);
    // A note on the board, drawn too.
    await page.keyboard.press('n');
    await page.keyboard.type('The storm');
    await page.keyboard.press('Escape');
    const items = await until(async () => {
      const { map } = await storedMap(server);
      return map.items.length === 1 && map.items[0].text === 'The storm' ? map.items : null;
    }, 'the note stored');

    const path = join(server.home, 'Documents', 'drawn.png');
    await server.answerDialog(path);
    await page.getByRole('button', { name: 'Save as a picture…' }).click();
    await page.locator('.rm-notice').filter({ hasText: `Saved to ${path}` }).waitFor();
    const boxes = [...places.map((p) => ({ x: p.x, y: p.y, w: 108, h: 146 })), ...items.map((i) => ({ x: i.x, y: i.y, w: i.width, h: i.height }))];
    const w = Math.max(...boxes.map((b) => b.x + b.w)) - Math.min(...boxes.map((b) => b.x)) + 120;
    const h = Math.max(...boxes.map((b) => b.y + b.h)) - Math.min(...boxes.map((b) => b.y)) + 120;
    assert.equal(identify(path), `${Math.ceil(w) * 2} ${Math.ceil(h) * 2} PNG`);
    const colours = Number(execFileSync('identify', ['-format', '%k', path], { encoding: 'utf8' }));
    assert.ok(colours > 50, `only ${colours} colours in the picture`);
    keepForALook(path, 'map-picture-drawn.png');
  });
});

test('a cancelled save as a picture writes nothing and says nothing', async (t) => {
  await withPage(t, async (page, server) => {
    await mapOf(page, server, 'Cancelled', ['Ana']);
    await server.answerDialog(null);
    const answered = page.waitForResponse((r) => r.url().endsWith('/invoke') && r.request().postData()?.includes('"export_relationship_map"'));
    await page.getByRole('button', { name: 'Save as a picture…' }).click();
    assert.equal(await (await answered).text(), '{"ok":null}');
    await until(async () => (await page.locator('.rm-notice').count()) === 0, 'the notice gone');
  });
});
