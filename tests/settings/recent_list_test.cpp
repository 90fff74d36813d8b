// The recent-projects list as opening and removing projects shape it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/recent.h"

namespace wrenmoor {
namespace {

std::vector<std::string> paths_of(const Settings& s) {
  std::vector<std::string> out;
  for (const auto& e : s.recent_projects) out.push_back(e.path.string());
  return out;
}

// Touches the paths from count down to 1. Each new path goes to the front, so the finished list
// runs 1, 2, 3 and so on, and index i holds path i + 1. The bound is set first because touching
// cuts the list to it.
Settings with_entries(std::size_t count, std::uint64_t bound = 10) {
  Settings s = default_settings();
  s.general.recent_max = bound;
  for (std::size_t i = count; i > 0; --i) touch_recent_project(s, "C:/Books/" + std::to_string(i) + ".wmr", "p", {});
  return s;
}

// Repeated separators and "." are ignored, but ".." is not resolved, and a leading separator
// counts as part of the path.
TEST(RecentPaths, MatchBySeparatorAgnosticComponentsWithCase) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:/Books/Novel.wmr", "C:\\Books\\Novel.wmr", true},
      {"C:/Books//./Novel.wmr", "C:/Books/Novel.wmr", true},
      {"C:\\Books\\novel.wmr", "C:\\Books\\Novel.wmr", false},
      {"/home/w/Novel.wmr", "home/w/Novel.wmr", false},
      {"C:/Books/../Novel.wmr", "C:/Novel.wmr", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_recent_path(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(TouchRecentProject, ANewPathGoesFirstAndTheListIsCutToItsBound) {
  Settings s = with_entries(10);
  touch_recent_project(s, "C:/Books/11.wmr", "eleventh", {});
  ASSERT_EQ(s.recent_projects.size(), 10u);
  EXPECT_EQ(s.recent_projects.front().path, "C:/Books/11.wmr");
  EXPECT_EQ(s.recent_projects.back().path, "C:/Books/9.wmr");  // 10 dropped

  Settings zero = with_entries(3);
  // Lowered after the list is filled: the three entries stay until the next touch cuts the list.
  zero.general.recent_max = 0;  // counts as 1
  touch_recent_project(zero, "C:/Books/new.wmr", "n", {});
  EXPECT_EQ(paths_of(zero), std::vector<std::string>{"C:/Books/new.wmr"});
}

TEST(TouchRecentProject, AListedPathIsUpdatedInPlace) {
  Settings s = with_entries(10);
  // Index 4 holds 5.wmr. The time is copied because the touch overwrites the entry in place. The
  // later check allows equality, since both touches can fall on the same clock reading.
  const Timestamp before = s.recent_projects[4].last_opened;
  const Uuid id = Uuid::new_v4();
  touch_recent_project(s, "C:\\Books\\5.wmr", "Renamed", id);  // same entry, other separators
  ASSERT_EQ(s.recent_projects.size(), 10u);  // nothing dropped
  const RecentProject& e = s.recent_projects[4];
  EXPECT_EQ(e.path, "C:/Books/5.wmr");  // keeps its place and its stored path
  EXPECT_EQ(e.name, "Renamed");
  EXPECT_EQ(e.project_id, id);
  EXPECT_GE(e.last_opened, before);
}

TEST(TouchRecentProject, TheSameProjectAtAnotherPathReplacesItsOldEntry) {
  Settings s = default_settings();
  const Uuid moved = Uuid::new_v4();
  touch_recent_project(s, "C:/Old/Novel.wmr", "Novel", moved);
  touch_recent_project(s, "C:/Other.wmr", "Other", {});
  // The path is new but the id is known: the entry goes to the front and the one under C:/Old is
  // removed, so the list stays at two.
  touch_recent_project(s, "D:/New/Novel.wmr", "Novel", moved);
  EXPECT_EQ(paths_of(s), (std::vector<std::string>{"D:/New/Novel.wmr", "C:/Other.wmr"}));

  // Saved under a new name (a new id): the old entry stays.
  touch_recent_project(s, "D:/New/Copy.wmr", "Copy", Uuid::new_v4());
  EXPECT_EQ(paths_of(s), (std::vector<std::string>{"D:/New/Copy.wmr", "D:/New/Novel.wmr", "C:/Other.wmr"}));
}

TEST(RemoveRecentEntries, RemovesEveryEqualPath) {
  Settings s = with_entries(3);
  // Added directly, because touch_recent_project would update the listed 2.wmr instead of adding a
  // second entry for an equal path.
  s.recent_projects.push_back({"C:\\Books\\2.wmr", std::nullopt, "dup", {}});
  remove_recent_entries(s, "C:/Books/2.wmr");
  EXPECT_EQ(paths_of(s), (std::vector<std::string>{"C:/Books/1.wmr", "C:/Books/3.wmr"}));
}

}  // namespace
}  // namespace wrenmoor
