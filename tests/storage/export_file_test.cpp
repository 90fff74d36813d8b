/*
 * Checks which paths an export may write to, and that a permitted export replaces its target
 * whole. The ExportTarget tests go through refusal(), which turns the verdict of
 * check_export_target into text, so a table row can expect either "allowed" or one exact error.
 * The ExportFile tests call export_file itself and then look at the disk, to see that a refused
 * export left nothing behind.
 */
#include "storage/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../state/session_fixture.h"
#include "archive/temp_dir.h"

namespace wrenmoor::testing {
namespace {

std::string refusal(const std::filesystem::path& target, const std::optional<std::filesystem::path>& project,
                    const std::optional<std::filesystem::path>& backups = std::nullopt) {
  auto checked = check_export_target(target, project, backups, fs::system_env());
  return checked ? std::string("allowed") : checked.error().text();
}

TEST(ExportTarget, ProjectFilesAndTheirCompanionsAreRefusedByName) {
  TempDir dir;
  // No project is open and none of these files exist, so the name alone decides. Case is ignored,
  // and a suffix after .wmr is refused only when it belongs to a companion file: Other.wmr.bak is,
  // Novel.wmr.png is not. A bare .wmr has no name before the extension and passes.
  const struct {
    const char* name;
    bool allowed;
  } cases[] = {
      {"map.png", true},       {"Novel.wmr.png", true}, {"Novel.wmrx", true},     {".wmr", true},
      {"wmr", true},           {"Novel.wmr", false},    {"NOVEL.WMR", false},     {"Other.wmr.tmp", false},
      {".Other.wmr.tmp", false}, {"Other.wmr.old", false}, {"Other.wmr.bak", false}, {".Other.wmr.sync", false},
      {".Other.wmr.1a2b3c4d.wmr.tmp", false}, {".Other.wmr.lock", false},
      {"Novel-20240501-120000.wmr", false},
  };
  for (const auto& t : cases) {
    const std::filesystem::path target = dir / t.name;
    EXPECT_EQ(refusal(target, std::nullopt),
              t.allowed ? "allowed" : "path not allowed: project files cannot be replaced: " + target.string())
        << t.name;
  }
  EXPECT_EQ(refusal(dir.path() / "..", std::nullopt), "path not allowed: not a file name: " + (dir / "..").string());
}

TEST(ExportTarget, TheOpenProjectsOwnFilesAreRefusedWhateverTheirNames) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  const std::filesystem::path real = dir / "real" / "book";  // opened under a name without extension
  write_text(real, "project");
  const std::filesystem::path link = dir / "Linked.wmr";
  std::filesystem::create_symlink(real, link);

  // Names such as .book.lock hold no .wmr, so only knowing the open project can refuse them.
  // book.wmr.bak would fail the general name rule too; expecting this text shows that the open
  // project's rule answers first.
  const std::string own = "path not allowed: the open project's own files cannot be replaced: ";
  const std::string open = "path not allowed: the open project file cannot be replaced: ";
  const struct {
    std::filesystem::path target;
    std::string error;
  } cases[] = {
      {real, open},
      {dir / "real" / "." / "book", open},
      {dir / "real" / ".book.wmr.tmp", own},
      {dir / "real" / ".book.0badc0de.wmr.tmp", own},
      {dir / "real" / ".book.lock", own},
      {dir / "real" / "book.wmr.old", own},
      {dir / "real" / "book.wmr.bak", own},
      {dir / "real" / ".book.sync", own},
      {dir / "real" / "book.png", "allowed"},
  };
  for (const auto& t : cases) {
    const std::string expected = t.error == "allowed" ? t.error : t.error + t.target.string();
    // The project is given as the link while the targets lie beside the real file, so the check
    // has to follow the link before it derives the companion names.
    EXPECT_EQ(refusal(t.target, link), expected) << t.target;
  }
}

// The pruning of old backups counts every file there: an export among them
// would push a real backup out.
TEST(ExportTarget, NothingGoesIntoTheBackupsFolderByAnyPath) {
  TempDir dir;
  const std::filesystem::path backups = dir / "data" / "backups";
  const std::filesystem::path project_backups = backups / "0b0e5c1e-0000-4000-8000-000000000001";
  std::filesystem::create_directories(project_backups);
  std::filesystem::create_directory_symlink(project_backups, dir / "shortcut");
  const std::string refused = "path not allowed: the backups folder keeps only backups: ";
  // Folders that do not exist yet (not-yet, other) must not hide where a path leads. backups-old
  // shows that whole path components are compared, not the leading characters of the string.
  const struct {
    std::filesystem::path target;
    bool allowed;
  } cases[] = {
      {project_backups / "map.png", false},
      {backups / "map.png", false},
      {backups / "not-yet" / "deeper" / "map.png", false},
      {dir / "data" / "backups" / "." / "map.png", false},
      {dir / "data" / "other" / ".." / "backups" / "map.png", false},
      {dir / "shortcut" / "map.png", false},
      {dir / "data" / "map.png", true},
      {dir / "data" / "backups-old" / "map.png", true},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(refusal(t.target, std::nullopt, backups), t.allowed ? "allowed" : refused + t.target.string())
        << t.target;
  }
  // A backups folder spelled through a link is the same folder.
  std::filesystem::create_directory_symlink(backups, dir / "linked-backups");
  EXPECT_EQ(refusal(project_backups / "map.png", std::nullopt, dir / "linked-backups"),
            refused + (project_backups / "map.png").string());
}

TEST(ExportFile, KeepsOutOfTheApplicationsBackupsFolder) {
  Sandbox sandbox;
  const Uuid id = Uuid::new_v4();
  const std::filesystem::path folder = sandbox.backups_of(id);
  std::filesystem::create_directories(folder);
  // No backups folder is passed in: export_file has to find it through the environment.
  const auto written = export_file(folder / "map.png", "picture", std::nullopt, fs::system_env());
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().text(),
            "path not allowed: the backups folder keeps only backups: " + (folder / "map.png").string());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The same export just outside the folder succeeds, so the refusal above came from the place
  // alone.
  EXPECT_TRUE(export_file(sandbox / "map.png", "picture", std::nullopt, fs::system_env()));
}

TEST(ExportFile, ReplacesTheTargetThroughATemporarySibling) {
  TempDir dir;
  const std::filesystem::path target = dir / "map.png";
  write_text(target, "old");
  ASSERT_TRUE(export_file(target, "new picture", std::nullopt, fs::system_env()));
  EXPECT_EQ(read_text(target), "new picture");
  // A single entry means the temporary sibling is gone as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const std::filesystem::path project = dir / "Novel.wmr";
  write_text(project, "project");
  // With no open project given, the .wmr name is enough to refuse.
  EXPECT_FALSE(export_file(project, "picture", std::nullopt, fs::system_env()));
  EXPECT_EQ(read_text(project), "project");
}

}  // namespace
}  // namespace wrenmoor::testing
