#include "state/local_backups.h"

#include "state/session_save.h"

namespace wrenmoor {
namespace {

AppResult<Uuid> open_project_id(AppState& state) {
  auto session = state.session->read();
  if (!session->project) return std::unexpected(AppError::project_not_open());
  return session->project->manifest.project_id;
}

}  // namespace

AppResult<std::vector<BackupEntry>> list_local_backups(AppState& state) {
  auto id = open_project_id(state);
  if (!id) return std::unexpected(std::move(id.error()));
  auto folder = backups_dir(*id);
  if (!folder) return std::unexpected(std::move(folder.error()));
  return list_backup_folder(*folder, *state.files);
}

AppResult<void> restore_local_backup(AppState& state, const std::filesystem::path& path) {
  auto id = open_project_id(state);
  if (!id) return std::unexpected(std::move(id.error()));
  auto folder = backups_dir(*id);
  if (!folder) return std::unexpected(std::move(folder.error()));

  auto loaded = load_backup(*folder, path, *id);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  if (auto replaced = replace_project_content(state, std::move(*loaded)); !replaced) return replaced;
  return save_open_project(state);
}

AppResult<void> replace_project_content(AppState& state, Project project) {
  auto session = state.session->write();
  if (session->read_only) return std::unexpected(AppError::read_only());
  if (!session->project) return std::unexpected(AppError::project_not_open());
  keep_writing_session(project, *session->project);
  session->project = std::move(project);
  session->dirty = true;
  return {};
}

}  // namespace wrenmoor
