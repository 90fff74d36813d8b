#pragma once
// Label and status definitions, collections, links, the timeline, card
// positions and card excerpts.
namespace wrenmoor {

class CommandRouter;

void register_organization_commands(CommandRouter& router);
void register_collection_commands(CommandRouter& router);

}  // namespace wrenmoor
