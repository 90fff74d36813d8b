/*
 * Guards a project against being used in two places at once, through the sync marker, the session
 * lock and the file's recorded state. One check runs before a project is opened, a poll runs while
 * it is open, and a takeover turns a read-only session into a writing one. The check, the poll and
 * the takeover copy what they need from the session or settings in short locked blocks and touch
 * the disk after those blocks end. The two writers turn results into JSON.
 */
#include "state/sync_checks.h"

#include "json/write.h"
#include "storage/archive/fs_names.h"
#include "sync/cloud.h"
#include "sync/file_state.h"
#include "sync/marker.h"
#include "state/marker_session.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
namespace {

// Age at which the poll writes the marker again: at 59 seconds it is left alone, at 60 it is due.
constexpr std::int64_t kHeartbeatSeconds = 60;

}  // namespace

AppResult<OpenCheck> check_project_open(AppState& state, const std::filesystem::path& path) {
  const auto project_path = fs::ensure_project_extension(path);
  if (!state.files->stat(project_path)) {
    return std::unexpected(AppError::invalid_project_file("file does not exist: " + fs::path_text(project_path)));
  }
  Uuid device;
  bool warn = true;
  {
    auto settings = state.settings->read();
    device = settings->sync.device_id;
    warn = settings->sync.warn_open_elsewhere;
  }
  auto check = check_open_elsewhere(project_path, device, warn, *state.files);
  // The marker's answer comes first: an error or any status but Ok is returned as it is. With
  // `warn` off the session lock is not looked at either.
  if (!check || check->status != OpenCheckStatus::Ok || !warn) return check;
  {
    // This program's own session holds the lock of the file it has open.
    auto session = state.session->read();
    // Without this return, a project already open here would be answered with OpenInAnotherWindow
    // because of the program's own lock.
    if (session->path && (fs::same_path(*session->path, project_path) || fs::same_file(*session->path, project_path)))
      return check;
  }
  if (session_lock_held(project_path, *state.files)) return OpenCheck{OpenCheckStatus::OpenInAnotherWindow, {}, {}};
  return check;
}

AppResult<SyncPollResult> sync_poll(AppState& state) {
  std::filesystem::path path;
  std::optional<FileState> known;
  std::optional<Timestamp> last_write;
  bool read_only = false;
  SyncPollResult result;
  {
    auto session = state.session->read();
    // No open file is a normal state for a poll, so the default result is returned and not an
    // error.
    if (!session->path) return result;
    path = *session->path;
    known = session->file_state;
    read_only = session->read_only;
    last_write = session->last_marker_write;
    result.dirty = session->dirty;
  }
  const Uuid device = state.settings->read()->sync.device_id;
  const Timestamp now = Timestamp::now();

  // This device's own marker is passed over. Another device's marker fills `saved_by` in any case,
  // but `open_elsewhere` only while it still holds the project at `now`.
  if (const auto marker = read_sync_marker(path, *state.files); marker && marker->device_id != device) {
    result.saved_by = marker->device_name;
    if (marker_holds_project(*marker, now)) result.open_elsewhere = marker->device_name;
  }
  // A last write that lies ahead of the clock (the clock was put back) is
  // due too: waiting for the clock to catch up would leave the marker stale
  // for other devices meanwhile.
  const std::int64_t since_write = last_write ? marker_age_seconds(*last_write, now) : 0;
  // With the last write at second 100, a poll at 130 gives 30 and writes nothing, one at 160 gives
  // 60 and is due, and one at 90 gives -10 and is due as well.
  const bool heartbeat_due = !last_write || since_write < 0 || since_write >= kHeartbeatSeconds;
  const bool may_write = !read_only && !result.open_elsewhere && heartbeat_due;

  // Without a recorded file state there is nothing to compare the file with, so only the heartbeat
  // is written, with an empty digest.
  if (!known) {
    if (may_write) write_sync_marker(state, path, MarkerState::Open, "");
    return result;
  }
  auto change = detect_external_change(path, *known, *state.files);
  if (!change) return std::unexpected(std::move(change.error()));
  // A changed file gets no heartbeat: the marker would carry the digest of a version that is no
  // longer on disk.
  if (change->changed) {
    result.external_change = true;
  } else if (may_write) {
    write_sync_marker(state, path, MarkerState::Open, known->digest);
  }
  return result;
}

std::string write_sync_poll_result(const SyncPollResult& result) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("external_change").boolean(result.external_change);
  w.key("dirty").boolean(result.dirty);
  w.key("open_elsewhere").optional_string(result.open_elsewhere);
  w.key("saved_by").string(result.saved_by);
  w.end_object();
  return out;
}

AppResult<void> sync_take_over(AppState& state) {
  std::filesystem::path path;
  std::string digest;
  bool locked = false;
  {
    auto session = state.session->write();
    if (!session->path) return std::unexpected(AppError::project_not_open());
    session->read_only = false;
    path = *session->path;
    if (session->file_state) digest = session->file_state->digest;
    locked = session->open_lock.held();
  }
  if (!locked) {
    ProjectLock open_lock = lock_session(path, *state.files);
    // Failing to get the lock does not stop the takeover; the marker is written all the same.
    if (open_lock.held()) state.session->write()->open_lock = std::move(open_lock);
  }
  write_sync_marker(state, path, MarkerState::Open, digest);
  return {};
}

AppResult<SyncStatus> get_sync_status(AppState& state) {
  auto session = state.session->read();
  if (!session->path) return std::unexpected(AppError::project_not_open());
  return SyncStatus{detect_cloud_provider(*session->path), session->read_only};
}

std::string write_sync_status(const SyncStatus& status) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("provider").optional_string(status.provider);
  w.key("read_only").boolean(status.read_only);
  w.end_object();
  return out;
}

}  // namespace wrenmoor
