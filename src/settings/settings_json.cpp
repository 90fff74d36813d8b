#include "settings/settings_json.h"

#include "settings/format_profile_json.h"
#include "json/utf8.h"

namespace wrenmoor {
namespace {

using settings_json::MemberReader;
using settings_json::read_record;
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

}  // namespace

json::Result<GeneralSettings> read_general_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<GeneralSettings>(v, "GeneralSettings", kGeneralFields, rules,
                                      [](MemberReader& m, GeneralSettings& s) {
                                        m.text("language", s.language)
                                            .text("theme", s.theme)
                                            .flag("open_last_project_on_start", s.open_last_project_on_start)
                                            .flag("confirm_deletions", s.confirm_deletions)
                                            .u64("recent_max", s.recent_max);
                                      });
}

json::Result<EditorSettings> read_editor_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<EditorSettings>(v, "EditorSettings", kEditorFields, rules, [](MemberReader& m, EditorSettings& s) {
    m.text("font_family", s.font_family)
        .u32("font_size", s.font_size)
        .f32("line_height", s.line_height)
        .u32("text_width_px", s.text_width_px)
        .flag("show_ruler", s.show_ruler)
        .flag("typewriter_mode", s.typewriter_mode)
        .text("smart_quotes", s.smart_quotes)
        .flag("smart_ellipsis", s.smart_ellipsis)
        .flag("dialogue_dash", s.dialogue_dash);
  });
}

json::Result<WallpaperSettings> read_wallpaper_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<WallpaperSettings>(v, "WallpaperSettings", kWallpaperFields, rules,
                                        [](MemberReader& m, WallpaperSettings& s) {
                                          m.text("file", s.file)
                                              .f32("visibility", s.visibility)
                                              .f32("panel_opacity", s.panel_opacity)
                                              .u32("blur_px", s.blur_px);
                                        });
}

json::Result<AppearanceSettings> read_appearance_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<AppearanceSettings>(v, "AppearanceSettings", kAppearanceFields, rules,
                                         [](MemberReader& m, AppearanceSettings& s) {
                                           m.flag("show_toolbar", s.show_toolbar)
                                               .flag("show_binder", s.show_binder)
                                               .flag("show_inspector", s.show_inspector)
                                               .text("density", s.density)
                                               .record("wallpaper", s.wallpaper, read_wallpaper_settings);
                                         });
}

json::Result<SavingSettings> read_saving_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<SavingSettings>(v, "SavingSettings", kSavingFields, rules, [](MemberReader& m, SavingSettings& s) {
    m.flag("autosave", s.autosave)
        .u64("autosave_interval_secs", s.autosave_interval_secs)
        .u32("backup_count", s.backup_count)
        .flag("backup_on_close", s.backup_on_close);
  });
}

json::Result<CompositionSettings> read_composition_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<CompositionSettings>(v, "CompositionSettings", kCompositionFields, rules,
                                          [](MemberReader& m, CompositionSettings& s) {
                                            m.text("background", s.background)
                                                .text("page_color", s.page_color)
                                                .text("text_color", s.text_color)
                                                .u32("page_width_px", s.page_width_px)
                                                .u32("font_size", s.font_size)
                                                .f32("page_opacity", s.page_opacity)
                                                .flag("use_wallpaper", s.use_wallpaper);
                                          });
}

json::Result<SyncSettings> read_sync_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<SyncSettings>(v, "SyncSettings", kSyncFields, rules, [](MemberReader& m, SyncSettings& s) {
    m.value("device_id", s.device_id, json::read_uuid)
        .text("device_name", s.device_name)
        .flag("warn_open_elsewhere", s.warn_open_elsewhere)
        .flag("auto_reload", s.auto_reload);
  });
}

json::Result<RecentProject> read_recent_project(const json::Value& v, const ReadRules& rules) {
  return read_record<RecentProject>(v, "RecentProject", kRecentFields, rules, [](MemberReader& m, RecentProject& e) {
    const auto read_path = [](const json::Value& x) -> json::Result<std::filesystem::path> {
      auto text = json::read_string(x);
      if (!text) return std::unexpected(std::move(text.error()));
      return std::filesystem::path(std::move(*text));
    };
    const auto read_id = [](const json::Value& x) { return json::read_optional(x, json::read_uuid); };
    m.required("path", e.path, read_path);
    // In positional form every element is needed; an object may leave the id out.
    if (m.positional()) m.required("project_id", e.project_id, read_id);
    else m.value("project_id", e.project_id, read_id);
    m.required("name", e.name, json::read_string).required("last_opened", e.last_opened, json::read_timestamp);
  });
}

json::Result<Settings> read_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<Settings>(v, "Settings", kSettingsFields, rules, [](MemberReader& m, Settings& s) {
    read_shared_sections(m, s, SectionPresence::AllOptional);
    m.record("recent_projects", s.recent_projects, read_recent_list)
        .text("default_project_dir", s.default_project_dir)
        .record("sync", s.sync, read_sync_settings);
  });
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
  write_shared_sections(s, w);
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
