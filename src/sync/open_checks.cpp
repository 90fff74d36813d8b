/*
 * Reads a project's sync marker to decide how an attempt to open it should be answered, and writes
 * that answer as JSON. A live holder on another device is looked for first, then a saved digest
 * that the local file does not match. Failure to hash the file is returned as an error, not as a
 * status.
 */
#include "sync/open_checks.h"

#include "json/write.h"
#include "storage/archive/fs_names.h"
#include "sync/cloud.h"
#include "sync/file_state.h"
#include "sync/marker.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
AppResult<OpenCheck> check_open_elsewhere(const std::filesystem::path& project_path, const Uuid& this_device,
                                          bool warn, fs::FileEnv& env, const Timestamp& now) {
  const auto marker = read_sync_marker(project_path, env);
  if (!marker || marker->device_id == this_device) return OpenCheck{};
  // Settled before any hashing: with `warn` off, a held project gives Ok and its digest is not
  // compared.
  if (marker_holds_project(*marker, now)) {
    if (!warn) return OpenCheck{};
    return OpenCheck{OpenCheckStatus::OpenElsewhere, marker->device_name, marker->heartbeat};
  }
  // No saved digest, nothing to compare.
  if (marker->saved_hash.empty()) return OpenCheck{};
  auto digest = hash_project_file(project_path, env);
  if (!digest) return std::unexpected(std::move(digest.error()));
  if (*digest != marker->saved_hash) return OpenCheck{OpenCheckStatus::Syncing, marker->device_name, marker->heartbeat};
  return OpenCheck{};
}

std::string write_open_check(const OpenCheck& check) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  switch (check.status) {
    case OpenCheckStatus::Ok: w.key("status").string("ok"); break;
    case OpenCheckStatus::OpenInAnotherWindow: w.key("status").string("open_in_another_window"); break;
    // The heartbeat goes out as `last_seen` here and as `saved_at` for Syncing.
    case OpenCheckStatus::OpenElsewhere:
      w.key("status").string("open_elsewhere");
      w.key("device_name").string(check.device_name);
      w.key("last_seen").timestamp(check.heartbeat);
      break;
    case OpenCheckStatus::Syncing:
      w.key("status").string("syncing");
      w.key("device_name").string(check.device_name);
      w.key("saved_at").timestamp(check.heartbeat);
      break;
  }
  w.end_object();
  return out;
}

}  // namespace wrenmoor
