#pragma once
// The one place where every area's commands join the router.
namespace wrenmoor {

class CommandRouter;

void register_all_commands(CommandRouter& router);

}  // namespace wrenmoor
