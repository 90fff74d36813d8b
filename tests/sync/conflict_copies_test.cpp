/*
 * Checks how a conflict copy gets its file name, from cleaning the device label to adding a time
 * stamp and cutting long names, and how that name is reserved on disk without touching existing
 * files. It also checks that two paths are compared by the file they lead to. The disk tests work
 * in scratch folders and remove them at the end.
 */
#include "sync/conflict_copies.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "storage/archive/fs_names.h"

namespace wrenmoor {
namespace {

// mkdtemp writes the final name over the six X characters, so it needs a writable string. It also
// creates the folder, which the caller has to remove.
std::filesystem::path make_scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wrenmoor-copies-XXXXXX").string();
  return mkdtemp(pattern.data());
}

TEST(ConflictCopyName, DeviceLabelDropsUnsafeCharactersAndFallsBack) {
  EXPECT_EQ(conflict_copy_device_label("Laptop: A/B", "en"), "Laptop AB");
  EXPECT_EQ(conflict_copy_device_label("\"a*b/c:d<e>f?g\\h|i\"", "en"), "abcdefghi");
  // Control characters such as tab are kept. Of these, only the zero byte in the next check is
  // dropped.
  EXPECT_EQ(conflict_copy_device_label("tab\there \x01", "en"), "tab\there \x01");
  EXPECT_EQ(conflict_copy_device_label(std::string_view("nul\0l", 5), "en"), "null");
  EXPECT_EQ(conflict_copy_device_label("Portátil ノート", "en"), "Portátil ノート");
  EXPECT_EQ(conflict_copy_device_label("", "en"), "unsynced");
  EXPECT_EQ(conflict_copy_device_label("", "es"), "sin sincronizar");
  // The language must match exactly: "es-ES" is not treated as "es" and gets the English text.
  EXPECT_EQ(conflict_copy_device_label("", "es-ES"), "unsynced");
}

TEST(ConflictCopyName, StampIsUtcToTheMinute) {
  // 2025-03-09 14:30:59 UTC
  Timestamp at{1741530659, 500};
  // The 59 seconds are cut off, not rounded up, so the name says 1430.
  EXPECT_EQ(conflict_copy_base_name("Novel", "Laptop AB", at), "Novel (Laptop AB 2025-03-09 1430)");
}

TEST(ConflictCopyName, LongLabelsAreCutToAFileNameTheSystemTakes) {
  const std::string stem(101, 's');
  std::string label;
  for (int i = 0; i < 100; ++i) label += "\xc3\xa9";  // 200 bytes
  const std::string name = conflict_copy_base_name(stem, label, Timestamp{1741530659, 0});
  // The stem takes 101 bytes, " (" takes 2 and the stamp with its space and bracket 17, which
  // leaves 125 of 245 for the label. That holds 62 two-byte letters, or 124 bytes.
  EXPECT_EQ(name.size(), 244u);  // 245 less the half of a cut letter
  EXPECT_TRUE(name.starts_with(stem + " (\xc3\xa9"));
  EXPECT_TRUE(name.ends_with("\xc3\xa9 2025-03-09 1430)"));
  auto folder = make_scratch_folder();
  // With ".wmr" the name has 248 bytes, within the 255 that common Linux file systems allow.
  auto reserved = reserve_unique_project_file(folder, name);
  EXPECT_TRUE(reserved);
  std::filesystem::remove_all(folder);
}

TEST(ReserveUniqueProjectFile, NumbersTakenNamesAndNeverReplaces) {
  auto folder = make_scratch_folder();
  std::ofstream(folder / "Novel (x 2025-03-09 1430).wmr") << "someone else's copy";

  auto second = reserve_unique_project_file(folder, "Novel (x 2025-03-09 1430)");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename(), "Novel (x 2025-03-09 1430) 2.wmr");
  // The number 3 shows that the call before really created its file and did not just propose a
  // name.
  auto third = reserve_unique_project_file(folder, "Novel (x 2025-03-09 1430)");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->filename(), "Novel (x 2025-03-09 1430) 3.wmr");

  std::ifstream kept(folder / "Novel (x 2025-03-09 1430).wmr");
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "someone else's copy");

  auto missing = reserve_unique_project_file(folder / "gone", "Novel");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::Io);
  std::filesystem::remove_all(folder);
}

TEST(SameFile, ComparesIdentityNotText) {
  auto folder = make_scratch_folder();
  // Both files have the same content, so a comparison by content would wrongly call them one file.
  std::ofstream(folder / "Novel.wmr") << "x";
  std::ofstream(folder / "Other.wmr") << "x";
  std::filesystem::create_hard_link(folder / "Novel.wmr", folder / "Novel (link).wmr");
  std::filesystem::create_symlink(folder / "Novel.wmr", folder / "Novel (sym).wmr");

  EXPECT_TRUE(fs::same_file(folder / "Novel.wmr", folder / "./Novel.wmr"));
  EXPECT_TRUE(fs::same_file(folder / "Novel.wmr", folder / "Novel (link).wmr"));
  EXPECT_TRUE(fs::same_file(folder / "Novel.wmr", folder / "Novel (sym).wmr"));
  EXPECT_FALSE(fs::same_file(folder / "Novel.wmr", folder / "Other.wmr"));
  // A missing path gives false and not an error.
  EXPECT_FALSE(fs::same_file(folder / "Novel.wmr", folder / "missing.wmr"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace wrenmoor#include "storage/archive/fs_names.h"

