#include "commands/all_commands.h"

#include "commands/characters/character_commands.h"
#include "commands/compile/compile_commands.h"
#include "commands/dialog_commands.h"
#include "commands/documents/binder_commands.h"
#include "commands/goals/goal_commands.h"
#include "commands/images/image_commands.h"
#include "commands/import/import_commands.h"
#include "commands/organization/organization_commands.h"
#include "commands/preferences/preferences_commands.h"
#include "commands/project/lifecycle_commands.h"
#include "commands/router.h"
#include "commands/scene_breaks/scene_break_commands.h"
#include "commands/search/search_commands.h"
#include "commands/snapshots/snapshot_commands.h"
#include "commands/spelling/spelling_commands.h"
#include "commands/sync/sync_commands.h"
#include "commands/templates/template_commands.h"
#include "commands/trash/trash_commands.h"

namespace wrenmoor {

// Each area adds one line here as its commands land.
void register_all_commands(CommandRouter& router) {
  register_character_commands(router);
  register_compile_commands(router);
  register_dialog_commands(router);
  register_document_commands(router);
  register_goal_commands(router);
  register_image_commands(router);
  register_import_commands(router);
  register_organization_commands(router);
  register_preferences_commands(router);
  register_project_commands(router);
  register_scene_break_commands(router);
  register_search_commands(router);
  register_snapshot_commands(router);
  register_spelling_commands(router);
  register_sync_commands(router);
  register_template_commands(router);
  register_trash_commands(router);
}

}  // namespace wrenmoor
