/*
 * Checks the built-in format profiles, the helpers that tidy their text, the repair of custom
 * profiles and the JSON form of a profile. The repair tests build a FormatSettings in memory, pass
 * it to normalize_format_settings and look at what is left in the custom map. The JSON tests parse
 * a literal, hand the value to the reader and compare the result with the classic profile, which
 * fills in what the input leaves out. Expected values lean on the built-in table, so a changed row
 * there can show up in several tests.
 */
#include "settings/format_profiles.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "json/value.h"
#include "json/write.h"
#include "settings/format_profile_json.h"

namespace wrenmoor {
namespace {

TEST(BuiltinFormatProfiles, TableHoldsTheEightRowsInOrder) {
  const auto rows = builtin_format_profiles();
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"classic", "modern", "light_novel", "web", "manuscript", "epic_fantasy",
                                           "pocket", "cinematic"}));
  // From here rows are addressed by position: 3 is web, 4 manuscript, 5 epic_fantasy and 6 pocket.
  // A row inserted in the middle breaks these checks as well as the id list.
  EXPECT_EQ(rows[4].name, "Professional Manuscript");
  // Float comparison here is exact. It holds because the f suffix gives the expected number the
  // same rounding as the stored float; a plain 2.54 would be a double and differ.
  EXPECT_EQ(rows[4].profile.export_format.margin_cm, 2.54f);
  EXPECT_EQ(rows[4].profile.export_format.page_size, "a4");
  EXPECT_EQ(rows[4].profile.export_format.scene_separator, "#");
  EXPECT_EQ(rows[6].profile.export_format.page_size, "a5");
  EXPECT_EQ(rows[6].profile.font_size_pt, 10.5f);
  EXPECT_FALSE(rows[3].profile.export_format.page_numbers);
  EXPECT_EQ(rows[3].profile.export_format.chapter_start, "continuous");
  EXPECT_EQ(rows[3].profile.space_after_pt, 6.0f);
  EXPECT_EQ(rows[5].profile.export_format.chapter_title_size_pt, 18.0f);
  // A member missing from a reader's input defaults to the classic value.
  EXPECT_EQ(classic_format_profile(), FormatProfile{});
}

TEST(BuiltinFormatProfiles, LookupIsExact) {
  EXPECT_EQ(find_format_profile("modern")->font_family, "Georgia");
  // Neither case nor surrounding spaces are forgiven, and an empty id finds no row instead of
  // falling back to classic.
  EXPECT_FALSE(find_format_profile("Modern"));
  EXPECT_FALSE(find_format_profile(" modern"));
  EXPECT_FALSE(find_format_profile(""));
}

TEST(BuiltinFormatProfiles, ProfileInEffectPrefersCustomThenBuiltinThenClassic) {
  FormatSettings format;
  FormatProfile mine = *find_format_profile("web");
  // The changed font makes the custom entry differ from the built-in web row, so the result shows
  // which of the two was chosen.
  mine.font_family = "Mine";
  format.custom["web"] = mine;
  EXPECT_EQ(profile_in_effect(format, "web"), mine);
  EXPECT_EQ(profile_in_effect(format, "pocket"), *find_format_profile("pocket"));
  EXPECT_EQ(profile_in_effect(format, "nope"), classic_format_profile());
}

// The steps run in a fixed order: line breaks and tabs become spaces, the ends are trimmed, then
// the text is cut to n characters. Trimming covers Unicode spaces such as U+00A0 and U+3000. The
// limit counts characters, not bytes: three two-byte letters cut at 2 leave two whole letters,
// four bytes.
TEST(SingleLineLimited, JoinsTrimsAndCutsByCharacters) {
  // The "\x01" literal below is split from "b" because a hex escape takes in the hex digits that
  // follow it, and b is one.
  const struct {
    std::string in;
    std::size_t n;
    std::string out;
  } cases[] = {
      {"  a\nb\tc\rd  ", 80, "a b c d"},
      {"\u00a0\u3000word\u2003", 80, "word"},
      {"abc def", 4, "abc "},  // a space left by the cut stays
      {"\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9"},
      {"   ", 10, ""},
      {"a\x01" "b", 10, "a\x01" "b"},  // other control characters stay
  };
  for (const auto& c : cases) EXPECT_EQ(single_line_limited(c.in, c.n), c.out) << c.in;
}

TEST(StripChars, RemovesEveryOccurrence) {
  EXPECT_EQ(strip_chars("\"Fira; {Sans}\"", {U'"', U';', U'{', U'}'}), "Fira Sans");
  // U+2019 takes three bytes in UTF-8 and goes as a whole, while the other multi-byte letter stays
  // intact. The letters x, y and z do not occur in the input.
  EXPECT_EQ(strip_chars("caf\u00e9\u2019s", {U'\u2019', U'x', U'y', U'z'}), "caf\u00e9s");
}

// Builds settings with one custom entry: the built-in profile of that id, or classic if there is
// none, altered by change. The flag is set after change has run, so a change to
// no_indent_after_heading would be overwritten. Without a lasting difference,
// normalize_format_settings would drop the entry and leave nothing to check.
FormatSettings with_custom(const std::string& id, const std::function<void(FormatProfile&)>& change) {
  FormatSettings f;
  FormatProfile p = find_format_profile(id).value_or(classic_format_profile());
  change(p);
  // Never repaired, so the entry differs from its built-in whatever the case.
  p.no_indent_after_heading = false;
  f.custom[id] = p;
  return f;
}

TEST(NormalizeFormatSettings, ActiveProfileMustNameABuiltin) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {{"Pocket", "classic"}, {"", "classic"}, {" web", "classic"}, {"pocket", "pocket"}, {"mine", "classic"}};
  for (const auto& c : cases) {
    FormatSettings f;
    f.active_profile = c.in;
    // A custom entry under the same name does not make "mine" a valid active profile; the id has
    // to be in the built-in table.
    f.custom["mine"] = classic_format_profile();
    normalize_format_settings(f);
    EXPECT_EQ(f.active_profile, c.out) << c.in;
  }
}

// Repair comes before the comparison with the built-in row. The web entry differs when stored but
// equals its row once the header is repaired, so it goes; compared first, it would have stayed.
// The unknown entry goes because of its id, whatever its content.
TEST(NormalizeFormatSettings, DropsUnknownIdsAndEntriesEqualToTheirBuiltin) {
  FormatSettings f;
  f.custom["unknown"] = classic_format_profile();
  FormatProfile modern = *find_format_profile("modern");
  modern.font_size_pt = 100.0f;  // repaired to 48, still differs
  f.custom["modern"] = modern;
  FormatProfile web = *find_format_profile("web");
  web.export_format.header_text = "  \n ";  // repaired to "", equal again
  f.custom["web"] = web;
  normalize_format_settings(f);
  ASSERT_EQ(f.custom.size(), 1u);
  EXPECT_EQ(f.custom.at("modern").font_size_pt, 48.0f);
}

TEST(NormalizeFormatSettings, RepairsEachMember) {
  // Infinity and NaN are not clamped to a bound but replaced by a fallback: an infinite font size
  // becomes 12, not the upper bound of 48.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  using Change = std::function<void(FormatProfile&)>;
  using Check = std::function<void(const FormatProfile&)>;
  // Each case spoils one part of a profile and checks the repaired value. Finite numbers move to
  // the nearest bound, such as 3 to 6 for the font size. A chapter title size below 6 becomes 0
  // instead: 5.5 gives 0 while 6 stays. Fixed words must match exactly, so "A5" falls back to
  // "a4". An unknown alignment becomes "left", although a missing one is read as classic's
  // "justify".
  const struct {
    const char* what;
    const char* id;
    Change change;
    Check check;
  } cases[] = {
      {"space after only", "modern", [](FormatProfile& p) { p.space_after_pt = 4; },
       [](const FormatProfile& p) {
         // Compares the whole profile, so the repair must leave the valid members alone. The flag
         // is false here because with_custom sets it so.
         FormatProfile expected = *find_format_profile("modern");
         expected.space_after_pt = 4;
         expected.no_indent_after_heading = false;
         EXPECT_EQ(p, expected);
       }},
      {"empty font takes classic's", "modern", [](FormatProfile& p) { p.font_family = " \"';{}<> \n"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.font_family, "Palatino Linotype"); }},
      {"quoted font", "modern", [](FormatProfile& p) { p.font_family = "\"Fira\nSans\""; },
       [](const FormatProfile& p) { EXPECT_EQ(p.font_family, "Fira Sans"); }},
      {"long font", "modern", [](FormatProfile& p) { p.font_family = std::string(100, 'f'); },
       [](const FormatProfile& p) { EXPECT_EQ(p.font_family, std::string(80, 'f')); }},
      {"font size bounds", "modern", [](FormatProfile& p) { p.font_size_pt = 3; },
       [](const FormatProfile& p) { EXPECT_EQ(p.font_size_pt, 6.0f); }},
      {"font size infinite", "modern", [&](FormatProfile& p) { p.font_size_pt = kInf; },
       [](const FormatProfile& p) { EXPECT_EQ(p.font_size_pt, 12.0f); }},
      {"line height", "modern", [](FormatProfile& p) { p.line_height = 0.5f; },
       [](const FormatProfile& p) { EXPECT_EQ(p.line_height, 0.8f); }},
      {"line height NaN", "modern", [&](FormatProfile& p) { p.line_height = kNaN; },
       [](const FormatProfile& p) { EXPECT_EQ(p.line_height, 1.2f); }},
      {"indent", "modern", [](FormatProfile& p) { p.first_line_indent_cm = -1; },
       [](const FormatProfile& p) { EXPECT_EQ(p.first_line_indent_cm, 0.0f); }},
      {"indent infinite", "classic", [&](FormatProfile& p) { p.first_line_indent_cm = kInf; },
       [](const FormatProfile& p) { EXPECT_EQ(p.first_line_indent_cm, 0.0f); }},
      {"space after", "modern", [](FormatProfile& p) { p.space_after_pt = 100; },
       [](const FormatProfile& p) { EXPECT_EQ(p.space_after_pt, 72.0f); }},
      {"inner margin follows repaired margin", "modern",
       [&](FormatProfile& p) {
         // The outer margin is out of range and the inner one is infinite. The inner margin takes
         // the outer one as repaired, 7.5, and neither the raw 10 nor classic's 2.5.
         p.export_format.margin_cm = 10;
         p.export_format.inner_margin_cm = kInf;
       },
       [](const FormatProfile& p) {
         EXPECT_EQ(p.export_format.margin_cm, 7.5f);
         EXPECT_EQ(p.export_format.inner_margin_cm, 7.5f);
       }},
      {"chapter title small", "modern", [](FormatProfile& p) { p.export_format.chapter_title_size_pt = 5.5f; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.chapter_title_size_pt, 0.0f); }},
      {"chapter title six", "modern", [](FormatProfile& p) { p.export_format.chapter_title_size_pt = 6; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.chapter_title_size_pt, 6.0f); }},
      {"chapter title large", "modern", [](FormatProfile& p) { p.export_format.chapter_title_size_pt = 90; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.chapter_title_size_pt, 72.0f); }},
      {"chapter title negative", "modern", [](FormatProfile& p) { p.export_format.chapter_title_size_pt = -3; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.chapter_title_size_pt, 0.0f); }},
      {"page size capitals", "pocket", [](FormatProfile& p) { p.export_format.page_size = "A5"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.page_size, "a4"); }},
      {"letter stays", "modern", [](FormatProfile& p) { p.export_format.page_size = "letter"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.page_size, "letter"); }},
      {"centred becomes left", "classic", [](FormatProfile& p) { p.alignment = "center"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.alignment, "left"); }},
      {"Justify becomes left", "classic", [](FormatProfile& p) { p.alignment = "Justify"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.alignment, "left"); }},
      {"chapter start capital", "web", [](FormatProfile& p) { p.export_format.chapter_start = "Continuous"; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.chapter_start, "new_page"); }},
      {"separator cut after trim", "modern",
       [](FormatProfile& p) { p.export_format.scene_separator = "  " + std::string(50, '*'); },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.scene_separator, std::string(40, '*')); }},
      {"separator of spaces", "classic", [](FormatProfile& p) { p.export_format.scene_separator = "    "; },
       [](const FormatProfile& p) { EXPECT_EQ(p.export_format.scene_separator, ""); }},
      {"header counted in characters", "modern",
       [](FormatProfile& p) {
         // Starts from an empty header so the length is known: 250 letters of two bytes each, 500
         // bytes. The limit of 200 characters leaves 400 bytes; a limit in bytes would leave 100
         // letters.
         p.export_format.header_text.clear();
         for (int i = 0; i < 250; ++i) p.export_format.header_text += "\u00f1";
       },
       [](const FormatProfile& p) {
         std::string expected;
         for (int i = 0; i < 200; ++i) expected += "\u00f1";
         EXPECT_EQ(p.export_format.header_text, expected);
       }},
  };
  for (const auto& c : cases) {
    // Adds the case name to failure messages, since the checks inside the lambdas report the same
    // source line whichever case called them.
    SCOPED_TRACE(c.what);
    FormatSettings f = with_custom(c.id, c.change);
    normalize_format_settings(f);
    // Must hold before at() is called, which throws if the repair dropped the entry.
    ASSERT_EQ(f.custom.count(c.id), 1u);
    c.check(f.custom.at(c.id));
  }
}

// For literals that are known to be well-formed JSON: a parse error is not handed back to the
// caller as a result.
json::Value parse_value(std::string_view text) { return json::parse(text).value(); }

TEST(FormatProfileJson, MissingMembersTakeClassicValues) {
  EXPECT_EQ(read_format_profile(parse_value("{}")).value(), classic_format_profile());

  // A stored pocket profile without "export" reads back with classic's A4.
  auto pocket = read_format_profile(parse_value(R"({"font_family":"Garamond","unknown":[1,{}]})")).value();
  // The reader is given no id, so it cannot know this was a pocket profile and has one set of
  // defaults for missing members. Members it does not know are skipped, whatever they contain.
  EXPECT_EQ(pocket.font_family, "Garamond");
  EXPECT_EQ(pocket.export_format, classic_format_profile().export_format);

  // Defaults apply inside "export" too: naming one member there does not reset the others or make
  // them required.
  auto partial = read_format_profile(parse_value(R"({"export":{"page_size":"a5"}})")).value();
  EXPECT_EQ(partial.export_format.page_size, "a5");
  EXPECT_EQ(partial.export_format.margin_cm, 2.5f);

  // An array is read by position, in the order in which the members are written. Here it ends
  // after the font size, so the alignment and what follows come from classic. Reordering the
  // members would change the meaning of such input.
  auto positional = read_format_profile(parse_value(R"(["Garamond", 10])")).value();
  EXPECT_EQ(positional.font_size_pt, 10.0f);
  EXPECT_EQ(positional.alignment, "justify");
}

// The messages are compared in full, so their wording is part of the contract. In the array case
// the first nine elements have fitting types for the nine members, which leaves the tenth as the
// reason for the refusal.
TEST(FormatProfileJson, RefusesWrongTypesAndLongArrays) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"font_size_pt":null})", "invalid type: null, expected f32"},
      {R"({"alignment":1})", "invalid type: integer `1`, expected a string"},
      {R"({"no_indent_after_heading":"yes"})", "invalid type: string \"yes\", expected a boolean"},
      {R"({"export":"a4"})", "invalid type: string \"a4\", expected struct ExportFormat"},
      {R"("classic")", "invalid type: string \"classic\", expected struct FormatProfile"},
      {R"(["a",1,"left",1,1,1,1,true,{},"surplus"])", "invalid length 10, expected fewer elements in array"},
  };
  for (const auto& c : cases) {
    auto r = read_format_profile(parse_value(c.json));
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.error);
  }
  auto section = read_format_settings(parse_value(R"({"custom":[]})"));
  ASSERT_FALSE(section);
  EXPECT_EQ(section.error(), "invalid type: sequence, expected a map");
}

TEST(FormatProfileJson, KeepsBeyondRangeNumbersInfiniteForTheRepair) {
  auto p = read_format_profile(parse_value(R"({"font_size_pt":1e39})")).value();
  // 1e39 is above the largest float, about 3.4e38, and becomes infinite. The reader lets it
  // through, and normalize_format_settings can then replace it with 12.
  EXPECT_TRUE(std::isinf(p.font_size_pt));
}

TEST(FormatProfileJson, WritesEveryMemberInOrder) {
  std::string out;
  json::Writer w(out);
  write_format_profile_info(builtin_format_profiles()[4], w);
  // Pins the exact text: compact, members in a fixed order, whole floats with a decimal point. The
  // string can be compared while the writer still exists, with no flush step in between.
  EXPECT_EQ(out,
            R"({"id":"manuscript","name":"Professional Manuscript","description":"For submissions to publishers )"
            R"(and writing contests. Double-spaced Times New Roman with one-inch margins.","profile":)"
            R"({"font_family":"Times New Roman","font_size_pt":12.0,"alignment":"left","line_height":2.0,)"
            R"("first_line_indent_cm":1.27,"space_before_pt":0.0,"space_after_pt":0.0,)"
            R"("no_indent_after_heading":true,"export":{"page_size":"a4","margin_cm":2.54,)"
            R"("inner_margin_cm":2.54,"chapter_start":"new_page","scene_separator":"#",)"
            R"("chapter_title_size_pt":0.0,"page_numbers":true,"header_text":""}}})");
}

TEST(FormatProfileJson, RoundTripsEveryBuiltin) {
  for (const auto& row : builtin_format_profiles()) {
    std::string out;
    json::Writer w(out);
    serialize_format_profile(row.profile, w);
    // Equality is exact, so a float such as 2.54 must be written with enough digits to read back
    // as the same value.
    EXPECT_EQ(read_format_profile(parse_value(out)).value(), row.profile) << row.id;
  }
}

}  // namespace
}  // namespace wrenmoor
