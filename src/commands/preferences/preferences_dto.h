#pragma once
// The preferences exchanged with the page: every settings section except the
// recent-projects list.
#include <string>

#include "json/read.h"
#include "settings/settings.h"

namespace wrenmoor {

struct PreferencesDto {
  GeneralSettings general;
  EditorSettings editor;
  AppearanceSettings appearance;
  SavingSettings saving;
  CompositionSettings composition;
  FormatSettings format;
  SyncSettings sync;
  std::string default_project_dir;

  bool operator==(const PreferencesDto&) const = default;
};

// Strict reading: the first five sections are required, every value must
// fit its type (a value out of its bounds is repaired later, one of the
// wrong type refuses the whole DTO). Object or positional form.
json::Result<PreferencesDto> read_preferences_dto(const json::Value& v);

// Compact JSON, members and keys in declaration order.
std::string preferences_to_json(const PreferencesDto& dto);

PreferencesDto preferences_from_settings(const Settings& settings);

// Puts the DTO in place of the settings' preference sections (the recent
// list stays), repairs them and gives the preferences as stored. A nil
// device id in the DTO keeps the stored one: a page that sent no sync
// section must not erase this computer's identity.
PreferencesDto store_preferences(Settings& settings, PreferencesDto dto);

}  // namespace wrenmoor
