#pragma once
// Opening a file for reading without being caught by what is no file: a
// FIFO with no writer blocks an ordinary open for ever and a device such as
// /dev/zero never ends, so every file the program reads is opened without
// waiting and refused unless it is a regular file.
#include <filesystem>

#include "base/error.h"

namespace wrenmoor::platform {

// A read-only descriptor of the regular file at `path` (links followed),
// blocking as usual once open; the caller closes it. A folder is refused
// with the system's EISDIR text, anything else that is no regular file
// with "not a regular file: {path}".
AppResult<int> open_regular_file(const std::filesystem::path& path);

// "not a regular file: {path}", as Io.
AppError not_regular_file(const std::filesystem::path& path);

}  // namespace wrenmoor::platform
