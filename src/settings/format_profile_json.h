#pragma once
// JSON forms of the writing-format profiles and the settings' format
// section. Missing members take the classic profile's values; nothing is
// repaired while reading (see normalize_format_settings).
#include "json/read.h"
#include "json/write.h"
#include "settings/format_profiles.h"
#include "settings/strict_json.h"

namespace wrenmoor {

json::Result<FormatProfile> read_format_profile(const json::Value& v, const settings_json::ReadRules& rules = {});
json::Result<ExportFormat> read_export_format(const json::Value& v, const settings_json::ReadRules& rules = {});
// "custom" must be an object; a profile id given twice keeps the later value.
json::Result<FormatSettings> read_format_settings(const json::Value& v, const settings_json::ReadRules& rules = {});

// Every member, always, in declaration order.
void serialize_format_profile(const FormatProfile& profile, json::Writer& w);
void write_format_settings(const FormatSettings& format, json::Writer& w);
// {"id", "name", "description", "profile"}
void write_format_profile_info(const FormatProfileInfo& info, json::Writer& w);

}  // namespace wrenmoor
