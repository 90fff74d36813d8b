#pragma once
// The session's checks built on the sync marker: before opening a file, the
// poll that runs while a project is open, taking over a read-only session
// and the sync status shown to the user.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "state/app_state.h"
#include "sync/open_checks.h"

namespace wrenmoor {

// The command: the path given the project extension must exist. When the
// marker raises nothing and `warn` is on, a project held open by another
// session (not this program's own) is OpenInAnotherWindow.
AppResult<OpenCheck> check_project_open(AppState& state, const std::filesystem::path& path);
struct SyncPollResult {
  bool external_change = false;
  bool dirty = false;
  std::optional<std::string> open_elsewhere;  // the other device's name
  std::string saved_by;                       // the other device's name, or empty
  bool operator==(const SyncPollResult&) const = default;
};

// Reports a change of the file and another device's marker, and writes this
// device's heartbeat when one is due. Changes nothing in the session.
AppResult<SyncPollResult> sync_poll(AppState& state);
std::string write_sync_poll_result(const SyncPollResult& result);

// Makes a read-only session read-write and marks the project open here.
AppResult<void> sync_take_over(AppState& state);

struct SyncStatus {
  std::optional<std::string_view> provider;
  bool read_only = false;
};
AppResult<SyncStatus> get_sync_status(AppState& state);
std::string write_sync_status(const SyncStatus& status);

}  // namespace wrenmoor
