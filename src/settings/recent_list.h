#pragma once
// The recent-projects list as the page's Open Recent dialog shows it.
#include <string>
#include <vector>

#include "settings/settings.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// [{"path","name","last_opened","available"}...] in list order; `available`
// is whether anything exists at the path (one metadata query, nothing read).
std::string recent_projects_to_json(const std::vector<RecentProject>& entries, fs::FileEnv& files);

}  // namespace wrenmoor
