#include "commands/preferences/preferences_dto.h"

#include "commands/preferences/normalize.h"
#include "json/write.h"
#include "settings/format_profile_json.h"
#include "settings/settings_json.h"

namespace wrenmoor {
namespace {

constexpr std::string_view kDtoFields[] = {"general", "editor", "appearance", "saving",
                                           "composition", "format", "sync", "default_project_dir"};

// A section reader without the settings file's duplicate-key scan: the
// request was parsed already, so each key is there once.
template <class Read>
auto section(Read read) {
  return [read](const json::Value& x) { return read(x, settings_json::ReadRules{}); };
}

}  // namespace

json::Result<PreferencesDto> read_preferences_dto(const json::Value& v) {
  auto r = json::StructReader::open(v, "PreferencesDto", kDtoFields);
  if (!r) return std::unexpected(std::move(r.error()));
  PreferencesDto dto;
  settings_json::MemberSink take;
  take(dto.general, r->required("general", section(read_general_settings))) &&
      take(dto.editor, r->required("editor", section(read_editor_settings))) &&
      take(dto.appearance, r->required("appearance", section(read_appearance_settings))) &&
      take(dto.saving, r->required("saving", section(read_saving_settings))) &&
      take(dto.composition, r->required("composition", section(read_composition_settings))) &&
      take(dto.format, r->optional("format", section(read_format_settings), default_format_settings())) &&
      take(dto.sync, r->optional("sync", section(read_sync_settings), SyncSettings{})) &&
      take(dto.default_project_dir, r->optional("default_project_dir", json::read_string, std::string{}));
  if (take.failed()) return take.refusal();
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return dto;
}

std::string preferences_to_json(const PreferencesDto& dto) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("general");
  write_general_settings(dto.general, w);
  w.key("editor");
  write_editor_settings(dto.editor, w);
  w.key("appearance");
  write_appearance_settings(dto.appearance, w);
  w.key("saving");
  write_saving_settings(dto.saving, w);
  w.key("composition");
  write_composition_settings(dto.composition, w);
  w.key("format");
  write_format_settings(dto.format, w);
  w.key("sync");
  write_sync_settings(dto.sync, w);
  w.key("default_project_dir").string(dto.default_project_dir);
  w.end_object();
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
