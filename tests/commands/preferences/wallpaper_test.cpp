/*
 * Tests the folder of wallpaper pictures: where it lies, which names belong to it, and how
 * pictures are stored, served and cleaned up. A picture enters and leaves as a data URL and is
 * known in between only by its generated file name. The name rule ties these steps together:
 * storing produces names that follow it, loading refuses others before looking for a file, and
 * cleaning up leaves files with other names alone.
 */
#include "commands/preferences/wallpaper.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/images/data_url.h"
#include "../../storage/archive/temp_dir.h"

namespace wrenmoor {
namespace {

namespace stdfs = std::filesystem;
using namespace std::string_view_literals;

// These samples hold just enough leading bytes for their type to be recognised; none is a complete
// picture. The `sv` suffix matters for the PNG and WebP ones, whose zero bytes would otherwise end
// the text early.
constexpr std::string_view kPng = "\x89PNG\r\n\x1A\n\x00"sv;
constexpr std::string_view kJpeg = "\xFF\xD8\xFF\xE0"sv;
constexpr std::string_view kWebp = "RIFF\x04\x00\x00\x00WEBPVP8 "sv;
constexpr std::string_view kGif = "GIF89a\x01"sv;

std::string url_of(std::string_view mime, std::string_view content) {
  const std::vector<std::uint8_t> bytes(content.begin(), content.end());
  return format_data_url(mime, bytes);
}

class WallpaperFolder : public ::testing::Test {
 protected:
  std::set<std::string> stored() const {
    std::set<std::string> names;
    if (!stdfs::exists(folder_)) return names;
    for (const auto& e : stdfs::directory_iterator(folder_)) names.insert(e.path().filename().string());
    return names;
  }
  // The content is no picture at all, which is enough because cleaning up goes by name.
  void put(const std::string& name) {
    stdfs::create_directories(folder_);
    std::ofstream(folder_ / name) << "x";
  }

  static fs::FileEnv& files() { return fs::system_env(); }

  testing::TempDir temp_;
  const stdfs::path root_ = temp_.path();
  const stdfs::path folder_ = root_ / "wallpapers";
};

// A valid name has the lower-case prefix, at least one hexadecimal digit in either case, and one
// of exactly three lower-case extensions. So "abg" fails on its last letter, and ".jpeg" fails
// although JPEG pictures are accepted. Slashes, backslashes and extra dots fail too, which keeps a
// name from leading out of the folder.
TEST(WallpaperName, FollowsTheRule) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"wallpaper-0123456789abcdef0123456789abcdef.jpg", true},
      {"wallpaper-ABCDEF.png", true},
      {"wallpaper-a.webp", true},
      {"wallpaper-.jpg", false},
      {"wallpaper-abc", false},
      {"wallpaper-abc.JPG", false},
      {"wallpaper-abc.jpeg", false},
      {"wallpaper-abc.gif", false},
      {"wallpaper-ab.c.png", false},
      {"wallpaper-abg.png", false},
      {"Wallpaper-abc.png", false},
      {"wallpaper-abc/.png", false},
      {"../wallpaper-abc.png", false},
      {"wallpaper-abc\\x.png", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_wallpaper_file_name(c.name), c.ok) << c.name;
}

TEST(WallpaperFolderPath, IsBesideTheSettingsFile) {
  // The settings file need not exist; the folder is worked out from the path alone.
  EXPECT_EQ(wallpapers_dir_of(stdfs::path("/cfg/app/settings.json")).value(), stdfs::path("/cfg/app/wallpapers"));
  EXPECT_EQ(wallpapers_dir_of(stdfs::path("settings.json")).error().text(), "no settings folder");
  const AppError none = AppError::other("no OS config directory available");
  // An error passed in place of the path comes out unchanged, so the caller reports the original
  // reason.
  EXPECT_EQ(wallpapers_dir_of(std::unexpected(none)).error(), none);
}

TEST_F(WallpaperFolder, StoresEachAcceptedTypeUnderANewNameAndServesItBack) {
  const struct {
    const char* mime;
    std::string_view bytes;
    const char* extension;
  } cases[] = {{"image/png", kPng, ".png"}, {"image/jpeg", kJpeg, ".jpg"}, {"image/webp", kWebp, ".webp"}};
  for (const auto& c : cases) {
    auto name = store_wallpaper(files(), url_of(c.mime, c.bytes), folder_);
    ASSERT_TRUE(name) << name.error().text();
    EXPECT_TRUE(is_wallpaper_file_name(*name)) << *name;
    // The 32 digits of the name bring it to 10 + 32 + 4 = 46 characters for ".png" and 47 for
    // ".webp".
    EXPECT_EQ(name->size(), std::string("wallpaper-").size() + 32 + std::string(c.extension).size());
    EXPECT_TRUE(name->ends_with(c.extension));
    // Loading returns the URL with the same type and bytes, so nothing is lost by keeping only the
    // extension.
    EXPECT_EQ(load_wallpaper(files(), *name, folder_).value(), url_of(c.mime, c.bytes));
  }
  EXPECT_EQ(stored().size(), 3u);
}

TEST_F(WallpaperFolder, RefusesOtherPicturesBeforeTouchingTheFolder) {
  // The GIF bytes do match their declared type; it is refused because the type isn't on the list.
  EXPECT_EQ(store_wallpaper(files(), url_of("image/gif", kGif), folder_).error().text(),
            "unsupported wallpaper type: image/gif (allowed: JPEG, PNG, WebP)");
  // Empty content can't match any declared type, so the check on the bytes refuses it even though
  // PNG is allowed.
  EXPECT_EQ(store_wallpaper(files(), "data:image/png;base64,", folder_).error().text(),
            "image data does not match the declared type (image/png)");
  const AppError no_folder = AppError::other("no settings folder");
  // The picture is valid here, which leaves the missing folder as the only reason to fail.
  EXPECT_EQ(store_wallpaper(files(), url_of("image/png", kPng), std::unexpected(no_folder)).error(), no_folder);
  EXPECT_FALSE(stdfs::exists(folder_));
}

TEST_F(WallpaperFolder, LoadRefusesBadNamesAndMissingFiles) {
  // The last two names would be valid without their folder part.
  for (const char* name : {"wallpaper-.png", "wallpaper-ab.PNG", "wallpaper-ab.jpeg", "wallpaper-a.b.png",
                           "../wallpaper-ab.png", "x/wallpaper-ab.png"}) {
    EXPECT_EQ(load_wallpaper(files(), name, folder_).error().text(), std::string("invalid wallpaper name: ") + name);
  }
  // A valid name without a file is an Io error, distinct from the refusal of a bad name.
  auto missing = load_wallpaper(files(), "wallpaper-ab.png", folder_);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::Io);
}

TEST_F(WallpaperFolder, CleanUpDeletesOnlyUnkeptWallpaperFiles) {
  // The first three follow the name rule and may be deleted. The others don't: "holiday.png" lacks
  // the prefix and ".jpeg" isn't an accepted extension.
  for (const char* name : {"wallpaper-aa.png", "wallpaper-bb.jpg", "wallpaper-cc.webp", "notes.txt",
                           "holiday.png", "wallpaper-dd.jpeg"}) {
    put(name);
  }
  stdfs::create_directories(folder_ / "wallpaper-ee.png");  // a folder: the deletion fails and is skipped

  // The empty string is what the settings hold when no wallpaper is configured, so it must be
  // harmless in the list of names to keep.
  const std::vector<std::string> keep = {"wallpaper-bb.jpg", ""};
  remove_old_wallpapers(files(), folder_, keep);
  EXPECT_EQ(stored(), (std::set<std::string>{"wallpaper-bb.jpg", "notes.txt", "holiday.png", "wallpaper-dd.jpeg",
                                             "wallpaper-ee.png"}));

  // With nothing configured, the JPEG kept a moment ago is deleted as well.
  const std::vector<std::string> none = {""};
  remove_old_wallpapers(files(), folder_, none);
  EXPECT_EQ(stored(), (std::set<std::string>{"notes.txt", "holiday.png", "wallpaper-dd.jpeg", "wallpaper-ee.png"}));

  remove_old_wallpapers(files(), root_ / "missing", none);  // silently nothing
}

}  // namespace
}  // namespace wrenmoor
