#pragma once
// The sync marker: a small file beside the project file that tells other
// computers sharing the folder which device last touched the project, whether
// it holds it open, when it last said so and which version it last saw.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

enum class MarkerState { Open, Closed };

struct SyncMarker {
  Uuid device_id;
  std::string device_name;
  MarkerState state = MarkerState::Closed;
  Timestamp heartbeat;
  std::string saved_hash;  // empty when the writer knew no digest
  bool operator==(const SyncMarker&) const = default;
};

// ".{file name}.sync" beside the project file ("project.wmr" standing in for
// a path without a plain file name).
std::filesystem::path sync_marker_path(const std::filesystem::path& project_path);

// The marker's pretty JSON text.
std::string serialize_sync_marker(const SyncMarker& marker);
// None for text that is not a well-formed marker (a member twice, a wrong
// type, an unknown state, trailing text).
std::optional<SyncMarker> parse_sync_marker(std::string_view text);

// The marker file actually used: beside the file a linked project path leads to.
std::filesystem::path marker_file(const std::filesystem::path& project_path, fs::FileEnv& env = fs::system_env());

// None when the marker is missing or unreadable.
std::optional<SyncMarker> read_sync_marker(const std::filesystem::path& project_path,
                                           fs::FileEnv& env = fs::system_env());
// Writes through a hidden temporary sibling renamed over the marker, so a
// link in the marker's place is replaced, never written through.
AppResult<void> write_sync_marker_file(const std::filesystem::path& project_path, const SyncMarker& marker,
                                       fs::FileEnv& env = fs::system_env());

// Removes the temporary marker files that writes killed midway left beside
// the project, its own and those of the other projects of its folder, each
// when its project's marker lock shows that no write of it is running.
// Returns how many were removed.
std::size_t remove_stale_marker_files(const std::filesystem::path& project_path,
                                      fs::FileEnv& env = fs::system_env());

// now - heartbeat in whole seconds, fractions dropped (negative for a
// heartbeat in the future).
std::int64_t marker_age_seconds(const Timestamp& heartbeat, const Timestamp& now);

// Another device's open marker holds the project while its heartbeat is at
// most 179 s old. A heartbeat more than five minutes ahead of this clock is
// not believed: a device whose clock runs fast must not lock the project.
bool marker_holds_project(const SyncMarker& marker, const Timestamp& now);

}  // namespace wrenmoor
