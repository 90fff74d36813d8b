#include "sync/marker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../storage/archive/temp_dir.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
namespace {

using testing::TempDir;
using testing::write_text;

const Uuid kDevice = *parse_uuid("6f1c1d0e-1b2a-4c3d-9e8f-0a1b2c3d4e5f");

TEST(SyncMarker, SitsBesideTheProjectFile) {
  EXPECT_EQ(sync_marker_path("/books/Novel.wmr"), std::filesystem::path("/books/.Novel.wmr.sync"));
  EXPECT_EQ(sync_marker_path("/books/.."), std::filesystem::path("/books/.project.wmr.sync"));
  // The longest project names still get a marker, under a shorter hidden name.
  const std::string longest = std::string(251, 'n') + ".wmr";
  const std::filesystem::path marker = sync_marker_path("/books/" + longest);
  EXPECT_EQ(marker.parent_path(), std::filesystem::path("/books"));
  EXPECT_TRUE(marker.filename().native().starts_with("."));
  EXPECT_TRUE(marker.filename().native().ends_with(".sync"));
  EXPECT_LE(marker.filename().native().size(), 255u);
  EXPECT_EQ(marker, sync_marker_path("/books/" + longest));
}

TEST(SyncMarker, WrittenPrettyAndReadBack) {
  TempDir dir;
  SyncMarker marker{kDevice, "Ana's laptop", MarkerState::Open, *parse_rfc3339("2026-03-01T10:20:30Z"),
                    std::string(64, 'a')};
  ASSERT_TRUE(write_sync_marker_file(dir / "Novel.wmr", marker));
  EXPECT_EQ(testing::read_text(dir / ".Novel.wmr.sync"),
            "{\n"
            "  \"device_id\": \"6f1c1d0e-1b2a-4c3d-9e8f-0a1b2c3d4e5f\",\n"
            "  \"device_name\": \"Ana's laptop\",\n"
            "  \"state\": \"open\",\n"
            "  \"heartbeat\": \"2026-03-01T10:20:30Z\",\n"
            "  \"saved_hash\": \"" + std::string(64, 'a') + "\"\n"
            "}");
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), marker);
  EXPECT_EQ(read_sync_marker(dir / "Other.wmr"), std::nullopt);
}

TEST(SyncMarker, LinkedProjectKeepsItsMarkerBesideTheRealFile) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Cloud");
  write_text(dir / "Cloud" / "Book.wmr", "project");
  std::filesystem::create_symlink(dir / "Cloud" / "Book.wmr", dir / "Novel.wmr");
  const SyncMarker marker{kDevice, "", MarkerState::Open, *parse_rfc3339("2026-03-01T10:20:30Z"), ""};
  ASSERT_TRUE(write_sync_marker_file(dir / "Novel.wmr", marker));
  EXPECT_TRUE(std::filesystem::exists(dir / "Cloud" / ".Book.wmr.sync"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".Novel.wmr.sync"));
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), marker);
  EXPECT_EQ(read_sync_marker(dir / "Cloud" / "Book.wmr"), marker);
}

// In a shared folder anyone who can write there can put a link where the
// marker goes: writing the marker replaces the link, and the file it named
// stays as it was. What is no regular file reads as no marker, at once.
TEST(SyncMarker, PlantedLinkIsReplacedNotWrittenThrough) {
  TempDir dir;
  const auto victim = dir / "victim.txt";
  write_text(victim, "the user's own file");
  std::filesystem::create_symlink(victim, dir / ".Novel.wmr.sync");
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), std::nullopt);
  const SyncMarker marker{kDevice, "", MarkerState::Open, *parse_rfc3339("2026-03-01T10:20:30Z"), ""};
  ASSERT_TRUE(write_sync_marker_file(dir / "Novel.wmr", marker));
  EXPECT_EQ(testing::read_text(victim), "the user's own file");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / ".Novel.wmr.sync"));
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), marker);
  // Nothing but the marker, the project's lock file and the file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);

  std::filesystem::remove(dir / ".Novel.wmr.sync");
  ASSERT_EQ(::mkfifo((dir / ".Novel.wmr.sync").c_str(), 0600), 0);
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), std::nullopt);
  std::filesystem::remove(dir / ".Novel.wmr.sync");
  std::filesystem::create_symlink("/dev/zero", dir / ".Novel.wmr.sync");
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), std::nullopt);
  write_text(dir / ".Novel.wmr.sync", std::string(1 << 20, ' ') + serialize_sync_marker(marker));
  EXPECT_EQ(read_sync_marker(dir / "Novel.wmr"), std::nullopt);  // larger than any marker
}

TEST(SyncMarker, TemporaryFilesOfKilledWritesGoWhenNoWriteRuns) {
  TempDir dir;
  const auto project = dir / "Novel.wmr";
  write_text(dir / ".Novel.wmr.lock", "");
  write_text(dir / ".Novel.wmr.sync.0badc0de.tmp", "left by a killed write");
  write_text(dir / ".Novel.wmr.sync.not-ours.tmp", "someone else's");
  write_text(dir / ".Other.wmr.sync.0badc0de.tmp", "another project's, never locked");
  {
    // A write running holds the marker lock: nothing is touched.
    const ProjectLock running = lock_for_marker(project, fs::system_env());
    ASSERT_TRUE(running.held());
    EXPECT_EQ(remove_stale_marker_files(project), 0u);
  }
  EXPECT_EQ(remove_stale_marker_files(project), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / ".Novel.wmr.sync.0badc0de.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".Novel.wmr.sync.not-ours.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".Other.wmr.sync.0badc0de.tmp"));
  // Once Other has a lock file, its locking writers may have left one too.
  write_text(dir / ".Other.wmr.lock", "");
  EXPECT_EQ(remove_stale_marker_files(project), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / ".Other.wmr.sync.0badc0de.tmp"));
}

TEST(SyncMarker, MalformedMarkersCountAsAbsent) {
  const std::string id = "\"device_id\": \"6f1c1d0e-1b2a-4c3d-9e8f-0a1b2c3d4e5f\"";
  const std::string beat = "\"heartbeat\": \"2026-03-01T10:20:30Z\"";
  // Optional members may be missing.
  auto minimal = parse_sync_marker("{" + id + ", \"state\": \"closed\", " + beat + "}");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->device_name, "");
  EXPECT_EQ(minimal->saved_hash, "");
  EXPECT_EQ(minimal->state, MarkerState::Closed);

  const std::string absent[] = {
      "{" + id + ", \"state\": \"closed\"}",                                  // no heartbeat
      "{" + id + ", \"state\": \"opened\", " + beat + "}",                    // unknown state
      "{" + id + ", \"state\": \"open\", \"state\": \"open\", " + beat + "}",  // member twice
      "{" + id + ", \"state\": \"open\", " + beat + ", \"saved_hash\": null}",  // wrong type
      "{" + id + ", \"state\": \"open\", " + beat + "} x",                     // trailing text
      "{\"device_id\": \"nope\", \"state\": \"open\", " + beat + "}",
      "[]",
      "",
  };
  for (const auto& text : absent) EXPECT_EQ(parse_sync_marker(text), std::nullopt) << text;
}

TEST(SyncMarker, HoldsTheProjectWhileFresh) {
  const Timestamp now = *parse_rfc3339("2026-03-01T12:00:00Z");
  const auto marker_at = [&](std::int64_t seconds_ago, MarkerState state) {
    return SyncMarker{kDevice, "", state, Timestamp{now.seconds - seconds_ago, 0}, ""};
  };
  EXPECT_TRUE(marker_holds_project(marker_at(179, MarkerState::Open), now));
  EXPECT_FALSE(marker_holds_project(marker_at(180, MarkerState::Open), now));
  EXPECT_FALSE(marker_holds_project(marker_at(0, MarkerState::Closed), now));
  // A clock a little ahead still counts; one far ahead does not lock anyone out.
  EXPECT_TRUE(marker_holds_project(marker_at(-300, MarkerState::Open), now));
  EXPECT_FALSE(marker_holds_project(marker_at(-301, MarkerState::Open), now));
  SyncMarker just_beyond = marker_at(-300, MarkerState::Open);
  just_beyond.heartbeat.nanos = 500'000'000;  // 300.5 s ahead
  EXPECT_FALSE(marker_holds_project(just_beyond, now));
  // Fractions are dropped: 179.9 s is still 179.
  EXPECT_EQ(marker_age_seconds(Timestamp{now.seconds - 180, 100}, now), 179);
  EXPECT_EQ(marker_age_seconds(Timestamp{now.seconds + 1, 5}, now), -1);
}

}  // namespace
}  // namespace wrenmoor
