#pragma once
// The snapshot commands and the comparison of a snapshot with the current
// text or with another snapshot of the same document.
namespace wrenmoor {

class CommandRouter;

void register_snapshot_commands(CommandRouter& router);

}  // namespace wrenmoor
