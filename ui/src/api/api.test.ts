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
get_card_excerpts
save_timeline_event set_organization
export_relationship_map get_character_portrait get_relationship_map list_characters list_relationships
save_relationship_map update_character
compile_preview compile_project list_compile_presets list_format_profiles set_scene_break
cancel_sync_conflict check_project_open get_sync_conflict get_sync_status list_conflict_copies reload_from_disk
resolve_sync_conflict sync_conflict_diff sync_poll sync_take_over trash_conflict_copy
get_template_preview import_scrivener list_categories list_templates pick_scrivener_project
`.trim().split(/\s+/);

// Each wrapper: its command and the argument keys it sends, in the order the
// command table reads them.
const ARGUMENT_KEYS = `
listCategories list_categories
listTemplates list_templates category
getTemplatePreview get_template_preview templateId
listRecentProjects list_recent_projects
removeRecentProject remove_recent_project path
pickProjectFile pick_project_file
openProjectAtPath open_project_at_path path readOnly
createProject create_project args
pickScrivenerProject pick_scrivener_project
importScrivener import_scrivener args
pickSaveFile pick_save_file title fileName
pickDirectory pick_directory title
getDefaultProjectDir get_default_project_dir
projectPathExists project_path_exists directory name
getCurrentProject get_current_project
saveCurrentProject save_current_project
autosaveProject autosave_project
saveProjectAs save_project_as path
isProjectDirty is_project_dirty
closeProject close_project
getDocument get_document id
createDocument create_document parent kind title
renameDocument rename_document id title
duplicateDocument duplicate_document id
moveDocument move_document id newParent index
moveToTrash move_to_trash id
restoreFromTrash restore_from_trash id
purgeDocument purge_document id
emptyTrash empty_trash
updateDocument update_document args
addImageAttachment add_image_attachment documentId dataUrl filename
listImageAttachments list_image_attachments documentId
resizeImageAttachment resize_image_attachment documentId attachmentId width height
removeImageAttachment remove_image_attachment documentId attachmentId
exportImageAttachment export_image_attachment attachmentId
searchProject search_project query
findInProject find_in_project options replacement
replaceInProject replace_in_project options replacement ids
listCompilePresets list_compile_presets
compileProject compile_project request
compilePreview compile_preview request
listFormatProfiles list_format_profiles
quitApp quit_app
getPreferences get_preferences
updatePreferences update_preferences prefs
setWallpaper set_wallpaper dataUrl
getWallpaper get_wallpaper file
getWritingGoals get_writing_goals
setWritingGoals set_writing_goals args
resetWritingSession reset_writing_session
getWritingStats get_writing_stats
createSnapshot create_snapshot documentId name
listSnapshots list_snapshots documentId
getSnapshot get_snapshot documentId snapshotId
renameSnapshot rename_snapshot documentId snapshotId name
deleteSnapshot delete_snapshot documentId snapshotId
restoreSnapshot restore_snapshot documentId snapshotId
diffSnapshot diff_snapshot documentId snapshotId otherId
getSpelling get_spelling
setSpellLanguage set_spell_language language
addToDictionary add_to_dictionary word
removeFromDictionary remove_from_dictionary word
spellCheck spell_check words
spellSuggest spell_suggest word
getOrganization get_organization
setOrganization set_organization labelsList statuses renames
listCollections list_collections
saveCollection save_collection collection
deleteCollection delete_collection id
moveCollection move_collection id index
addToCollection add_to_collection id documents
removeFromCollection remove_from_collection id document
collectionItems collection_items id
getLinks get_links id
getTimeline get_timeline
saveTimelineEvent save_timeline_event event
deleteTimelineEvent delete_timeline_event id
resetCardPositions reset_card_positions folder
getCardExcerpts get_card_excerpts ids
listCharacters list_characters
updateCharacter update_character args
getCharacterPortrait get_character_portrait id
getRelationshipMap get_relationship_map
listRelationships list_relationships
saveRelationshipMap save_relationship_map map relationships
exportRelationshipMap export_relationship_map dataUrl name
setSceneBreak set_scene_break design
addTextImage add_text_image dataUrl
getTextImage get_text_image id
checkProjectOpen check_project_open path
listConflictCopies list_conflict_copies
getSyncStatus get_sync_status
syncPoll sync_poll
reloadFromDisk reload_from_disk
getSyncConflict get_sync_conflict copyPath
syncConflictDiff sync_conflict_diff id
resolveSyncConflict resolve_sync_conflict choices snapshotLabel
cancelSyncConflict cancel_sync_conflict
trashConflictCopy trash_conflict_copy path
syncTakeOver sync_take_over
listLocalBackups list_local_backups
restoreLocalBackup restore_local_backup path
`.trim().split('\n').map((line) => line.split(' '));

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
    expect(methods).toHaveLength(102);
    expect(sent.map((s) => s.cmd).sort()).toEqual([...CORE_COMMANDS].sort());
    expect(ARGUMENT_KEYS.map(([method]) => method).sort()).toEqual(Object.keys(api).sort());
  });

  it.each(ARGUMENT_KEYS)('%s sends %s with its keys', async (method, cmd, ...keys) => {
    const sent = record();
    // Every positional argument filled; the relationship map takes its two members from one record.
    const value = { map: 'm', relationships: 'r' };
    await (api[method as keyof typeof api] as (...a: unknown[]) => Promise<unknown>)(value, value, value, value);
    expect(sent).toHaveLength(1);
    expect(sent[0].cmd).toBe(cmd);
    expect(Object.keys(sent[0].args)).toEqual(keys);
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
