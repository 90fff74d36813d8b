#include "storage/archive/backups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "storage/archive/file_env_faults.h"
#include "temp_dir.h"

namespace wrenmoor {
namespace {

using testing::TempDir;
using testing::write_text;

Timestamp at(const char* text) { return *parse_rfc3339(text); }

void age(const std::filesystem::path& path, int minutes) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LocalBackups, NamedAfterTheSavedFileStemAndUtcTime) {
  EXPECT_EQ(backup_file_name("Novel", at("2026-03-01T09:05:07.5Z")), "Novel-20260301-090507.wmr");
}

TEST(LocalBackups, KeepsTheNewestEntriesWhateverTheirNames) {
  TempDir dir;
  const auto saved = dir / "Novel.wmr";
  write_text(saved, "new version");
  const auto folder = dir / "backups" / "id";
  std::filesystem::create_directories(folder / "sub");
  write_text(folder / "Novel-20200101-000000.wmr", "old");
  write_text(folder / "notes.txt", "foreign, old");
  write_text(folder / "Novel-20200102-000000.wmr", "newer");
  age(folder / "notes.txt", 30);
  age(folder / "sub", 25);
  age(folder / "Novel-20200101-000000.wmr", 20);
  age(folder / "Novel-20200102-000000.wmr", 10);

  // Three kept: the new copy, the newest old copy and the sub-folder; the
  // sub-folder is older than the file deleted, but cannot be deleted itself.
  ASSERT_TRUE(create_local_backup_in(folder, saved, 2, at("2026-03-01T09:05:07Z"), fs::system_env()));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Novel-20200102-000000.wmr", "Novel-20260301-090507.wmr", "sub"}));
  EXPECT_EQ(testing::read_text(folder / "Novel-20260301-090507.wmr"), "new version");

  // 0 is taken as 1; a save within the same second replaces its copy.
  write_text(saved, "newest version");
  ASSERT_TRUE(create_local_backup_in(folder, saved, 0, at("2026-03-01T09:05:07Z"), fs::system_env()));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Novel-20260301-090507.wmr", "sub"}));
  EXPECT_EQ(testing::read_text(folder / "Novel-20260301-090507.wmr"), "newest version");
}

// A full disk cuts the copy short: what was copied is neither listed as a
// backup nor counted against the good ones, which all stay.
TEST(LocalBackups, CopyCutShortLeavesNoBackupBehind) {
  TempDir dir;
  const auto saved = dir / "Novel.wmr";
  write_text(saved, std::string(4096, 'n'));
  const auto folder = dir / "backups";
  std::filesystem::create_directories(folder);
  write_text(folder / "Novel-20200101-000000.wmr", "good 1");
  write_text(folder / "Novel-20200102-000000.wmr", "good 2");
  age(folder / "Novel-20200101-000000.wmr", 20);
  age(folder / "Novel-20200102-000000.wmr", 10);

  fs::FaultyEnv env;
  env.add({.op = fs::FsOp::Copy, .error = ENOSPC, .bytes_before_failure = 100});
  auto result = create_local_backup_in(folder, saved, 2, at("2026-03-01T09:05:07Z"), env);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "IO error: No space left on device (os error 28)");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Novel-20200101-000000.wmr", "Novel-20200102-000000.wmr"}));

  // The next backup prunes as usual and leaves only complete copies.
  env.clear();
  ASSERT_TRUE(create_local_backup_in(folder, saved, 2, at("2026-03-01T09:05:08Z"), env));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Novel-20200102-000000.wmr", "Novel-20260301-090508.wmr"}));
  EXPECT_EQ(testing::read_text(folder / "Novel-20260301-090508.wmr"), std::string(4096, 'n'));
}

// Backups made while the clock ran an hour fast do not push out the copy
// of a save made after it was put right.
TEST(LocalBackups, NewCopyIsKeptWhenOthersAreDatedAhead) {
  TempDir dir;
  const auto saved = dir / "Novel.wmr";
  write_text(saved, "now");
  const auto folder = dir / "backups";
  std::filesystem::create_directories(folder);
  for (const char* name : {"Novel-20300101-000000.wmr", "Novel-20300101-000100.wmr"}) {
    write_text(folder / name, "from the fast clock");
    age(folder / name, -60);
  }
  age(folder / "Novel-20300101-000000.wmr", -50);

  ASSERT_TRUE(create_local_backup_in(folder, saved, 2, at("2026-03-01T09:05:07Z"), fs::system_env()));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"Novel-20260301-090507.wmr", "Novel-20300101-000100.wmr"}));
}

TEST(LocalBackups, ListingShowsProjectFilesNewestFirst) {
  TempDir dir;
  EXPECT_TRUE(list_backup_folder(dir / "never-saved", fs::system_env()).empty());

  write_text(dir / "Novel-1.wmr", "1");
  write_text(dir / "Novel-2.wmr", "22");
  write_text(dir / "Novel-3.WMR", "3");
  write_text(dir / ".wmr", "hidden, no extension");
  age(dir / "Novel-1.wmr", 10);
  const auto rows = list_backup_folder(dir.path(), fs::system_env());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].file_name, "Novel-2.wmr");
  EXPECT_EQ(rows[0].size, 2u);
  EXPECT_EQ(rows[1].file_name, "Novel-1.wmr");

  const std::string json = write_backup_entries({rows[0]});
  EXPECT_TRUE(json.starts_with("[{\"path\":\"" + (dir / "Novel-2.wmr").string() + "\",\"file_name\":\"Novel-2.wmr\",\"created_at\":\""))
      << json;
  EXPECT_TRUE(json.ends_with("Z\",\"size\":2}]")) << json;
}

}  // namespace
}  // namespace wrenmoor
