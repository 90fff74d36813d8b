#include "state/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "session_fixture.h"
#include "storage/archive/save.h"
#include "sync/marker.h"

namespace wrenmoor::testing {
namespace {

TEST(OutputFile, RefusesTheProjectsOwnFiles) {
  Sandbox sandbox;
  const std::filesystem::path project = sandbox / "Book.wmr";
  write_text(project, "project");
  const SaveSiblings siblings = save_siblings(sandbox.path(), project);
  const std::filesystem::path recovery = sandbox / "data" / "org.wrenmoor.Wrenmoor" / "recovery";
  std::filesystem::create_directories(recovery);
  const std::filesystem::path kept[] = {
      project,         sandbox / "." / "Book.wmr", siblings.temporary, siblings.old, siblings.bak,
      sync_marker_path(project), recovery / "copy.txt", sandbox.backups_of(Uuid::new_v4()) / "x.txt",
      // Its own temporary would be the project's save temporary.
      sandbox / "Book.wmr.wmr",
  };
  for (const auto& path : kept) {
    auto written = write_output_file(path, "out", project);
    ASSERT_FALSE(written) << path;
    EXPECT_EQ(written.error().kind, ErrorKind::PathNotAllowed) << path;
  }
  EXPECT_EQ(read_text(project), "project");
  // Without an open project only the backups and recovery copies are kept.
  EXPECT_TRUE(write_output_file(sandbox / "Book.wmr.old", "out", std::nullopt));
  EXPECT_FALSE(write_output_file(recovery / "copy.txt", "out", std::nullopt));
}

TEST(OutputFile, WritesThroughALinkAndKeepsPermissions) {
  TempDir dir;
  const std::filesystem::path real = dir / "real.txt";
  write_text(real, "old");
  ::chmod(real.c_str(), 0640);
  const std::filesystem::path link = dir / "link.txt";
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(write_output_file(link, "new", std::nullopt));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_text(real), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace wrenmoor::testing
