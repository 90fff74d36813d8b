#include "settings/recent.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace wrenmoor {
namespace {

struct PathKey {
  bool rooted = false;
  std::vector<std::string_view> parts;
  bool operator==(const PathKey&) const = default;
};

PathKey key_of(const std::string& text) {
  PathKey key;
  key.rooted = !text.empty() && (text.front() == '/' || text.front() == '\\');
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '/' && text[i] != '\\') continue;
    std::string_view part(text.data() + start, i - start);
    if (!part.empty() && part != ".") key.parts.push_back(part);
    start = i + 1;
  }
  return key;
}

}  // namespace

bool same_recent_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  return key_of(a.native()) == key_of(b.native());
}

void touch_recent_project(Settings& settings, const std::filesystem::path& path, const std::string& name,
                          const std::optional<Uuid>& project_id) {
  const Timestamp now = Timestamp::now();
  auto& list = settings.recent_projects;
  if (project_id) {
    std::erase_if(list, [&](const RecentProject& entry) {
      return entry.project_id == project_id && !same_recent_path(entry.path, path);
    });
  }
  auto existing =
      std::find_if(list.begin(), list.end(), [&](const RecentProject& e) { return same_recent_path(e.path, path); });
  if (existing != list.end()) {
    existing->name = name;
    existing->project_id = project_id;
    existing->last_opened = now;
    return;
  }
  list.insert(list.begin(), RecentProject{path, project_id, name, now});
  if (list.size() > recent_projects_bound(settings)) list.resize(recent_projects_bound(settings));
}

void remove_recent_entries(Settings& settings, const std::filesystem::path& path) {
  std::erase_if(settings.recent_projects, [&](const RecentProject& e) { return same_recent_path(e.path, path); });
}

}  // namespace wrenmoor
