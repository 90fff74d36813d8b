#include "state/session_save.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/file_env_faults.h"
#include "sync/file_state.h"
#include "sync/fingerprints.h"
#include "sync/marker.h"

namespace wrenmoor {
namespace {

using testing::device_state;
using testing::edit_open_project;
using testing::install_from_file;
using testing::kDeviceA;
using testing::kDeviceB;
using testing::Sandbox;
using testing::sample_project;

// A project saved as "saved" and open on device A, with unsaved text.
class OpenAndEdited : public ::testing::Test {
 protected:
  OpenAndEdited() {
    install_from_file(*state, sample_project("Novel", "saved"), path);
    edit_open_project(*state, "unsaved");
  }
  std::string text_on_disk() const { return testing::chapter_text(*load_project_file(path)); }

  Sandbox box;
  fs::FaultyEnv env;
  std::unique_ptr<AppState> state = device_state(kDeviceA, "A", env);
  std::filesystem::path path = box / "Novel.wmr";
};

TEST(SaveOpenProject, RecordsWhatItWrote) {
  Sandbox box;
  auto state = device_state(kDeviceA, "Ana's laptop");
  state->settings->write()->saving.backup_count = 0;
  const auto path = box / "Novel.wmr";
  install_from_file(*state, sample_project("Novel"), path);
  edit_open_project(*state, "A new first line.");
  const Timestamp modified_before = state->session->read()->project->manifest.modified_at;
  const std::uint32_t count_before = state->session->read()->project->manifest.config.backup_count;

  ASSERT_TRUE(save_open_project(*state));

  auto on_disk = load_project_file(path);
  ASSERT_TRUE(on_disk);
  EXPECT_EQ(testing::chapter_text(*on_disk), "A new first line.");
  EXPECT_EQ(on_disk->manifest.config.backup_count, 1u);  // the settings' 0 counts as 1
  EXPECT_GT(on_disk->manifest.modified_at, modified_before);
  {
    auto session = state->session->read();
    EXPECT_FALSE(session->dirty);
    EXPECT_EQ(session->file_state, *read_file_state(path));
    EXPECT_EQ(session->merge_base, compute_fingerprints(*on_disk));
    // The session's own project keeps its time and backup count.
    EXPECT_EQ(session->project->manifest.modified_at, modified_before);
    EXPECT_EQ(session->project->manifest.config.backup_count, count_before);
    EXPECT_TRUE(session->last_marker_write);
  }
  auto marker = read_sync_marker(path);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->device_id, *parse_uuid(kDeviceA));
  EXPECT_EQ(marker->device_name, "Ana's laptop");
  EXPECT_EQ(marker->state, MarkerState::Open);
  EXPECT_EQ(marker->saved_hash, *hash_project_file(path));
}

TEST(SaveOpenProject, RefusesReadOnlyAndMissingProject) {
  Sandbox box;
  auto state = device_state(kDeviceA, "A");
  EXPECT_EQ(save_open_project(*state).error().text(), "project not open");
  state->session->write()->read_only = true;  // checked first, even without a project
  EXPECT_EQ(save_open_project(*state).error().text(), "the project is open read-only");
}

// Two computers share the project through one synchronised folder.
TEST(SaveOpenProject, SecondDeviceIsRefusedAfterTheFirstSaved) {
  Sandbox box;
  const auto path = box / "Shared" / "Novel.wmr";
  const Project project = sample_project("Novel", "common start");
  auto laptop = device_state(kDeviceA, "laptop");
  auto desktop = device_state(kDeviceB, "desktop");
  install_from_file(*laptop, project, path);
  install_from_file(*desktop, project, path);

  edit_open_project(*laptop, "written on the laptop");
  ASSERT_TRUE(save_open_project(*laptop));
  edit_open_project(*desktop, "written on the desktop");
  auto refused = save_open_project(*desktop);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "the project file was changed on another computer");

  EXPECT_EQ(testing::chapter_text(*load_project_file(path)), "written on the laptop");
  EXPECT_TRUE(desktop->session->read()->dirty);
  EXPECT_EQ(testing::open_chapter_text(*desktop), "written on the desktop");
  EXPECT_EQ(read_sync_marker(path)->device_id, *parse_uuid(kDeviceA));
}

// Two windows on one computer (or two users of one share) saving the same
// project at the same moment take turns: one save goes through, the other
// sees its file and is refused, keeping its changes unsaved. A save that
// answered success is never overwritten by the other.
TEST(SaveOpenProject, SimultaneousSavesTakeTurnsAndTheSecondIsRefused) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  ASSERT_TRUE(write_project_file(sample_project("Novel", "round 0"), path));
  auto first = device_state(kDeviceA, "A");
  auto second = device_state(kDeviceA, "A");
  for (int round = 1; round <= 25; ++round) {
    for (AppState* state : {first.get(), second.get()}) {
      auto loaded = reload_project_file(path);
      ASSERT_TRUE(loaded);
      install_session_project(*state->session->write(), std::move(loaded->project), path, loaded->file_state, false);
    }
    edit_open_project(*first, "first " + std::to_string(round));
    edit_open_project(*second, "second " + std::to_string(round));
    std::latch start(2);
    AppResult<void> results[2];
    std::thread savers[2];
    AppState* states[2] = {first.get(), second.get()};
    for (int i = 0; i < 2; ++i) {
      savers[i] = std::thread([&, i] {
        start.arrive_and_wait();
        results[i] = save_open_project(*states[i]);
      });
    }
    for (auto& saver : savers) saver.join();
    ASSERT_NE(results[0].has_value(), results[1].has_value()) << "round " << round;
    const int winner = results[0] ? 0 : 1;
    EXPECT_EQ(testing::chapter_text(*load_project_file(path)),
              (winner == 0 ? "first " : "second ") + std::to_string(round));
    EXPECT_EQ(results[1 - winner].error().kind, ErrorKind::ChangedElsewhere) << results[1 - winner].error().text();
    EXPECT_FALSE(states[winner]->session->read()->dirty);
    EXPECT_TRUE(states[1 - winner]->session->read()->dirty);
    EXPECT_EQ(states[winner]->session->read()->file_state, *read_file_state(path));
  }
}

TEST(SaveOpenProject, TouchedOrDeletedFileIsNoChange) {
  Sandbox box;
  auto state = device_state(kDeviceA, "A");
  const auto path = box / "Novel.wmr";
  install_from_file(*state, sample_project("Novel"), path);

  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
  edit_open_project(*state, "after a touch");
  ASSERT_TRUE(save_open_project(*state));

  std::filesystem::remove(path);
  edit_open_project(*state, "after a delete");
  ASSERT_TRUE(save_open_project(*state));
  EXPECT_EQ(testing::chapter_text(*load_project_file(path)), "after a delete");
}

TEST_F(OpenAndEdited, FailedWriteLeavesSessionAndFileAsTheyWere) {
  const auto state_before = state->session->read()->file_state;
  env.add({.op = fs::FsOp::Write, .first_contains = ".wmr.tmp", .error = ENOSPC, .bytes_before_failure = 10});
  auto result = save_open_project(*state);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "IO error: No space left on device (os error 28)");
  EXPECT_TRUE(state->session->read()->dirty);
  EXPECT_EQ(state->session->read()->file_state, state_before);
  EXPECT_EQ(text_on_disk(), "saved");

  // Once there is room again the next save goes through.
  env.clear();
  ASSERT_TRUE(save_open_project(*state));
  EXPECT_EQ(text_on_disk(), "unsaved");
}

// A cloud client brings in another computer's version while this one is
// being written: it is not overwritten.
TEST_F(OpenAndEdited, FileReplacedDuringTheSaveIsNotOverwritten) {
  Project theirs = *load_project_file(path);
  testing::set_chapter_text(theirs, "theirs");
  const auto their_file = box / "theirs" / "Novel.wmr";
  ASSERT_TRUE(write_project_file(theirs, their_file));
  env.add({.op = fs::FsOp::Write, .first_contains = ".wmr.tmp", .error = 0, .before = [&] {
             std::filesystem::copy_file(their_file, path, std::filesystem::copy_options::overwrite_existing);
           }});

  auto result = save_open_project(*state);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "the project file was changed on another computer");
  EXPECT_EQ(text_on_disk(), "theirs");
  EXPECT_TRUE(state->session->read()->dirty);
}

TEST_F(OpenAndEdited, FailedMarkerWriteDoesNotFailTheSave) {
  env.add({.op = fs::FsOp::Write, .first_contains = ".sync", .error = EACCES});
  ASSERT_TRUE(save_open_project(*state));
  EXPECT_FALSE(state->session->read()->dirty);
  EXPECT_FALSE(state->session->read()->last_marker_write);
  EXPECT_EQ(text_on_disk(), "unsaved");
}

}  // namespace
}  // namespace wrenmoor
