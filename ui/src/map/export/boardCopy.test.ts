// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { boardCopySvg } from './exportMapImage';

describe('the copy of the board in the picture', () => {
  it('keeps the things, drops their states and controls, and moves the extent to the origin', () => {
    document.documentElement.dataset.theme = 'dark';
    document.documentElement.style.setProperty('--accent', '#2f86c1');
    const layer = document.createElement('div');
    layer.className = 'rm-layer';
    layer.style.transform = 'translate(300px, 20px) scale(0.5)';
    // As a pan leaves it while its pictures show.
    layer.style.visibility = 'hidden';
    layer.style.setProperty('content-visibility', 'hidden');
    const card = document.createElement('div');
    card.className = 'rm-node rm-card selected dim';
    card.textContent = 'Ana';
    const dot = document.createElement('span');
    dot.className = 'rm-join rm-join-top';
    const handle = document.createElement('span');
    handle.className = 'rm-handle rm-handle-se';
    card.append(dot, handle);
    const target = document.createElement('div');
    target.className = 'rm-node target';
    layer.append(card, target);

    const svg = boardCopySvg(layer, { x: -60, y: 40, w: 500, h: 300 }, 'night', true, 500, 300);
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    const root = doc.querySelector('foreignObject > *')!;
    expect(root.getAttribute('class')).toBe('rm-root rm-export');
    expect(root.getAttribute('data-theme')).toBe('dark');
    expect(root.getAttribute('style')).toContain('--accent: #2f86c1');
    expect(doc.querySelector('.rm-ground')!.getAttribute('class')).toBe('rm-ground rm-bg-night');
    const copy = doc.querySelector('.rm-layer')!;
    expect(copy.getAttribute('style')).toContain('translate(60px, -40px)');
    expect(copy.getAttribute('style')).not.toContain('scale');
    expect(copy.getAttribute('style')).not.toContain('hidden');
    expect([...doc.querySelectorAll('.rm-node')].map((n) => n.getAttribute('class'))).toEqual(['rm-node rm-card', 'rm-node']);
    expect(doc.querySelectorAll('.rm-join, .rm-handle').length).toBe(0);
    expect(copy.textContent).toBe('Ana');
    // The board on the page is left as it was.
    expect(card.className).toBe('rm-node rm-card selected dim');
    expect(svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="500" height="300"><foreignObject width="100%" height="100%">')).toBe(true);
  });
});
