#pragma once
// The project lifecycle as the page drives it: create, open, describe, save,
// autosave, save as, the dirty flag, close, and quitting the program.
namespace wrenmoor {

class CommandRouter;

void register_project_commands(CommandRouter& router);

}  // namespace wrenmoor
