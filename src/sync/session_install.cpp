/*
 * Loads a project file with a record of its state and puts a project into the session. A load is
 * checked against the file afterwards and repeated at most once; installing then replaces the
 * session's project and resets what belonged to the previous one.
 */
#include "sync/session_install.h"

#include "storage/archive/archive_loader.h"
#include "sync/fingerprints.h"

namespace wrenmoor {
namespace {

AppResult<LoadedProjectFile> load_with_state(const std::filesystem::path& path, fs::FileEnv& env) {
  // Taken before the load, so a file replaced in between no longer matches it and
  // `reload_project_file` loads again.
  auto state = read_file_state(path, env);
  if (!state) return std::unexpected(std::move(state.error()));
  std::map<Uuid, std::uint64_t> prints;
  auto project = load_project_file(path, {}, &prints);
  if (!project) return std::unexpected(std::move(project.error()));
  return LoadedProjectFile{std::move(*project), std::move(*state), std::move(prints)};
}

}  // namespace

AppResult<LoadedProjectFile> reload_project_file(const std::filesystem::path& path, fs::FileEnv& env) {
  auto first = load_with_state(path, env);
  if (!first) return first;
  auto change = detect_external_change(path, first->file_state, env);
  if (!change) return std::unexpected(std::move(change.error()));
  if (!change->changed) return first;
  return load_with_state(path, env);
}

void install_session_project(ProjectSession& session, Project project, const std::filesystem::path& path,
                             FileState file_state, bool read_only) {
  // Must come before the project is moved into the other overload.
  SyncFingerprints merge_base = compute_fingerprints(project);
  install_session_project(session, std::move(project), std::move(merge_base), path, std::move(file_state),
                          read_only);
}

void install_session_project(ProjectSession& session, Project project, SyncFingerprints merge_base,
                             const std::filesystem::path& path, FileState file_state, bool read_only) {
  session.merge_base = std::move(merge_base);
  session.project = std::move(project);
  session.path = path;
  session.dirty = false;
  session.read_only = read_only;
  session.file_state = std::move(file_state);
  // Both describe the previous project and would mislead the new one.
  session.last_marker_write.reset();
  session.pending_conflict.reset();
}

}  // namespace wrenmoor
