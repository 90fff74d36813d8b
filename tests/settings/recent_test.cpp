/*
 * Checks how paths in the recent-projects list are compared and how touching and removing a path
 * change the list. Most tests start from hand-made entries, call one function and compare the
 * remaining paths in order. Touching first looks for an equal path to update; a new path goes to
 * the front, replaces an entry with the same project id and may push out the last one.
 */
#include "settings/recent.h"

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

const Uuid kA = parse_uuid("aaaaaaaa-0000-4000-8000-000000000001").value();
const Uuid kB = parse_uuid("bbbbbbbb-0000-4000-8000-000000000002").value();

Settings with_entries(std::initializer_list<RecentProject> entries) {
  Settings s;
  s.recent_projects = entries;
  return s;
}

std::vector<std::string> paths(const Settings& s) {
  std::vector<std::string> out;
  for (const auto& e : s.recent_projects) out.push_back(e.path.string());
  return out;
}

TEST(RecentPaths, EqualityIgnoresSeparatorFormsButNotCase) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:/Books/Novel.wmr", "C:\\Books\\Novel.wmr", true},
      {"C:\\Books\\novel.wmr", "C:\\Books\\Novel.wmr", false},
      {"/books//./a.wmr", "/books/a.wmr", true},
      {"/books/a.wmr", "books/a.wmr", false},
      {"/books/../a.wmr", "/a.wmr", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_recent_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(TouchRecentProject, NewPathGoesFirstAndTheListIsCut) {
  Settings s;
  // Ten touches fill the default bound of 10 with /p9 first and /p0 last.
  for (int i = 0; i < 10; ++i) touch_recent_project(s, "/p" + std::to_string(i) + ".wmr", "P", std::nullopt);
  EXPECT_EQ(s.recent_projects.size(), 10u);
  touch_recent_project(s, "/new.wmr", "New", kA);
  ASSERT_EQ(s.recent_projects.size(), 10u);
  EXPECT_EQ(s.recent_projects.front().path, "/new.wmr");
  EXPECT_EQ(s.recent_projects.front().project_id, kA);
  EXPECT_EQ(s.recent_projects.back().path, "/p1.wmr");  // /p0 was the oldest

  Settings one;
  one.general.recent_max = 0;  // counts as 1
  touch_recent_project(one, "/a.wmr", "A", std::nullopt);
  touch_recent_project(one, "/b.wmr", "B", std::nullopt);
  EXPECT_EQ(paths(one), std::vector<std::string>{"/b.wmr"});
}

TEST(TouchRecentProject, KnownPathIsUpdatedInPlace) {
  Settings s = with_entries({{"/a.wmr", kA, "A", {}}, {"C:\\b.wmr", std::nullopt, "Old", {}}});
  // The bound equals the list length, so adding an entry instead of updating one would push
  // another out. The stored path keeps its backslash.
  s.general.recent_max = 2;
  touch_recent_project(s, "C:/b.wmr", "Taken over", kB);
  EXPECT_EQ(paths(s), (std::vector<std::string>{"/a.wmr", "C:\\b.wmr"}));
  EXPECT_EQ(s.recent_projects[1].name, "Taken over");
  EXPECT_EQ(s.recent_projects[1].project_id, kB);
  // The entry was made with a default time, so a positive value shows that the touch stamped it.
  EXPECT_GT(s.recent_projects[1].last_opened.seconds, 0);
}

TEST(TouchRecentProject, SameProjectAtANewPlaceReplacesTheOldEntry) {
  Settings s = with_entries({{"/x.wmr", std::nullopt, "X", {}}, {"/old/a.wmr", kA, "A", {}}});
  touch_recent_project(s, "/new/a.wmr", "A", kA);
  EXPECT_EQ(paths(s), (std::vector<std::string>{"/new/a.wmr", "/x.wmr"}));
  // Without an id nothing else is removed.
  touch_recent_project(s, "/other.wmr", "A", std::nullopt);
  EXPECT_EQ(s.recent_projects.size(), 3u);
}

TEST(RemoveRecentEntries, RemovesEveryEqualPath) {
  // The third path equals the first because repeated separators collapse. Its different project id
  // does not save it: removal goes by path alone.
  Settings s = with_entries({{"/a.wmr", kA, "A", {}}, {"/b.wmr", std::nullopt, "B", {}}, {"//a.wmr", kB, "A2", {}}});
  remove_recent_entries(s, "/a.wmr");
  EXPECT_EQ(paths(s), std::vector<std::string>{"/b.wmr"});
  // Removing a path that is not listed changes nothing.
  remove_recent_entries(s, "/missing.wmr");
  EXPECT_EQ(s.recent_projects.size(), 1u);
}

}  // namespace
}  // namespace wrenmoor
