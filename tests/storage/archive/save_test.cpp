#include "storage/archive/save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <limits>
#include <regex>

#include "../../state/session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/backups.h"
#include "storage/archive/file_env_faults.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
namespace {

using fs::Fault;
using fs::FaultyEnv;
using fs::FsOp;
using testing::read_text;
using testing::Sandbox;
using testing::sample_project;
using testing::write_text;

bool has_call(const FaultyEnv& env, const std::string& call) {
  const auto calls = env.calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Positions of each call in the order the save made them.
std::vector<std::size_t> positions(const FaultyEnv& env, const std::string& call) {
  const auto calls = env.calls();
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i] == call) at.push_back(i);
  return at;
}

// Saves the version "previous" at the target and answers its bytes.
std::string save_previous(const std::filesystem::path& target) {
  if (!write_project_file(sample_project("Novel", "previous"), target)) std::abort();
  return read_text(target);
}

// The one temporary file a save made: its name as it appears in the calls.
std::string temporary_of(const FaultyEnv& env, const std::filesystem::path& target) {
  for (const auto& call : env.calls()) {
    if (!call.starts_with("write ")) continue;
    const std::filesystem::path path = call.substr(6, call.find(" (durable)") - 6);
    if (is_save_temporary(path.filename().native(), target)) return path;
  }
  return {};
}

TEST(WriteProjectFile, NewTargetGetsItsFolderChainAndABackup) {
  Sandbox box;
  const Project project = sample_project("Novel");
  const auto target = box / "a" / "b" / "Novel.wmr";
  FaultyEnv env;
  ASSERT_TRUE(write_project_file(project, target, env));

  auto loaded = load_project_file(target);
  ASSERT_TRUE(loaded) << loaded.error().text();
  EXPECT_EQ(loaded->documents, project.documents);
  // Written durably to a temporary sibling of its own and its folder flushed
  // before the move, and the folder flushed again after it.
  const std::string folder = (box / "a" / "b").string();
  const std::string temporary = temporary_of(env, target);
  ASSERT_TRUE(std::regex_match(temporary, std::regex(folder + R"(/\.Novel\.wmr\.[0-9a-f]{8}\.wmr\.tmp)")))
      << temporary;
  EXPECT_FALSE(std::filesystem::exists(temporary));
  const auto write = positions(env, "write " + temporary + " (durable)");
  const auto move = positions(env, "rename " + temporary + " -> " + folder + "/Novel.wmr");
  const auto flush = positions(env, "fsync-dir " + folder);
  ASSERT_EQ(write.size(), 1u);
  ASSERT_EQ(move.size(), 1u);
  ASSERT_EQ(flush.size(), 2u);
  EXPECT_LT(write[0], flush[0]);
  EXPECT_LT(flush[0], move[0]);
  EXPECT_LT(move[0], flush[1]);
  EXPECT_FALSE(has_call(env, "unlink " + folder + "/Novel.wmr.bak"));  // there was no target
  const auto backups = box.backups_of(project.manifest.project_id);
  ASSERT_TRUE(std::filesystem::exists(backups));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backups), {}), 1);
}

// Two saves never share a temporary file, and a file already under the name
// a save picked (another save's, or a link planted there) is left alone.
TEST(WriteProjectFile, EachSaveCreatesItsOwnTemporaryFile) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  FaultyEnv env;
  ASSERT_TRUE(write_project_file(sample_project("Novel", "first"), target, env));
  ASSERT_TRUE(write_project_file(sample_project("Novel", "second"), target, env));
  std::vector<std::string> temporaries;
  for (const auto& call : env.calls())
    if (call.starts_with("write ") && call.find(".wmr.tmp") != std::string::npos) temporaries.push_back(call);
  ASSERT_EQ(temporaries.size(), 2u);
  EXPECT_NE(temporaries[0], temporaries[1]);

  // The name taken: the save picks another and never writes through it.
  const auto victim = box / "victim.txt";
  write_text(victim, "not yours");
  FaultyEnv planted;
  planted.add({.op = FsOp::Write, .first_contains = ".wmr.tmp", .error = 0, .times = 1, .before = [&] {
                 const std::string temporary = planted.calls().back().substr(6, planted.calls().back().find(" (") - 6);
                 std::filesystem::create_symlink(victim, temporary);
               }});
  ASSERT_TRUE(write_project_file(sample_project("Novel", "third"), target, planted));
  EXPECT_EQ(read_text(victim), "not yours");
  EXPECT_EQ(testing::chapter_text(*load_project_file(target)), "third");
}

TEST(WriteProjectFile, OverExistingTargetKeepsPermissionsAndDeletesOnlyItsOwnBak) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  const Project first = sample_project("Novel", "first");
  ASSERT_TRUE(write_project_file(first, target));
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A file the writer keeps under the legacy name is not ours to delete.
  write_text(box / "Novel.wmr.bak", "the writer's own notes");
  Project second = first;
  testing::set_chapter_text(second, "second");
  ASSERT_TRUE(write_project_file(second, target));
  EXPECT_EQ(testing::chapter_text(*load_project_file(target)), "second");
  // The replacement is as private as the file it replaced.
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(read_text(box / "Novel.wmr.bak"), "the writer's own notes");

  // Nor is another project's archive; an old archive of this project is.
  ASSERT_TRUE(write_project_file(sample_project("Other"), box / "Novel.wmr.bak"));
  ASSERT_TRUE(write_project_file(second, target));
  EXPECT_TRUE(std::filesystem::exists(box / "Novel.wmr.bak"));
  ASSERT_TRUE(std::filesystem::remove(box / "Novel.wmr.bak"));
  ASSERT_TRUE(write_project_file(first, box / "Novel.wmr.bak"));
  ASSERT_TRUE(write_project_file(second, target));
  EXPECT_FALSE(std::filesystem::exists(box / "Novel.wmr.bak"));
}

TEST(WriteProjectFile, StaleTemporaryFilesGoOnlyWhenNoSaveRuns) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  ASSERT_TRUE(write_project_file(sample_project("Novel"), target));
  write_text(box / ".Novel.wmr.wmr.tmp", "left by an older version");
  write_text(box / ".Novel.wmr.0badc0de.wmr.tmp", "left by a save killed midway");
  write_text(box / ".Novel.wmr.not-ours.wmr.tmp", "someone else's");
  write_text(box / ".Other.wmr.0badc0de.wmr.tmp", "another project's");

  {
    // A save running holds the lock: nothing is touched.
    auto running = lock_for_save(target, fs::system_env());
    ASSERT_TRUE(running && running->held());
    EXPECT_EQ(remove_stale_save_files(target), 0u);
  }
  EXPECT_EQ(remove_stale_save_files(target), 2u);
  EXPECT_FALSE(std::filesystem::exists(box / ".Novel.wmr.wmr.tmp"));
  EXPECT_FALSE(std::filesystem::exists(box / ".Novel.wmr.0badc0de.wmr.tmp"));
  EXPECT_TRUE(std::filesystem::exists(box / ".Novel.wmr.not-ours.wmr.tmp"));
  EXPECT_TRUE(std::filesystem::exists(box / ".Other.wmr.0badc0de.wmr.tmp"));

  // Another project of the folder with a lock file (a new project whose
  // import was killed): its files go too, unless a save of it runs.
  write_text(box / ".Other.wmr.lock", "");
  {
    auto running = lock_for_save(box / "Other.wmr", fs::system_env());
    ASSERT_TRUE(running && running->held());
    EXPECT_EQ(remove_stale_save_files(target), 0u);
  }
  EXPECT_EQ(remove_stale_save_files(target), 1u);
  EXPECT_FALSE(std::filesystem::exists(box / ".Other.wmr.0badc0de.wmr.tmp"));
}

TEST(WriteProjectFile, TargetWithoutParentIsRefused) {
  for (const char* target : {"/", ""}) {
    auto result = write_project_file(sample_project("Novel"), target);
    ASSERT_FALSE(result) << target;
    EXPECT_EQ(result.error().text(), "path not allowed: target has no parent directory");
  }
}

TEST(WriteProjectFile, FullDiskFailsWithIoAndKeepsThePreviousFile) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  const std::string previous = save_previous(target);

  FaultyEnv env;
  env.add({.op = FsOp::Write, .first_contains = ".wmr.tmp", .error = ENOSPC, .bytes_before_failure = 100});
  auto result = write_project_file(sample_project("Novel", "next"), target, env);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "IO error: No space left on device (os error 28)");
  EXPECT_EQ(read_text(target), previous);
  EXPECT_FALSE(std::filesystem::exists(temporary_of(env, target)));  // its room is given back
}

// The same on a real, tiny file system, when the test may mount one.
TEST(WriteProjectFile, FullTmpfsKeepsThePreviousFile) {
  Sandbox box;
  const auto mount_point = box / "tiny";
  std::filesystem::create_directories(mount_point);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount tmpfs";
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{mount_point};

  const auto target = mount_point / "Novel.wmr";
  const std::string previous = save_previous(target);
  // Pictures are stored uncompressed: this one cannot fit in 64 KiB.
  Project big = sample_project("Novel", "big");
  const Uuid picture = Uuid::new_v4();
  Asset asset{std::vector<std::uint8_t>(100 * 1024, 7), "image/png", "p.png"};
  insert_asset(big.assets, picture, asset);
  for (auto& [id, document] : big.documents)
    if (document.title == "Chapter 1") document.attachments.push_back({picture, "p.png", "image/png", 1, 1, {}});

  auto result = write_project_file(big, target);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, ErrorKind::Io);
  EXPECT_TRUE(result.error().text().ends_with("(os error 28)")) << result.error().text();
  EXPECT_EQ(read_text(target), previous);
  EXPECT_TRUE(load_project_file(target));
}

TEST(WriteProjectFile, VerificationStopsADamagedWriteBeforeTheMove) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  const std::string previous = save_previous(target);
  FaultyEnv env;
  env.add({.op = FsOp::Write, .first_contains = ".wmr.tmp", .corrupt = true});
  auto result = write_project_file(sample_project("Novel", "next"), target, env);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "IO error: the file read back differs from the one written");
  EXPECT_EQ(read_text(target), previous);
}

// Bytes intact, directory and manifest fine, but a document the loader
// refuses (a card position that is not a number is written as null): only
// the full load notices, and the file that could not be opened again never
// replaces the one that can.
TEST(WriteProjectFile, ProjectThatWouldNotLoadAgainNeverReplacesTheTarget) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  const std::string previous = save_previous(target);
  Project unreadable = sample_project("Novel", "next");
  for (auto& [id, document] : unreadable.documents)
    if (document.title == "Chapter 1") document.card_pos = CardPos{std::numeric_limits<float>::quiet_NaN(), 0.0f};
  auto result = write_project_file(unreadable, target);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().text().starts_with("Serialization error: ")) << result.error().text();
  EXPECT_EQ(read_text(target), previous);
}

TEST(WriteProjectFile, NewerFormatVersionFailsAfterTheTemporaryFileIsWritten) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  const std::string previous = save_previous(target);
  Project newer = sample_project("Novel");
  newer.manifest.format_version = 2;
  FaultyEnv env;
  auto result = write_project_file(newer, target, env);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(),
            "invalid project file: file uses format version 2 which is newer than supported 1");
  EXPECT_EQ(read_text(target), previous);
  // Written, then removed: every save names its own, so none is reused.
  const std::string temporary = temporary_of(env, target);
  ASSERT_FALSE(temporary.empty());
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(WriteProjectFile, RefusedDirectMoveGoesThroughTheOldName) {
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    bool saved;
  };
  const Case cases[] = {
      // Only the direct move fails: the fallback succeeds and cleans up.
      {"fallback", {{.op = FsOp::Rename, .first_contains = ".wmr.tmp", .error = EBUSY, .times = 1}}, true},
      // Moving the target aside fails: nothing has moved.
      {"aside refused",
       {{.op = FsOp::Rename, .first_contains = ".wmr.tmp", .error = EBUSY, .times = 1},
        {.op = FsOp::Rename, .second_contains = ".wmr.old", .error = EACCES}},
       false},
      // The second move fails too: the previous file is put back in place.
      {"both moves refused", {{.op = FsOp::Rename, .first_contains = ".wmr.tmp", .error = EBUSY}}, false},
  };
  for (const auto& c : cases) {
    Sandbox box;
    const auto target = box / "Novel.wmr";
    ASSERT_TRUE(write_project_file(sample_project("Novel", "previous"), target));
    const std::string previous = read_text(target);
    FaultyEnv env;
    for (const auto& fault : c.faults) env.add(fault);

    auto result = write_project_file(sample_project("Novel", "next"), target, env);
    EXPECT_EQ(result.has_value(), c.saved) << c.name;
    EXPECT_FALSE(std::filesystem::exists(box / "Novel.wmr.wmr.old")) << c.name;
    auto loaded = load_project_file(target);
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_EQ(testing::chapter_text(*loaded), c.saved ? "next" : "previous") << c.name;
    if (!c.saved) {
      EXPECT_EQ(result.error().kind, ErrorKind::Io) << c.name;
      EXPECT_EQ(read_text(target), previous) << c.name;
    }
  }
}

TEST(WriteProjectFile, LinkedTargetIsSavedWhereTheLinkLeads) {
  Sandbox box;
  const auto real = box / "Cloud" / "Novel.wmr";
  std::filesystem::create_directories(real.parent_path());
  save_previous(real);
  const auto link = box / "Novel.wmr";
  std::filesystem::create_symlink(real, link);

  ASSERT_TRUE(write_project_file(sample_project("Novel", "next"), link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::chapter_text(*load_project_file(real)), "next");
  for (const auto& entry : std::filesystem::directory_iterator(box / "Cloud"))
    EXPECT_FALSE(is_save_temporary(entry.path().filename().native(), real)) << entry.path();
}

TEST(WriteProjectFile, FailedBackupLeavesTheSaveSuccessful) {
  Sandbox box;
  FaultyEnv env;
  env.add({.op = FsOp::Copy});
  Project project = sample_project("Novel");
  ASSERT_TRUE(write_project_file(project, box / "Novel.wmr", env));
  EXPECT_TRUE(load_project_file(box / "Novel.wmr"));

  // The local data folder cannot even be created.
  write_text(box / "not-a-folder", "");
  ::setenv("XDG_DATA_HOME", (box / "not-a-folder").c_str(), 1);
  EXPECT_TRUE(write_project_file(project, box / "Novel.wmr"));
}

// Names up to the longest a file system takes save, back up and load: the
// files beside them fall back to shorter hidden names.
TEST(WriteProjectFile, LongestFileNamesSaveAndBackUp) {
  for (std::size_t length : {244u, 250u, 255u}) {
    Sandbox box;
    const std::string name = std::string(length - 4, 'n') + ".wmr";
    const Project project = sample_project("Novel");
    ASSERT_TRUE(write_project_file(project, box / name)) << length;
    ASSERT_TRUE(write_project_file(project, box / name, fs::system_env(), {.lock = true})) << length;
    EXPECT_TRUE(load_project_file(box / name)) << length;
    const auto backups = list_backup_folder(box.backups_of(project.manifest.project_id), fs::system_env());
    ASSERT_FALSE(backups.empty()) << length;
    for (const auto& backup : backups) EXPECT_TRUE(load_project_file(backup.path)) << backup.file_name;
  }
}

TEST(WriteProjectFile, BackupCountZeroKeepsOne) {
  Sandbox box;
  Project project = sample_project("Novel");
  project.manifest.config.backup_count = 0;
  ASSERT_TRUE(write_project_file(project, box / "Novel.wmr"));
  ASSERT_TRUE(write_project_file(project, box / "Other.wmr"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.backups_of(project.manifest.project_id)), {}), 1);
}

}  // namespace
}  // namespace wrenmoor
