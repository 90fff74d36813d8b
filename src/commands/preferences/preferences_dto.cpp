#include "commands/preferences/preferences_dto.h"

#include "commands/preferences/normalize.h"
#include "json/write.h"
#include "settings/format_profile_json.h"
#include "settings/settings_json.h"

namespace wrenmoor {
namespace {

constexpr auto kDtoMembers = [](auto& m, auto& dto) {
  shared_section_members(m, dto, SectionPresence::FirstFiveRequired);
  m.record("sync", dto.sync, read_sync_settings, write_sync_settings)
      .text("default_project_dir", dto.default_project_dir);
};

}  // namespace

// The request was parsed already and the shell refuses a key given twice, so
// the sections are read without the settings file's duplicate-key scan.
json::Result<PreferencesDto> read_preferences_dto(const json::Value& v) {
  return settings_json::read_described<PreferencesDto>(v, "PreferencesDto", {}, kDtoMembers);
}

std::string preferences_to_json(const PreferencesDto& dto) {
  std::string out;
  json::Writer w(out);
  json::write_members(dto, w, kDtoMembers);
  return out;
}

PreferencesDto preferences_from_settings(const Settings& s) {
  return {s.general, s.editor, s.appearance, s.saving, s.composition, s.format, s.sync, s.default_project_dir};
}

PreferencesDto store_preferences(Settings& settings, PreferencesDto dto) {
  const Uuid device_id = settings.sync.device_id;
  settings.general = std::move(dto.general);
  settings.editor = std::move(dto.editor);
  settings.appearance = std::move(dto.appearance);
  settings.saving = std::move(dto.saving);
  settings.composition = std::move(dto.composition);
  settings.format = std::move(dto.format);
  settings.sync = std::move(dto.sync);
  settings.default_project_dir = std::move(dto.default_project_dir);
  if (settings.sync.device_id.is_nil()) settings.sync.device_id = device_id;

  normalize_preferences(settings);
  normalize_format_settings(settings.format);
  return preferences_from_settings(settings);
}

}  // namespace wrenmoor
