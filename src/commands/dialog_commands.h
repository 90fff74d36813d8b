#pragma once
// The commands that show a native file dialog, and the reply they share with
// the export commands of other areas.
#include <optional>
#include <string>

#include "commands/call.h"
#include "base/error.h"

namespace wrenmoor {

class CommandRouter;

void register_dialog_commands(CommandRouter& router);

// The chosen path as a JSON string, null when nothing was chosen, or the
// rejection of the command's own failure.
Answer reply_optional_path(const AppResult<std::optional<std::string>>& outcome);

}  // namespace wrenmoor
