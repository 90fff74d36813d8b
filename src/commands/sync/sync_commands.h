#pragma once
// The sync commands: the marker checks before opening and while a project is
// open, taking over a read-only session, the cloud folder, the conflict
// copies beside the project file, the local backups, and reloading, describing
// and merging a version changed elsewhere.
namespace wrenmoor {

class CommandRouter;

void register_sync_commands(CommandRouter& router);

}  // namespace wrenmoor
