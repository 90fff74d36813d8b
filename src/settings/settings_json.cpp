#include "settings/settings_json.h"

#include "settings/format_profile_json.h"
#include "json/members.h"
#include "json/utf8.h"

namespace wrenmoor {
namespace {

using settings_json::read_described;
using settings_json::ReadRules;

// Each record's members, once: read, written and listed as known fields
// from these lists (json/members.h).
constexpr auto kGeneralMembers = [](auto& m, auto& s) {
  m.text("language", s.language)
      .text("theme", s.theme)
      .flag("open_last_project_on_start", s.open_last_project_on_start)
      .flag("confirm_deletions", s.confirm_deletions)
      .u64("recent_max", s.recent_max);
};

constexpr auto kEditorMembers = [](auto& m, auto& s) {
  m.text("font_family", s.font_family)
      .u32("font_size", s.font_size)
      .f32("line_height", s.line_height)
      .u32("text_width_px", s.text_width_px)
      .flag("show_ruler", s.show_ruler)
      .flag("typewriter_mode", s.typewriter_mode)
      .text("smart_quotes", s.smart_quotes)
      .flag("smart_ellipsis", s.smart_ellipsis)
      .flag("dialogue_dash", s.dialogue_dash);
};

constexpr auto kWallpaperMembers = [](auto& m, auto& s) {
  m.text("file", s.file)
      .f32("visibility", s.visibility)
      .f32("panel_opacity", s.panel_opacity)
      .u32("blur_px", s.blur_px);
};

void write_wallpaper_settings(const WallpaperSettings& s, json::Writer& w) {
  json::write_members(s, w, kWallpaperMembers);
}

constexpr auto kAppearanceMembers = [](auto& m, auto& s) {
  m.flag("show_toolbar", s.show_toolbar)
      .flag("show_binder", s.show_binder)
      .flag("show_inspector", s.show_inspector)
      .text("density", s.density)
      .record("wallpaper", s.wallpaper, read_wallpaper_settings, write_wallpaper_settings);
};

constexpr auto kSavingMembers = [](auto& m, auto& s) {
  m.flag("autosave", s.autosave)
      .u64("autosave_interval_secs", s.autosave_interval_secs)
      .u32("backup_count", s.backup_count)
      .flag("backup_on_close", s.backup_on_close);
};

constexpr auto kCompositionMembers = [](auto& m, auto& s) {
  m.text("background", s.background)
      .text("page_color", s.page_color)
      .text("text_color", s.text_color)
      .u32("page_width_px", s.page_width_px)
      .u32("font_size", s.font_size)
      .f32("page_opacity", s.page_opacity)
      .flag("use_wallpaper", s.use_wallpaper);
};

constexpr auto kSyncMembers = [](auto& m, auto& s) {
  m.value("device_id", s.device_id, json::read_uuid, json::write_uuid)
      .text("device_name", s.device_name)
      .flag("warn_open_elsewhere", s.warn_open_elsewhere)
      .flag("auto_reload", s.auto_reload);
};

json::Result<std::filesystem::path> read_path(const json::Value& x) {
  auto text = json::read_string(x);
  if (!text) return std::unexpected(std::move(text.error()));
  return std::filesystem::path(std::move(*text));
}
void write_path(const std::filesystem::path& p, json::Writer& w) { w.string(p.native()); }

json::Result<std::optional<Uuid>> read_optional_id(const json::Value& x) {
  return json::read_optional(x, json::read_uuid);
}
void write_optional_id(const std::optional<Uuid>& id, json::Writer& w, std::string_view field) {
  if (id) w.key(field).uuid(*id);
}

constexpr auto kRecentMembers = [](auto& m, auto& e) {
  m.required("path", e.path, read_path, write_path)
      .omissible("project_id", e.project_id, read_optional_id, write_optional_id)
      .required("name", e.name, json::read_string, [](const std::string& t, json::Writer& w) { w.string(t); })
      .required("last_opened", e.last_opened, json::read_timestamp, json::write_timestamp);
};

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

void write_recent_list(const std::vector<RecentProject>& list, json::Writer& w) {
  w.begin_array();
  for (const auto& entry : list) json::write_members(entry, w, kRecentMembers);
  w.end_array();
}

constexpr auto kSettingsMembers = [](auto& m, auto& s) {
  shared_section_members(m, s, SectionPresence::AllOptional);
  m.record("recent_projects", s.recent_projects, read_recent_list, write_recent_list)
      .text("default_project_dir", s.default_project_dir)
      .record("sync", s.sync, read_sync_settings, write_sync_settings);
};

}  // namespace

json::Result<GeneralSettings> read_general_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<GeneralSettings>(v, "GeneralSettings", rules, kGeneralMembers);
}
json::Result<EditorSettings> read_editor_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<EditorSettings>(v, "EditorSettings", rules, kEditorMembers);
}
json::Result<WallpaperSettings> read_wallpaper_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<WallpaperSettings>(v, "WallpaperSettings", rules, kWallpaperMembers);
}
json::Result<AppearanceSettings> read_appearance_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<AppearanceSettings>(v, "AppearanceSettings", rules, kAppearanceMembers);
}
json::Result<SavingSettings> read_saving_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<SavingSettings>(v, "SavingSettings", rules, kSavingMembers);
}
json::Result<CompositionSettings> read_composition_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<CompositionSettings>(v, "CompositionSettings", rules, kCompositionMembers);
}
json::Result<SyncSettings> read_sync_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<SyncSettings>(v, "SyncSettings", rules, kSyncMembers);
}
json::Result<RecentProject> read_recent_project(const json::Value& v, const ReadRules& rules) {
  return read_described<RecentProject>(v, "RecentProject", rules, kRecentMembers);
}
json::Result<Settings> read_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<Settings>(v, "Settings", rules, kSettingsMembers);
}

void write_general_settings(const GeneralSettings& s, json::Writer& w) { json::write_members(s, w, kGeneralMembers); }
void write_editor_settings(const EditorSettings& s, json::Writer& w) { json::write_members(s, w, kEditorMembers); }
void write_appearance_settings(const AppearanceSettings& s, json::Writer& w) {
  json::write_members(s, w, kAppearanceMembers);
}
void write_saving_settings(const SavingSettings& s, json::Writer& w) { json::write_members(s, w, kSavingMembers); }
void write_composition_settings(const CompositionSettings& s, json::Writer& w) {
  json::write_members(s, w, kCompositionMembers);
}
void write_sync_settings(const SyncSettings& s, json::Writer& w) { json::write_members(s, w, kSyncMembers); }

AppResult<void> write_settings(const Settings& s, json::Writer& w) {
  for (const auto& entry : s.recent_projects)
    if (!is_valid_utf8(entry.path.native()))
      return std::unexpected(AppError::serialization("path contains invalid UTF-8 characters"));
  json::write_members(s, w, kSettingsMembers);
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
