#pragma once
// The characters panel (list_characters, update_character,
// get_character_portrait) and the relationship map (get_relationship_map,
// list_relationships, save_relationship_map, export_relationship_map).
namespace wrenmoor {

class CommandRouter;

void register_character_commands(CommandRouter& router);

}  // namespace wrenmoor
