import { afterEach, describe, expect, it, vi } from 'vitest';
import { setTransport } from '../api/invoke';
import type { PreferencesDto } from '../api/types';
import { chooseDefaultFolder } from './defaultFolder';

afterEach(() => setTransport(null));

function dialogAnswers(folder: string | null) {
  const sent: { cmd: string; args: Record<string, unknown> }[] = [];
  setTransport(async (message) => {
    sent.push(JSON.parse(message));
    return JSON.stringify({ ok: folder });
  });
  return sent;
}

const prefs = { default_project_dir: '' } as PreferencesDto;

describe('chooseDefaultFolder', () => {
  it.each<[string, string | null, PreferencesDto | null, string, string | null, boolean]>([
    ['cancelled', null, prefs, '', null, false],
    ['stored as the core keeps it', '/chosen', prefs, '/kept', '/kept', true],
    ['stored but answered empty', '/chosen', prefs, '', '/chosen', true],
    ['without loaded preferences', '/chosen', null, '', '/chosen', false],
  ])('%s', async (_, chosen, loaded, storedDir, expected, saves) => {
    const sent = dialogAnswers(chosen);
    const save = vi.fn(async (next: PreferencesDto) => ({ ...next, default_project_dir: storedDir }));
    await expect(chooseDefaultFolder(loaded, save)).resolves.toBe(expected);
    expect(sent[0]).toEqual({ cmd: 'pick_directory', args: { title: 'Default folder for new projects' } });
    expect(save).toHaveBeenCalledTimes(saves ? 1 : 0);
    if (saves) expect(save.mock.calls[0][0].default_project_dir).toBe('/chosen');
  });

  it('passes a refused save on', async () => {
    dialogAnswers('/chosen');
    await expect(chooseDefaultFolder(prefs, async () => Promise.reject('IO error: disk full'))).rejects.toBe(
      'IO error: disk full',
    );
  });
});
