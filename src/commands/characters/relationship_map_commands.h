#pragma once
// The relationship map with the relationships between characters, and the
// export of the page's picture of it.
namespace wrenmoor {

class CommandRouter;

void register_relationship_map_commands(CommandRouter& router);

}  // namespace wrenmoor
