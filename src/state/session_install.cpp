#include "state/session_install.h"

#include "sync/fingerprints.h"

namespace wrenmoor {

void install_session_project(ProjectSession& session, Project project, const std::filesystem::path& path,
                             FileState file_state, bool read_only) {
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
  session.last_marker_write.reset();
  session.pending_conflict.reset();
}

}  // namespace wrenmoor
