/*
 * Follows compile settings from JSON to the values a writer may use. Reading refuses wrong shapes
 * and types but lets odd values through; sanitizing then brings those into range or replaces them,
 * so it has to run after reading. The presets are built from the application settings and must
 * already be in sanitized form, and their JSON must be readable by the same reader that takes
 * requests.
 */
#include "compile/settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../project/model/test_support.h"
#include "compile/presets.h"
#include "settings/settings.h"

namespace wrenmoor {
namespace {

using test::parse;

TEST(CompileRequestReading, DefaultsAndRefusals) {
  auto only_format = read_compile_request(parse(R"({"format":"epub"})"));
  ASSERT_TRUE(only_format);
  EXPECT_EQ(only_format->format, CompileFormat::Epub);
  EXPECT_EQ(only_format->settings, default_compile_settings());
  EXPECT_TRUE(only_format->include.empty());
  EXPECT_FALSE(only_format->title);
  EXPECT_FALSE(only_format->author);

  // A format may also be an object with the name as its key and null as its value. A null title
  // counts as not given.
  auto unit_object = read_compile_request(parse(R"({"format":{"pdf":null},"title":null,"settings":{}})"));
  ASSERT_TRUE(unit_object);
  EXPECT_EQ(unit_object->format, CompileFormat::Pdf);
  EXPECT_FALSE(unit_object->title);
  EXPECT_EQ(unit_object->settings, default_compile_settings());

  // An array gives the fields by position, with the format first and the title fourth. The
  // settings may be an array too, and an empty one leaves each field at its default.
  auto positional = read_compile_request(parse(R"(["html", [], [], "T", "A"])"));
  ASSERT_TRUE(positional);
  EXPECT_EQ(positional->title, "T");
  EXPECT_EQ(positional->settings, default_compile_settings());

  // Null stands for a missing title, but not for the settings, the include list or a number.
  // Format names must match in case, and the object form takes no value but null.
  const char* refused[] = {
      R"({})",
      R"([])",
      R"({"format":"TXT"})",
      R"({"format":{"pdf":1}})",
      R"({"format":"txt","settings":null})",
      R"({"format":"txt","include":null})",
      R"({"format":"txt","include":["not-a-uuid"]})",
      R"({"format":"txt","settings":{"font_size":null}})",
      R"({"format":"txt","settings":{"title_page":"yes"}})",
      R"({"format":"txt","settings":{"separator":5}})",
  };
  for (const char* text : refused) EXPECT_FALSE(read_compile_request(parse(text))) << text;
  // The messages are compared whole, so a format added, renamed or moved in the list has to be
  // changed here as well.
  EXPECT_EQ(read_compile_request(parse(R"({"format":"TXT"})")).error(),
            "unknown variant `TXT`, expected one of `txt`, `markdown`, `html`, `docx`, `pdf`, `epub`");
  EXPECT_EQ(read_compile_request(parse(R"({"title":"x"})")).error(), "missing field `format`");
}

// Reads and then sanitizes. A failed read is reported without stopping the test, so default
// settings stand in for the result, which must not be dereferenced.
CompileSettings sanitized(const std::string& settings_json) {
  auto read = read_compile_settings(parse(settings_json));
  EXPECT_TRUE(read) << settings_json;
  return sanitize_compile_settings(read ? *read : CompileSettings{});
}

TEST(CompileSettingsSanitizing, BoundsAndChoices) {
  // Finite numbers go to the nearest bound, while 1e39, too large for a float, gives a fixed
  // fallback: font_size becomes 12 and not 48, and line_spacing becomes 1.0 and not 0.8 even for
  // -1e39. The chapter title size differs at its lower end, where anything under 6 turns into 0:
  // 5.9 gives 0, 6 stays and 90 gives 72.
  const struct {
    const char* input;
    // A pointer to member lets each row name the field that the one loop below reads.
    float CompileSettings::*member;
    float expected;
  } numbers[] = {
      {R"({"font_size":4})", &CompileSettings::font_size, 6.0f},
      {R"({"font_size":100})", &CompileSettings::font_size, 48.0f},
      {R"({"font_size":1e39})", &CompileSettings::font_size, 12.0f},
      {R"({"line_spacing":0.5})", &CompileSettings::line_spacing, 0.8f},
      {R"({"line_spacing":-1e39})", &CompileSettings::line_spacing, 1.0f},
      {R"({"first_line_indent":9})", &CompileSettings::first_line_indent, 3.0f},
      {R"({"paragraph_spacing":-3})", &CompileSettings::paragraph_spacing, 0.0f},
      {R"({"paragraph_spacing_before":99})", &CompileSettings::paragraph_spacing_before, 72.0f},
      {R"({"chapter_title_size":5.9})", &CompileSettings::chapter_title_size, 0.0f},
      {R"({"chapter_title_size":6})", &CompileSettings::chapter_title_size, 6.0f},
      {R"({"chapter_title_size":90})", &CompileSettings::chapter_title_size, 72.0f},
      {R"({"chapter_title_size":1e39})", &CompileSettings::chapter_title_size, 0.0f},
      {R"({"margin":0.1})", &CompileSettings::margin, 0.25f},
      {R"({"margin_left":1e39})", &CompileSettings::margin_left, 1.0f},
  };
  for (const auto& c : numbers) EXPECT_EQ(sanitized(c.input).*c.member, c.expected) << c.input;

  // Choices must match exactly, case included, or the fallback is taken. A malformed language tag
  // is replaced as a whole by "en", not repaired: "en_US" fails for its underscore and "en-" for
  // its empty last part. Header text is trimmed at the ends; inside it, carriage return and line
  // feed each become a space, hence the two spaces in "Two  lines", while a tab stays.
  const struct {
    const char* input;
    std::string CompileSettings::*member;
    std::string expected;
  } texts[] = {
      {R"({"alignment":"center"})", &CompileSettings::alignment, "left"},
      {R"({"alignment":"Justify"})", &CompileSettings::alignment, "left"},
      {R"({"alignment":"justify"})", &CompileSettings::alignment, "justify"},
      {R"({"page_size":"A4"})", &CompileSettings::page_size, "letter"},
      {R"({"page_size":"a5"})", &CompileSettings::page_size, "a5"},
      {R"({"header_text":"  Two\r\nlines  "})", &CompileSettings::header_text, "Two  lines"},
      {R"({"language":"   "})", &CompileSettings::language, "en"},
      {R"({"language":" es "})", &CompileSettings::language, "es"},
      {R"({"language":"en_US"})", &CompileSettings::language, "en"},
      {R"({"language":"en-"})", &CompileSettings::language, "en"},
      {R"({"language":"es\"><script>"})", &CompileSettings::language, "en"},
      {R"({"language":"zh-Hant-TW"})", &CompileSettings::language, "zh-Hant-TW"},
      {R"({"language":"es-419"})", &CompileSettings::language, "es-419"},
      {R"({"header_text":" a\tb "})", &CompileSettings::header_text, "a\tb"},
  };
  for (const auto& c : texts) EXPECT_EQ(sanitized(c.input).*c.member, c.expected) << c.input;

  // Overlong header text is cut, not refused: 250 letters leave 200.
  EXPECT_EQ(sanitized(R"({"header_text":")" + std::string(250, 'h') + "\"}").header_text, std::string(200, 'h'));
  // Booleans, the preset, the font family and the separator pass untouched
  // (the writers that put the font into markup clean it themselves).
  const CompileSettings kept =
      sanitized(R"({"preset":" x ","font_family":" A\"b;</style> ","separator":"  ","title_page":false})");
  EXPECT_EQ(kept.preset, " x ");
  EXPECT_EQ(kept.font_family, " A\"b;</style> ");
  EXPECT_EQ(kept.separator, "  ");
  EXPECT_FALSE(kept.title_page);
}

TEST(CompileSettingsSanitizing, MarginsLeaveAnInchOfText) {
  for (const char* page : {"letter", "a4", "a5"}) {
    CompileSettings s;
    s.page_size = page;
    // Together the margins ask for 6 inches. Letter (8.5 in) and A4 (8.27 in) still have over 2
    // inches left for text, but A5 is narrower than the margins alone.
    s.margin = 3.0f;
    s.margin_left = 3.0f;
    s = sanitize_compile_settings(s);
    const float width = page_dimensions(page).width_pt / 72.0f;
    // There is no tolerance here, so the shrunken A5 margins must not round to a sum that leaves
    // even slightly less than the minimum.
    EXPECT_GE(width - s.margin - s.margin_left, kMinTextWidthInches) << page;
    // Equal margins must stay equal, so the cut may not fall on one side alone.
    EXPECT_FLOAT_EQ(s.margin, s.margin_left) << page;
    // Only A5 (5.83 in) is too narrow for two margins of 3 in.
    if (std::string_view(page) == "a5") {
      // Together with the check above, this shows that the margins give up no more than they need
      // to.
      EXPECT_NEAR(width - s.margin - s.margin_left, kMinTextWidthInches, 1e-4) << page;
    } else {
      EXPECT_EQ(s.margin, 3.0f) << page;
    }
  }
  // Margins that leave room are kept as given.
  CompileSettings narrow;
  narrow.page_size = "a5";
  // 0.5 + 2.0 leaves 3.33 of the 5.83 inches, so these unequal margins are not evened out either.
  narrow.margin = 0.5f;
  narrow.margin_left = 2.0f;
  narrow = sanitize_compile_settings(narrow);
  EXPECT_EQ(narrow.margin, 0.5f);
  EXPECT_EQ(narrow.margin_left, 2.0f);
}

TEST(CompilePresets, OrderAndTheWritingFormat) {
  // The order is part of the result: the checks below pick presets by index, with the one made
  // from the active writing profile first.
  const auto presets = compile_presets(default_settings());
  ASSERT_EQ(presets.size(), 4u);
  EXPECT_EQ(presets[0].id, "writing_format");
  EXPECT_EQ(presets[1].id, "manuscript");
  EXPECT_EQ(presets[2].id, "ebook");
  EXPECT_EQ(presets[3].id, "screenplay");
  EXPECT_EQ(presets[0].label, "Writing Format: Classic Novel");
  EXPECT_EQ(presets[1].settings, default_compile_settings());
  for (const auto& preset : presets) {
    EXPECT_EQ(preset.settings.preset, preset.id);
    // Sanitizing a preset must change nothing, or the values offered would differ from those used.
    // A new preset has to keep within the bounds tested above.
    EXPECT_EQ(sanitize_compile_settings(preset.settings), preset.settings) << preset.id;
  }

  const CompileSettings& w = presets[0].settings;
  EXPECT_EQ(w.font_family, "Palatino Linotype");
  EXPECT_EQ(w.line_spacing, 1.2f);
  EXPECT_FLOAT_EQ(w.first_line_indent, 0.5f);
  EXPECT_EQ(w.alignment, "justify");
  EXPECT_FALSE(w.uppercase_titles);
  EXPECT_EQ(w.separator, "* * *");
  EXPECT_TRUE(w.page_break_before_chapters && w.title_page && w.keep_formatting && w.scene_break_designs &&
              w.quote_designs);
  EXPECT_EQ(w.page_size, "a4");
  // Profile margins are in centimetres and compile margins in inches: 2.5 cm is about 0.984 in.
  EXPECT_FLOAT_EQ(w.margin, 2.5f / 2.54f);
  EXPECT_EQ(w.language, "en");

  Settings pocket = default_settings();
  pocket.format.active_profile = "pocket";
  pocket.general.language = "es";
  const CompileSettings p = compile_presets(pocket)[0].settings;
  EXPECT_EQ(p.page_size, "a5");
  EXPECT_FLOAT_EQ(p.margin, 1.8f / 2.54f);
  EXPECT_EQ(p.language, "es");
  // The application's language reaches only the writing format preset; the screenplay preset keeps
  // "en".
  EXPECT_EQ(compile_presets(pocket)[3].settings.language, "en");

  // A changed copy of a built-in wins for the settings; the label keeps the built-in's name.
  Settings custom = default_settings();
  custom.format.active_profile = "web";
  // This is a copy, so changing its font leaves the built-in profile as it was. Stored under the
  // same id, "web", it takes the built-in's place.
  FormatProfile web = *find_format_profile("web");
  web.font_family = "Verdana";
  custom.format.custom["web"] = web;
  const auto custom_presets = compile_presets(custom);
  EXPECT_EQ(custom_presets[0].label, "Writing Format: Web Novel");
  EXPECT_EQ(custom_presets[0].settings.font_family, "Verdana");
  EXPECT_FALSE(custom_presets[0].settings.page_break_before_chapters);  // "continuous"

  // An id that matches no profile is no error: the label shows the id itself, and the font is the
  // one the default profile gave above.
  Settings unknown = default_settings();
  unknown.format.active_profile = "gone";
  EXPECT_EQ(compile_presets(unknown)[0].label, "Writing Format: gone");
  EXPECT_EQ(compile_presets(unknown)[0].settings.font_family, "Palatino Linotype");
}

TEST(CompilePresets, JsonForm) {
  const std::string text = write_compile_presets(compile_presets(default_settings()));
  const json::Value presets = parse(text);
  ASSERT_EQ(presets.size(), 4u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : presets[1]["settings"].items()) keys.push_back(key);
  // A field added to the settings changes this count. The checks on the first and last key also
  // need a JSON value that keeps the order of writing; sorted by name, "alignment" would come
  // before "preset".
  EXPECT_EQ(keys.size(), 24u);
  EXPECT_EQ(keys.front(), "preset");
  EXPECT_EQ(keys.back(), "language");
  // Whole numbers keep their decimal part in the text, so 12 is written as 12.0.
  EXPECT_NE(text.find(R"("font_size":12.0,)"), std::string::npos);
  // What is written reads back as the same settings.
  for (const auto& preset : presets) {
    auto back = read_compile_settings(preset["settings"]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->preset, preset["id"].get<std::string>());
  }
}

}  // namespace
}  // namespace wrenmoor
