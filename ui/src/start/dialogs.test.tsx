// @vitest-environment jsdom
import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setTransport } from '../api/invoke';
import type { TemplateInfo } from '../api/types';
import { CloudSetupGuide } from './CloudSetupGuide';
import { ImportScrivenerDialog } from './ImportScrivenerDialog';
import { NewProjectDialog } from './NewProjectDialog';
import { OpenElsewhereDialog } from './OpenElsewhereDialog';
import { OpenRecentDialog } from './OpenRecentDialog';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let answers: Record<string, (args: Record<string, unknown>) => unknown>;
let calls: { cmd: string; args: Record<string, unknown> }[];
let root: Root;
let host: HTMLDivElement;

beforeEach(() => {
  calls = [];
  answers = {};
  setTransport(async (message) => {
    const { cmd, args } = JSON.parse(message);
    calls.push({ cmd, args });
    const answer = answers[cmd];
    return JSON.stringify(answer ? { ok: answer(args) } : { err: `Command ${cmd} not found` });
  });
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  setTransport(null);
});

async function mount(element: ReactElement) {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root.render(element));
  await act(async () => {});
}

const button = (text: string) =>
  [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text) as HTMLButtonElement;

async function escape() {
  await act(async () => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  });
}

async function pressOutside() {
  await act(async () => {
    host.querySelector('.overlay-root')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
  });
}

const template: TemplateInfo = {
  id: 'blank/blank',
  name: 'Blank',
  category: 'blank',
  description: '',
  preview: '',
  has_starter_content: false,
};

describe('closing the start dialogs', () => {
  const elsewhere = { status: 'open_elsewhere', device_name: 'Laptop', last_seen: null } as const;
  it.each<[string, (close: () => void) => ReactElement, { escape: boolean; outside: boolean }]>([
    ['open elsewhere', (close) => <OpenElsewhereDialog path="/p.wmr" check={elsewhere} onOpen={() => {}} onCancel={close} />, { escape: true, outside: true }],
    ['open in another window', (close) => <OpenElsewhereDialog path="/p.wmr" check={{ status: 'open_in_another_window' }} onOpen={() => {}} onCancel={close} />, { escape: true, outside: true }],
    ['cloud guide', (close) => <CloudSetupGuide onClose={close} />, { escape: true, outside: true }],
    ['new project', (close) => <NewProjectDialog template={template} defaultFolder="/d" onCreated={() => {}} onCancel={close} />, { escape: false, outside: true }],
    ['import from Scrivener', (close) => <ImportScrivenerDialog defaultFolder="/d" onDone={() => {}} onCancel={close} />, { escape: true, outside: true }],
    ['open recent', (close) => <OpenRecentDialog onOpen={() => {}} onClose={close} />, { escape: false, outside: true }],
  ])('%s', async (_, make, closes) => {
    answers = { list_recent_projects: () => [], project_path_exists: () => false };
    const close = vi.fn();
    await mount(make(close));
    await escape();
    expect(close).toHaveBeenCalledTimes(closes.escape ? 1 : 0);
    close.mockClear();
    await pressOutside();
    expect(close).toHaveBeenCalledTimes(closes.outside ? 1 : 0);
  });
});

describe('OpenRecentDialog', () => {
  it('forgets the selection of a row it removed', async () => {
    let rows = [
      { path: '/a.wmr', name: 'A', last_opened: '2026-01-01T00:00:00Z', available: true },
      { path: '/b.wmr', name: 'B', last_opened: '2026-01-01T00:00:00Z', available: true },
    ];
    answers = {
      list_recent_projects: () => rows,
      remove_recent_project: ({ path }) => {
        rows = rows.filter((row) => row.path !== path);
        return null;
      },
    };
    const open = vi.fn();
    await mount(<OpenRecentDialog onOpen={open} onClose={() => {}} />);
    const first = host.querySelector<HTMLElement>('.recent-item')!;
    await act(async () => first.click());
    expect(button('Open').disabled).toBe(false);
    await act(async () => first.querySelector<HTMLButtonElement>('.recent-remove')!.click());
    await act(async () => {});
    expect(host.querySelectorAll('.recent-item')).toHaveLength(1);
    expect(button('Open').disabled).toBe(true);
    expect(open).not.toHaveBeenCalled();
  });
});

describe('ImportScrivenerDialog', () => {
  it('cannot be dismissed while importing nor from its summary', async () => {
    let finish: (value: unknown) => void = () => {};
    const opened = { path: '/d/Saga.wmr', project_id: 'p', manifest: { name: 'Saga' } };
    const pending = new Promise((resolve) => (finish = resolve));
    setTransport(async (message) => {
      const { cmd } = JSON.parse(message);
      if (cmd === 'pick_scrivener_project') return JSON.stringify({ ok: { path: '/s/Saga.scriv', name: 'Saga' } });
      if (cmd === 'project_path_exists') return JSON.stringify({ ok: false });
      if (cmd === 'import_scrivener') {
        await pending;
        return JSON.stringify({ ok: { opened, summary: { documents: 1, images: 0, not_copied: [] } } });
      }
      return JSON.stringify({ err: `Command ${cmd} not found` });
    });
    const cancel = vi.fn();
    const done = vi.fn();
    await mount(<ImportScrivenerDialog defaultFolder="/d" onDone={done} onCancel={cancel} />);
    await act(async () => button('Choose…').click());
    await act(async () => {});
    await act(async () => button('Import').click());
    await escape();
    await pressOutside();
    expect(cancel).not.toHaveBeenCalled();

    await act(async () => finish(null));
    await act(async () => {});
    expect(host.textContent).toContain('1 document imported');
    await escape();
    await pressOutside();
    expect(cancel).not.toHaveBeenCalled();
    expect(done).not.toHaveBeenCalled();
    await act(async () => button('Start writing').click());
    expect(done).toHaveBeenCalledWith(opened);
  });
});

describe('OpenElsewhereDialog while waiting', () => {
  afterEach(() => vi.useRealTimers());

  it('goes on checking every 3 s after a failed check and opens writable once clear', async () => {
    vi.useFakeTimers();
    const replies: unknown[] = [{ err: 'IO error: busy' }, { ok: { status: 'syncing', device_name: 'Laptop' } }, { ok: { status: 'ok' } }];
    const checked: unknown[] = [];
    setTransport(async (message) => {
      checked.push(JSON.parse(message).args);
      return JSON.stringify(replies.shift());
    });
    const open = vi.fn();
    const syncing = { status: 'syncing', device_name: 'Laptop', saved_at: null } as const;
    await mount(<OpenElsewhereDialog path="/p.wmr" check={syncing} onOpen={open} onCancel={() => {}} />);
    await act(async () => button('Wait').click());
    expect(button('Wait').disabled).toBe(true);
    for (let i = 0; i < 2; i++) {
      await act(async () => vi.advanceTimersByTime(3000));
      expect(open).not.toHaveBeenCalled();
    }
    expect(host.textContent).toContain('Waiting for the new version…');
    await act(async () => vi.advanceTimersByTime(3000));
    expect(open).toHaveBeenCalledWith(false);
    expect(checked).toEqual([{ path: '/p.wmr' }, { path: '/p.wmr' }, { path: '/p.wmr' }]);
    await act(async () => vi.advanceTimersByTime(6000));
    expect(checked).toHaveLength(3);
  });
});

describe('OpenElsewhereDialog for another window of this computer', () => {
  it('names the other window and offers the same choices', async () => {
    const open = vi.fn();
    await mount(<OpenElsewhereDialog path="/p.wmr" check={{ status: 'open_in_another_window' }} onOpen={open} onCancel={() => {}} />);
    expect(host.textContent).toContain('This project is open in another Wrenmoor window on this computer');
    await act(async () => button('Open anyway').click());
    await act(async () => button('Open read-only').click());
    expect(open.mock.calls).toEqual([[false], [true]]);
  });
});
