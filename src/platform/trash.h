#pragma once
// The user's trash (the freedesktop trash, through GIO): a file moved there
// can be put back from the file manager. Nothing here ever deletes a file.
#include <expected>
#include <filesystem>
#include <string>

namespace wrenmoor::platform {

// Moves the file (a symbolic link itself, not its target) to the trash. The
// error is the system's own text.
std::expected<void, std::string> move_to_trash(const std::filesystem::path& path);

}  // namespace wrenmoor::platform
