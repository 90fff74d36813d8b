#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"

namespace wrenmoor::testing {
namespace {

class SceneBreakCommands : public BinderFixture {
 protected:
  std::string stored() { return state->session->read()->project->manifest.config.scene_break; }
};

TEST_F(SceneBreakCommands, StoresTheNormalisedDesignAndReportsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"hedera", "hedera"}, {"line", ""}, {"LINE", ""}, {"HEDERA", ""}, {"no-such-design", ""}, {"", ""},
      {"book-stack", "book-stack"},
  };
  for (const auto& [given, expected] : cases) {
    const Timestamp before = project().manifest.modified_at;
    clear_dirty();
    EXPECT_EQ(bench.ok("set_scene_break", {{"design", given}}), expected) << given;
    EXPECT_EQ(stored(), expected) << given;
    EXPECT_TRUE(dirty()) << given;
    EXPECT_GE(project().manifest.modified_at, before);
    EXPECT_EQ(bench.ok("get_current_project")["scene_break"], expected) << given;
  }
}

TEST_F(SceneBreakCommands, ProjectSummaryNormalisesAStoredValue) {
  // Files written elsewhere may hold the default by name or an unknown design.
  const std::pair<const char*, const char*> cases[] = {{"line", ""}, {"stars", ""}, {"hedera", "hedera"}};
  for (const auto& [on_disk, reported] : cases) {
    state->session->write()->project->manifest.config.scene_break = on_disk;
    EXPECT_EQ(bench.ok("get_current_project")["scene_break"], reported) << on_disk;
  }
}

TEST_F(SceneBreakCommands, RefusalsChangeNothing) {
  state->session->write()->project->manifest.config.scene_break = "hedera";
  const Project before = project();
  set_read_only(true);
  EXPECT_EQ(bench.err("set_scene_break", {{"design", "wave"}}), "the project is open read-only");
  set_read_only(false);
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());
  EXPECT_EQ(bench.err("set_scene_break", {{"design", 5}}).rfind("invalid args `design` for command `set_scene_break`", 0),
            0u);
  EXPECT_EQ(bench.err("set_scene_break").rfind("invalid args `design`", 0), 0u);
  EXPECT_TRUE(same_project(project(), before));
  close();
  EXPECT_EQ(bench.err("set_scene_break", {{"design", "wave"}}), "project not open");
  // Read-only is refused before the missing project.
  state->session->write()->read_only = true;
  EXPECT_EQ(bench.err("set_scene_break", {{"design", "wave"}}), "the project is open read-only");
}

}  // namespace
}  // namespace wrenmoor
