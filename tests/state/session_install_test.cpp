#include "state/session_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session_fixture.h"
#include "../storage/archive/temp_dir.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/file_env_faults.h"

namespace wrenmoor {
namespace {

using testing::TempDir;
using testing::write_text;

// A cloud client puts one saved version, then the other, in place of the
// file each time it is about to be opened: whatever the load ends with, the
// state recorded is that of the very bytes it parsed.
TEST(ReloadProjectFile, TheStateIsThatOfTheBytesParsed) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  Project project = testing::sample_project("Novel", "version one");
  const std::string one = *project_archive_bytes(project);
  testing::set_chapter_text(project, "version two, a little longer");
  const std::string two = *project_archive_bytes(project);

  // The version comes in as the file is about to be examined or opened.
  for (fs::FsOp op : {fs::FsOp::Stat, fs::FsOp::OpenRead})
  for (int replacements = 1; replacements <= 6; ++replacements) {
    SCOPED_TRACE(std::to_string(static_cast<int>(op)) + ": " + std::to_string(replacements));
    write_text(file, one);
    int turn = 0;
    fs::FaultyEnv env;
    env.add({.op = op, .error = 0, .times = replacements, .before = [&] {
               write_text(dir / "incoming", ++turn % 2 ? two : one);
               std::filesystem::rename(dir / "incoming", file);
             }});
    auto loaded = reload_project_file(file, env);
    ASSERT_TRUE(loaded) << loaded.error().text();
    const bool holds_two = testing::chapter_text(loaded->project).starts_with("version two");
    EXPECT_EQ(loaded->file_state.digest, hash_bytes(holds_two ? two : one));
    EXPECT_EQ(loaded->file_state.size, (holds_two ? two : one).size());
  }
}

}  // namespace
}  // namespace wrenmoor
