/*
 * Replaces the open project by what its file now holds. The session is checked, the file is loaded
 * and fingerprinted without holding the session, and the checks are then repeated under the write
 * lock that also covers the comparison and the install. Each refusal comes before the install, so
 * a failed reload leaves the open project as it was.
 */
#include "state/sync_reload.h"

#include "json/write.h"
#include "sync/change_list.h"
#include "sync/fingerprints.h"
#include "state/session_install.h"

namespace wrenmoor {
namespace {

AppError unsaved_changes() { return AppError::other("there are unsaved changes"); }

}  // namespace

AppResult<ReloadResult> reload_from_disk(AppState& state) {
  std::filesystem::path path;
  Uuid project_id;
  {
    auto session = state.session->read();
    if (session->dirty) return std::unexpected(unsaved_changes());
    if (!session->path || !session->project) return std::unexpected(AppError::project_not_open());
    path = *session->path;
    project_id = session->project->manifest.project_id;
  }
  auto loaded = reload_project_file(path, *state.files);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  if (loaded->project.manifest.project_id != project_id)
    return std::unexpected(AppError::invalid_project_file("the file now holds a different project"));
  SyncFingerprints loaded_prints = compute_fingerprints(loaded->project, std::move(loaded->document_prints));

  // The open project is compared where it is, under the lock that then
  // installs the file's version: nothing can change it in between.
  auto session = state.session->write();
  // While the file was being read the user may have edited, closed or switched the project.
  // Without these repeated tests the install would discard new edits or replace a different
  // project.
  if (session->dirty) return std::unexpected(unsaved_changes());
  if (!session->project || session->path != path) return std::unexpected(AppError::project_not_open());
  const Project& open = *session->project;
  SyncFingerprints open_prints;
  // Only the document fingerprints of the open side are filled in.
  open_prints.documents = fingerprint_documents(open.documents);
  ReloadResult result;
  for (ConflictItem& item : build_change_list({open, open_prints}, {loaded->project, loaded_prints}, nullptr))
    result.changed.push_back(std::move(item.title));

  // Must come before the install: `open` refers to the project inside the session, which the
  // install replaces.
  keep_writing_session(loaded->project, open);
  const auto last_marker_write = session->last_marker_write;
  install_session_project(*session, std::move(loaded->project), std::move(loaded_prints), path,
                          std::move(loaded->file_state), session->read_only);
  // Put back after the install so that sync_poll goes on counting its heartbeat from the last real
  // marker write.
  session->last_marker_write = last_marker_write;
  return result;
}

std::string write_reload_result(const ReloadResult& result) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("changed").begin_array();
  for (const std::string& title : result.changed) w.string(title);
  w.end_array();
  w.end_object();
  return out;
}

}  // namespace wrenmoor
