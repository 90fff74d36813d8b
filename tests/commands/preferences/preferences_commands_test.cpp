#include "commands/preferences/preferences_commands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../command_harness.h"
#include "commands/preferences/preferences_service.h"

namespace wrenmoor {
namespace {

class PreferencesCommands : public ::testing::Test, protected test_support::CommandHarness {
 protected:
  PreferencesCommands() { register_preferences_commands(router); }
};

TEST_F(PreferencesCommands, MalformedArgumentsAreRefusedBeforeAnyChange) {
  const struct {
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"update_preferences", "{}",
       "invalid args `prefs` for command `update_preferences`: command update_preferences missing required key prefs"},
      {"update_preferences", R"({"prefs":{"editor":{},"appearance":{},"saving":{},"composition":{}}})",
       "invalid args `prefs` for command `update_preferences`: missing field `general`"},
      {"update_preferences",
       R"({"prefs":{"general":{"recent_max":-1},"editor":{},"appearance":{},"saving":{},"composition":{}}})",
       "invalid args `prefs` for command `update_preferences`: invalid value: integer `-1`, expected u64"},
      {"set_wallpaper", R"({"dataUrl":5})",
       "invalid args `dataUrl` for command `set_wallpaper`: invalid type: integer `5`, expected a string"},
      {"remove_recent_project", "{}",
       "invalid args `path` for command `remove_recent_project`: command remove_recent_project missing required key path"},
      {"get_wallpaper", R"({"file":"wallpaper-ab.PNG"})", "invalid wallpaper name: wallpaper-ab.PNG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.name, c.args), std::string(R"({"err":)") + error_to_string(AppError::other(c.error)) + "}")
        << c.name << " " << c.args;
  }
  EXPECT_EQ(*state.settings->read(), default_settings());
}

TEST_F(PreferencesCommands, QueriesAnswerFromTheSharedSettings) {
  EXPECT_EQ(call("get_preferences", "{}"), R"({"ok":)" + get_preferences(state) + "}");
  EXPECT_EQ(call("list_recent_projects", "{}"), R"({"ok":[]})");
  EXPECT_EQ(call("list_format_profiles", "{}"), R"({"ok":)" + list_format_profiles() + "}");
}

}  // namespace
}  // namespace wrenmoor
