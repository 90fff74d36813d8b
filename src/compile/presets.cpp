/*
 * Builds the compile dialog's presets and writes them as JSON. The fixed presets start from the
 * default CompileSettings, so a changed default reaches them wherever they don't override it. The
 * writing-format preset maps a profile field by field, turns centimetres into inches and sanitises
 * the result. In each preset, settings.preset repeats the preset's id; keep the two equal.
 */
#include "compile/presets.h"

#include "json/write.h"

namespace wrenmoor {

namespace {

constexpr float kCmPerInch = 2.54f;

// These settings are the member initialisers of CompileSettings untouched: 12 pt, line spacing
// 2.0, margins of 1 inch. The description restates them, so a changed default needs new wording
// here.
CompilePreset manuscript_preset() {
  return {"manuscript", "Standard Manuscript",
          "Courier 12 pt, double spaced, 1-inch margins, indented paragraphs and chapters on new pages. The format "
          "agents and publishers expect.",
          default_compile_settings()};
}

CompilePreset ebook_preset() {
  CompileSettings s;
  s.preset = "ebook";
  s.font_family = "Georgia";
  s.font_size = 11.0f;
  s.line_spacing = 1.3f;
  s.first_line_indent = 0.3f;
  s.uppercase_titles = false;
  s.separator = "* * *";
  s.scene_break_designs = true;
  s.quote_designs = true;
  s.page_size = "a4";
  s.margin = 0.8f;
  s.margin_left = 0.8f;
  return {"ebook", "Ebook", "Serif type, comfortable spacing and one chapter per file. Best with EPUB.", s};
}

// The typeface, the 12 pt size and the capital titles come from the defaults, as no line here sets
// them. In single-spaced 12 pt text, the 12 pt after a paragraph amounts to about one blank line.
CompilePreset screenplay_preset() {
  CompileSettings s;
  s.preset = "screenplay";
  s.line_spacing = 1.0f;
  s.first_line_indent = 0.0f;
  s.paragraph_spacing = 12.0f;
  s.document_titles = true;
  s.separator = "";
  s.page_break_before_chapters = false;
  s.keep_formatting = false;
  s.margin_left = 1.5f;
  return {"screenplay", "Screenplay",
          "Courier 12 pt, single spaced, 1.5-inch left margin, scene titles in capitals and no paragraph indents.", s};
}

}  // namespace

CompileSettings settings_from_profile(const FormatProfile& profile, const std::string& language) {
  const ExportFormat& out = profile.export_format;
  CompileSettings s;
  s.preset = "writing_format";
  s.font_family = profile.font_family;
  s.font_size = profile.font_size_pt;
  s.line_spacing = profile.line_height;
  // An indent of 1.27 cm gives 1.27 / 2.54 = 0.5 inches.
  s.first_line_indent = profile.first_line_indent_cm / kCmPerInch;
  s.paragraph_spacing = profile.space_after_pt;
  s.paragraph_spacing_before = profile.space_before_pt;
  s.alignment = profile.alignment;
  s.folder_titles = true;
  s.document_titles = false;
  s.uppercase_titles = false;
  s.chapter_title_size = out.chapter_title_size_pt;
  s.separator = out.scene_separator;
  s.page_break_before_chapters = out.chapter_start == "new_page";
  s.title_page = s.keep_formatting = s.scene_break_designs = s.quote_designs = true;
  s.page_size = out.page_size;
  s.margin = out.margin_cm / kCmPerInch;
  s.margin_left = out.inner_margin_cm / kCmPerInch;
  s.page_numbers = out.page_numbers;
  s.header_text = out.header_text;
  s.language = language;
  return sanitize_compile_settings(std::move(s));
}

std::vector<CompilePreset> compile_presets(const Settings& settings) {
  const std::string& active = settings.format.active_profile;
  // The label names the built-in profile even when a changed copy is in use.
  std::string name = active;
  // If no built-in profile has the active id, name keeps that id and the label shows it instead.
  for (const FormatProfileInfo& info : builtin_format_profiles()) {
    if (info.id == active) name = info.name;
  }
  CompilePreset writing{
      "writing_format", "Writing Format: " + name,
      "Uses the active profile from Preferences › Format: font, line spacing, indents, page, margins, chapter "
      "start, scene separator and header.",
      settings_from_profile(profile_in_effect(settings.format, active), settings.general.language)};
  return {std::move(writing), manuscript_preset(), ebook_preset(), screenplay_preset()};
}

std::string write_compile_presets(const std::vector<CompilePreset>& presets) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const CompilePreset& preset : presets) {
    w.begin_object();
    w.key("id").string(preset.id);
    w.key("label").string(preset.label);
    w.key("description").string(preset.description);
    // The key stays open here until write_compile_settings supplies its value, so nothing may be
    // written between the two.
    w.key("settings");
    write_compile_settings(preset.settings, w);
    w.end_object();
  }
  w.end_array();
  return out;
}

}  // namespace wrenmoor
