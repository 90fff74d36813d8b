#pragma once
// The commands of the preferences, wallpaper pictures, recent projects and
// writing-format profiles.
namespace wrenmoor {

class CommandRouter;

void register_preferences_commands(CommandRouter& router);

}  // namespace wrenmoor
