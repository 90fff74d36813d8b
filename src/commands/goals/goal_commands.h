#pragma once
// The writing goals and statistics commands.
namespace wrenmoor {

class CommandRouter;

void register_goal_commands(CommandRouter& router);

}  // namespace wrenmoor
