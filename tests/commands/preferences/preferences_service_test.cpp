/*
 * Calls the preferences service directly with a shared `AppState` and an explicit settings path,
 * so every file stays in a temporary folder. An update goes through repair, memory, the settings
 * file, and last the removal of pictures that are no longer configured. The tests stop that chain
 * at different points and check what remains in memory and on disk. Wallpaper pictures are stored
 * first and become configured only through a later update, which is why their lifetime is tested
 * across several calls.
 */
#include "commands/preferences/preferences_service.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "commands/images/data_url.h"
#include "json/value.h"
#include "settings/settings_file.h"
#include "../../storage/archive/temp_dir.h"

namespace wrenmoor {
namespace {

namespace stdfs = std::filesystem;
using namespace std::string_view_literals;

std::string png_url() {
  // The `sv` suffix keeps the zero byte at the end; a conversion from a plain C string would stop
  // before it.
  constexpr std::string_view png = "\x89PNG\r\n\x1A\n\x00"sv;
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  return format_data_url("image/png", bytes);
}

// The service answers with JSON text, so a picture's name arrives in quotes and must be decoded
// before it is used as a file name.
std::string unquoted(const std::string& json_text) { return json::parse(json_text).value().get<std::string>(); }

class PreferencesService : public ::testing::Test {
 protected:
  // A random identity makes the later comparison of saved and loaded settings cover the device id
  // as well.
  void SetUp() override { settings().sync.device_id = Uuid::new_v4(); }

  AppState& shared() { return state_; }
  // Tests run on one thread, so they look at the settings without the lock.
  Settings& settings() { return *state_.settings->write(); }
  stdfs::path wallpapers() const { return settings_file_.parent_path() / "wallpapers"; }
  // Gives an empty set while the folder doesn't exist yet. A set also makes the comparison
  // independent of the order in which the directory is listed.
  std::set<std::string> stored_pictures() const {
    std::set<std::string> names;
    if (stdfs::exists(wallpapers()))
      for (const auto& e : stdfs::directory_iterator(wallpapers())) names.insert(e.path().filename().string());
    return names;
  }
  // Stores a picture and returns its name without making it the configured wallpaper. The content
  // is the same each time, yet each call yields a new name.
  std::string new_picture() { return unquoted(set_wallpaper(shared(), png_url(), settings_file_).value()); }

  testing::TempDir temp_;
  // Members are initialised in the order they are declared, so `temp_`, `root_` and
  // `settings_file_` must stay in this sequence.
  const stdfs::path root_ = temp_.path();
  const stdfs::path settings_file_ = root_ / "config" / "settings.json";
  AppState state_{default_settings()};
};

TEST_F(PreferencesService, UpdateStoresSavesAndAnswersTheRepairedPreferences) {
  PreferencesDto dto = preferences_from_settings(settings());
  dto.editor.font_size = 60;
  auto reply = update_preferences(shared(), dto, settings_file_);
  ASSERT_TRUE(reply) << reply.error().text();
  // 60 is above the allowed range and is lowered to 48. Memory, the reply and the file must all
  // carry the repaired number.
  EXPECT_EQ(settings().editor.font_size, 48u);
  EXPECT_EQ(*reply, get_preferences(shared()));
  auto loaded = load_settings(settings_file_);
  ASSERT_TRUE(loaded) << loaded.error().text();
  EXPECT_EQ(*loaded, settings());
}

TEST_F(PreferencesService, FailedSaveKeepsTheNewValuesInMemoryAndThePictures) {
  // This picture isn't configured, so an update that succeeds would delete it. It shows below that
  // a failed save skips the removal.
  const std::string picture = new_picture();
  stdfs::create_directories(root_);
  std::ofstream(root_ / "blocker") << "a file where the folder should be";
  // A regular file stands where the folder should be, so the save fails whatever the user's
  // permissions are.
  const stdfs::path unwritable = root_ / "blocker" / "settings.json";

  PreferencesDto dto = preferences_from_settings(settings());
  dto.general.language = "es";
  auto reply = update_preferences(shared(), dto, unwritable);
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().kind, ErrorKind::Io);
  EXPECT_EQ(settings().general.language, "es");
  // Deleting first would be wrong here: the file on disk still holds the old settings and may name
  // a picture that then no longer exists.
  EXPECT_EQ(stored_pictures(), std::set<std::string>{picture});

  const AppError no_folder = AppError::other("no OS config directory available");
  // An error in finding the settings path is handed back unchanged.
  EXPECT_EQ(update_preferences(shared(), dto, std::unexpected(no_folder)).error(), no_folder);
}

TEST_F(PreferencesService, WallpaperPicturesLiveUntilTheyAreNoLongerConfigured) {
  // Storing the next picture removes this one, since only the configured picture and the new one
  // are kept.
  new_picture();
  const std::string second = new_picture();  // the first was never configured
  EXPECT_EQ(stored_pictures(), std::set<std::string>{second});
  EXPECT_EQ(settings().appearance.wallpaper.file, "");  // storing a picture changes no setting

  PreferencesDto dto = preferences_from_settings(settings());
  dto.appearance.wallpaper.file = second;
  ASSERT_TRUE(update_preferences(shared(), dto, settings_file_));
  const std::string third = new_picture();  // the configured one stays
  EXPECT_EQ(stored_pictures(), (std::set<std::string>{second, third}));
  EXPECT_EQ(unquoted(get_wallpaper(fs::system_env(), second, settings_file_).value()), png_url());

  dto.appearance.wallpaper.file = "../elsewhere.png";  // not a stored name: no wallpaper
  // The repair empties the file name before the removal runs, so nothing is kept and both pictures
  // go.
  ASSERT_TRUE(update_preferences(shared(), dto, settings_file_));
  EXPECT_EQ(settings().appearance.wallpaper.file, "");
  EXPECT_EQ(stored_pictures(), std::set<std::string>{});
}

TEST_F(PreferencesService, WallpaperCommandsNeedASettingsFolder) {
  // A bare file name has an empty parent path, which counts as having no folder; otherwise
  // pictures would land in the working directory.
  EXPECT_EQ(set_wallpaper(shared(), png_url(), stdfs::path("settings.json")).error().text(), "no settings folder");
  EXPECT_EQ(get_wallpaper(fs::system_env(), "wallpaper-ab.png", stdfs::path("settings.json")).error().text(), "no settings folder");
}

TEST_F(PreferencesService, RecentProjectsAreListedWithAvailabilityAndRemovedWithASave) {
  stdfs::create_directories(root_);
  const stdfs::path present = root_ / "Novel.wmr";
  std::ofstream(present) << "x";
  const stdfs::path gone = root_ / "Gone.wmr";
  // The entries are chosen for their output: one name holds quotes that must be escaped, and one
  // time has half a second. 1700000000 is 22:13:20 without a fraction, while 500000000 nanoseconds
  // add ".500". The project id of the second entry isn't part of the reply.
  settings().recent_projects = {
      {present, std::nullopt, "Novel \"One\"", Timestamp{1700000000, 0}},
      {gone, Uuid::new_v4(), "Gone", Timestamp{1700000001, 500000000}},
  };
  EXPECT_EQ(list_recent_projects(shared()),
            R"([{"path":")" + present.string() + R"(","name":"Novel \"One\"","last_opened":"2023-11-14T22:13:20Z","available":true},)"
            R"({"path":")" + gone.string() + R"(","name":"Gone","last_opened":"2023-11-14T22:13:21.500Z","available":false}])");

  // The extra "." in the path must not prevent the match with the stored entry.
  ASSERT_TRUE(remove_recent_project(shared(), root_ / "." / "Gone.wmr", settings_file_));
  ASSERT_EQ(settings().recent_projects.size(), 1u);
  EXPECT_EQ(load_settings(settings_file_).value().recent_projects, settings().recent_projects);

  // A path not in the list still writes the file.
  stdfs::remove(settings_file_);
  ASSERT_TRUE(remove_recent_project(shared(), root_ / "Other.wmr", settings_file_));
  EXPECT_TRUE(stdfs::exists(settings_file_));

  settings().recent_projects.clear();
  EXPECT_EQ(list_recent_projects(shared()), "[]");
}

// The page receives the rows in table order, so the first and last are pinned by index; the nested
// `page_size` shows that a row carries the full profile.
TEST(ListFormatProfiles, AnswersTheBuiltInTableInOrder) {
  auto rows = json::parse(list_format_profiles()).value();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0]["id"], "classic");
  EXPECT_EQ(rows[7]["id"], "cinematic");
  EXPECT_EQ(rows[6]["profile"]["export"]["page_size"], "a5");
}

}  // namespace
}  // namespace wrenmoor
