#pragma once
// The spelling commands: get_spelling, set_spell_language,
// add_to_dictionary and remove_from_dictionary on the window's thread;
// spell_check and spell_suggest as jobs on the worker pool.
namespace wrenmoor {

class CommandRouter;

void register_spelling_commands(CommandRouter& router);

}  // namespace wrenmoor
