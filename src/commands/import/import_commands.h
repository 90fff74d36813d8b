#pragma once
// pick_scrivener_project and import_scrivener: a Scrivener project brought
// in as a new project file, which is then opened.
#include <string>

#include "base/error.h"

namespace wrenmoor {

class CommandRouter;
struct AppState;

struct ImportScrivenerArgs {
  std::string source;     // the .scrivx file, the .scriv folder or the folder above one
  std::string name;       // of the new project
  std::string directory;  // that receives the new project file
};

// Writes the new project file, opens it, and answers {"opened", "summary"}
// as compact JSON.
AppResult<std::string> import_scrivener(AppState& state, const ImportScrivenerArgs& args);

void register_import_commands(CommandRouter& router);

}  // namespace wrenmoor
