#include "settings/format_profile_json.h"

namespace wrenmoor {
namespace {

using settings_json::MemberReader;
using settings_json::read_record;
using settings_json::ReadRules;

constexpr std::string_view kProfileFields[] = {
    "font_family",    "font_size_pt",   "alignment",
    "line_height",    "first_line_indent_cm", "space_before_pt",
    "space_after_pt", "no_indent_after_heading", "export"};

constexpr std::string_view kExportFields[] = {"page_size",       "margin_cm",
                                              "inner_margin_cm", "chapter_start",
                                              "scene_separator", "chapter_title_size_pt",
                                              "page_numbers",    "header_text"};

constexpr std::string_view kFormatFields[] = {"active_profile", "custom"};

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

}  // namespace

// Every missing member takes the classic profile's value: the types'
// defaults are the classic profile.
json::Result<ExportFormat> read_export_format(const json::Value& v, const ReadRules& rules) {
  return read_record<ExportFormat>(v, "ExportFormat", kExportFields, rules, [](MemberReader& m, ExportFormat& e) {
    m.text("page_size", e.page_size)
        .f32("margin_cm", e.margin_cm)
        .f32("inner_margin_cm", e.inner_margin_cm)
        .text("chapter_start", e.chapter_start)
        .text("scene_separator", e.scene_separator)
        .f32("chapter_title_size_pt", e.chapter_title_size_pt)
        .flag("page_numbers", e.page_numbers)
        .text("header_text", e.header_text);
  });
}

json::Result<FormatProfile> read_format_profile(const json::Value& v, const ReadRules& rules) {
  return read_record<FormatProfile>(v, "FormatProfile", kProfileFields, rules, [](MemberReader& m, FormatProfile& p) {
    m.text("font_family", p.font_family)
        .f32("font_size_pt", p.font_size_pt)
        .text("alignment", p.alignment)
        .f32("line_height", p.line_height)
        .f32("first_line_indent_cm", p.first_line_indent_cm)
        .f32("space_before_pt", p.space_before_pt)
        .f32("space_after_pt", p.space_after_pt)
        .flag("no_indent_after_heading", p.no_indent_after_heading)
        .record("export", p.export_format, read_export_format);
  });
}

json::Result<FormatSettings> read_format_settings(const json::Value& v, const ReadRules& rules) {
  return read_record<FormatSettings>(v, "FormatSettings", kFormatFields, rules, [](MemberReader& m, FormatSettings& f) {
    m.text("active_profile", f.active_profile).record("custom", f.custom, read_custom_profiles);
  });
}

void serialize_format_profile(const FormatProfile& p, json::Writer& w) {
  const ExportFormat& e = p.export_format;
  w.begin_object();
  w.key("font_family").string(p.font_family);
  w.key("font_size_pt").f32(p.font_size_pt);
  w.key("alignment").string(p.alignment);
  w.key("line_height").f32(p.line_height);
  w.key("first_line_indent_cm").f32(p.first_line_indent_cm);
  w.key("space_before_pt").f32(p.space_before_pt);
  w.key("space_after_pt").f32(p.space_after_pt);
  w.key("no_indent_after_heading").boolean(p.no_indent_after_heading);
  w.key("export").begin_object();
  w.key("page_size").string(e.page_size);
  w.key("margin_cm").f32(e.margin_cm);
  w.key("inner_margin_cm").f32(e.inner_margin_cm);
  w.key("chapter_start").string(e.chapter_start);
  w.key("scene_separator").string(e.scene_separator);
  w.key("chapter_title_size_pt").f32(e.chapter_title_size_pt);
  w.key("page_numbers").boolean(e.page_numbers);
  w.key("header_text").string(e.header_text);
  w.end_object();
  w.end_object();
}

void write_format_settings(const FormatSettings& format, json::Writer& w) {
  w.begin_object();
  w.key("active_profile").string(format.active_profile);
  w.key("custom").begin_object();
  for (const auto& [id, profile] : format.custom) {
    w.key(id);
    serialize_format_profile(profile, w);
  }
  w.end_object();
  w.end_object();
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
