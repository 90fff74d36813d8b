/*
 * Ends sessions with unsaved edits and then reads back from disk where the edits went. The tests
 * use three ways to end: save_on_exit, request_exit and the quit_app command. The edits go into
 * the project's own file, into a conflict copy beside it when that file was changed elsewhere, or
 * into a recovery folder when the first choice fails; if no place takes them, the first request to
 * end is refused. A FaultyEnv handed to the state makes chosen file operations fail, and the sync
 * marker and the log are checked along with the text.
 */
#include "state/exit_save.h"

#include <gtest/gtest.h>

#include <regex>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "../commands/command_bench.h"
#include "session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/file_env_faults.h"
#include "base/log.h"
#include "sync/marker.h"
#include "state/session_save.h"

namespace wrenmoor {
namespace {

using testing::Sandbox;

// Sorted because a directory is listed in no fixed order. Hidden files are included, so lock and
// marker files show up in the comparisons. The push relies on a path converting to std::string, as
// it does on POSIX systems.
std::vector<std::string> file_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The lines logged to one target while it lives: "level: message".
class LogCapture {
 public:
  // Adds a sink to the target's own logger, so its other sinks go on receiving the lines. It must
  // be made before the action it watches, and it keeps just the last 64 messages.
  explicit LogCapture(std::string_view target)
      : logger_(log::target(target)), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    // Without a time stamp the lines can be compared exactly. spdlog ends each with a newline,
    // which is why expected full lines end in "\n".
    sink_->set_pattern("%l: %v");
    logger_.sinks().push_back(sink_);
  }
  // Takes out this sink alone, found by its pointer. Left in place, it would stay with the logger
  // after the test.
  ~LogCapture() { std::erase(logger_.sinks(), sink_); }
  std::vector<std::string> lines() { return sink_->last_formatted(); }

 private:
  spdlog::logger& logger_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// Project files live in their own books folder, apart from the data folder in the same sandbox, so
// a listing of books shows just what an exit left beside the novel.
class ExitSave : public ::testing::Test {
 protected:
  ExitSave() { std::filesystem::create_directories(books()); }

  std::filesystem::path books() const { return box / "books"; }
  std::filesystem::path novel() const { return books() / "Novel.wmr"; }

  // Opens the novel in `state` and gives it an unsaved edit.
  void open_with_edit(AppState& state, bool read_only = false) {
    testing::install_from_file(state, testing::sample_project("Novel", "as saved"), novel(), read_only);
    // The marker is written by hand so that a test can see whether the exit turned it from Open to
    // Closed. A read-only session gets none.
    if (!read_only) write_sync_marker_file(novel(), open_marker());
    testing::edit_open_project(state, "unsaved edit");
  }

  static SyncMarker open_marker() {
    return {*parse_uuid(testing::kDeviceA), "Laptop", MarkerState::Open, Timestamp::now(), "digest"};
  }

  std::string chapter_in(const std::filesystem::path& path) {
    auto loaded = load_project_file(path);
    // EXPECT instead of ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. A file that does not load gives an empty text, so the caller's comparison fails too.
    EXPECT_TRUE(loaded) << path;
    return loaded ? testing::chapter_text(*loaded) : std::string();
  }

  Sandbox box;
};

TEST_F(ExitSave, SavesADirtyProjectIntoItsOwnFile) {
  auto state = testing::device_state(testing::kDeviceA, "Laptop");
  open_with_edit(*state);
  ASSERT_TRUE(save_on_exit(*state));
  EXPECT_EQ(chapter_in(novel()), "unsaved edit");
  // The full listing also proves that neither a temporary file nor a conflict copy was left
  // behind.
  EXPECT_EQ(file_names(books()), (std::vector<std::string>{".Novel.wmr.lock", ".Novel.wmr.sync", "Novel.wmr"}));
  EXPECT_EQ(read_sync_marker(novel())->state, MarkerState::Closed);
}

TEST_F(ExitSave, FileChangedElsewhereGetsAConflictCopyBesideIt) {
  // The name holds characters that do not go into the file name: "Laptop: A/B" becomes "Laptop AB"
  // in the copies matched below.
  auto state = testing::device_state(testing::kDeviceA, "Laptop: A/B");
  open_with_edit(*state);
  // Replaces the file behind the session's back, so the save on exit finds a file that is no
  // longer the one it opened.
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel", "their version"), novel()));
  const auto project_id = state->session->read()->project->manifest.project_id;

  save_on_exit(*state);
  save_on_exit(*state);  // a second exit within the minute must not replace the first copy

  EXPECT_EQ(chapter_in(novel()), "their version");
  EXPECT_EQ(read_sync_marker(novel())->state, MarkerState::Closed);
  // A copy does not count as a save: the session stays dirty, and so the second exit writes a copy
  // of its own.
  EXPECT_TRUE(state->session->read()->dirty);

  std::vector<std::string> copies;
  for (const auto& name : file_names(books())) {
    // The lock and marker files end in .lock and .sync, so just the copies are left.
    if (name != "Novel.wmr" && name.ends_with(".wmr")) copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 2u);
  const std::regex first(R"(Novel \(Laptop AB \d{4}-\d\d-\d\d \d{4}\)\.wmr)");
  // The later copy sorts first: after the closing bracket "Novel (…) 2.wmr" has a space and "Novel
  // (…).wmr" a dot, and the space is the smaller character. Hence copies[0] is the one that may
  // carry the " 2".
  const std::regex second(R"(Novel \(Laptop AB \d{4}-\d\d-\d\d \d{4}\)( 2)?\.wmr)");
  // " 2" unless the minute turned between the two exits.
  EXPECT_TRUE(std::regex_match(copies[0], second)) << copies[0];
  EXPECT_TRUE(std::regex_match(copies[1], first)) << copies[1];
  for (const auto& name : copies) {
    auto copy = load_project_file(books() / name);
    ASSERT_TRUE(copy);
    EXPECT_EQ(testing::chapter_text(*copy), "unsaved edit");
    // A copy is still the same project and keeps its id.
    EXPECT_EQ(copy->manifest.project_id, project_id);
  }

  // The listing offers them for a merge.
  testing::CommandBench bench(*state);
  EXPECT_EQ(bench.ok("list_conflict_copies").size(), 2u);
}

TEST_F(ExitSave, ReadOnlySessionIsLeftAlone) {
  auto state = testing::device_state(testing::kDeviceA, "Laptop");
  open_with_edit(*state, true);
  save_on_exit(*state);
  EXPECT_EQ(chapter_in(novel()), "as saved");
  // No lock, marker or copy appears, although the session holds an edit that is dropped here.
  EXPECT_EQ(file_names(books()), std::vector<std::string>{"Novel.wmr"});
}

TEST_F(ExitSave, OtherFailureKeepsTheChangesInTheRecoveryFolder) {
  fs::FaultyEnv env;
  auto state = testing::device_state(testing::kDeviceA, "Laptop", env);
  open_with_edit(*state);
  // Renames under books fail, but the recovery folder lies outside it, so the copy written there
  // goes through.
  env.add({.op = fs::FsOp::Rename, .first_contains = "books"});

  LogCapture log("wrenmoor_lib::state");
  save_on_exit(*state);

  EXPECT_EQ(chapter_in(novel()), "as saved");
  // The marker stays Open because the project file did not get the last changes. In the conflict
  // tests it is Closed.
  EXPECT_EQ(read_sync_marker(novel())->state, MarkerState::Open);
  auto folder = recovery_dir();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, box / "data" / "org.wrenmoor.Wrenmoor" / "recovery");
  auto kept = file_names(*folder);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(Novel \(Laptop \d{4}-\d\d-\d\d \d{4}\)\.wmr)"))) << kept[0];
  EXPECT_EQ(chapter_in(*folder / kept[0]), "unsaved edit");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the start is compared, up to the system's own error text. The failure is logged before
  // the place where the changes were kept.
  EXPECT_TRUE(lines[0].starts_with("error: Could not save the project on exit: IO error: ")) << lines[0];
  EXPECT_EQ(lines[1], "warning: Unsaved changes kept in " + (*folder / kept[0]).string() + "\n");
}

TEST_F(ExitSave, ConflictCopyRefusedBesideTheFileGoesToTheRecoveryFolder) {
  fs::FaultyEnv env;
  auto state = testing::device_state(testing::kDeviceA, "Laptop", env);
  open_with_edit(*state);
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel", "their version"), novel()));
  // Matches the hidden name a copy has before its final rename, such as ".Novel (Laptop …". The
  // project's own side files, such as ".Novel.wmr.sync", have no space and bracket there and are
  // not hit.
  env.add({.op = fs::FsOp::Rename, .first_contains = (books() / ".Novel (").string()});

  LogCapture log("wrenmoor_lib::state");
  save_on_exit(*state);

  EXPECT_EQ(chapter_in(novel()), "their version");
  // The lock and marker may stay; any other visible name would be a conflict copy that should have
  // failed.
  for (const auto& name : file_names(books())) EXPECT_TRUE(name == "Novel.wmr" || name.starts_with(".")) << name;
  EXPECT_EQ(read_sync_marker(novel())->state, MarkerState::Closed);
  auto kept = file_names(*recovery_dir());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(chapter_in(*recovery_dir() / kept[0]), "unsaved edit");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("error: Could not keep the unsaved changes: IO error: ")) << lines[0];
  EXPECT_EQ(lines[1], "warning: Unsaved changes kept in " + (*recovery_dir() / kept[0]).string() + "\n");
}

// Project, settings and data folders on one full disk: neither the file nor
// a copy can take the changes. The first request to end is refused with the
// reason while the changes are still in memory; the second ends anyway.
TEST_F(ExitSave, ChangesThatCanGoNowhereRefuseTheFirstRequestToEnd) {
  fs::FaultyEnv env;
  auto state = testing::device_state(testing::kDeviceA, "Laptop", env);
  open_with_edit(*state);
  // The pattern names no folder, so the project file, a copy beside it and the recovery copy fail
  // alike.
  env.add({.op = fs::FsOp::Write, .first_contains = ".tmp", .error = ENOSPC});

  const ExitVerdict first = request_exit(*state);
  ASSERT_TRUE(first.refused);
  EXPECT_EQ(first.refused->text(),
            "the unsaved changes could not be saved anywhere: IO error: No space left on device (os error 28)");
  EXPECT_TRUE(state->session->read()->dirty);
  EXPECT_EQ(chapter_in(novel()), "as saved");

  // Nothing has improved since the first request, but the state remembers the refusal in
  // refused_exit and now lets the program end, with status 1 for the lost changes.
  const ExitVerdict second = request_exit(*state);
  EXPECT_FALSE(second.refused);
  EXPECT_EQ(second.exit_code, 1);

  // Once a save went through, a later failure warns again.
  state->refused_exit.reset();
  ASSERT_TRUE(request_exit(*state).refused);
  env.clear();
  ASSERT_TRUE(save_open_project(*state));
  testing::edit_open_project(*state, "typed after the save");
  env.add({.op = fs::FsOp::Write, .first_contains = ".tmp", .error = ENOSPC});
  // The refusal before the save must not count any more. If it did, this request would end the
  // program and lose the new text without a warning.
  EXPECT_TRUE(request_exit(*state).refused);

  // quit_app alike: refused with the reason, then it ends with status 1.
  state->refused_exit.reset();
  testing::CommandBench bench(*state);
  EXPECT_TRUE(bench.err("quit_app").starts_with("the unsaved changes could not be saved anywhere: "));
  // A refused quit must not have asked the app to exit, so no code is set yet.
  EXPECT_FALSE(bench.app.exit_code);
  EXPECT_TRUE(bench.ok("quit_app").is_null());
  EXPECT_EQ(bench.app.exit_code, 1);
}

TEST_F(ExitSave, QuitSavesAndEndsTheProgram) {
  auto state = testing::device_state(testing::kDeviceA, "Laptop");
  testing::CommandBench bench(*state);
  // With no project open there is nothing to save, and the quit ends with status 0.
  EXPECT_TRUE(bench.ok("quit_app").is_null());
  EXPECT_EQ(bench.app.exit_code, 0);

  open_with_edit(*state);
  // Cleared so that the 0 expected below can come only from the second quit.
  bench.app.exit_code.reset();
  EXPECT_TRUE(bench.ok("quit_app").is_null());
  EXPECT_EQ(bench.app.exit_code, 0);
  EXPECT_EQ(chapter_in(novel()), "unsaved edit");
}

}  // namespace
}  // namespace wrenmoor
