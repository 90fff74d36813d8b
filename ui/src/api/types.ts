// Records exchanged with the core, as far as the page reads them.

export interface WallpaperPrefs {
  file: string;
  visibility: number;
  panel_opacity: number;
  blur_px: number;
}

export interface FormatProfile {
  font_family: string;
  font_size_pt: number;
  alignment: 'left' | 'justify' | string;
  line_height: number;
  first_line_indent_cm: number;
  space_before_pt: number;
  space_after_pt: number;
  no_indent_after_heading: boolean;
  export: {
    page_size: string;
    margin_cm: number;
    inner_margin_cm: number;
    chapter_start: string;
    scene_separator: string;
    chapter_title_size_pt: number;
    page_numbers: boolean;
    header_text: string;
  };
}

export interface FormatPrefs {
  active_profile: string;
  custom: Record<string, FormatProfile>;
}

export interface FormatProfileInfo {
  id: string;
  name: string;
  description: string;
  profile: FormatProfile;
}

export interface CompositionSettings {
  background: string;
  page_color: string;
  text_color: string;
  page_width_px: number;
  font_size: number;
  page_opacity: number;
  use_wallpaper: boolean;
}

export interface PreferencesDto {
  general: {
    language: string;
    theme: string;
    open_last_project_on_start: boolean;
    confirm_deletions: boolean;
    recent_max: number;
  };
  default_project_dir: string;
  editor: {
    font_family: string;
    font_size: number;
    line_height: number;
    text_width_px: number;
    show_ruler: boolean;
    typewriter_mode: boolean;
    smart_quotes?: string;
    smart_ellipsis?: boolean;
    dialogue_dash?: boolean;
  };
  appearance: {
    show_toolbar: boolean;
    show_binder: boolean;
    show_inspector: boolean;
    density: string;
    wallpaper: WallpaperPrefs;
  };
  saving: {
    autosave: boolean;
    autosave_interval_secs: number;
    backup_count: number;
    backup_on_close: boolean;
  };
  composition: CompositionSettings;
  format: FormatPrefs;
  sync: {
    device_id: string;
    device_name: string;
    warn_open_elsewhere: boolean;
    auto_reload: boolean;
  };
}

export interface Category {
  id: string;
  label: string;
  description: string;
}

export interface TemplateInfo {
  id: string;
  name: string;
  category: string;
  description: string;
  preview: string;
  has_starter_content: boolean;
}

export interface RecentProject {
  path: string;
  name: string;
  last_opened: string;
  available: boolean;
}

export interface OpenedProject {
  path: string;
  project_id: string;
  manifest: { name: string; author?: string | null; [key: string]: unknown };
}

export type OpenCheck =
  | { status: 'ok' }
  | { status: 'open_in_another_window' }
  | { status: 'open_elsewhere'; device_name?: string | null; last_seen?: string | null }
  | { status: 'syncing'; device_name?: string | null; saved_at?: string | null };

export interface CreateProjectArgs {
  name: string;
  template_id: string;
  directory: string;
  author: string | null;
}

export interface ImportScrivenerArgs {
  source: string;
  name: string;
  directory: string;
}

export interface ImportSummary {
  documents: number;
  images: number;
  not_copied: string[];
}

export interface ImportResult {
  opened: OpenedProject;
  summary: ImportSummary;
}

export interface ScrivenerChoice {
  path: string;
  name: string;
}

export interface ProjectSummary {
  path: string;
  project_id: string;
  name: string;
  author: string | null;
  binder: DocumentSummary[];
  word_count: number;
  dirty: boolean;
  scene_break: string;
}

export type Json = unknown;

/** One binder row, as `get_current_project` lists them. */
export interface DocumentSummary {
  id: string;
  title: string;
  kind: string;
  parent?: string | null;
  order: number;
  synopsis: string;
  card_title: string;
  icon: string;
  status: string;
  labels: string[];
  word_count: number;
  word_goal: number;
  sheet_kind?: string | null;
  card_pos?: { x: number; y: number } | null;
  created_at: string;
  modified_at: string;
  in_trash: boolean;
}

/** The document reply of `get_document` and `update_document`. */
export interface DocumentRecord {
  id: string;
  title: string;
  kind: string;
  synopsis: string;
  notes: string;
  labels: string[];
  status: string;
  word_count: number;
  word_goal: number;
  content: import('../editor/richDoc').RichDoc;
  comments?: import('../editor/comments/comment').Comment[];
  sheet?: unknown;
  created_at: string;
  modified_at: string;
}

export interface WritingGoals {
  session_goal: number;
  session_added: number;
  project_goal: number;
  manuscript_words: number;
  words_per_day: number | null;
  deadline: string | null;
  days_left: number | null;
  [member: string]: unknown;
}

export interface SyncStatus {
  provider: 'onedrive' | 'google_drive' | 'dropbox' | 'icloud' | null;
  read_only: boolean;
}

export interface SyncPollResult {
  external_change: boolean;
  dirty: boolean;
  open_elsewhere: string | null;
  saved_by: string | null;
}

export interface ConflictCopy {
  path: string;
  file_name: string;
  modified_at: string | null;
}

export interface LocalBackup {
  path: string;
  file_name: string;
  created_at: string | null;
  size: number;
}
