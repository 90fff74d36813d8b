#include "settings/format_profile_json.h"

namespace wrenmoor {
namespace {

using settings_json::member_bool;
using settings_json::member_f32;
using settings_json::member_rules;
using settings_json::member_string;
using settings_json::MemberSink;
using settings_json::open_record;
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

}  // namespace

json::Result<ExportFormat> read_export_format(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "ExportFormat", kExportFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const ExportFormat d = classic_format_profile().export_format;
  ExportFormat e;
  MemberSink take;
  take(e.page_size, member_string(*r, "page_size", d.page_size, rules)) &&
      take(e.margin_cm, member_f32(*r, "margin_cm", d.margin_cm, rules)) &&
      take(e.inner_margin_cm, member_f32(*r, "inner_margin_cm", d.inner_margin_cm, rules)) &&
      take(e.chapter_start, member_string(*r, "chapter_start", d.chapter_start, rules)) &&
      take(e.scene_separator, member_string(*r, "scene_separator", d.scene_separator, rules)) &&
      take(e.chapter_title_size_pt, member_f32(*r, "chapter_title_size_pt", d.chapter_title_size_pt, rules)) &&
      take(e.page_numbers, member_bool(*r, "page_numbers", d.page_numbers, rules)) &&
      take(e.header_text, member_string(*r, "header_text", d.header_text, rules));
  if (take.failed()) return take.refusal();
  if (auto done = settings_json::finish_record(*r, rules); !done) return std::unexpected(std::move(done.error()));
  return e;
}

json::Result<FormatProfile> read_format_profile(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "FormatProfile", kProfileFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  const FormatProfile d = classic_format_profile();
  FormatProfile p;
  MemberSink take;
  take(p.font_family, member_string(*r, "font_family", d.font_family, rules)) &&
      take(p.font_size_pt, member_f32(*r, "font_size_pt", d.font_size_pt, rules)) &&
      take(p.alignment, member_string(*r, "alignment", d.alignment, rules)) &&
      take(p.line_height, member_f32(*r, "line_height", d.line_height, rules)) &&
      take(p.first_line_indent_cm, member_f32(*r, "first_line_indent_cm", d.first_line_indent_cm, rules)) &&
      take(p.space_before_pt, member_f32(*r, "space_before_pt", d.space_before_pt, rules)) &&
      take(p.space_after_pt, member_f32(*r, "space_after_pt", d.space_after_pt, rules)) &&
      take(p.no_indent_after_heading, member_bool(*r, "no_indent_after_heading", d.no_indent_after_heading, rules)) &&
      take(p.export_format, r->optional(
                                "export",
                                [&](const json::Value& x) {
                                  return read_export_format(x, member_rules(*r, rules, "export", kProfileFields));
                                },
                                d.export_format));
  if (take.failed()) return take.refusal();
  if (auto done = settings_json::finish_record(*r, rules); !done) return std::unexpected(std::move(done.error()));
  return p;
}

json::Result<FormatSettings> read_format_settings(const json::Value& v, const ReadRules& rules) {
  auto r = open_record(v, "FormatSettings", kFormatFields, rules);
  if (!r) return std::unexpected(std::move(r.error()));
  FormatSettings f;
  MemberSink take;
  take(f.active_profile, member_string(*r, "active_profile", f.active_profile, rules));
  if (take.failed()) return take.refusal();
  if (const json::Value* custom = r->find("custom")) {
    const ReadRules map_rules = member_rules(*r, rules, "custom", kFormatFields);
    if (!custom->is_object()) {
      rules.note_stop(map_rules.path);
      return std::unexpected(json::invalid_type(*custom, "a map"));
    }
    for (const auto& [id, value] : custom->items()) {
      auto profile = read_format_profile(value, map_rules.at_member(id));
      if (!profile) return std::unexpected(std::move(profile.error()));
      f.custom.insert_or_assign(id, std::move(*profile));
    }
  }
  if (auto done = settings_json::finish_record(*r, rules); !done) return std::unexpected(std::move(done.error()));
  return f;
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
