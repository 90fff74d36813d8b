#include "sync/marker.h"

#include <array>

#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
namespace {

constexpr std::int64_t kFreshSeconds = 179;
constexpr std::int64_t kFutureToleranceSeconds = 300;
// A marker is a few hundred bytes; anything much larger is not one.
constexpr std::uint64_t kMaxMarkerBytes = 64 * 1024;

constexpr std::array<std::string_view, 2> kStateNames = {"open", "closed"};

std::string_view state_name(MarkerState state) { return state == MarkerState::Open ? "open" : "closed"; }

}  // namespace

std::filesystem::path sync_marker_path(const std::filesystem::path& project_path) {
  return fs::marker_sibling(project_path);
}

std::string serialize_sync_marker(const SyncMarker& marker) {
  std::string out;
  json::Writer w(out, json::Style::Pretty);
  w.begin_object();
  w.key("device_id").uuid(marker.device_id);
  w.key("device_name").string(marker.device_name);
  w.key("state").string(state_name(marker.state));
  w.key("heartbeat").timestamp(marker.heartbeat);
  w.key("saved_hash").string(marker.saved_hash);
  w.end_object();
  return out;
}

std::optional<SyncMarker> parse_sync_marker(std::string_view text) {
  auto parsed = json::parse_noting_duplicates(text);
  if (!parsed || !parsed->duplicates.empty() || !parsed->value.is_object()) return std::nullopt;
  const json::Value& v = parsed->value;
  const auto member = [&](std::string_view name) -> const json::Value* {
    auto it = v.find(name);
    return it == v.end() ? nullptr : &*it;
  };
  const json::Value* id = member("device_id");
  const json::Value* state = member("state");
  const json::Value* heartbeat = member("heartbeat");
  if (!id || !state || !heartbeat) return std::nullopt;

  SyncMarker marker;
  auto device_id = json::read_uuid(*id);
  auto state_index = json::read_variant(*state, kStateNames);
  auto beat = json::read_timestamp(*heartbeat);
  if (!device_id || !state_index || !beat) return std::nullopt;
  marker.device_id = *device_id;
  marker.state = *state_index == 0 ? MarkerState::Open : MarkerState::Closed;
  marker.heartbeat = *beat;
  if (const json::Value* name = member("device_name")) {
    auto text_value = json::read_string(*name);
    if (!text_value) return std::nullopt;
    marker.device_name = std::move(*text_value);
  }
  if (const json::Value* hash = member("saved_hash")) {
    auto text_value = json::read_string(*hash);
    if (!text_value) return std::nullopt;
    marker.saved_hash = std::move(*text_value);
  }
  return marker;
}

// A linked project file is saved where the link leads (into the synchronised
// folder, say); its marker belongs there too, where other computers see it.
std::filesystem::path marker_file(const std::filesystem::path& project_path, fs::FileEnv& env) {
  return sync_marker_path(env.resolve_link(project_path));
}

std::optional<SyncMarker> read_sync_marker(const std::filesystem::path& project_path, fs::FileEnv& env) {
  auto text = fs::read_whole_file(env, marker_file(project_path, env), kMaxMarkerBytes);
  if (!text) return std::nullopt;
  return parse_sync_marker(*text);
}

AppResult<void> write_sync_marker_file(const std::filesystem::path& project_path, const SyncMarker& marker,
                                       fs::FileEnv& env) {
  // Anyone who can write in a shared folder can put a link where the marker
  // goes: the rename replaces the link, and the file it names stays as it is.
  // The marker lock tells a clean-up that the temporary file is in use.
  const ProjectLock lock = lock_for_marker(project_path, env);
  return fs::replace_file(env, marker_file(project_path, env), serialize_sync_marker(marker), false);
}

std::size_t remove_stale_marker_files(const std::filesystem::path& project_path, fs::FileEnv& env) {
  const std::filesystem::path marker = marker_file(project_path, env);
  const std::filesystem::path folder = marker.parent_path();
  auto listing = env.list_directory(folder);
  if (!listing) return 0;
  const std::filesystem::path project = env.resolve_link(project_path);
  StaleFileLocks locks(project, env, try_lock_for_marker);
  constexpr std::string_view kTail = ".00000000.tmp";
  std::size_t removed = 0;
  for (const fs::DirEntry& entry : *listing) {
    if (!entry.info || entry.info->is_directory) continue;
    const std::string name = entry.path.filename().native();
    std::filesystem::path owner = project;
    if (!fs::is_replace_temporary(name, marker.filename().native())) {
      // Another project's marker: ".{file name}.sync.{8 hex digits}.tmp".
      if (name.size() <= kTail.size()) continue;
      const std::string marker_name = name.substr(0, name.size() - kTail.size());
      if (!marker_name.starts_with('.') || !marker_name.ends_with(".sync") || marker_name.size() <= 6) continue;
      owner = folder / marker_name.substr(1, marker_name.size() - 6);
      // A hashed marker name names no file.
      if (fs::marker_sibling(owner).filename() != marker_name || !fs::is_replace_temporary(name, marker_name)) continue;
    }
    if (locks.held(owner) && env.remove_file(entry.path)) ++removed;
  }
  return removed;
}

std::int64_t marker_age_seconds(const Timestamp& heartbeat, const Timestamp& now) {
  const std::int64_t seconds = now.seconds - heartbeat.seconds;
  const std::int64_t nanos = static_cast<std::int64_t>(now.nanos) - static_cast<std::int64_t>(heartbeat.nanos);
  // Truncate the exact difference toward zero.
  if (seconds > 0 && nanos < 0) return seconds - 1;
  if (seconds < 0 && nanos > 0) return seconds + 1;
  return seconds;
}

bool marker_holds_project(const SyncMarker& marker, const Timestamp& now) {
  if (marker.state != MarkerState::Open) return false;
  // Ahead by more than the tolerance, to the nanosecond: the whole-second
  // age would let a heartbeat 300.9 s ahead pass as 300.
  const Timestamp latest{now.seconds + kFutureToleranceSeconds, now.nanos};
  if (latest < marker.heartbeat) return false;
  return marker_age_seconds(marker.heartbeat, now) <= kFreshSeconds;
}

}  // namespace wrenmoor
