#include "storage/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/temp_dir.h"

namespace wrenmoor::testing {
namespace {

std::string refusal(const std::filesystem::path& target, const std::optional<std::filesystem::path>& project) {
  auto checked = check_export_target(target, project, fs::system_env());
  return checked ? std::string("allowed") : checked.error().text();
}

TEST(ExportTarget, ProjectFilesAndTheirCompanionsAreRefusedByName) {
  TempDir dir;
  const struct {
    const char* name;
    bool allowed;
  } cases[] = {
      {"map.png", true},       {"Novel.wmr.png", true}, {"Novel.wmrx", true},     {".wmr", true},
      {"wmr", true},           {"Novel.wmr", false},    {"NOVEL.WMR", false},     {"Other.wmr.tmp", false},
      {".Other.wmr.tmp", false}, {"Other.wmr.old", false}, {"Other.wmr.bak", false}, {".Other.wmr.sync", false},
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

  const std::string own = "path not allowed: the open project's own files cannot be replaced: ";
  const std::string open = "path not allowed: the open project file cannot be replaced: ";
  const struct {
    std::filesystem::path target;
    std::string error;
  } cases[] = {
      {real, open},
      {dir / "real" / "." / "book", open},
      {dir / "real" / ".book.wmr.tmp", own},
      {dir / "real" / "book.wmr.old", own},
      {dir / "real" / "book.wmr.bak", own},
      {dir / "real" / ".book.sync", own},
      {dir / "real" / "book.png", "allowed"},
  };
  for (const auto& t : cases) {
    const std::string expected = t.error == "allowed" ? t.error : t.error + t.target.string();
    EXPECT_EQ(refusal(t.target, link), expected) << t.target;
  }
}

TEST(ExportFile, ReplacesTheTargetThroughATemporarySibling) {
  TempDir dir;
  const std::filesystem::path target = dir / "map.png";
  write_text(target, "old");
  ASSERT_TRUE(export_file(target, "new picture", std::nullopt, fs::system_env()));
  EXPECT_EQ(read_text(target), "new picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const std::filesystem::path project = dir / "Novel.wmr";
  write_text(project, "project");
  EXPECT_FALSE(export_file(project, "picture", std::nullopt, fs::system_env()));
  EXPECT_EQ(read_text(project), "project");
}

}  // namespace
}  // namespace wrenmoor::testing
