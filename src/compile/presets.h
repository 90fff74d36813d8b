#pragma once
// The ready-made settings of the compile dialog: one built from the writing
// format chosen in the preferences, then three fixed ones.
#include <string>
#include <vector>

#include "compile/settings.h"
#include "settings/settings.h"

namespace wrenmoor {

struct CompilePreset {
  std::string id;
  std::string label;
  std::string description;
  CompileSettings settings;
};

// "writing_format", "manuscript", "ebook", "screenplay", in that order.
std::vector<CompilePreset> compile_presets(const Settings& settings);

// The "writing_format" settings mapped from a profile (sanitised).
CompileSettings settings_from_profile(const FormatProfile& profile, const std::string& language);

// [{"id", "label", "description", "settings"}, ...] as compact JSON.
std::string write_compile_presets(const std::vector<CompilePreset>& presets);

}  // namespace wrenmoor
