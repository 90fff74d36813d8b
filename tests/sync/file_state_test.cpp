/*
 * Exercises hashing a project file, reading its state (digest, size and modification time) and
 * comparing a known state with what is on disk now. Each test works in its own temporary directory
 * and sets the modification time itself where the time matters, because two quick writes may carry
 * the same stamp. A FaultyEnv is passed where an open has to be disturbed or refused; calls
 * without it give the plain result to compare with.
 */
#include "sync/file_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../storage/archive/temp_dir.h"
#include "storage/archive/file_env_faults.h"

namespace wrenmoor {
namespace {

using testing::TempDir;
using testing::write_text;

void set_mtime(const std::filesystem::path& path, std::filesystem::file_time_type when) {
  std::filesystem::last_write_time(path, when);
}

TEST(HashProjectFile, DigestsWholeFileAcrossChunks) {
  TempDir dir;
  write_text(dir / "abc", "abc");
  // The well-known SHA-256 test value for the three bytes "abc"; it pins the algorithm and the
  // lowercase hex form.
  EXPECT_EQ(hash_project_file(dir / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 200,000 'a' bytes spans several 64 KiB reads.
  write_text(dir / "big", std::string(200000, 'a'));
  EXPECT_EQ(hash_project_file(dir / "big")->size(), 64u);
  EXPECT_NE(hash_project_file(dir / "big"), hash_project_file(dir / "abc"));
  auto missing = hash_project_file(dir / "none");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::Io);
  // Error 2 is ENOENT, so the system's own reason has to survive into the message.
  EXPECT_TRUE(missing.error().text().ends_with("(os error 2)")) << missing.error().text();
}

// Another computer's version arrives while the file is being hashed: the
// state pairs one version's digest with that same version's size and time.
TEST(ReadFileState, FileReplacedWhileHashedIsReadAgain) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  write_text(file, "ours");
  fs::FaultyEnv env;
  // With error 0 the open itself goes through; the rule serves for its hook, which swaps the file
  // just before the first open. One firing is enough: a hook on each open would replace the file
  // again during the second attempt.
  env.add({.op = fs::FsOp::OpenRead, .error = 0, .times = 1, .before = [&] {
             write_text(file, "theirs, and longer");
             set_mtime(file, std::filesystem::last_write_time(file) + std::chrono::seconds(7));
           }});
  auto state = read_file_state(file, env);
  ASSERT_TRUE(state);
  EXPECT_EQ(*state, *read_file_state(file));
  EXPECT_EQ(state->digest, *hash_project_file(file));
}

TEST(DetectExternalChange, TouchAloneIsNoChange) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  write_text(file, "version one");
  auto known = read_file_state(file);
  ASSERT_TRUE(known);
  // Shifting the time by five seconds rules out an answer from size and time alone, so the equal
  // digest has to settle it.
  set_mtime(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  auto result = detect_external_change(file, *known);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->changed);
}

TEST(DetectExternalChange, NewBytesAreAChangeWithTheObservedState) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  write_text(file, "version one");
  auto known = read_file_state(file);
  write_text(file, "version two, longer");
  auto result = detect_external_change(file, *known);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->changed);
  EXPECT_EQ(result->observed, *read_file_state(file));
}

TEST(DetectExternalChange, EqualSizeAndTimeIsTrustedWithoutReading) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  write_text(file, "version one");
  const auto when = std::filesystem::last_write_time(file);
  auto known = read_file_state(file);
  write_text(file, "version two");  // same length
  // The time has to be put back after the write, which sets a new one. Both texts are 11 bytes
  // long, so size and time match the known state although the bytes differ.
  set_mtime(file, when);
  fs::FaultyEnv env;
  env.add({.op = fs::FsOp::OpenRead});  // reading would fail the test
  auto result = detect_external_change(file, *known, env);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->changed);
}

TEST(DetectExternalChange, MissingFileIsUnchangedButUnreadableFileIsAnError) {
  TempDir dir;
  const auto file = dir / "Novel.wmr";
  write_text(file, "version one");
  auto known = read_file_state(file);
  known->modified.reset();  // forces the digest

  fs::FaultyEnv env;
  // Error 13 is EACCES. Injecting it works for root too, whom permission bits would not stop.
  env.add({.op = fs::FsOp::OpenRead, .error = 13});
  auto unreadable = detect_external_change(file, *known, env);
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().kind, ErrorKind::Io);

  std::filesystem::remove(file);
  auto missing = detect_external_change(file, *known);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->changed);
}

}  // namespace
}  // namespace wrenmoor
