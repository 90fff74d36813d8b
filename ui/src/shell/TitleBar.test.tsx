// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { TitleBar } from './TitleBar';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let sent: string[];
let maximized: boolean;
let root: Root;
let host: HTMLDivElement;

function installShell() {
  sent = [];
  maximized = false;
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      wrenmoor: {
        postMessage: async (message: string) => {
          const { cmd } = JSON.parse(message);
          sent.push(cmd);
          return JSON.stringify({ ok: cmd === 'window.isMaximized' ? maximized : null });
        },
      },
    },
  };
}

async function mount() {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root.render(<TitleBar />));
}

const q = <T extends Element = HTMLElement>(selector: string) => host.querySelector<T>(selector)!;

async function press(element: Element, detail = 1) {
  await act(async () => {
    element.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0, detail }));
  });
}

async function windowEvent(detail: object) {
  await act(async () => {
    window.dispatchEvent(new CustomEvent('wrenmoor:window', { detail }));
  });
}

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  delete (window as unknown as { webkit?: unknown }).webkit;
});

describe('TitleBar inside the program window', () => {
  beforeEach(installShell);

  it('re-reads the maximised state on every resize and follows the focus', async () => {
    await mount();
    expect(sent).toEqual(['window.isMaximized']);
    const maximize = host.querySelectorAll('.titlebar-btn')[1];
    expect(maximize.getAttribute('title')).toBe('Maximize');

    maximized = true;
    await windowEvent({ kind: 'resized', maximized: true });
    expect(maximize.getAttribute('title')).toBe('Restore');

    await windowEvent({ kind: 'focus', focused: false });
    expect(q('.titlebar').classList.contains('inactive')).toBe(true);
    await windowEvent({ kind: 'focus', focused: true });
    expect(q('.titlebar').classList.contains('inactive')).toBe(false);
  });

  it('drags and toggles only for presses directly on the drag elements', async () => {
    await mount();
    sent = [];
    await press(q('.titlebar-brand'));
    await press(q('.titlebar-mark'), 2);
    await press(q('.titlebar-name-accent'));
    await press(q('.titlebar-btn'));
    expect(sent).toEqual(['window.startDragging', 'window.toggleMaximize']);
  });

  it('sends the three window buttons', async () => {
    await mount();
    sent = [];
    const buttons = host.querySelectorAll<HTMLButtonElement>('.titlebar-btn');
    await act(async () => buttons.forEach((b) => b.click()));
    await act(async () => {});
    expect(sent).toEqual(['window.minimize', 'window.toggleMaximize', 'window.close']);
  });
});

describe('TitleBar in a browser', () => {
  it('stays inert and active-looking', async () => {
    await mount();
    await press(q('.titlebar-brand'));
    await windowEvent({ kind: 'focus', focused: false });
    expect(q('.titlebar').classList.contains('inactive')).toBe(false);
    expect(host.querySelectorAll('.titlebar-btn')[1].getAttribute('title')).toBe('Maximize');
  });
});
