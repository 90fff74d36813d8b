// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { CloseRefusedDialog } from './CloseRefusedDialog';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let sent: string[];
let root: Root;
let host: HTMLDivElement;

beforeEach(async () => {
  sent = [];
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      wrenmoor: {
        postMessage: async (message: string) => {
          sent.push(JSON.parse(message).cmd);
          return JSON.stringify({ ok: null });
        },
      },
    },
  };
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root.render(<CloseRefusedDialog />));
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  delete (window as unknown as { webkit?: unknown }).webkit;
});

const refused = (error: string) =>
  act(async () => {
    window.dispatchEvent(new CustomEvent('wrenmoor:window', { detail: { kind: 'closeRefused', error } }));
  });

const button = (text: string) =>
  [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text) as HTMLButtonElement;

describe('CloseRefusedDialog', () => {
  it('shows why the window stayed open; keeping on writing closes it, closing again closes the window', async () => {
    expect(host.querySelector('.dialog')).toBeNull();
    await refused('the unsaved changes could not be saved anywhere: IO error: No space left on device (os error 28)');
    expect(host.textContent).toContain('Your changes could not be saved');
    expect(host.textContent).toContain('No space left on device');
    await act(async () => button('Keep working').click());
    expect(host.querySelector('.dialog')).toBeNull();
    expect(sent).toEqual([]);

    await refused('full');
    await act(async () => button('Close without saving').click());
    await act(async () => {});
    expect(sent).toEqual(['window.close']);
    expect(host.querySelector('.dialog')).toBeNull();
  });

  it('ignores the other window events', async () => {
    await act(async () => {
      window.dispatchEvent(new CustomEvent('wrenmoor:window', { detail: { kind: 'focus', focused: false } }));
    });
    expect(host.querySelector('.dialog')).toBeNull();
  });
});
