/*
 * Checks how the settings reach the disk and come back: the JSON text, the refusals, the repair on
 * load, the fallback at start and the order of steps in a save. Text is turned into Settings by
 * parse_settings_text; load_settings reads the file at the settings path, and
 * load_settings_or_fallback turns a failure into defaults. The fallback does not write settings
 * itself but reports through save_needed whether the caller should call save_settings. Tests on
 * the SettingsFile fixture work in a temporary config folder, while the SettingsText tests need no
 * file.
 */
#include "settings/settings_file.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include <gtest/gtest.h>

#include "settings/settings_json.h"
#include "../storage/archive/temp_dir.h"
#include "storage/archive/file_env_faults.h"

namespace wrenmoor {
namespace {

namespace stdfs = std::filesystem;

using testing::read_text;
using testing::write_text;

class SettingsFile : public ::testing::Test {
 protected:
  // Points the config folder at this test's own directory, so settings_path() resolves there and
  // not to the settings of the user running the tests. The last argument replaces a value that is
  // already set.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1); }

  stdfs::path file() const { return dir_ / "org.wrenmoor.Wrenmoor" / "settings.json"; }
  testing::TempDir temp_;
  // Must be declared after temp_: members are initialised in declaration order, and this one takes
  // its value from temp_.
  const stdfs::path dir_ = temp_.path();
};

// Reports a refusal with its text but carries on with default settings, so a failed parse is never
// dereferenced.
Settings parse_ok(std::string_view text) {
  auto s = parse_settings_text(text);
  EXPECT_TRUE(s) << text << "\n" << (s ? "" : s.error().text());
  return s ? *s : Settings{};
}

TEST_F(SettingsFile, FirstStartWritesTheDefaultsWithADeviceId) {
  EXPECT_EQ(settings_path().value(), file());
  auto start = load_settings_or_fallback();
  EXPECT_TRUE(start.save_needed);
  EXPECT_FALSE(start.settings.sync.device_id.is_nil());
  ASSERT_TRUE(save_settings(settings_path().value(), start.settings));

  std::string written = read_text(file());
  // The device id is new on each first start, so it is replaced by the nil id before the text is
  // compared with the stored default file. The assertion comes first because replace() throws when
  // given npos.
  const std::string id = start.settings.sync.device_id.to_string();
  ASSERT_NE(written.find(id), std::string::npos);
  written.replace(written.find(id), id.size(), Uuid::nil().to_string());
  EXPECT_EQ(written, read_text(stdfs::path(WRENMOOR_TEST_FIXTURES) / "settings" / "default_settings.json"));
  EXPECT_FALSE(stdfs::exists(file().string() + ".tmp"));
  // Nothing was set aside: there was no file.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(file().parent_path()), stdfs::directory_iterator{}), 1);

  // The next start reads it back and has nothing to write.
  auto again = load_settings_or_fallback();
  EXPECT_FALSE(again.save_needed);
  EXPECT_EQ(again.settings, start.settings);
}

TEST_F(SettingsFile, MissingFileIsAnIoError) {
  auto r = load_settings();
  // load_settings passes the error on, even for a file that simply does not exist yet. Turning
  // that into defaults is left to load_settings_or_fallback.
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "IO error: No such file or directory (os error 2)");
}

TEST_F(SettingsFile, EverythingRoundTrips) {
  Settings s;
  s.general.language = "es";
  s.editor.line_height = 2.0f;
  s.appearance.wallpaper.file = "wall-1.png";
  s.composition.page_opacity = 0.25f;
  s.format.active_profile = "pocket";
  FormatProfile pocket = *find_format_profile("pocket");
  // A tab, quotes and a non-ASCII letter must survive escaping and reading back.
  pocket.export_format.header_text = "Tab\there \"quoted\" \u00e9";
  s.format.custom["pocket"] = pocket;
  // This entry equals its built-in row and still comes back. Saving and loading do not drop such
  // entries; normalize_format_settings does.
  s.format.custom["modern"] = *find_format_profile("modern");
  s.recent_projects.push_back({"/books/A.wmr", parse_uuid("4f9b1a2e-0c3d-4e5f-8a7b-1c2d3e4f5a6b").value(), "A",
                               Timestamp{1714558830, 500'000'000}});
  s.recent_projects.push_back({"/books/B.wmr", std::nullopt, "B", Timestamp{1714558830, 0}});
  s.default_project_dir = "/books";
  s.sync.device_id = Uuid::new_v4();
  s.sync.device_name = "Desk";
  ASSERT_TRUE(save_settings(file(), s));
  EXPECT_EQ(load_settings().value(), s);

  const std::string text = read_text(file());
  // Custom profiles in id order; an entry without id has no key for it.
  EXPECT_LT(text.find("\"modern\": {"), text.find("\"pocket\": {"));
  EXPECT_NE(text.find("\"last_opened\": \"2024-05-01T10:20:30.500Z\""), std::string::npos);
  // The first and last occurrence are the same, so the key was written once for the two entries.
  EXPECT_EQ(text.find("\"project_id\""), text.rfind("\"project_id\""));
  EXPECT_NE(text.find("\"line_height\": 2.0,"), std::string::npos);
}

TEST_F(SettingsFile, CustomProfilesAndRecentEntriesAreWrittenInTheirPrettyForm) {
  Settings s;
  s.general.language = "es";
  s.format.active_profile = "web";
  FormatProfile web = *find_format_profile("web");
  web.space_after_pt = 4.5f;
  // Mixes characters that JSON must escape (quotes, tab, control character, backslash) with others
  // that it may leave as they are.
  web.export_format.header_text = "Part \"One\"\t\u00e9\x01\x7f\\";
  s.format.custom["web"] = web;
  // The three times need microseconds, a single nanosecond and milliseconds. The reload at the end
  // shows that none of them is rounded.
  s.recent_projects = {
      {"/books/A.wmr", parse_uuid("4f9b1a2e-0c3d-4e5f-8a7b-1c2d3e4f5a6b").value(), "A", Timestamp{1714558830, 123456000}},
      {"/books/B.wmr", std::nullopt, "B", Timestamp{1714558830, 1}},
      {"/books/C.wmr", std::nullopt, "C", Timestamp{1714558830, 500000000}},
  };
  s.default_project_dir = "/books";
  s.sync.device_id = parse_uuid("6f9619ff-8b86-d011-b42d-00c04fc964ff").value();
  s.sync.device_name = "Desk";
  ASSERT_TRUE(save_settings(file(), s));
  EXPECT_EQ(read_text(file()),
            read_text(stdfs::path(WRENMOOR_TEST_FIXTURES) / "settings" / "custom_and_recent_settings.json"));
  EXPECT_EQ(load_settings().value(), s);
}

TEST(SettingsText, MissingKeysAndSectionsTakeDefaults) {
  EXPECT_EQ(parse_ok("{}"), default_settings());
  EXPECT_EQ(parse_ok(" \t\r\n{\"general\": {}} \n\t"), default_settings());
  Settings s = parse_ok(R"({"editor":{"font_size":20,"extra":{"deep":[1,2]}},"unknown":null,"general":["fr"]})");
  // An unknown section and an unknown nested key are skipped without harm to font_size beside
  // them. The one-element array sets the first member of the general section, the language, and
  // leaves the theme at its default.
  EXPECT_EQ(s.editor.font_size, 20u);
  EXPECT_EQ(s.editor.line_height, 1.6f);
  EXPECT_EQ(s.general.language, "fr");
  EXPECT_EQ(s.general.theme, "light");
  // Whole numbers are fine for floats and stay floats.
  EXPECT_EQ(parse_ok(R"({"editor":{"line_height":2}})").editor.line_height, 2.0f);
  // A repeated profile id is no duplicate field: the later one wins.
  Settings c = parse_ok(R"({"format":{"custom":{"web":{"font_family":"A"},"web":{"font_family":"B"}}}})");
  EXPECT_EQ(c.format.custom.at("web").font_family, "B");
  // A key repeated inside a skipped value is not looked at.
  parse_ok(R"({"editor":{"extra":{"a":1,"a":2}}})");
  // Missing profile keys come from classic, whatever id they sit under.
  EXPECT_EQ(parse_ok(R"({"format":{"custom":{"pocket":{}}}})").format.custom.at("pocket"), classic_format_profile());
  // A recent entry: id null or absent both mean none; positional form needs all four.
  Settings r = parse_ok(R"({"recent_projects":[
      {"path":"/a.wmr","project_id":null,"name":"A","last_opened":"2024-05-01T12:20:30+02:00"},
      ["/b.wmr",null,"B","2024-05-01T10:20:30Z"],
      {"path":"/c.wmr","name":"C","last_opened":"2024-05-01T10:20:30Z","project_id":"4F9B1A2E0C3D4E5F8A7B1C2D3E4F5A6B"}]})");
  ASSERT_EQ(r.recent_projects.size(), 3u);
  EXPECT_FALSE(r.recent_projects[0].project_id);
  // 12:20:30 at +02:00 is 10:20:30 in UTC, so both entries hold the same moment.
  EXPECT_EQ(r.recent_projects[0].last_opened, r.recent_projects[1].last_opened);
  // Capitals and missing hyphens are accepted in an id, but it is printed in lower case with
  // hyphens.
  EXPECT_EQ(r.recent_projects[2].project_id->to_string(), "4f9b1a2e-0c3d-4e5f-8a7b-1c2d3e4f5a6b");
}

TEST(SettingsText, NonFiniteFloatsReadAsTheKeysDefault) {
  // The file writes a non-finite float as null; a number beyond the range
  // would be infinite and be written so. Neither costs the other settings.
  Settings s = parse_ok(R"({"editor":{"line_height":1e39},"appearance":{"wallpaper":{"visibility":-1e39,
      "panel_opacity":null}},"composition":["#000","#fff","#000",720,18,null],
      "format":{"custom":{"web":{"font_size_pt":1e39,"line_height":null,"export":{"inner_margin_cm":1e40,
      "margin_cm":null}}}}})");
  EXPECT_EQ(s.editor.line_height, 1.6f);
  // The fallback is the default of this key, not the nearest bound: -1e39 gives 0.8 and not 0.
  EXPECT_EQ(s.appearance.wallpaper.visibility, 0.8f);
  EXPECT_EQ(s.appearance.wallpaper.panel_opacity, 0.82f);
  // The composition section is given by position, and its sixth element is page_opacity.
  EXPECT_EQ(s.composition.page_opacity, 1.0f);
  // The defaults inside a custom profile are classic's. Called on its own, read_format_profile
  // leaves 1e39 infinite and refuses null for a float; parse_settings_text accepts both and puts
  // the classic value in.
  const FormatProfile& web = s.format.custom.at("web");
  EXPECT_EQ(web.font_size_pt, 12.0f);
  EXPECT_EQ(web.line_height, 1.2f);
  EXPECT_EQ(web.export_format.inner_margin_cm, 2.5f);
  EXPECT_EQ(web.export_format.margin_cm, 2.5f);
  // Out-of-range finite values stay as they are until the page repairs them.
  EXPECT_EQ(parse_ok(R"({"editor":{"line_height":9}})").editor.line_height, 9.0f);
  // null stands for a float only: elsewhere it still refuses the file.
  EXPECT_FALSE(parse_settings_text(R"({"composition":[null]})"));
}

TEST_F(SettingsFile, ANonFiniteFloatInMemorySurvivesTheNextStartAsItsDefault) {
  Settings s;
  // A value other than the default shows later that the file was really read and not replaced by
  // the fallback.
  s.general.language = "es";
  s.editor.line_height = std::numeric_limits<float>::quiet_NaN();
  // With a device id in the file, save_needed can be false at the next start; without one the
  // start would ask for a save.
  s.sync.device_id = Uuid::new_v4();
  ASSERT_TRUE(save_settings(file(), s));
  EXPECT_NE(read_text(file()).find("\"line_height\": null,"), std::string::npos);

  auto start = load_settings_or_fallback();
  EXPECT_FALSE(start.save_needed);
  EXPECT_EQ(start.settings.general.language, "es");
  EXPECT_EQ(start.settings.editor.line_height, 1.6f);
}

TEST(SettingsText, RefusesTheWholeFile) {
  // One bad value refuses the file as a whole. Integer members accept only integer tokens in
  // range: 14.0, 1e3 and -0 count as floating point, and 4294967296 is one more than a u32 can
  // hold. Among the other rows, a byte order mark before the value and text after it are refused
  // too. The top-level array has ten elements for nine members.
  const struct {
    const char* json;
    const char* error;  // the start of the text after "Serialization error: "
  } cases[] = {
      {R"({"general":{},"general":{}})", "duplicate field `general`"},
      {R"({"editor":{"font_size":1,"font_size":2}})", "duplicate field `font_size`"},
      {R"({"format":{"custom":{"web":{"font_size_pt":1,"font_size_pt":2}}}})", "duplicate field `font_size_pt`"},
      {R"({"recent_projects":[{"path":"/a","path":"/b","name":"n","last_opened":"2024-05-01T10:20:30Z"}]})",
       "duplicate field `path`"},
      {R"({"general":null})", "invalid type: null, expected struct GeneralSettings"},
      {R"({"editor":{"font_family":null}})", "invalid type: null, expected a string"},
      {R"({"default_project_dir":null})", "invalid type: null, expected a string"},
      {R"({"editor":{"font_size":14.0}})", "invalid type: floating point `14.0`, expected u32"},
      {R"({"editor":{"font_size":-1}})", "invalid value: integer `-1`, expected u32"},
      {R"({"editor":{"font_size":-0}})", "invalid type: floating point `-0.0`, expected u32"},
      {R"({"editor":{"font_size":1e3}})", "invalid type: floating point `1000.0`, expected u32"},
      {R"({"editor":{"font_size":4294967296}})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"general":{"recent_max":"10"}})", "invalid type: string \"10\", expected u64"},
      {R"({"general":{"theme":5}})", "invalid type: integer `5`, expected a string"},
      {R"({"saving":{"autosave":1}})", "invalid type: integer `1`, expected a boolean"},
      {R"({"sync":{"device_id":"nope"}})", "UUID parsing failed"},
      {R"({"recent_projects":{}})", "invalid type: map, expected a sequence"},
      {R"({"recent_projects":[{"path":"/a","last_opened":"2024-05-01T10:20:30Z"}]})", "missing field `name`"},
      {R"({"recent_projects":[["/a",null,"A"]]})", "invalid length 3, expected struct RecentProject with 4 elements"},
      {R"({"recent_projects":[{"path":"/a","name":"A","last_opened":"yesterday"}]})", ""},
      {R"({"format":{"custom":[]}})", "invalid type: sequence, expected a map"},
      {R"([{},{},{},{},{},{},[],"",{},"surplus"])", "invalid length 10, expected fewer elements in array"},
      {R"("settings")", "invalid type: string \"settings\", expected struct Settings"},
      {"", ""},
      {"   ", ""},
      {"\xEF\xBB\xBF{}", ""},
      {"{} x", ""},
      {"{}{}", ""},
      {"{} // note", ""},
  };
  for (const auto& c : cases) {
    auto r = parse_settings_text(c.json);
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error().kind, ErrorKind::Serialization) << c.json;
    // Compares just the beginning, because the payload goes on with the position; the next test
    // checks that part.
    EXPECT_TRUE(r.error().payload.starts_with(c.error)) << c.json << " -> " << r.error().payload;
  }
}

TEST(SettingsText, RefusalsSayWhereTheReadingStopped) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {"{\n  \"editor\": {\"font_size\": 14.0}\n}",
       "invalid type: floating point `14.0`, expected u32 at line 2 column 30"},
      {"{\"general\": {},\n \"general\": {}}", "duplicate field `general` at line 2 column 14"},
      {R"({"recent_projects": [{"path": "/a", "last_opened": "2024-05-01T10:20:30Z"}]})",
       "missing field `name` at line 1 column 74"},
      {R"({"format": {"custom": {"w\u0065b": {"export": {"margin_cm": "2"}}}}})",
       "invalid type: string \"2\", expected f32 at line 1 column 63"},
      {R"({"sync": 5})", "invalid type: integer `5`, expected struct SyncSettings at line 1 column 10"},
  };
  for (const auto& c : cases) {
    auto r = parse_settings_text(c.json);
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error().payload, c.error);
  }
}

TEST_F(SettingsFile, LoadClampsTheRecentMaximumAndCutsTheList) {
  // Builds n entries named /p0.wmr, /p1.wmr and so on, joined by commas, in the order in which
  // they are listed in the file.
  auto entries = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += std::string(i ? "," : "") + R"({"path":"/p)" + std::to_string(i) +
             R"(.wmr","name":"P","last_opened":"2024-05-01T10:20:30Z"})";
    return out;
  };
  // The maximum is first brought into 1 to 50 and the list then cut to it. So 100 with 70 entries
  // gives 50 and 50, and 0 with 3 entries gives 1 and 1. Cutting with the raw maximum would keep
  // 70 or none. Entries go from the end, so /p0 stays in front.
  const struct {
    int max;
    int listed;
    std::uint64_t max_after;
    std::size_t listed_after;
  } cases[] = {{0, 3, 1, 1}, {100, 70, 50, 50}, {80, 3, 50, 3}, {50, 50, 50, 50}, {10, 4, 10, 4}};
  stdfs::create_directories(file().parent_path());
  for (const auto& c : cases) {
    const std::string text = R"({"general":{"recent_max":)" + std::to_string(c.max) + R"(},"recent_projects":[)" +
                             entries(c.listed) + R"(],"sync":{"device_id":"4f9b1a2e-0c3d-4e5f-8a7b-1c2d3e4f5a6b"}})";
    write_text(file(), text);
    auto start = load_settings_or_fallback();
    EXPECT_EQ(start.settings.general.recent_max, c.max_after) << c.max;
    ASSERT_EQ(start.settings.recent_projects.size(), c.listed_after) << c.max;
    EXPECT_EQ(start.settings.recent_projects.front().path, "/p0.wmr");
    // A file with a device id is left alone at start.
    EXPECT_FALSE(start.save_needed);
    // The repair happens in memory: the file still says 100 or 0 until something else causes a
    // save.
    EXPECT_EQ(read_text(file()), text);
  }
}

TEST_F(SettingsFile, UnreadableFileIsKeptAsideBeforeTheDefaultsReplaceIt) {
  stdfs::create_directories(file().parent_path());
  // The comma before the closing brace makes this invalid JSON. The readable language value is not
  // rescued, so the general section comes back as the defaults.
  const std::string broken = R"({"general": {"language": "es",}})";
  write_text(file(), broken);

  auto start = load_settings_or_fallback();
  EXPECT_EQ(start.settings.general, GeneralSettings{});
  EXPECT_TRUE(start.save_needed);
  // The bad file was moved, not copied, which leaves its place free for the save that save_needed
  // asks for.
  EXPECT_FALSE(stdfs::exists(file()));

  std::vector<stdfs::path> kept;
  for (const auto& e : stdfs::directory_iterator(file().parent_path())) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(settings\.json\.bad-\d{8}T\d{6}Z)")))
      << kept[0];
  EXPECT_EQ(read_text(kept[0]), broken);

  // A second bad file within the same second does not replace the first.
  write_text(file(), "{");
  // The result is ignored: this call matters for what it does to the folder.
  load_settings_or_fallback();
  std::size_t count = 0;
  // Adds one for each file other than settings.json. The time in the kept name has a resolution of
  // one second, so two failures in the same second need different names.
  for (const auto& e : stdfs::directory_iterator(file().parent_path())) count += e.path() != file();
  EXPECT_EQ(count, 2u);
}

TEST_F(SettingsFile, NothingIsSavedWhenTheBadFileCannotBeMoved) {
  // A name so long that the ".bad-<time>" form exceeds the file-name limit.
  const stdfs::path bad = dir_ / std::string(250, 's');
  write_text(bad, "{");
  auto start = load_settings_or_fallback(fs::system_env(), AppResult<stdfs::path>(bad));
  // False although defaults are in use: a save now would overwrite the one copy of the user's
  // file. The program still gets working settings with a device id for this run.
  EXPECT_FALSE(start.save_needed);
  EXPECT_FALSE(start.settings.sync.device_id.is_nil());
  EXPECT_EQ(read_text(bad), "{");
}

TEST_F(SettingsFile, NoConfigFolderFallsBackAndStillAsksForTheSave) {
  // The save then fails on the path too, and start-up logs that.
  auto start = load_settings_or_fallback(
      fs::system_env(), AppResult<stdfs::path>(std::unexpected(AppError::other("no OS config directory available"))));
  EXPECT_EQ(start.settings.general, GeneralSettings{});
  // Unlike the case of a bad file that cannot be moved, there is no file here that a save could
  // overwrite.
  EXPECT_TRUE(start.save_needed);
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(save_settings(file(), default_settings()));
  const std::string before = read_text(file());
  Settings changed;
  changed.general.language = "es";

  // The temporary file cannot be created.
  stdfs::create_directories(file().string() + ".tmp/blocker");
  auto r = save_settings(file(), changed);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::Io);
  EXPECT_EQ(read_text(file()), before);
  // Clears the obstacle, so the next failure can come only from the text, and the last check can
  // tell whether a temporary file was made.
  stdfs::remove_all(file().string() + ".tmp");

  // Text that cannot be produced touches nothing on disk.
  changed.recent_projects.push_back({"/bad\xff.wmr", std::nullopt, "x", {}});
  auto bad = save_settings(file(), changed);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "Serialization error: path contains invalid UTF-8 characters");
  EXPECT_EQ(read_text(file()), before);
  EXPECT_FALSE(stdfs::exists(file().string() + ".tmp"));
}

TEST_F(SettingsFile, TheNewTextReachesTheDiskBeforeItReplacesTheFile) {
  ASSERT_TRUE(save_settings(file(), default_settings()));
  const std::string before = read_text(file());
  Settings changed;
  changed.general.theme = "dark";

  fs::FaultyEnv env;
  ASSERT_TRUE(save_settings(env, file(), changed));
  const std::string dir = file().parent_path().string();
  const std::string tmp = file().string() + ".tmp";
  // The order is what protects the settings. Flushing the temporary file before the rename means
  // that a crash cannot leave settings.json naming half-written content, and flushing the folder
  // afterwards makes the rename itself last. Moving the first flush behind the rename would lose
  // that.
  EXPECT_EQ(env.calls(), (std::vector<std::string>{"mkdir " + dir, "write " + tmp, "fsync " + tmp,
                                                   "rename " + tmp + " -> " + file().string(), "fsync-dir " + dir}));

  // A flush that fails stops the save before the move.
  fs::FaultyEnv failing;
  failing.add({.op = fs::FsOp::SyncFile});
  // Puts the defaults back through the normal path, so the file again matches the text held in
  // before, whatever the save through env left there.
  ASSERT_TRUE(save_settings(file(), default_settings()));
  auto r = save_settings(failing, file(), changed);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "IO error: Input/output error (os error 5)");
  // The new text had been written to the temporary file, but without a successful flush it must
  // not replace the old settings.
  EXPECT_EQ(read_text(file()), before);
}

TEST_F(SettingsFile, FailedRenameKeepsTheTemporaryFile) {
  // A folder in place of settings.json cannot be replaced by a file.
  stdfs::create_directories(file() / "inside");
  auto r = save_settings(file(), default_settings());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::Io);
  // The write had succeeded and only the move failed, so the new text is kept on disk and not
  // deleted with the error.
  EXPECT_TRUE(stdfs::is_regular_file(file().string() + ".tmp"));
}

}  // namespace
}  // namespace wrenmoor
