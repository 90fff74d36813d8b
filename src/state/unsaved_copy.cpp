/*
 * Writes the open project, unsaved edits included, to a new file of its own. Each attempt copies
 * the project out of the session, picks a folder, reserves a free name there and writes the copy,
 * and its outcome is logged. The folder beside the project is tried first and the recovery folder
 * second; callers may also go straight to the latter.
 */
#include "state/unsaved_copy.h"

#include <string>

#include "base/log.h"
#include "platform/folders.h"
#include "project/model/project.h"
#include "state/app_state.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/save.h"
#include "sync/conflict_copies.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kLogTarget = "wrenmoor_lib::state";

struct UnsavedProject {
  Project project;
  std::filesystem::path path;
};

// Project and path are copied under one read lock, so they belong together, and the slow writing
// can then run without holding the session.
AppResult<UnsavedProject> copy_unsaved_project(AppState& state) {
  auto session = state.session->read();
  if (!session->project || !session->path) return std::unexpected(AppError::project_not_open());
  return UnsavedProject{*session->project, *session->path};
}

// Writes the project under a fresh conflict-copy name in `folder`; a name
// already taken is never reused, and a failed write leaves no file behind.
AppResult<std::filesystem::path> write_copy_into(AppState& state, const UnsavedProject& unsaved,
                                                 const std::filesystem::path& folder) {
  std::string device_name;
  std::string language;
  {
    auto settings = state.settings->read();
    device_name = settings->sync.device_name;
    language = settings->general.language;
  }
  // The name is made from the project file's stem, a device label in the user's language and the
  // current time.
  const std::string base = conflict_copy_base_name(fs::file_stem_or_project(unsaved.path),
                                                   conflict_copy_device_label(device_name, language),
                                                   Timestamp::now());
  auto target = reserve_unique_project_file(folder, base);
  if (!target) return target;
  if (auto written = write_project_file(unsaved.project, *target, *state.files); !written) {
    std::error_code ignored;
    // An error of the removal is ignored so that the caller gets the reason the write failed.
    std::filesystem::remove(*target, ignored);
    return std::unexpected(std::move(written.error()));
  }
  return target;
}

// Hands the result back unchanged, so it can be wrapped around an attempt.
AppResult<std::filesystem::path> logged(AppResult<std::filesystem::path> kept) {
  auto& logger = log::target(kLogTarget);
  if (kept) {
    logger.warn("Unsaved changes kept in {}", fs::path_text(*kept));
  } else {
    logger.error("Could not keep the unsaved changes: {}", kept.error().text());
  }
  return kept;
}

AppResult<std::filesystem::path> keep_beside_project(AppState& state) {
  auto unsaved = copy_unsaved_project(state);
  if (!unsaved) return std::unexpected(std::move(unsaved.error()));
  auto folder = fs::parent_folder(unsaved->path);
  // For keep_unsaved_changes this is one more failed first attempt, and the recovery folder is
  // tried next.
  if (!folder) return std::unexpected(AppError::path_not_allowed("target has no parent directory"));
  return write_copy_into(state, *unsaved, *folder);
}

AppResult<std::filesystem::path> write_into_recovery_folder(AppState& state) {
  auto unsaved = copy_unsaved_project(state);
  if (!unsaved) return std::unexpected(std::move(unsaved.error()));
  auto folder = recovery_dir();
  if (!folder) return std::unexpected(std::move(folder.error()));
  // recovery_dir only builds the path, so the folder is created here, when a copy is about to go
  // into it.
  if (auto made = state.files->create_directories(*folder); !made) return std::unexpected(std::move(made.error()));
  return write_copy_into(state, *unsaved, *folder);
}

}  // namespace

AppResult<std::filesystem::path> recovery_dir() {
  auto local = platform::app_local_data_dir();
  if (!local) return std::unexpected(AppError::other("no local data directory available"));
  return *local / "recovery";
}

AppResult<std::filesystem::path> keep_in_recovery_folder(AppState& state) {
  return logged(write_into_recovery_folder(state));
}

AppResult<std::filesystem::path> keep_unsaved_changes(AppState& state) {
  auto beside = logged(keep_beside_project(state));
  // When the first attempt fails, its error lives on only in the log; the caller gets the outcome
  // of the second. That one copies the project from the session afresh. With no project open both
  // attempts fail and the answer is project_not_open.
  if (beside) return beside;
  return keep_in_recovery_folder(state);
}

}  // namespace wrenmoor
