#include "settings/recent_list.h"

#include "json/write.h"

namespace wrenmoor {

std::string recent_projects_to_json(const std::vector<RecentProject>& entries, fs::FileEnv& files) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const RecentProject& entry : entries) {
    w.begin_object();
    w.key("path").string(entry.path.native());
    w.key("name").string(entry.name);
    w.key("last_opened").timestamp(entry.last_opened);
    w.key("available").boolean(files.stat(entry.path).has_value());
    w.end_object();
  }
  w.end_array();
  return out;
}

}  // namespace wrenmoor
