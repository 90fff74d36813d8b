#pragma once
// Making a project file the open project of the session: every command that
// ends with a project open (open, create, save as, import) comes here.
#include <filesystem>
#include <string>

#include "json/value.h"
#include "base/error.h"
#include "state/app_state.h"

namespace wrenmoor {

struct OpenedProject {
  std::string path;        // as text
  std::string project_id;  // 36 lowercase hyphenated characters
  json::Value manifest;    // the stored manifest form
};

// What becomes of a project that is open when another one is opened.
enum class PreviousProject {
  // Saved first when it has unsaved changes and its marker written closed.
  // When its file changed on another computer the changes go into a
  // conflict copy beside it; any other failed save refuses the open.
  Finish,
  // Its marker written closed, its unsaved changes dropped: for save-as,
  // whose new file already holds them.
  Release,
};

// Loads and checks the file, then replaces the open project with it, marks it
// open here (unless read-only) and records it in the recent projects, which
// are saved. Once the new project is installed it stays open: a failure to
// save the settings is only logged.
AppResult<OpenedProject> open_project_into_session(AppState& state, const std::filesystem::path& path,
                                                   bool read_only,
                                                   PreviousProject previous = PreviousProject::Finish);

// {"path", "project_id", "manifest"} as compact JSON.
std::string write_opened_project(const OpenedProject& opened);

}  // namespace wrenmoor
