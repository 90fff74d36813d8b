#pragma once
// The recent-projects list kept in the settings. These change memory only,
// under the settings write lock; the caller releases it and then saves
// (see settings_file.h for the lock order).
#include <filesystem>
#include <optional>
#include <string>

#include "json/uuid.h"
#include "settings/settings.h"

namespace wrenmoor {

// Paths are the same entry when their components match byte for byte; "/"
// and "\" are one separator, and repeated separators and "." components do
// not count. Letter case counts.
bool same_recent_path(const std::filesystem::path& a, const std::filesystem::path& b);

// Records an opened project: the same project id at another path is dropped,
// an entry at the same path is updated where it stands, and a new path goes
// to the front with the list cut to its bound.
void touch_recent_project(Settings& settings, const std::filesystem::path& path, const std::string& name,
                          const std::optional<Uuid>& project_id);

// Removes every entry at a path equal to `path`.
void remove_recent_entries(Settings& settings, const std::filesystem::path& path);

}  // namespace wrenmoor
