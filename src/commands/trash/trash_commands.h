#pragma once
// The commands that send binder items to the Trash, bring them back and
// remove them for good: move_to_trash, restore_from_trash, purge_document
// and empty_trash.
#include <cstdint>

#include "project/model/binder.h"
#include "project/model/project.h"

namespace wrenmoor {

class CommandRouter;

void register_trash_commands(CommandRouter& router);

// Removes every item of the Trash with its subtree, in binder order, adding
// the number of documents removed to `removed`. A failing purge stops the
// loop; what was removed before it stays removed.
BinderResult<void> empty_trash_documents(Project& project, std::uint32_t& removed);

}  // namespace wrenmoor
