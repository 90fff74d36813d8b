#pragma once
// Conflict copies: project files beside the open one that hold the same
// project under a name beginning with its stem. The exit save writes them
// when the file changed on another computer; the page lists them, reviews
// them and sends the ones it is done with to the trash.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/time.h"
#include "lib/error.h"

namespace wrenmoor {

// The device part of a conflict copy's name: the device name without the
// characters no file name may hold; "unsynced" ("sin sincronizar" for the
// language "es") when the name is empty.
std::string conflict_copy_device_label(std::string_view device_name, std::string_view language);

// "{stem} ({label} YYYY-MM-DD HHMM)" with the UTC time, no extension.
std::string conflict_copy_base_name(std::string_view stem, std::string_view label, const Timestamp& at);

// Creates an empty file "{base}.wmr" in `folder`, or "{base} 2.wmr",
// "{base} 3.wmr", ... when the name is taken, and returns its path. The
// creation is exclusive, so an existing file is never replaced; the caller
// writes over the empty file it now owns, or removes it.
AppResult<std::filesystem::path> reserve_unique_project_file(const std::filesystem::path& folder,
                                                             std::string_view base);

// True when both paths name the same file (device and inode, links
// followed); false when either cannot be examined.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace wrenmoor
