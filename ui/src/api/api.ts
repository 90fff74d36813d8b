// One wrapper per core command. The wrappers only name the arguments: no
// checking, caching or retrying. An undefined argument is left out of the
// object, so the core sees it as absent.
import { invokeCommand } from './invoke';
import type {
  Category,
  ConflictCopy,
  DocumentRecord,
  DocumentSummary,
  LocalBackup,
  SyncPollResult,
  SyncStatus,
  WritingGoals,
  CreateProjectArgs,
  FormatProfileInfo,
  ImportResult,
  ImportScrivenerArgs,
  Json,
  OpenCheck,
  OpenedProject,
  PreferencesDto,
  ProjectSummary,
  RecentProject,
  ScrivenerChoice,
  TemplateInfo,
} from './types';

export const EXTERNAL_CHANGE_ERROR = 'the project file was changed on another computer';

export function isExternalChangeError(reason: unknown): boolean {
  return String(reason) === EXTERNAL_CHANGE_ERROR;
}

function call<T = Json>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const present: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) {
    if (value !== undefined) present[key] = value;
  }
  return invokeCommand<T>(cmd, present);
}

export const startApi = {
  listCategories: () => call<Category[]>('list_categories'),
  listTemplates: (category: string) => call<TemplateInfo[]>('list_templates', { category }),
  getTemplatePreview: (templateId: string) =>
    call<TemplateInfo>('get_template_preview', { templateId }),
  listRecentProjects: () => call<RecentProject[]>('list_recent_projects'),
  removeRecentProject: (path: string) => call<null>('remove_recent_project', { path }),
  pickProjectFile: () => call<string | null>('pick_project_file'),
  openProjectAtPath: (path: string, readOnly = false) =>
    call<OpenedProject>('open_project_at_path', { path, readOnly }),
  createProject: (args: CreateProjectArgs) => call<OpenedProject>('create_project', { args }),
  pickScrivenerProject: () => call<ScrivenerChoice | null>('pick_scrivener_project'),
  importScrivener: (args: ImportScrivenerArgs) => call<ImportResult>('import_scrivener', { args }),
  pickSaveFile: (title?: string, fileName?: string) =>
    call<string | null>('pick_save_file', { title, fileName }),
  pickDirectory: (title?: string) => call<string | null>('pick_directory', { title }),
  getDefaultProjectDir: () => call<string>('get_default_project_dir'),
  projectPathExists: (directory: string, name: string) =>
    call<boolean>('project_path_exists', { directory, name }),
};

export const projectApi = {
  getCurrentProject: () => call<ProjectSummary | null>('get_current_project'),
  saveCurrentProject: () => call<null>('save_current_project'),
  autosaveProject: () => call<boolean>('autosave_project'),
  saveProjectAs: (path: string) => call<OpenedProject>('save_project_as', { path }),
  isProjectDirty: () => call<boolean>('is_project_dirty'),
  closeProject: () => call<null>('close_project'),
};

export const documentApi = {
  getDocument: (id: string) => call<DocumentRecord>('get_document', { id }),
  createDocument: (parent: string, kind: string, title?: string) =>
    call<DocumentSummary>('create_document', { parent, kind, title }),
  renameDocument: (id: string, title: string) => call<DocumentSummary>('rename_document', { id, title }),
  duplicateDocument: (id: string) => call<DocumentSummary>('duplicate_document', { id }),
  moveDocument: (id: string, newParent: string, index?: number) =>
    call<null>('move_document', { id, newParent, index }),
  moveToTrash: (id: string) => call<null>('move_to_trash', { id }),
  restoreFromTrash: (id: string) => call('restore_from_trash', { id }),
  purgeDocument: (id: string) => call<null>('purge_document', { id }),
  emptyTrash: () => call('empty_trash'),
  updateDocument: (args: { id: string } & Record<string, unknown>) =>
    call<DocumentRecord>('update_document', { args }),
};

export const imageAttachmentApi = {
  addImageAttachment: (documentId: string, dataUrl: string, filename?: string) =>
    call('add_image_attachment', { documentId, dataUrl, filename }),
  listImageAttachments: (documentId: string) => call('list_image_attachments', { documentId }),
  resizeImageAttachment: (documentId: string, attachmentId: string, width: number, height: number) =>
    call('resize_image_attachment', { documentId, attachmentId, width, height }),
  removeImageAttachment: (documentId: string, attachmentId: string) =>
    call<null>('remove_image_attachment', { documentId, attachmentId }),
  exportImageAttachment: (attachmentId: string) =>
    call<string | null>('export_image_attachment', { attachmentId }),
};

export const searchApi = {
  searchProject: (query: string) => call('search_project', { query }),
  findInProject: (options: Json, replacement?: string) =>
    call('find_in_project', { options, replacement }),
  replaceInProject: (options: Json, replacement: string, ids?: string[]) =>
    call('replace_in_project', { options, replacement, ids }),
};

export const compileApi = {
  listCompilePresets: () => call('list_compile_presets'),
  compileProject: (request: Json) => call<string | null>('compile_project', { request }),
  compilePreview: (request: Json) => call<string>('compile_preview', { request }),
  listFormatProfiles: () => call<FormatProfileInfo[]>('list_format_profiles'),
};

export const appApi = {
  quitApp: () => call<null>('quit_app'),
  getPreferences: () => call<PreferencesDto>('get_preferences'),
  updatePreferences: (prefs: PreferencesDto) => call<PreferencesDto>('update_preferences', { prefs }),
  setWallpaper: (dataUrl: string) => call<string>('set_wallpaper', { dataUrl }),
  getWallpaper: (file: string) => call<string>('get_wallpaper', { file }),
};

export const goalsApi = {
  getWritingGoals: () => call<WritingGoals>('get_writing_goals'),
  setWritingGoals: (args: { project_goal: number; session_goal: number; deadline: string | null }) =>
    call('set_writing_goals', { args }),
  resetWritingSession: () => call('reset_writing_session'),
  getWritingStats: () => call('get_writing_stats'),
};

export const snapshotApi = {
  createSnapshot: (documentId: string, name?: string) =>
    call('create_snapshot', { documentId, name }),
  listSnapshots: (documentId: string) => call('list_snapshots', { documentId }),
  getSnapshot: (documentId: string, snapshotId: string) =>
    call('get_snapshot', { documentId, snapshotId }),
  renameSnapshot: (documentId: string, snapshotId: string, name: string) =>
    call('rename_snapshot', { documentId, snapshotId, name }),
  deleteSnapshot: (documentId: string, snapshotId: string) =>
    call<null>('delete_snapshot', { documentId, snapshotId }),
  restoreSnapshot: (documentId: string, snapshotId: string) =>
    call('restore_snapshot', { documentId, snapshotId }),
  diffSnapshot: (documentId: string, snapshotId: string, otherId?: string) =>
    call('diff_snapshot', { documentId, snapshotId, otherId }),
};

export const spellingApi = {
  getSpelling: () => call('get_spelling'),
  setSpellLanguage: (language: string) => call('set_spell_language', { language }),
  addToDictionary: (word: string) => call('add_to_dictionary', { word }),
  removeFromDictionary: (word: string) => call('remove_from_dictionary', { word }),
  spellCheck: (words: string[]) => call<string[]>('spell_check', { words }),
  spellSuggest: (word: string) => call<string[]>('spell_suggest', { word }),
};

export const organizationApi = {
  getOrganization: () => call('get_organization'),
  setOrganization: (labelsList: Json, statuses: Json, renames: Json) =>
    call('set_organization', { labelsList, statuses, renames }),
  listCollections: () => call('list_collections'),
  saveCollection: (collection: Json) => call('save_collection', { collection }),
  deleteCollection: (id: string) => call('delete_collection', { id }),
  moveCollection: (id: string, index: number) => call('move_collection', { id, index }),
  addToCollection: (id: string, documents: string[]) =>
    call('add_to_collection', { id, documents }),
  removeFromCollection: (id: string, document: string) =>
    call('remove_from_collection', { id, document }),
  collectionItems: (id: string) => call('collection_items', { id }),
  getLinks: (id: string) => call('get_links', { id }),
  getTimeline: () => call('get_timeline'),
  saveTimelineEvent: (event: Json) => call('save_timeline_event', { event }),
  deleteTimelineEvent: (id: string) => call('delete_timeline_event', { id }),
  resetCardPositions: (folder: string) => call<null>('reset_card_positions', { folder }),
  getCardExcerpts: (ids: string[]) => call<Record<string, string>>('get_card_excerpts', { ids }),
};

export const characterApi = {
  listCharacters: () => call('list_characters'),
  updateCharacter: (args: Json) => call('update_character', { args }),
  getCharacterPortrait: (id: string) => call<string | null>('get_character_portrait', { id }),
};

export const relationshipMapApi = {
  getRelationshipMap: () => call('get_relationship_map'),
  listRelationships: () => call('list_relationships'),
  saveRelationshipMap: (data: { map: Json; relationships: Json }) =>
    call<null>('save_relationship_map', { map: data.map, relationships: data.relationships }),
  exportRelationshipMap: (dataUrl: string, name: string) =>
    call<string | null>('export_relationship_map', { dataUrl, name }),
};

export const sceneBreakApi = {
  setSceneBreak: (design: string) => call<string>('set_scene_break', { design }),
};

export const textImageApi = {
  addTextImage: (dataUrl: string) => call<string>('add_text_image', { dataUrl }),
  getTextImage: (id: string) => call<string>('get_text_image', { id }),
};

export const syncApi = {
  checkProjectOpen: (path: string) => call<OpenCheck>('check_project_open', { path }),
  listConflictCopies: () => call<ConflictCopy[]>('list_conflict_copies'),
  getSyncStatus: () => call<SyncStatus>('get_sync_status'),
  syncPoll: () => call<SyncPollResult>('sync_poll'),
  reloadFromDisk: () => call<{ changed: string[] }>('reload_from_disk'),
  getSyncConflict: (copyPath?: string) => call('get_sync_conflict', { copyPath }),
  syncConflictDiff: (id: string) => call('sync_conflict_diff', { id }),
  resolveSyncConflict: (choices: Record<string, string>, snapshotLabel: string) =>
    call<null>('resolve_sync_conflict', { choices, snapshotLabel }),
  cancelSyncConflict: () => call<null>('cancel_sync_conflict'),
  trashConflictCopy: (path: string) => call<null>('trash_conflict_copy', { path }),
  syncTakeOver: () => call<null>('sync_take_over'),
};

export const backupApi = {
  listLocalBackups: () => call<LocalBackup[]>('list_local_backups'),
  restoreLocalBackup: (path: string) => call<null>('restore_local_backup', { path }),
};

export const api = {
  ...startApi,
  ...projectApi,
  ...documentApi,
  ...imageAttachmentApi,
  ...searchApi,
  ...compileApi,
  ...appApi,
  ...goalsApi,
  ...snapshotApi,
  ...spellingApi,
  ...organizationApi,
  ...characterApi,
  ...relationshipMapApi,
  ...sceneBreakApi,
  ...textImageApi,
  ...syncApi,
  ...backupApi,
};
