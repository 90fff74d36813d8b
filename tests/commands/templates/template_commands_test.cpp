/*
 * Sends raw JSON messages to a router that has the template commands registered and compares the
 * start of each reply envelope. Going through the message text covers argument decoding and error
 * wording along with the commands themselves.
 */
#include "commands/templates/template_commands.h"

#include <gtest/gtest.h>

#include "../command_harness.h"

namespace wrenmoor {
namespace {

// These commands need no application state.
class TemplateCommandsTest : public ::testing::Test, protected test_support::CommandHarness {
 protected:
  TemplateCommandsTest() : CommandHarness(WithoutState{}) { register_template_commands(router); }
};

TEST_F(TemplateCommandsTest, AnswersAndRefusals) {
  // Only the beginning is compared, so later fields and entries may change freely, while the order
  // of the first keys and the first entry listed are fixed. Unused arguments are ignored, and ids
  // mind the case: "Fiction/novel" is not found.
  const struct {
    const char* message;
    const char* starts_with;
  } cases[] = {
      {R"({"cmd":"list_categories","args":{"ignored":1}})", R"({"ok":[{"id":"getting-started","label":"Getting Started",)"},
      {R"({"cmd":"list_templates","args":{"category":"blank"}})", R"({"ok":[{"id":"blank/blank","name":"Blank",)"},
      {R"({"cmd":"list_templates","args":{"category":"misc"}})",
       R"({"err":"template not found: unknown category: misc"})"},
      {R"({"cmd":"list_templates","args":{}})",
       R"({"err":"invalid args `category` for command `list_templates`: command list_templates missing required key category"})"},
      {R"({"cmd":"get_template_preview","args":{"templateId":"fiction/novel"}})",
       R"({"ok":{"id":"fiction/novel","name":"Novel","category":"fiction",)"},
      {R"({"cmd":"get_template_preview","args":{"templateId":"Fiction/novel"}})",
       R"({"err":"template not found: Fiction/novel"})"},
  };
  for (const auto& c : cases) {
    const std::string envelope = call_message(c.message);
    EXPECT_TRUE(envelope.starts_with(c.starts_with)) << c.message << "\n" << envelope;
  }
}

}  // namespace
}  // namespace wrenmoor
