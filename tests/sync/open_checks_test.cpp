/*
 * Covers what is asked before a project is opened and what is polled while it is open. A marker
 * file kept for the project names a device, its state, a heartbeat and the digest it last saved;
 * check_open_elsewhere weighs these against the local file, and check_project_open also looks at
 * the session lock. Once a project is in a session, sync_poll reports changes and renews the
 * marker, and sync_take_over turns a read-only session into a writable one. Steps inside a test
 * build on the marker, lock and session left by earlier steps, so their order matters.
 */
#include "state/sync_checks.h"

#include <gtest/gtest.h>

#include "../state/session_fixture.h"
#include "storage/archive/file_env_faults.h"
#include "sync/file_state.h"
#include "sync/marker.h"
#include "state/open_project.h"

namespace wrenmoor {
namespace {

using testing::device_state;
using testing::install_from_file;
using testing::kDeviceA;
using testing::kDeviceB;
using testing::Sandbox;
using testing::sample_project;

// Passed in as the current time, so that marker ages such as 179 and 180 seconds are exact and
// don't depend on when the test runs.
const Timestamp kNow = *parse_rfc3339("2026-03-01T12:00:00Z");

// Writes the marker with a heartbeat seconds_ago before kNow; a negative value puts it in the
// future. A failed ASSERT_TRUE leaves this helper, not the test that called it.
void put_marker(const std::filesystem::path& project, const char* device, MarkerState state,
                std::int64_t seconds_ago, std::string saved_hash) {
  SyncMarker marker{*parse_uuid(device), "desktop", state, Timestamp{kNow.seconds - seconds_ago, 0},
                    std::move(saved_hash)};
  ASSERT_TRUE(write_sync_marker_file(project, marker));
}

TEST(CheckOpenElsewhere, MarkerCases) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  testing::write_text(path, "local bytes");
  // Must be taken after the text is written: a marker with this digest says that the other device
  // saved just what lies here.
  const std::string local = *hash_project_file(path);
  const std::string other = std::string(64, 'f');
  const Uuid me = *parse_uuid(kDeviceA);
  struct Case {
    const char* name;
    const char* device;
    MarkerState state;
    std::int64_t age;
    std::string hash;
    bool warn;
    OpenCheckStatus expected;
  };
  // The rows fix the order of the rules. At 179 s an open marker counts as fresh and wins even
  // though the digest matches; at 180 s it is stale and the digest decides, here giving Syncing. A
  // heartbeat 3600 s ahead is not fresh either, so the matching digest gives Ok. With the warning
  // off, neither the fresh marker nor the differing digest is reported.
  const Case cases[] = {
      {"own marker", kDeviceA, MarkerState::Open, 0, other, true, OpenCheckStatus::Ok},
      {"fresh open", kDeviceB, MarkerState::Open, 179, local, true, OpenCheckStatus::OpenElsewhere},
      {"fresh open, warning off", kDeviceB, MarkerState::Open, 0, other, false, OpenCheckStatus::Ok},
      {"stale open, other digest", kDeviceB, MarkerState::Open, 180, other, true, OpenCheckStatus::Syncing},
      {"closed, same digest", kDeviceB, MarkerState::Closed, 5, local, true, OpenCheckStatus::Ok},
      {"closed, other digest", kDeviceB, MarkerState::Closed, 5, other, true, OpenCheckStatus::Syncing},
      {"closed, no digest", kDeviceB, MarkerState::Closed, 5, "", true, OpenCheckStatus::Ok},
      {"clock far ahead", kDeviceB, MarkerState::Open, -3600, local, true, OpenCheckStatus::Ok},
  };
  for (const auto& c : cases) {
    // All rows share one project path, so each marker replaces that of the row before.
    put_marker(path, c.device, c.state, c.age, c.hash);
    auto check = check_open_elsewhere(path, me, c.warn, fs::system_env(), kNow);
    ASSERT_TRUE(check) << c.name;
    EXPECT_EQ(check->status, c.expected) << c.name;
    if (c.expected != OpenCheckStatus::Ok) {
      EXPECT_EQ(check->device_name, "desktop") << c.name;
    }
  }

  // An empty digest is not tested: the file is not even read.
  put_marker(path, kDeviceB, MarkerState::Closed, 5, "");
  fs::FaultyEnv env;
  env.add({.op = fs::FsOp::OpenRead, .first_contains = "Novel.wmr", .second_contains = "", .error = EACCES});
  EXPECT_TRUE(check_open_elsewhere(path, me, true, env, kNow));
  put_marker(path, kDeviceB, MarkerState::Closed, 5, other);
  // With a digest in the marker the project file has to be read for the comparison, and the EACCES
  // set up above comes back as an Io error rather than as Syncing.
  EXPECT_EQ(check_open_elsewhere(path, me, true, env, kNow).error().kind, ErrorKind::Io);
}

TEST(CheckProjectOpen, NeedsTheFileAndAnswersItsForm) {
  Sandbox box;
  auto state = device_state(kDeviceA, "A");
  // The path is given without its extension, and the error names the completed path, Novel.wmr.
  auto missing = check_project_open(*state, box / "Novel");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "invalid project file: file does not exist: " + (box / "Novel.wmr").string());

  testing::write_text(box / "Novel.wmr", "x");
  // Only Novel.wmr exists, so the answer for Novel.txt shows that a different extension is
  // replaced, not added to. No marker has been written, which also means ok.
  EXPECT_EQ(write_open_check(*check_project_open(*state, box / "Novel.txt")), "{\"status\":\"ok\"}");
  // One time field serves both replies: it is written as last_seen for OpenElsewhere and as
  // saved_at for Syncing.
  EXPECT_EQ(write_open_check({OpenCheckStatus::OpenElsewhere, "desk", kNow}),
            "{\"status\":\"open_elsewhere\",\"device_name\":\"desk\",\"last_seen\":\"2026-03-01T12:00:00Z\"}");
  EXPECT_EQ(write_open_check({OpenCheckStatus::Syncing, "desk", kNow}),
            "{\"status\":\"syncing\",\"device_name\":\"desk\",\"saved_at\":\"2026-03-01T12:00:00Z\"}");
}

// Two windows on one computer: the marker names this device either way, so
// only the session lock tells the second window that the project is open.
TEST(CheckProjectOpen, ProjectOpenInAnotherWindowOfThisComputer) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  ASSERT_TRUE(write_project_file(sample_project("Novel"), path));
  // Same device id but separate sessions, which is what sets two windows apart from two computers.
  auto first = device_state(kDeviceA, "A");
  auto second = device_state(kDeviceA, "A");
  const auto status = [&](AppState& state) { return check_project_open(state, path)->status; };
  EXPECT_EQ(status(*second), OpenCheckStatus::Ok);

  ASSERT_TRUE(open_project_into_session(*first, path, false));
  EXPECT_EQ(status(*second), OpenCheckStatus::OpenInAnotherWindow);
  EXPECT_EQ(write_open_check(*check_project_open(*second, path)), "{\"status\":\"open_in_another_window\"}");
  // Its own session is no other window; and the warning can be turned off.
  EXPECT_EQ(status(*first), OpenCheckStatus::Ok);
  second->settings->write()->sync.warn_open_elsewhere = false;
  EXPECT_EQ(status(*second), OpenCheckStatus::Ok);
  second->settings->write()->sync.warn_open_elsewhere = true;

  // Opened anyway, or read-only: the first window keeps the lock.
  ASSERT_TRUE(open_project_into_session(*second, path, false));
  // The last argument opens read-only. The take-over that follows makes the second session
  // writable again, yet none of these three steps moves the lock away from the first.
  ASSERT_TRUE(open_project_into_session(*second, path, true));
  ASSERT_TRUE(sync_take_over(*second));
  // A state that opens nothing itself, so its answer depends on what the other two hold.
  auto third = device_state(kDeviceA, "A");
  EXPECT_EQ(status(*third), OpenCheckStatus::OpenInAnotherWindow);
  // Reopening its own file keeps the first window holding it.
  ASSERT_TRUE(open_project_into_session(*first, path, false));
  EXPECT_EQ(status(*third), OpenCheckStatus::OpenInAnotherWindow);

  *first->session->write() = ProjectSession{};
  *second->session->write() = ProjectSession{};
  // Replacing both sessions with empty ones lets go of the lock. A marker naming this device would
  // not stand in the way, as the own marker row above shows.
  EXPECT_EQ(status(*third), OpenCheckStatus::Ok);
}

// With no project the missing holder is written as null, but the missing saver as an empty string.
TEST(SyncPoll, WithoutProjectAnswersDefaultsAndWritesNothing) {
  auto state = device_state(kDeviceA, "A");
  auto result = sync_poll(*state);
  ASSERT_TRUE(result);
  EXPECT_EQ(write_sync_poll_result(*result),
            "{\"external_change\":false,\"dirty\":false,\"open_elsewhere\":null,\"saved_by\":\"\"}");
}

TEST(SyncPoll, HeartbeatOnlyWhenDueAndNobodyElseHoldsTheProject) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  auto state = device_state(kDeviceA, "A");
  install_from_file(*state, sample_project("Novel"), path);

  // First poll after an install: due at once.
  ASSERT_TRUE(sync_poll(*state));
  auto first = read_sync_marker(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->state, MarkerState::Open);
  // The digest comes from the session's file state, so other devices can tell whether their copy
  // has caught up with it.
  EXPECT_EQ(first->saved_hash, state->session->read()->file_state->digest);
  // Not again within 60 s.
  ASSERT_TRUE(sync_poll(*state));
  EXPECT_EQ(read_sync_marker(path), first);
  // Due again once the last write is 60 s old.
  state->session->write()->last_marker_write = Timestamp{Timestamp::now().seconds - 60, 0};
  ASSERT_TRUE(sync_poll(*state));
  EXPECT_NE(read_sync_marker(path)->heartbeat, first->heartbeat);
  // And when the last write lies ahead of a clock that was put back.
  const Timestamp ahead{Timestamp::now().seconds + 3600, 0};
  // Judged by elapsed time alone, -3600 s would stay below 60 and silence the heartbeat for over
  // an hour. A last write in the future therefore counts as due, and both the marker and the
  // session return to the present time.
  state->session->write()->last_marker_write = ahead;
  ASSERT_TRUE(sync_poll(*state));
  EXPECT_LT(read_sync_marker(path)->heartbeat, ahead);
  EXPECT_LT(*state->session->read()->last_marker_write, ahead);

  // Another device holds it open: reported, and its marker left alone.
  state->session->write()->last_marker_write.reset();
  SyncMarker theirs{*parse_uuid(kDeviceB), "desktop", MarkerState::Open, Timestamp::now(), ""};
  ASSERT_TRUE(write_sync_marker_file(path, theirs));
  auto held = sync_poll(*state);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->open_elsewhere, "desktop");
  EXPECT_EQ(held->saved_by, "desktop");
  EXPECT_EQ(read_sync_marker(path), theirs);

  // A read-only session never writes the marker.
  std::filesystem::remove(sync_marker_path(path));
  state->session->write()->read_only = true;
  ASSERT_TRUE(sync_poll(*state));
  EXPECT_FALSE(std::filesystem::exists(sync_marker_path(path)));
}

TEST(SyncPoll, ReportsAChangedFileWithoutTouchingTheSession) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  auto state = device_state(kDeviceA, "A");
  install_from_file(*state, sample_project("Novel"), path);
  state->session->write()->dirty = true;
  const auto known = state->session->read()->file_state;
  // Replaces the file behind the session's back, leaving the session with the digest of the old
  // content.
  ASSERT_TRUE(write_project_file(sample_project("Other"), path));

  auto result = sync_poll(*state);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->external_change);
  EXPECT_TRUE(result->dirty);
  EXPECT_EQ(state->session->read()->file_state, known);
  // The first poll after an install is normally due, but the changed file holds the heartbeat
  // back: a marker written now would announce the session's outdated digest.
  EXPECT_FALSE(std::filesystem::exists(sync_marker_path(path)));
}

TEST(SyncTakeOver, MakesTheSessionWritableAndMarksItOpen) {
  Sandbox box;
  const auto path = box / "Novel.wmr";
  auto state = device_state(kDeviceA, "A");
  EXPECT_EQ(sync_take_over(*state).error().text(), "project not open");
  EXPECT_EQ(get_sync_status(*state).error().text(), "project not open");

  // The last argument installs the project read-only, the state that a take-over has to lift.
  install_from_file(*state, sample_project("Novel"), path, true);
  EXPECT_EQ(write_sync_status(*get_sync_status(*state)), "{\"provider\":null,\"read_only\":true}");
  ASSERT_TRUE(sync_take_over(*state));
  EXPECT_FALSE(state->session->read()->read_only);
  // No poll has run, so this marker was written by the take-over itself.
  auto marker = read_sync_marker(path);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->state, MarkerState::Open);
  EXPECT_EQ(marker->saved_hash, state->session->read()->file_state->digest);
}

}  // namespace
}  // namespace wrenmoor
