#include "settings/recent_list.h"

#include <sys/stat.h>

#include "json/write.h"

namespace wrenmoor {
namespace {

bool exists_at(const std::filesystem::path& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string recent_projects_to_json(const std::vector<RecentProject>& entries) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const RecentProject& entry : entries) {
    w.begin_object();
    w.key("path").string(entry.path.native());
    w.key("name").string(entry.name);
    w.key("last_opened").timestamp(entry.last_opened);
    w.key("available").boolean(exists_at(entry.path));
    w.end_object();
  }
  w.end_array();
  return out;
}

}  // namespace wrenmoor
