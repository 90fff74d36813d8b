import { afterEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../../i18n/i18n';
import { choicesToSend, initialChoices, itemTitle, memberLabel, otherSideLabel, resultLabel, whereLabel, type ConflictItem } from './conflictModel';

const item = (over: Partial<ConflictItem>): ConflictItem => ({
  id: 'd1',
  title: 'Chapter',
  change: 'both',
  suggested: 'local',
  local_deleted: false,
  remote_deleted: false,
  comparable: true,
  members: [],
  ...over,
});

afterEach(() => setLanguage('en'));

describe('conflict items', () => {
  it.each([
    [{ change: 'local_only', local_deleted: true }, 'deleted here', 'stays deleted'],
    [{ change: 'local_only' }, 'only here', 'kept'],
    [{ change: 'remote_only', remote_deleted: true }, 'deleted on Laptop', 'deleted'],
    [{ change: 'remote_only' }, 'only on Laptop', 'added'],
    [{ change: 'both', local_deleted: true }, 'deleted here, changed on Laptop', null],
    [{ change: 'both', remote_deleted: true }, 'changed here, deleted on Laptop', null],
    [{ change: 'both' }, 'on both', null],
  ] as const)('%j is "%s" with result %s', (over, where, result) => {
    const it = item(over as Partial<ConflictItem>);
    expect(whereLabel(it, 'Laptop')).toBe(where);
    expect(resultLabel(it)).toBe(result);
  });

  it('names the project-level parts in the interface language, and documents by their title', () => {
    setLanguage('es');
    expect(itemTitle(item({ id: 'project_settings', title: 'Project name, author and settings' }))).toBe('Nombre del proyecto, autor y ajustes');
    expect(itemTitle(item({ id: 'relationship_map', title: 'Relationship map' }))).toBe('Mapa de relaciones');
    expect(itemTitle(item({ title: '' }))).toBe('Sin título');
    expect(memberLabel({ member: 'notes', change: 'remote_only' }, 'Portátil')).toBe('Notas (cambiado en Portátil)');
  });

  it('labels the other side by the copy, else the device, else "another computer"', () => {
    expect(otherSideLabel({ copy_name: 'Book (conflict).wmr', device_name: 'Laptop' })).toBe('Book (conflict).wmr');
    expect(otherSideLabel({ copy_name: null, device_name: 'Laptop' })).toBe('Laptop');
    expect(otherSideLabel({ copy_name: null, device_name: '' })).toBe('another computer');
  });

  it('keeps the choices made before the items were compared again where they still fit, and sends only those of items changed on both', () => {
    const items = [
      item({ id: 'text', suggested: 'remote' }),
      item({ id: 'folder', comparable: false }),
      item({ id: 'collections', comparable: false, suggested: 'local' }),
      item({ id: 'new', suggested: 'remote' }),
      item({ id: 'one-sided', change: 'remote_only' }),
    ];
    const choices = initialChoices(items, { text: 'both', folder: 'both', collections: 'remote', gone: 'remote' });
    expect(choices).toEqual({ text: 'both', folder: 'local', collections: 'remote', new: 'remote' });
    expect(choicesToSend(items, { ...choices, 'one-sided': 'local' })).toEqual(choices);
  });
});
