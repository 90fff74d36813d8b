// Pictures in the text against the real core: a large photo dropped in is
// stored within the limits and keeps its layout and size through a reopen;
// a pasted picture record the core could not read is refused and typing
// afterwards is still stored; pictures dragged in the text and on the page
// are moved once and stay where they were put; the caret passes floating
// pictures; a wrapped picture lines up with the text beside it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';
import { createProject, newDocument, until } from './steps.mjs';

async function stored(server, id, predicate, what) {
  for (let i = 0; i < 200; i++) {
    const { content } = ok(await callCore(server, 'get_document', { id }));
    if (predicate(content)) return content;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never reached the core`);
}

const images = (content) => content.blocks.filter((b) => b.type === 'image');
/** Every picture of the text, block or in a sentence, with the index of its block. */
const allPictures = (content) =>
  content.blocks.flatMap((b, block) => [
    ...(b.type === 'image' ? [{ ...b, block }] : []),
    ...(b.spans ?? []).filter((s) => s.image).map((s) => ({ ...s.image, block, inline: true })),
  ]);

/** Ctrl+S, a new core on the same files, and the project and its document opened again. */
async function saveAndReopen(page, server, name) {
  await page.keyboard.press('Control+s');
  await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
  await server.restart();
  await page.goto(server.url);
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  await page.locator('.binder-row').filter({ hasText: 'Untitled' }).first().click();
  await page.locator('.ProseMirror .text-image img[src^="data:image/"]').first().waitFor();
}

/** Presses at from, moves in steps to to and lets go (Alt held when asked). */
async function drag(page, from, to, { alt = false } = {}) {
  await page.mouse.move(from.x, from.y);
  if (alt) await page.keyboard.down('Alt');
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
  if (alt) await page.keyboard.up('Alt');
}

const centreOf = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

/** Drops a JPEG of the given size, drawn in the page, on the text (at the end of the paragraph holding `after`, when given). */
function dropPhoto(page, width, height, after = null) {
  return page.evaluate(
    async ([w, h, after]) => {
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
      let point = { x: box.left + 20, y: box.top + 10 };
      const holder = after && [...text.querySelectorAll('p')].find((p) => p.textContent.includes(after));
      if (holder) {
        const range = document.createRange();
        range.selectNodeContents(holder);
        const rects = [...range.getClientRects()];
        const last = rects[rects.length - 1] ?? holder.getBoundingClientRect();
        point = { x: last.right - 1, y: last.top + last.height / 2 };
      }
      text.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true, clientX: point.x, clientY: point.y }));
    },
    [width, height, after],
  );
}

/** A new project with one document holding the text and a picture dropped on it; resolves with the document's id and content. */
async function documentWithPicture(page, server, name, text, [width, height], after = null) {
  await page.goto(server.url);
  await createProject(page, name);
  const id = await newDocument(page, server);
  if (text) await page.keyboard.type(text);
  await dropPhoto(page, width, height, after);
  return { id, content: await stored(server, id, (c) => images(c).length === 1, 'the picture') };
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
    await saveAndReopen(page, server, 'Photos');
    const shown = page.locator('.ProseMirror .text-image');
    await shown.waitFor();
    assert.equal(await shown.getAttribute('data-layout'), 'wrap');
    assert.equal(await shown.evaluate((e) => e.style.getPropertyValue('--w')), '0.48');
    await page.locator('.ProseMirror .text-image img[src^="data:image/"]').waitFor();
  });
});

test('a pasted picture with an unknown layout is refused and later typing is stored', async (t) => {
  await withPage(t, async (page, server) => {
    const { id, content: dropped } = await documentWithPicture(page, server, 'Paste', '', [300, 200]);
    const [picture] = images(dropped);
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
    const { id, content } = await documentWithPicture(page, server, 'Resize', 'Above.', [400, 200]);
    const [first] = images(content);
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

test('pictures dragged in the text move once, to the gap or the words under the pointer, and stay there after a reopen', async (t) => {
  await withPage(t, async (page, server) => {
    const paragraphs = 'The first paragraph.\nThe second paragraph.\nThe third paragraph ends here.';
    const { id, content: first } = await documentWithPicture(page, server, 'Moves', paragraphs, [300, 150], 'The first');
    const texts = (c) => c.blocks.filter((b) => b.type === 'paragraph' && b.spans?.length).map((b) => b.spans.map((s) => s.text ?? '').join(''));
    assert.equal(first.blocks[1].type, 'image');
    // An own-line picture dragged below the last paragraph, into the right third: right-aligned there.
    const text = await page.locator('.ProseMirror').boundingBox();
    const frame = page.locator('.ProseMirror .text-image .text-image-frame');
    const last = await page.locator('.ProseMirror p', { hasText: 'third' }).boundingBox();
    const from = centreOf(await frame.boundingBox());
    // Escape in the middle of a move leaves it where it was.
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 40, last.y + last.height + 4, { steps: 4 });
    await page.locator('.text-image-marker:not([hidden])').waitFor();
    await page.keyboard.press('Escape');
    await page.mouse.up();
    assert.equal(await page.locator('.text-image-marker, .text-image-ghost').count(), 0);
    await drag(page, from, { x: text.x + text.width * 0.85, y: last.y + last.height + 4 });
    const moved = await stored(server, id, (c) => c.blocks.findIndex((b) => b.type === 'image') === 3, 'the move below the last paragraph');
    assert.deepEqual(allPictures(moved).map((p) => [p.block, p.align]), [[3, 'right']]);
    assert.deepEqual(texts(moved), ['The first paragraph.', 'The second paragraph.', 'The third paragraph ends here.']);
    // In the sentence, dragged between two words of the first paragraph: out of the third, into the first.
    await page.locator('.picture-panel').getByRole('button', { name: 'In the sentence' }).click();
    await stored(server, id, (c) => allPictures(c)[0]?.inline, 'the picture in the sentence');
    const word = await page.evaluate(() => {
      const p = [...document.querySelectorAll('.ProseMirror p')].find((e) => e.textContent.startsWith('The first'));
      const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
      let node = walker.nextNode();
      while (node && !node.data.includes('first')) node = walker.nextNode();
      const at = node.data.indexOf('first');
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + 1);
      const box = range.getBoundingClientRect();
      return { x: box.left, y: box.top + box.height / 2 };
    });
    await drag(page, centreOf(await frame.boundingBox()), word);
    const inText = await stored(server, id, (c) => allPictures(c)[0]?.block === 0, 'the move into the first paragraph');
    assert.equal(allPictures(inText).length, 1);
    assert.deepEqual(texts(inText).slice(0, 3), ['The first paragraph.', 'The second paragraph.', 'The third paragraph ends here.']);
    // One edit: a single undo puts it back in the third paragraph.
    await page.keyboard.press('Control+z');
    await stored(server, id, (c) => allPictures(c).length === 1 && allPictures(c)[0].block === 2, 'the undone move');
    await page.keyboard.press('Control+y');
    await stored(server, id, (c) => allPictures(c).length === 1 && allPictures(c)[0].block === 0, 'the redone move');
    await screenshot(page, 'picture-moved-in-text');

    await saveAndReopen(page, server, 'Moves');
    assert.equal(await page.locator('.ProseMirror p').first().locator('.text-image[data-layout="inline"]').count(), 1);
    assert.equal(await page.locator('.ProseMirror .text-image').count(), 1);
  });
});

test('a picture in front of the text follows the pointer and keeps its place after a reopen; one behind lets presses on letters through', async (t) => {
  await withPage(t, async (page, server) => {
    const lines = Array.from({ length: 8 }, (_, i) => `Line ${i + 1} of the text that the picture floats over.\n`).join('');
    const { id } = await documentWithPicture(page, server, 'Free', lines, [200, 100], 'Line 1 ');
    await page.locator('.picture-panel').getByRole('button', { name: 'In front of text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'front', 'the layout');
    const frame = page.locator('.ProseMirror .text-image .text-image-frame');
    const text = await page.locator('.ProseMirror').boundingBox();
    const before = await frame.boundingBox();
    const from = centreOf(before);
    await drag(page, from, { x: from.x + 90, y: from.y + 120 });
    const content = await stored(server, id, (c) => (images(c)[0]?.y ?? 0) > 0, 'the free move');
    const [picture] = images(content);
    const after = await frame.boundingBox();
    assert.ok(Math.abs(after.x - before.x - 90) < 2 && Math.abs(after.y - before.y - 120) < 2, `moved by ${after.x - before.x}, ${after.y - before.y}`);
    // Anchored to the block at its new height, placed from there.
    const anchor = content.blocks.findIndex((b) => b.type === 'image');
    assert.ok(anchor > 1, `anchored to a later block (${anchor})`);
    assert.ok(Math.abs(picture.x - (after.x - text.x) / text.width) < 0.005, `x ${picture.x}`);
    await screenshot(page, 'picture-in-front-moved');

    await saveAndReopen(page, server, 'Free');
    const reopened = await frame.boundingBox();
    const reText = await page.locator('.ProseMirror').boundingBox();
    assert.ok(Math.abs(reopened.x - reText.x - (after.x - text.x)) < 2 && Math.abs(reopened.y - reText.y - (after.y - text.y)) < 2,
      `placed at ${reopened.x - reText.x}, ${reopened.y - reText.y} after the reopen, ${after.x - text.x}, ${after.y - text.y} before`);

    // Behind the text: a press on a letter over it puts the caret there, Alt+press grabs the picture.
    await frame.click();
    await page.locator('.picture-panel').getByRole('button', { name: 'Behind text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'behind', 'the layout behind');
    await page.keyboard.press('Escape');
    const letter = await page.evaluate(() => {
      const frame = document.querySelector('.ProseMirror .text-image .text-image-frame').getBoundingClientRect();
      // Words may sit in the spelling marks' spans: every text node is looked at.
      const walker = document.createTreeWalker(document.querySelector('.ProseMirror'), NodeFilter.SHOW_TEXT);
      const range = document.createRange();
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let i = 0; i < node.length; i++) {
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          const box = range.getBoundingClientRect();
          const x = box.left + box.width / 2;
          const y = box.top + box.height / 2;
          if (/\S/.test(node.data[i]) && x > frame.left + 4 && x < frame.right - 4 && y > frame.top + 4 && y < frame.bottom - 4) return { x, y };
        }
      }
      return null;
    });
    assert.ok(letter, 'a letter lies over the picture');
    await page.mouse.click(letter.x, letter.y);
    assert.equal(await page.locator('.ProseMirror .text-image.selected').count(), 0);
    await page.keyboard.type('#');
    await stored(server, id, (c) => c.blocks.some((b) => (b.spans ?? []).some((s) => s.text?.includes('#'))), 'the letter typed where the press fell');
    await page.keyboard.down('Alt');
    await page.mouse.click(letter.x, letter.y);
    await page.keyboard.up('Alt');
    await page.locator('.ProseMirror .text-image.selected').waitFor({ state: 'attached' });
    // Dragged (Alt held) far below the text: its top stops at the end of the text, and the text grows to hold it.
    const lastLine = await page.locator('.ProseMirror p').last().boundingBox();
    await drag(page, letter, { x: letter.x, y: letter.y + 2000 }, { alt: true });
    await stored(server, id, (c) => images(c)[0]?.layout === 'behind' && c.blocks.findIndex((b) => b.type === 'image') > anchor, 'the move to the end');
    const low = await frame.boundingBox();
    assert.ok(Math.abs(low.y - (lastLine.y + lastLine.height)) < 3, `the top at ${low.y}, the text ends at ${lastLine.y + lastLine.height}`);
    const grown = await page.locator('.ProseMirror').boundingBox();
    assert.ok(grown.y + grown.height >= low.y + low.height - 1, 'the text reaches down to the picture');
  });
});

test('arrow keys pass a floating picture: the caret goes from one paragraph into the next', async (t) => {
  await withPage(t, async (page, server) => {
    const { id } = await documentWithPicture(page, server, 'Arrows', 'Alpha\nBeta', [120, 120], 'Alpha');
    await page.locator('.picture-panel').getByRole('button', { name: 'Wrap text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'wrap', 'the wrap');
    // The wrapped picture floats beside the second paragraph: Alpha, picture, Beta.
    const order = (c) => c.blocks.map((b) => (b.type === 'image' ? 'picture' : (b.spans ?? []).map((s) => s.text).join('')));
    assert.deepEqual(order(ok(await callCore(server, 'get_document', { id })).content), ['Alpha', 'picture', 'Beta']);
    await page.locator('.ProseMirror p', { hasText: 'Alpha' }).click();
    // Each arrow crosses the picture; the digit typed after it shows where the caret went.
    const steps = [
      [['End', 'ArrowRight'], '1'],
      [['Home', 'ArrowLeft'], '2'],
      [['ArrowDown', 'End'], '3'],
      [['Home', 'ArrowUp', 'Home'], '4'],
    ];
    for (const [keys, digit] of steps) {
      for (const key of keys) await page.keyboard.press(key);
      await page.keyboard.type(digit);
    }
    const content = await stored(server, id, (c) => order(c)[0].includes('4'), 'the typing');
    assert.deepEqual(order(content), ['4Alpha2', 'picture', '1Beta3']);
  });
});

test('a wrapped picture lines up with the capitals of the first line and sits on a baseline, its width changed by at most 12 %', async (t) => {
  await withPage(t, async (page, server) => {
    const sentence = 'Beside the picture runs a long paragraph that goes on line after line, so that its top and its bottom have text to meet. ';
    const { id } = await documentWithPicture(page, server, 'Wrap', `Above.\n${sentence.repeat(4)}`, [300, 200], 'Above.');
    await page.locator('.picture-panel').getByRole('button', { name: 'Wrap text' }).click();
    await stored(server, id, (c) => images(c)[0]?.layout === 'wrap', 'the wrap');
    const measure = () =>
      page.evaluate(() => {
        const picture = document.querySelector('.ProseMirror .text-image[data-layout="wrap"]');
        const frame = picture.querySelector('.text-image-frame').getBoundingClientRect();
        const paragraph = picture.nextElementSibling;
        const style = getComputedStyle(paragraph);
        const g = document.createElement('canvas').getContext('2d');
        g.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const h = g.measureText('H');
        // Each line's baseline: the bottom of its text less the font's descent.
        const range = document.createRange();
        range.selectNodeContents(paragraph);
        const baselines = [...range.getClientRects()].map((r) => r.bottom - h.fontBoundingBoxDescent);
        return {
          top: frame.top,
          capTop: Math.min(...baselines) - h.actualBoundingBoxAscent,
          bottom: frame.bottom,
          nearest: Math.min(...baselines.map((b) => Math.abs(b - frame.bottom))),
          fit: Number(picture.style.getPropertyValue('--fit') || 1),
          fontSize: style.fontSize,
        };
      });
    const placed = await until(async () => {
      const m = await measure();
      return Math.abs(m.top - m.capTop) <= 1 ? m : null;
    }, 'the picture level with the capitals');
    assert.equal(placed.fontSize, '16px');
    assert.ok(placed.nearest <= 1, `the bottom ${placed.bottom} is ${placed.nearest} px from a baseline`);
    assert.ok(Math.abs(placed.fit - 1) <= 0.12, `the width changed by ${placed.fit}`);
    await screenshot(page, 'picture-wrap-aligned');
  });
});
