#pragma once
// set_scene_break: the project's default scene-break design.

namespace wrenmoor {

class CommandRouter;

void register_scene_break_commands(CommandRouter& router);

}  // namespace wrenmoor
