#include "settings/settings_json.h"

#include "settings/format_profile_json.h"

namespace wrenmoor {
namespace {

using settings_json::member_bool;
using settings_json::member_f32;
using settings_json::member_rules;
using settings_json::member_string;
using settings_json::member_u32;
using settings_json::member_u64;
using settings_json::MemberSink;
using settings_json::open_record;
using settings_json::ReadRules;

constexpr std::string_view kGeneralFields[] = {"language", "theme", "open_last_project_on_start",
                                               "confirm_deletions", "recent_max"};
constexpr std::string_view kEditorFields[] = {"font_family",     "font_size",    "line_height",
                                              "text_width_px",   "show_ruler",   "typewriter_mode",
                                              "smart_quotes",    "smart_ellipsis", "dialogue_dash"};
constexpr std::string_view kWallpaperFields[] = {"file", "visibility", "panel_opacity", "blur_px"};
constexpr std::string_view kAppearanceFields[] = {"show_toolbar", "show_binder", "show_inspector", "density",
                                                  "wallpaper"};
constexpr std::string_view kSavingFields[] = {"autosave", "autosave_interval_secs", "backup_count",
                                              "backup_on_close"};
constexpr std::string_view kCompositionFields[] = {"background",    "page_color", "text_color",  "page_width_px",
                                                   "font_size",     "page_opacity", "use_wallpaper"};
constexpr std::string_view kSyncFields[] = {"device_id", "device_name", "warn_open_elsewhere", "auto_reload"};
constexpr std::string_view kRecentFields[] = {"path", "project_id", "name", "last_opened"};
constexpr std::string_view kSettingsFields[] = {"general", "editor",          "appearance",          "saving", "composition",
                                                "format",  "recent_projects", "default_project_dir", "sync"};

// A nested record member read with the rules of its position.
template <class T, class Read>
json::Result<T> member_record(json::StructReader& r, const ReadRules& rules, std::string_view field,
                              std::span<const std::string_view> fields, Read read, T fallback) {
  const ReadRules inner = member_rules(r, rules, field, fields);
  return r.optional(field, [&](const json::Value& x) { return read(x, inner); }, std::move(fallback));
}

template <class T>
json::Result<T> finished(const json::StructReader& r, const ReadRules& rules, T value) {
  if (auto done = settings_json::finish_record(r, rules); !done) return std::unexpected(std::move(done.error()));
  return value;
}

json::Result<std::vector<RecentProject>> read_recent_list(const json::Value& v, const ReadRules& rules) {
  if (!v.is_array()) {
    rules.note_stop(rules.path);
    return std::unexpected(json::invalid_type(v, "a sequence"));
  }
  std::vector<RecentProject> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto entry = read_recent_project(v[i], rules.at_element(i));
    if (!entry) return std::unexpected(std::move(entry.error()));
    out.push_back(std::move(*entry));
  }
  return out;
}

bool is_valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the code space.
    static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += len;
  }
  return true;
}

}  // namespace

json::Result<GeneralSettings> read_general_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "GeneralSettings", kGeneralFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const GeneralSettings d;
  GeneralSettings s;
  MemberSink take;
  take(s.language, member_string(*r, "language", d.language, rules)) &&
      take(s.theme, member_string(*r, "theme", d.theme, rules)) &&
      take(s.open_last_project_on_start, member_bool(*r, "open_last_project_on_start", d.open_last_project_on_start, rules)) &&
      take(s.confirm_deletions, member_bool(*r, "confirm_deletions", d.confirm_deletions, rules)) &&
      take(s.recent_max, member_u64(*r, "recent_max", d.recent_max, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<EditorSettings> read_editor_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "EditorSettings", kEditorFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const EditorSettings d;
  EditorSettings s;
  MemberSink take;
  take(s.font_family, member_string(*r, "font_family", d.font_family, rules)) &&
      take(s.font_size, member_u32(*r, "font_size", d.font_size, rules)) &&
      take(s.line_height, member_f32(*r, "line_height", d.line_height, rules)) &&
      take(s.text_width_px, member_u32(*r, "text_width_px", d.text_width_px, rules)) &&
      take(s.show_ruler, member_bool(*r, "show_ruler", d.show_ruler, rules)) &&
      take(s.typewriter_mode, member_bool(*r, "typewriter_mode", d.typewriter_mode, rules)) &&
      take(s.smart_quotes, member_string(*r, "smart_quotes", d.smart_quotes, rules)) &&
      take(s.smart_ellipsis, member_bool(*r, "smart_ellipsis", d.smart_ellipsis, rules)) &&
      take(s.dialogue_dash, member_bool(*r, "dialogue_dash", d.dialogue_dash, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<WallpaperSettings> read_wallpaper_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "WallpaperSettings", kWallpaperFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const WallpaperSettings d;
  WallpaperSettings s;
  MemberSink take;
  take(s.file, member_string(*r, "file", d.file, rules)) &&
      take(s.visibility, member_f32(*r, "visibility", d.visibility, rules)) &&
      take(s.panel_opacity, member_f32(*r, "panel_opacity", d.panel_opacity, rules)) &&
      take(s.blur_px, member_u32(*r, "blur_px", d.blur_px, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<AppearanceSettings> read_appearance_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "AppearanceSettings", kAppearanceFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const AppearanceSettings d;
  AppearanceSettings s;
  MemberSink take;
  take(s.show_toolbar, member_bool(*r, "show_toolbar", d.show_toolbar, rules)) &&
      take(s.show_binder, member_bool(*r, "show_binder", d.show_binder, rules)) &&
      take(s.show_inspector, member_bool(*r, "show_inspector", d.show_inspector, rules)) &&
      take(s.density, member_string(*r, "density", d.density, rules)) &&
      take(s.wallpaper,
           member_record(*r, rules, "wallpaper", kAppearanceFields, read_wallpaper_settings, d.wallpaper));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<SavingSettings> read_saving_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "SavingSettings", kSavingFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const SavingSettings d;
  SavingSettings s;
  MemberSink take;
  take(s.autosave, member_bool(*r, "autosave", d.autosave, rules)) &&
      take(s.autosave_interval_secs, member_u64(*r, "autosave_interval_secs", d.autosave_interval_secs, rules)) &&
      take(s.backup_count, member_u32(*r, "backup_count", d.backup_count, rules)) &&
      take(s.backup_on_close, member_bool(*r, "backup_on_close", d.backup_on_close, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<CompositionSettings> read_composition_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "CompositionSettings", kCompositionFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const CompositionSettings d = default_composition_settings();
  CompositionSettings s;
  MemberSink take;
  take(s.background, member_string(*r, "background", d.background, rules)) &&
      take(s.page_color, member_string(*r, "page_color", d.page_color, rules)) &&
      take(s.text_color, member_string(*r, "text_color", d.text_color, rules)) &&
      take(s.page_width_px, member_u32(*r, "page_width_px", d.page_width_px, rules)) &&
      take(s.font_size, member_u32(*r, "font_size", d.font_size, rules)) &&
      take(s.page_opacity, member_f32(*r, "page_opacity", d.page_opacity, rules)) &&
      take(s.use_wallpaper, member_bool(*r, "use_wallpaper", d.use_wallpaper, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<SyncSettings> read_sync_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "SyncSettings", kSyncFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const SyncSettings d;
  SyncSettings s;
  MemberSink take;
  take(s.device_id, settings_json::noted_member(*r, "device_id", rules, [&] {
    return r->optional("device_id", json::read_uuid, d.device_id);
  })) &&
      take(s.device_name, member_string(*r, "device_name", d.device_name, rules)) &&
      take(s.warn_open_elsewhere, member_bool(*r, "warn_open_elsewhere", d.warn_open_elsewhere, rules)) &&
      take(s.auto_reload, member_bool(*r, "auto_reload", d.auto_reload, rules));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

json::Result<RecentProject> read_recent_project(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "RecentProject", kRecentFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const auto read_id = [](const json::Value& x) { return json::read_optional(x, json::read_uuid); };
  RecentProject e;
  std::string path;
  MemberSink take;
  const auto required = [&](std::string_view field, auto read) {
    // A missing member stops the reading at the end of the record.
    if (!r->find(field)) rules.note_stop(rules.path);
    return settings_json::noted_member(*r, field, rules, [&] { return r->required(field, read); });
  };
  take(path, required("path", json::read_string)) &&
      // In positional form every element is needed; an object may leave the id out.
      take(e.project_id, r->is_array() ? required("project_id", read_id)
                                       : settings_json::noted_member(*r, "project_id", rules, [&] {
                                           return r->optional("project_id", read_id, std::optional<Uuid>{});
                                         })) &&
      take(e.name, required("name", json::read_string)) &&
      take(e.last_opened, required("last_opened", json::read_timestamp));
  if (take.failed()) return take.refusal();
  e.path = std::filesystem::path(std::move(path));
  return finished(*r, rules, std::move(e));
}

json::Result<Settings> read_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "Settings", kSettingsFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const Settings d = default_settings();
  Settings s;
  MemberSink take;
  take(s.general, member_record(*r, rules, "general", kSettingsFields, read_general_settings, d.general)) &&
      take(s.editor, member_record(*r, rules, "editor", kSettingsFields, read_editor_settings, d.editor)) &&
      take(s.appearance,
           member_record(*r, rules, "appearance", kSettingsFields, read_appearance_settings, d.appearance)) &&
      take(s.saving, member_record(*r, rules, "saving", kSettingsFields, read_saving_settings, d.saving)) &&
      take(s.composition, member_record(*r, rules, "composition", kSettingsFields, read_composition_settings,
                                        default_composition_settings())) &&
      take(s.format, member_record(*r, rules, "format", kSettingsFields, read_format_settings,
                                   default_format_settings())) &&
      take(s.recent_projects, member_record(*r, rules, "recent_projects", kSettingsFields, read_recent_list,
                                            d.recent_projects)) &&
      take(s.default_project_dir, member_string(*r, "default_project_dir", d.default_project_dir, rules)) &&
      take(s.sync, member_record(*r, rules, "sync", kSettingsFields, read_sync_settings, d.sync));
  if (take.failed()) return take.refusal();
  return finished(*r, rules, std::move(s));
}

void write_general_settings(const GeneralSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("language").string(s.language);
  w.key("theme").string(s.theme);
  w.key("open_last_project_on_start").boolean(s.open_last_project_on_start);
  w.key("confirm_deletions").boolean(s.confirm_deletions);
  w.key("recent_max").u64(s.recent_max);
  w.end_object();
}

void write_editor_settings(const EditorSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("font_family").string(s.font_family);
  w.key("font_size").u64(s.font_size);
  w.key("line_height").f32(s.line_height);
  w.key("text_width_px").u64(s.text_width_px);
  w.key("show_ruler").boolean(s.show_ruler);
  w.key("typewriter_mode").boolean(s.typewriter_mode);
  w.key("smart_quotes").string(s.smart_quotes);
  w.key("smart_ellipsis").boolean(s.smart_ellipsis);
  w.key("dialogue_dash").boolean(s.dialogue_dash);
  w.end_object();
}

void write_appearance_settings(const AppearanceSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("show_toolbar").boolean(s.show_toolbar);
  w.key("show_binder").boolean(s.show_binder);
  w.key("show_inspector").boolean(s.show_inspector);
  w.key("density").string(s.density);
  w.key("wallpaper").begin_object();
  w.key("file").string(s.wallpaper.file);
  w.key("visibility").f32(s.wallpaper.visibility);
  w.key("panel_opacity").f32(s.wallpaper.panel_opacity);
  w.key("blur_px").u64(s.wallpaper.blur_px);
  w.end_object();
  w.end_object();
}

void write_saving_settings(const SavingSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("autosave").boolean(s.autosave);
  w.key("autosave_interval_secs").u64(s.autosave_interval_secs);
  w.key("backup_count").u64(s.backup_count);
  w.key("backup_on_close").boolean(s.backup_on_close);
  w.end_object();
}

void write_composition_settings(const CompositionSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("background").string(s.background);
  w.key("page_color").string(s.page_color);
  w.key("text_color").string(s.text_color);
  w.key("page_width_px").u64(s.page_width_px);
  w.key("font_size").u64(s.font_size);
  w.key("page_opacity").f32(s.page_opacity);
  w.key("use_wallpaper").boolean(s.use_wallpaper);
  w.end_object();
}

void write_sync_settings(const SyncSettings& s, json::Writer& w) {
  w.begin_object();
  w.key("device_id").uuid(s.device_id);
  w.key("device_name").string(s.device_name);
  w.key("warn_open_elsewhere").boolean(s.warn_open_elsewhere);
  w.key("auto_reload").boolean(s.auto_reload);
  w.end_object();
}

AppResult<void> write_settings(const Settings& s, json::Writer& w) {
  for (const auto& entry : s.recent_projects)
    if (!is_valid_utf8(entry.path.native()))
      return std::unexpected(AppError::serialization("path contains invalid UTF-8 characters"));

  w.begin_object();
  w.key("general");
  write_general_settings(s.general, w);
  w.key("editor");
  write_editor_settings(s.editor, w);
  w.key("appearance");
  write_appearance_settings(s.appearance, w);
  w.key("saving");
  write_saving_settings(s.saving, w);
  w.key("composition");
  write_composition_settings(s.composition, w);
  w.key("format");
  write_format_settings(s.format, w);
  w.key("recent_projects").begin_array();
  for (const auto& entry : s.recent_projects) {
    w.begin_object();
    w.key("path").string(entry.path.native());
    if (entry.project_id) w.key("project_id").uuid(*entry.project_id);
    w.key("name").string(entry.name);
    w.key("last_opened").timestamp(entry.last_opened);
    w.end_object();
  }
  w.end_array();
  w.key("default_project_dir").string(s.default_project_dir);
  w.key("sync");
  write_sync_settings(s.sync, w);
  w.end_object();
  return {};
}

AppResult<Settings> parse_settings_text(std::string_view text) {
  // The JSON parser would skip a byte-order mark; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF"))
    return std::unexpected(AppError::serialization("expected value at line 1 column 1"));
  auto parsed = json::parse_noting_duplicates(text);
  if (!parsed) return std::unexpected(AppError::serialization(std::move(parsed.error())));
  const settings_json::DuplicateKeys duplicates(parsed->duplicates);
  std::optional<std::string> stopped_at;
  ReadRules rules;
  rules.duplicates = &duplicates;
  rules.non_finite_as_default = true;
  rules.stopped_at = &stopped_at;
  auto settings = read_settings(parsed->value, rules);
  if (!settings) {
    const std::string where = stopped_at ? settings_json::position_of(text, *stopped_at) : std::string();
    return std::unexpected(AppError::serialization(settings.error() + where));
  }
  return std::move(*settings);
}

AppResult<std::string> settings_to_text(const Settings& s) {
  std::string out;
  json::Writer w(out, json::Style::Pretty);
  if (auto written = write_settings(s, w); !written) return std::unexpected(std::move(written.error()));
  return out;
}

}  // namespace wrenmoor
