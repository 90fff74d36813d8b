#pragma once
// Find and replace across the project and the quick project search:
// find_in_project, replace_in_project and search_project.
namespace wrenmoor {

class CommandRouter;

void register_search_commands(CommandRouter& router);

}  // namespace wrenmoor
