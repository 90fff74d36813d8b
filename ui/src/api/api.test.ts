import { afterEach, describe, expect, it } from 'vitest';
import * as groups from './api';
import { api, isExternalChangeError } from './api';
import { invokeCommand, setTransport } from './invoke';

// Every command the core's router knows, by subsystem.
const CORE_COMMANDS = `
list_local_backups restore_local_backup
get_preferences get_wallpaper list_recent_projects remove_recent_project set_wallpaper update_preferences
add_image_attachment add_text_image autosave_project close_project create_document create_project
duplicate_document empty_trash export_image_attachment get_current_project get_default_project_dir
get_document get_text_image is_project_dirty list_image_attachments move_document move_to_trash
open_project_at_path pick_directory pick_project_file pick_save_file project_path_exists purge_document
quit_app remove_image_attachment rename_document resize_image_attachment restore_from_trash
save_current_project save_project_as update_document
add_to_dictionary create_snapshot delete_snapshot diff_snapshot find_in_project get_snapshot get_spelling
get_writing_goals get_writing_stats list_snapshots remove_from_dictionary rename_snapshot replace_in_project
reset_writing_session restore_snapshot search_project set_spell_language set_writing_goals spell_check spell_suggest
add_to_collection collection_items delete_collection delete_timeline_event get_links get_organization
get_timeline list_collections move_collection remove_from_collection reset_card_positions save_collection
save_timeline_event set_organization
export_relationship_map get_character_portrait get_relationship_map list_characters list_relationships
save_relationship_map update_character
compile_preview compile_project list_compile_presets list_format_profiles set_scene_break
cancel_sync_conflict check_project_open get_sync_conflict get_sync_status list_conflict_copies reload_from_disk
resolve_sync_conflict sync_conflict_diff sync_poll sync_take_over trash_conflict_copy
get_template_preview import_scrivener list_categories list_templates pick_scrivener_project
`.trim().split(/\s+/);

type Sent = { cmd: string; args: Record<string, unknown> };

function record(): Sent[] {
  const sent: Sent[] = [];
  setTransport(async (message) => {
    sent.push(JSON.parse(message));
    return JSON.stringify({ ok: null });
  });
  return sent;
}

afterEach(() => setTransport(null));

describe('api', () => {
  it('has one wrapper per core command across seventeen groups', async () => {
    const sent = record();
    const methods = Object.values(api) as ((...a: unknown[]) => Promise<unknown>)[];
    for (const method of methods) await method('x', 'y', 'z', 4);
    expect(Object.keys(groups).filter((k) => k.endsWith('Api') && k !== 'api')).toHaveLength(17);
    expect(methods).toHaveLength(101);
    expect(sent.map((s) => s.cmd).sort()).toEqual([...CORE_COMMANDS].sort());
  });

  it.each([
    ['diffSnapshot without a third argument', () => api.diffSnapshot('d', 's'), { documentId: 'd', snapshotId: 's' }],
    ['openProjectAtPath defaults to writable', () => api.openProjectAtPath('/p.wmr'), { path: '/p.wmr', readOnly: false }],
    ['moveDocument without index', () => api.moveDocument('a', 'b'), { id: 'a', newParent: 'b' }],
    [
      'createProject wraps its record',
      () => api.createProject({ name: 'N', template_id: 't', directory: '/d', author: null }),
      { args: { name: 'N', template_id: 't', directory: '/d', author: null } },
    ],
    [
      'saveRelationshipMap spreads its two members',
      () => api.saveRelationshipMap({ map: { items: [] }, relationships: [] }),
      { map: { items: [] }, relationships: [] },
    ],
    ['getSyncConflict without a copy', () => api.getSyncConflict(), {}],
    ['updatePreferences', () => api.updatePreferences({ a: 1 } as never), { prefs: { a: 1 } }],
  ])('%s', async (_, run, args) => {
    const sent = record();
    await run();
    expect(sent[0].args).toEqual(args);
  });
});

describe('invokeCommand', () => {
  it.each([
    [{ ok: { name: 'x' } }, { resolves: { name: 'x' } }],
    [{ ok: null }, { resolves: null }],
    [{ ok: false }, { resolves: false }],
    [{ err: 'Command list_categories not found' }, { rejects: 'Command list_categories not found' }],
    [{ something: 1 }, { rejects: 'Unreadable answer to c.' }],
  ])('answer %j', async (answer, expected) => {
    setTransport(async () => JSON.stringify(answer));
    const result = invokeCommand('c');
    if ('resolves' in expected) await expect(result).resolves.toEqual(expected.resolves);
    else await expect(result).rejects.toBe(expected.rejects);
  });

  it('rejects with bare text when the transport fails', async () => {
    setTransport(async () => {
      throw new Error('socket closed');
    });
    await expect(invokeCommand('c')).rejects.toBe('socket closed');
  });

  it('rejects with text when no transport is reachable', async () => {
    await expect(invokeCommand('c')).rejects.toBe('No connection to the Wrenmoor core.');
  });
});

describe('isExternalChangeError', () => {
  it.each([
    ['the project file was changed on another computer', true],
    ['The project file was changed on another computer', false],
    ['the project file was changed on another computer ', false],
    ['project not open', false],
  ])('%j', (text, expected) => {
    expect(isExternalChangeError(text)).toBe(expected);
  });
});
