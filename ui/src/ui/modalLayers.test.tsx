// @vitest-environment jsdom
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeOnEscape, Dialog } from './Dialog';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLDivElement;

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
});

const render = (element: React.ReactElement) => act(async () => root.render(element));
const press = (key: string, shiftKey = false) =>
  act(async () => {
    document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey, bubbles: true, cancelable: true }));
  });
const focusedText = () => document.activeElement?.id || document.activeElement?.textContent;

function Screen({ open, onEscape, inner }: { open: boolean; onEscape?: () => void; inner?: () => void }) {
  const [name, setName] = useState('');
  return (
    <>
      <button>Behind</button>
      {open && (
        <Dialog title="Outer" onEscape={onEscape} footer={<button className="primary">Create</button>}>
          <input id="name" value={name} onChange={(event) => setName(event.target.value)} />
          <button>Browse</button>
          {inner && <Inner onEscape={inner} />}
        </Dialog>
      )}
    </>
  );
}

function Inner({ onEscape }: { onEscape: () => void }) {
  closeOnEscape(onEscape);
  return null;
}

describe('Dialog', () => {
  it('starts on the first field, keeps Tab inside and gives the focus back on close', async () => {
    await render(<Screen open={false} />);
    host.querySelector<HTMLButtonElement>('button')!.focus();
    await render(<Screen open />);
    expect(document.activeElement?.id).toBe('name');
    const seen: (string | undefined)[] = [];
    for (let i = 0; i < 4; i++) {
      await press('Tab');
      seen.push(focusedText());
    }
    expect(seen).toEqual(['Browse', 'Create', 'name', 'Browse']);
    await press('Tab', true);
    expect(focusedText()).toBe('name');
    await press('Tab', true);
    expect(focusedText()).toBe('Create');

    // Focus put behind the dialog by a script comes back into it.
    await act(async () => host.querySelector<HTMLButtonElement>('button')!.focus());
    expect(document.activeElement?.closest('.dialog')).not.toBeNull();

    await render(<Screen open={false} />);
    expect(focusedText()).toBe('Behind');
  });

  it('lets only the top layer hear Escape; a dialog without an Escape action keeps it', async () => {
    const outer = vi.fn();
    const inner = vi.fn();
    await render(<Screen open onEscape={outer} inner={inner} />);
    await press('Escape');
    expect([inner.mock.calls.length, outer.mock.calls.length]).toEqual([1, 0]);
    await render(<Screen open onEscape={outer} />);
    await press('Escape');
    expect(outer).toHaveBeenCalledTimes(1);

    const below = vi.fn();
    function Stacked() {
      closeOnEscape(below);
      return <Screen open />;
    }
    await render(<Stacked />);
    await press('Escape');
    expect(below).not.toHaveBeenCalled();
  });
});
