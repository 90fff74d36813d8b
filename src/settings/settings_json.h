#pragma once
// JSON forms of the settings and their sections. Records read in object or
// positional form; missing keys and sections take their defaults; types are
// checked strictly and nothing but the reader's own rules is applied.
#include <string>
#include <string_view>

#include "json/read.h"
#include "json/write.h"
#include "base/error.h"
#include "settings/format_profile_json.h"
#include "settings/settings.h"
#include "settings/strict_json.h"

namespace wrenmoor {

json::Result<GeneralSettings> read_general_settings(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<EditorSettings> read_editor_settings(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<WallpaperSettings> read_wallpaper_settings(const json::Value& v,
                                                        const settings_json::ReadRules& rules = {});
json::Result<AppearanceSettings> read_appearance_settings(const json::Value& v,
                                                          const settings_json::ReadRules& rules = {});
json::Result<SavingSettings> read_saving_settings(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<CompositionSettings> read_composition_settings(const json::Value& v,
                                                            const settings_json::ReadRules& rules = {});
json::Result<SyncSettings> read_sync_settings(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<RecentProject> read_recent_project(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<Settings> read_settings(const json::Value& v, const settings_json::ReadRules& rules = {});

// Each section as one object, every key, in declaration order.
void write_general_settings(const GeneralSettings& s, json::Writer& w);
void write_editor_settings(const EditorSettings& s, json::Writer& w);
void write_appearance_settings(const AppearanceSettings& s, json::Writer& w);
void write_saving_settings(const SavingSettings& s, json::Writer& w);
void write_composition_settings(const CompositionSettings& s, json::Writer& w);
void write_sync_settings(const SyncSettings& s, json::Writer& w);
// The six sections that settings.json and the preferences share, general to
// format, described as the members of those names (json/members.h). The
// preferences require the first five; in settings.json a missing section
// takes its defaults.
enum class SectionPresence { FirstFiveRequired, AllOptional };
template <class Visitor, class Sections>
void shared_section_members(Visitor& m, Sections& s, SectionPresence presence) {
  const auto section = [&](std::string_view key, auto& target, auto read, auto write) {
    if (presence == SectionPresence::FirstFiveRequired) m.required_record(key, target, read, write);
    else m.record(key, target, read, write);
  };
  section("general", s.general, read_general_settings, write_general_settings);
  section("editor", s.editor, read_editor_settings, write_editor_settings);
  section("appearance", s.appearance, read_appearance_settings, write_appearance_settings);
  section("saving", s.saving, read_saving_settings, write_saving_settings);
  section("composition", s.composition, read_composition_settings, write_composition_settings);
  m.record("format", s.format, read_format_settings, write_format_settings);
}

// Fails only for a recent-project path that is not valid UTF-8.
AppResult<void> write_settings(const Settings& s, json::Writer& w);

// The text of settings.json: strict parse (no byte-order mark, nothing after
// the value, no key given twice), then the records; failures are
// Serialization. The recent-projects maximum is not clamped here.
AppResult<Settings> parse_settings_text(std::string_view text);
// The pretty text of settings.json.
AppResult<std::string> settings_to_text(const Settings& s);

}  // namespace wrenmoor
