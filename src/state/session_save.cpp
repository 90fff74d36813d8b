#include "state/session_save.h"

#include <algorithm>
#include <future>
#include <system_error>

#include "storage/archive/save.h"
#include "sync/file_state.h"
#include "sync/fingerprints.h"
#include "state/marker_session.h"

namespace wrenmoor {

std::uint32_t backup_count_to_save(const Settings& settings) {
  return std::max<std::uint32_t>(settings.saving.backup_count, 1);
}

AppResult<void> save_open_project(AppState& state) {
  std::optional<Project> copy;
  std::filesystem::path path;
  std::optional<FileState> known;
  {
    auto session = state.session->read();
    if (session->read_only) return std::unexpected(AppError::read_only());
    if (!session->project || !session->path) return std::unexpected(AppError::project_not_open());
    copy = *session->project;
    path = *session->path;
    known = session->file_state;
  }
  fs::FileEnv& env = *state.files;
  const auto unchanged_on_disk = [&]() -> AppResult<void> {
    if (!known) return {};
    auto change = detect_external_change(path, *known, env);
    if (!change) return std::unexpected(std::move(change.error()));
    if (change->changed) return std::unexpected(AppError::changed_elsewhere());
    return {};
  };
  // Once before the copy is written, and again under the project's save lock
  // just before it replaces the file: another window, another user of the
  // share or a cloud client may have brought in another version meanwhile.
  if (auto unchanged = unchanged_on_disk(); !unchanged) return unchanged;
  copy->manifest.modified_at = Timestamp::now();
  copy->manifest.config.backup_count = backup_count_to_save(*state.settings->read());

  // The merge base of the copy is worked out while the file is written.
  std::future<SyncFingerprints> base;
  try {
    base = std::async(std::launch::async, [&copy] { return compute_fingerprints(*copy); });
  } catch (const std::system_error&) {
    // No thread to be had: it is worked out afterwards.
  }
  // The state of the file this save wrote, read before any other save can
  // replace it.
  std::optional<AppResult<FileState>> saved;
  const SaveHooks hooks{.lock = true,
                        .before_replace = unchanged_on_disk,
                        .after_replace = [&] { saved = read_file_state(path, env); }};
  // On a failure the future waits for its thread before the copy goes.
  if (auto written = write_project_file(*copy, path, env, hooks); !written) return written;
  SyncFingerprints merge_base = base.valid() ? base.get() : compute_fingerprints(*copy);
  if (!saved) return std::unexpected(AppError::other("the saved file was not examined"));
  if (!*saved) return std::unexpected(std::move(saved->error()));
  const std::string digest = (*saved)->digest;
  {
    auto session = state.session->write();
    session->dirty = false;
    session->file_state = std::move(**saved);
    session->merge_base = std::move(merge_base);
  }
  write_sync_marker(state, path, MarkerState::Open, digest);
  return {};
}

}  // namespace wrenmoor
