#pragma once
// The compile dialog's commands: presets, preview and the compiled file.
namespace wrenmoor {

class CommandRouter;

void register_compile_commands(CommandRouter& router);

}  // namespace wrenmoor
