/*
 * Checks the way preferences travel between the page and the settings: JSON text is read into a
 * `PreferencesDto`, stored into `Settings`, and written back as JSON. Reading refuses only what is
 * missing or doesn't fit its type. Values that fit but make no sense pass through and are repaired
 * by `store_preferences`, so the tests for reading and for storing expect different treatment of
 * the same kind of value.
 */
#include "commands/preferences/preferences_dto.h"

#include <string>

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

// Has no outer braces, so a test can add further members before closing the object.
constexpr const char* kRequired = R"("general":{},"editor":{},"appearance":{},"saving":{},"composition":{})";

// `text` must be valid JSON, since the errors under test come from the shape of the value and not
// from its syntax.
json::Result<PreferencesDto> read_text(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v) << text;
  return read_preferences_dto(*v);
}

// The five required sections, then `rest` (starting with a comma when not empty).
std::string with_sections(const std::string& editor, const std::string& rest = "") {
  // For example, `with_sections("{}", ",\"x\":1")` puts `x` after `composition`, at the top level
  // and not inside a section.
  return R"({"general":{},"editor":)" + editor + R"(,"appearance":{},"saving":{},"composition":{})" + rest + "}";
}

// The error texts are compared whole, since they reach the page as part of the command's "invalid
// args" message.
TEST(ReadPreferencesDto, RefusesWhatDoesNotFitItsType) {
  // The font sizes show three ways to miss a u32: -1 is below zero, 14.5 isn't whole, and
  // 5000000000 is above 4294967295. An explicit null is refused even for an optional member such
  // as `default_project_dir`; only leaving it out gives the default.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"editor":{},"appearance":{},"saving":{},"composition":{}})", "missing field `general`"},
      {R"({"general":{},"editor":{},"appearance":{},"saving":{}})", "missing field `composition`"},
      {R"({"general":null,"editor":{},"appearance":{},"saving":{},"composition":{}})",
       "invalid type: null, expected struct GeneralSettings"},
      {with_sections(R"({"font_size":-1})"), "invalid value: integer `-1`, expected u32"},
      {with_sections(R"({"font_size":14.5})"), "invalid type: floating point `14.5`, expected u32"},
      {with_sections(R"({"font_size":5000000000})"), "invalid value: integer `5000000000`, expected u32"},
      {with_sections(R"({"font_family":null})"), "invalid type: null, expected a string"},
      {with_sections(R"({"line_height":null})"), "invalid type: null, expected f32"},
      {with_sections(R"({"show_ruler":1})"), "invalid type: integer `1`, expected a boolean"},
      {with_sections("{}", R"(,"sync":{"device_id":5})"), "invalid type: integer `5`, expected a formatted UUID string"},
      {with_sections("{}", R"(,"default_project_dir":null)"), "invalid type: null, expected a string"},
      {R"([{},{},{},{}])", "invalid length 4, expected struct PreferencesDto with 8 elements"},
      {R"("prefs")", "invalid type: string \"prefs\", expected struct PreferencesDto"},
  };
  for (const auto& c : cases) {
    auto dto = read_text(c.text);
    ASSERT_FALSE(dto) << c.text;
    EXPECT_EQ(dto.error(), c.error) << c.text;
  }
  // Only the start of the message is compared, as the rest gives the details of the parsing
  // failure.
  auto bad_id = read_text(with_sections("{}", R"(,"sync":{"device_id":"xyz"})"));
  ASSERT_FALSE(bad_id);
  EXPECT_TRUE(bad_id.error().starts_with("UUID parsing failed: ")) << bad_id.error();
}

// Unknown members are skipped, and `recent_projects` counts as one of them: a string in its place
// raises no type error.
TEST(ReadPreferencesDto, OptionalMembersTakeTheirDefaults) {
  auto dto = read_text(std::string("{") + kRequired + R"(,"recent_projects":"ignored","unknown":1})");
  ASSERT_TRUE(dto) << dto.error();
  EXPECT_EQ(*dto, preferences_from_settings(default_settings()));

  // Positional form, sections too.
  auto positional = read_text(R"([["fr"],{},{},{},{},{"active_profile":"pocket"}])");
  // Elements are matched by position: `["fr"]` fills only the language, and the sixth element is
  // `format`. Six of the eight are enough because the five required sections come first, whereas
  // the four in the refusal table stop before `composition`.
  ASSERT_TRUE(positional) << positional.error();
  EXPECT_EQ(positional->general.language, "fr");  // repaired later, not here
  EXPECT_EQ(positional->format.active_profile, "pocket");
}

// 1e39 is beyond the largest 32-bit float, about 3.4e38, so it becomes infinity instead of an
// error. 7000 is absurd as a font size but fits a u32.
TEST(ReadPreferencesDto, KeepsValuesThatFitTheirTypeForTheRepair) {
  auto dto = read_text(with_sections(R"({"line_height":1e39,"font_size":7000,"text_width_px":2})"));
  ASSERT_TRUE(dto) << dto.error();
  EXPECT_TRUE(std::isinf(dto->editor.line_height));
  EXPECT_EQ(dto->editor.font_size, 7000u);
  auto whole = read_text(with_sections(R"({"line_height":2})"));
  ASSERT_TRUE(whole);
  // A whole number is accepted for a float member, so the page may send 2 instead of 2.0.
  EXPECT_EQ(whole->editor.line_height, 2.0f);
}

TEST(PreferencesToJson, WritesEveryMemberInOrderWithoutWhiteSpace) {
  PreferencesDto dto = preferences_from_settings(default_settings());
  // Given in capitals on purpose: the expected text below has the id in lower case.
  dto.sync.device_id = parse_uuid("6F9619FF-8B86-D011-B42D-00C04FC964FF").value();
  // The text is compared byte for byte, which fixes the member order and the number format: the
  // 32-bit 1.6 is written in its short form, without the digits a conversion to double would add,
  // and an opacity of one keeps its decimal as 1.0.
  EXPECT_EQ(preferences_to_json(dto),
            R"({"general":{"language":"en","theme":"light","open_last_project_on_start":true,"confirm_deletions":true,"recent_max":10},)"
            R"("editor":{"font_family":"Georgia","font_size":14,"line_height":1.6,"text_width_px":720,"show_ruler":false,"typewriter_mode":false,"smart_quotes":"auto","smart_ellipsis":true,"dialogue_dash":true},)"
            R"("appearance":{"show_toolbar":true,"show_binder":true,"show_inspector":true,"density":"comfortable","wallpaper":{"file":"","visibility":0.8,"panel_opacity":0.82,"blur_px":0}},)"
            R"("saving":{"autosave":true,"autosave_interval_secs":30,"backup_count":5,"backup_on_close":true},)"
            R"("composition":{"background":"#2b2620","page_color":"#f7f3ea","text_color":"#2b2620","page_width_px":720,"font_size":18,"page_opacity":1.0,"use_wallpaper":false},)"
            R"("format":{"active_profile":"classic","custom":{}},)"
            R"("sync":{"device_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","device_name":"","warn_open_elsewhere":true,"auto_reload":true},)"
            R"("default_project_dir":""})");
  // What the page reads back is what was written.
  EXPECT_EQ(read_text(preferences_to_json(dto)).value(), dto);
}

TEST(StorePreferences, ReplacesRepairsAndKeepsTheRecentListAndTheDeviceIdentity) {
  Settings settings = default_settings();
  const Uuid device = Uuid::new_v4();
  settings.sync.device_id = device;
  // Ten entries against the maximum of 5 set below, so a cut during storing would be noticed.
  settings.recent_projects.resize(10);
  settings.recent_projects[0].name = "Novel";

  PreferencesDto dto = preferences_from_settings(default_settings());  // nil device id, as with no sync section
  dto.general.language = "fr";
  dto.general.recent_max = 5;
  dto.editor.line_height = 0.5f;
  dto.format.active_profile = "Modern";
  // A custom entry for an unknown profile id is dropped, and "Modern" isn't accepted as an active
  // profile, so the whole format section ends up equal to the defaults.
  dto.format.custom["nonexistent"] = classic_format_profile();
  dto.sync.device_name = "  Desk  ";

  // The returned value must describe the settings after the repair, not the `dto` passed in, as
  // the page shows what it gets back.
  const PreferencesDto stored = store_preferences(settings, dto);
  EXPECT_EQ(stored, preferences_from_settings(settings));
  EXPECT_EQ(settings.general.language, "en");
  EXPECT_EQ(settings.general.recent_max, 5u);
  EXPECT_EQ(settings.recent_projects.size(), 10u);  // not cut here
  EXPECT_EQ(settings.recent_projects[0].name, "Novel");
  // 0.5 is raised to the lowest allowed line height rather than replaced by the default of 1.6.
  EXPECT_EQ(settings.editor.line_height, 1.0f);
  EXPECT_EQ(settings.format, default_format_settings());
  EXPECT_EQ(settings.sync.device_name, "Desk");
  // The nil id in `dto` means that none was sent, so the existing one stays.
  EXPECT_EQ(settings.sync.device_id, device);

  // A real id from the page is stored as sent.
  dto.sync.device_id = Uuid::new_v4();
  store_preferences(settings, dto);
  EXPECT_EQ(settings.sync.device_id, dto.sync.device_id);
}

}  // namespace
}  // namespace wrenmoor
