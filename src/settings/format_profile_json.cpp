#include "settings/format_profile_json.h"

namespace wrenmoor {
namespace {

using settings_json::read_described;
using settings_json::ReadRules;

// "custom": a profile per id; a repeated id is no duplicate field, the later
// value replaces the earlier one.
json::Result<std::map<std::string, FormatProfile>> read_custom_profiles(const json::Value& v, const ReadRules& rules) {
  if (!v.is_object()) {
    rules.note_stop(rules.path);
    return std::unexpected(json::invalid_type(v, "a map"));
  }
  std::map<std::string, FormatProfile> custom;
  for (const auto& [id, value] : v.items()) {
    auto profile = read_format_profile(value, rules.at_member(id));
    if (!profile) return std::unexpected(std::move(profile.error()));
    custom.insert_or_assign(id, std::move(*profile));
  }
  return custom;
}

void write_custom_profiles(const std::map<std::string, FormatProfile>& custom, json::Writer& w) {
  w.begin_object();
  for (const auto& [id, profile] : custom) {
    w.key(id);
    serialize_format_profile(profile, w);
  }
  w.end_object();
}

// Each record's members, once (json/members.h).
constexpr auto kExportMembers = [](auto& m, auto& e) {
  m.text("page_size", e.page_size)
      .f32("margin_cm", e.margin_cm)
      .f32("inner_margin_cm", e.inner_margin_cm)
      .text("chapter_start", e.chapter_start)
      .text("scene_separator", e.scene_separator)
      .f32("chapter_title_size_pt", e.chapter_title_size_pt)
      .flag("page_numbers", e.page_numbers)
      .text("header_text", e.header_text);
};

void write_export_format(const ExportFormat& e, json::Writer& w) { json::write_members(e, w, kExportMembers); }

constexpr auto kProfileMembers = [](auto& m, auto& p) {
  m.text("font_family", p.font_family)
      .f32("font_size_pt", p.font_size_pt)
      .text("alignment", p.alignment)
      .f32("line_height", p.line_height)
      .f32("first_line_indent_cm", p.first_line_indent_cm)
      .f32("space_before_pt", p.space_before_pt)
      .f32("space_after_pt", p.space_after_pt)
      .flag("no_indent_after_heading", p.no_indent_after_heading)
      .record("export", p.export_format, read_export_format, write_export_format);
};

constexpr auto kFormatMembers = [](auto& m, auto& f) {
  m.text("active_profile", f.active_profile).record("custom", f.custom, read_custom_profiles, write_custom_profiles);
};

}  // namespace

// Every missing member takes the classic profile's value: the types'
// defaults are the classic profile.
json::Result<ExportFormat> read_export_format(const json::Value& v, const ReadRules& rules) {
  return read_described<ExportFormat>(v, "ExportFormat", rules, kExportMembers);
}

json::Result<FormatProfile> read_format_profile(const json::Value& v, const ReadRules& rules) {
  return read_described<FormatProfile>(v, "FormatProfile", rules, kProfileMembers);
}

json::Result<FormatSettings> read_format_settings(const json::Value& v, const ReadRules& rules) {
  return read_described<FormatSettings>(v, "FormatSettings", rules, kFormatMembers);
}

void serialize_format_profile(const FormatProfile& p, json::Writer& w) { json::write_members(p, w, kProfileMembers); }

void write_format_settings(const FormatSettings& format, json::Writer& w) {
  json::write_members(format, w, kFormatMembers);
}

void write_format_profile_info(const FormatProfileInfo& info, json::Writer& w) {
  w.begin_object();
  w.key("id").string(info.id);
  w.key("name").string(info.name);
  w.key("description").string(info.description);
  w.key("profile");
  serialize_format_profile(info.profile, w);
  w.end_object();
}

}  // namespace wrenmoor
