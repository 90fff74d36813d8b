#include "state/open_project.h"

#include "base/log.h"

#include "json/write.h"
#include "project/model/manifest_json.h"
#include "settings/recent.h"
#include "settings/settings_file.h"
#include "state/session_close.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/project_lock.h"
#include "storage/archive/save.h"
#include "state/marker_session.h"
#include "state/session_install.h"

namespace wrenmoor {
namespace {

AppResult<json::Value> manifest_value(const Manifest& manifest) {
  std::string text;
  json::Writer w(text);
  write_manifest(w, manifest);
  auto value = json::parse(text);
  if (!value) return std::unexpected(AppError::serialization(value.error()));
  return std::move(*value);
}

AppResult<void> save_current_settings(AppState& state) {
  auto path = settings_path();
  if (!path) return std::unexpected(std::move(path.error()));
  auto settings = state.settings->read();
  return save_settings(*path, *settings);
}

}  // namespace

AppResult<OpenedProject> open_project_into_session(AppState& state, const std::filesystem::path& path,
                                                   bool read_only, PreviousProject previous) {
  const std::string path_text = fs::path_text(path);
  if (!state.files->stat(path)) {
    return std::unexpected(AppError::invalid_project_file("file does not exist: " + path_text));
  }
  auto loaded = reload_project_file(path, *state.files);
  if (!loaded) return std::unexpected(std::move(loaded.error()));

  // Unsaved changes of the project open now are saved before it is replaced
  // (into a conflict copy when its file changed on another computer); when
  // they cannot be kept nothing is replaced.
  if (previous == PreviousProject::Finish) {
    if (auto finished = finish_session_keeping_conflicts(state); !finished)
      return std::unexpected(std::move(finished.error()));
    // That save may have been of this very file: then open what it wrote.
    auto change = detect_external_change(path, loaded->file_state, *state.files);
    if (!change) return std::unexpected(std::move(change.error()));
    if (change->changed) {
      loaded = reload_project_file(path, *state.files);
      if (!loaded) return std::unexpected(std::move(loaded.error()));
    }
  } else {
    mark_sync_closed(state);
  }

  auto manifest = manifest_value(loaded->project.manifest);
  if (!manifest) return std::unexpected(std::move(manifest.error()));

  OpenedProject opened{path_text, loaded->project.manifest.project_id.to_string(), std::move(*manifest)};
  const std::string name = loaded->project.manifest.name;
  const Uuid project_id = loaded->project.manifest.project_id;
  const std::string digest = loaded->file_state.digest;

  // The project open until now lets go of its lock first: it may be this
  // very file, opened again.
  state.session->write()->open_lock.release();
  ProjectLock open_lock;
  if (!read_only) {
    open_lock = lock_session(path, *state.files);
    // What saves and marker writes killed midway left beside the file, while
    // none is running.
    remove_stale_save_files(path, *state.files);
    remove_stale_marker_files(path, *state.files);
  }
  SyncFingerprints merge_base = compute_fingerprints(loaded->project, std::move(loaded->document_prints));
  {
    auto session = state.session->write();
    install_session_project(*session, std::move(loaded->project), std::move(merge_base), path,
                            std::move(loaded->file_state), read_only);
    session->open_lock = std::move(open_lock);
  }
  if (!read_only) write_sync_marker(state, path, MarkerState::Open, digest);

  touch_recent_project(*state.settings->write(), path, name, project_id);
  if (auto saved = save_current_settings(state); !saved) {
    log::target("wrenmoor_lib::state").warn("Could not save the recent projects: {}", saved.error().text());
  }
  return opened;
}

std::string write_opened_project(const OpenedProject& opened) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("path").string(opened.path);
  w.key("project_id").string(opened.project_id);
  w.key("manifest").value(opened.manifest);
  w.end_object();
  return out;
}

}  // namespace wrenmoor
