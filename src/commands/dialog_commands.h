#pragma once
// The commands that show a native file dialog, and the reply they share with
// the export commands of other areas.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "commands/call.h"
#include "base/error.h"

namespace wrenmoor {

class CommandRouter;
struct AppState;

void register_dialog_commands(CommandRouter& router);

// The chosen path as a JSON string, null when nothing was chosen, or the
// rejection of the command's own failure.
Answer reply_optional_path(const AppResult<std::optional<std::string>>& outcome);

// Writes an export to the path chosen in a save dialog, refusing the open
// project's files and any project file, through a temporary sibling.
// Takes the session lock only to read the project's path.
AppResult<void> export_to_chosen_file(AppState& state, const std::string& chosen,
                                      std::span<const std::uint8_t> bytes);

}  // namespace wrenmoor
