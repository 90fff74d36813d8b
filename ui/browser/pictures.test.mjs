// Pictures in the text against the real core: a large photo dropped in is
// stored within the limits and keeps its layout and size through a reopen;
// a pasted picture record the core could not read is refused and typing
// afterwards is still stored.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';
import { createProject, newDocument } from './steps.mjs';

async function stored(server, id, predicate, what) {
  for (let i = 0; i < 200; i++) {
    const { content } = ok(await callCore(server, 'get_document', { id }));
    if (predicate(content)) return content;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never reached the core`);
}

const images = (content) => content.blocks.filter((b) => b.type === 'image');

/** Drops a JPEG of the given size, drawn in the page, on the text. */
function dropPhoto(page, width, height) {
  return page.evaluate(
    async ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const g = canvas.getContext('2d');
      const gradient = g.createLinearGradient(0, 0, w, h);
      gradient.addColorStop(0, '#204060');
      gradient.addColorStop(1, '#e0a040');
      g.fillStyle = gradient;
      g.fillRect(0, 0, w, h);
      const blob = await new Promise((done) => canvas.toBlob(done, 'image/jpeg', 0.8));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'harbour.jpg', { type: 'image/jpeg' }));
      const text = document.querySelector('.ProseMirror');
      const box = text.getBoundingClientRect();
      text.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true, clientX: box.left + 20, clientY: box.top + 10 }));
    },
    [width, height],
  );
}

test('a 6000×3000 JPEG dropped in is stored within the limits, and wrap and size survive a reopen', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Photos');
    const id = await newDocument(page, server);
    await page.keyboard.type('The harbour at dawn.');
    await dropPhoto(page, 6000, 3000);
    const content = await stored(server, id, (c) => images(c).length === 1, 'the picture');
    const [picture] = images(content);
    assert.equal(picture.ratio, 2);
    const url = ok(await callCore(server, 'get_text_image', { id: picture.id }));
    assert.match(url, /^data:image\/(webp|jpeg);base64,/);
    const size = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, url);
    assert.deepEqual(size, [4096, 2048]);
    assert.ok((url.length * 3) / 4 <= 8 * 1024 * 1024);

    await page.locator('.picture-panel').getByRole('button', { name: 'Wrap text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'wrap', 'the wrap');
    const slider = page.locator('.picture-panel input[type="range"]').first();
    await slider.focus();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    // Leaving the panel ends the change (a click beside it, clear of the panel however wide the editor is).
    await page.locator('.binder-header-title').click();
    const wrapped = images(await stored(server, id, (c) => images(c)[0]?.width === 0.48, 'the new width'))[0];
    assert.equal(wrapped.align, 'left');
    await screenshot(page, 'picture-wrapped');
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();

    await server.restart();
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    await page.locator('.recent-item').filter({ hasText: 'Photos' }).click();
    await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
    await page.locator('.binder-row').filter({ hasText: 'Untitled' }).first().click();
    const shown = page.locator('.ProseMirror .text-image');
    await shown.waitFor();
    assert.equal(await shown.getAttribute('data-layout'), 'wrap');
    assert.equal(await shown.evaluate((e) => e.style.getPropertyValue('--w')), '0.48');
    await page.locator('.ProseMirror .text-image img[src^="data:image/"]').waitFor();
  });
});

test('a pasted picture with an unknown layout is refused and later typing is stored', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Paste');
    const id = await newDocument(page, server);
    await dropPhoto(page, 300, 200);
    const [picture] = images(await stored(server, id, (c) => images(c).length === 1, 'the picture'));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+End');
    const paste = (record) =>
      page.evaluate((json) => {
        const data = new DataTransfer();
        const img = document.createElement('img');
        img.setAttribute('data-picture', json);
        data.setData('text/html', `<p>before</p>${img.outerHTML}<p>after</p>`);
        document.querySelector('.ProseMirror').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, JSON.stringify(record));
    await paste({ ...picture, type: undefined, layout: 'zzz' });
    await paste({ ...picture, type: undefined, align: 'middle' });
    await page.keyboard.type(' and more words');
    const content = await stored(server, id, (c) => JSON.stringify(c).includes('and more words'), 'the typing after the paste');
    assert.equal(images(content).length, 1);
    await paste({ ...picture, type: undefined, layout: 'wrap', width: 9 });
    const later = await stored(server, id, (c) => images(c).length === 2, 'the readable pasted picture');
    assert.equal(images(later)[1].width, 0.75);
  });
});

test('Insert › Image… puts the chosen picture after the paragraph with the cursor', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Menu');
    const id = await newDocument(page, server);
    await page.keyboard.type('A line of text.');
    const png = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGP4z8DwHwQZGBgAHvQD/Xl8YvQAAAAASUVORK5CYII=',
      'base64',
    );
    const chooser = page.waitForEvent('filechooser');
    await page.locator('.menubar-button', { hasText: 'Insert' }).click();
    await page.getByRole('menuitem', { name: 'Image…' }).click();
    await (await chooser).setFiles({ name: 'dot.png', mimeType: 'image/png', buffer: png });
    const content = await stored(server, id, (c) => images(c).length === 1, 'the picture');
    assert.deepEqual(content.blocks.map((b) => b.type), ['paragraph', 'image', 'paragraph']);
  });
});

test('dragging a corner of a centred picture widens it on both sides and snaps to a half; Escape during a drag changes nothing', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Resize');
    const id = await newDocument(page, server);
    await page.keyboard.type('Above.');
    await dropPhoto(page, 400, 200);
    const [first] = images(await stored(server, id, (c) => images(c).length === 1, 'the picture'));
    const textWidth = await page.locator('.ProseMirror').evaluate((e) => e.clientWidth);
    const corner = page.locator('.ProseMirror .text-image.selected .text-image-corner.se');
    const box = await corner.boundingBox();
    const start = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    // Escape in the middle of a drag leaves it as it was.
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 30, start.y, { steps: 4 });
    await page.keyboard.press('Escape');
    await page.mouse.up();
    assert.equal(images(ok(await callCore(server, 'get_document', { id })).content)[0].width, first.width);
    // A centred picture grows on both sides (twice the pointer's travel); near half the text width it snaps to 0.5.
    const wanted = ((0.5 - first.width) * textWidth) / 2 + 2;
    await corner.hover();
    await page.mouse.down();
    await page.mouse.move(start.x + wanted, start.y, { steps: 6 });
    await page.locator('.text-image-badge').filter({ hasText: '50 %' }).waitFor();
    await page.mouse.up();
    await stored(server, id, (c) => images(c)[0]?.width === 0.5, 'the snapped width');
    // Behind the text it is still drawn (placed freely, outside the flow).
    await page.locator('.picture-panel').getByRole('button', { name: 'Behind text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'behind' && images(c)[0]?.x === 0.25, 'the move behind the text');
    const frame = await page.locator('.ProseMirror .text-image[data-layout="behind"] .text-image-frame').boundingBox();
    assert.ok(frame && Math.abs(frame.width - textWidth / 2) < 2, `the picture behind the text is drawn ${JSON.stringify(frame)}`);
    await screenshot(page, 'picture-behind');
  });
});
