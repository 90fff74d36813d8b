#include "commands/templates/template_commands.h"

#include <gtest/gtest.h>

#include "commands/message.h"
#include "commands/router.h"
#include "commands/worker_pool.h"
#include "platform/dialogs.h"

namespace wrenmoor {
namespace {

class NoApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int) override {}
  QueuedDialogs dialogs_;
};

class TemplateCommandsTest : public ::testing::Test {
 protected:
  TemplateCommandsTest() : router(nullptr, app, pool) { register_template_commands(router); }

  std::string call(const std::string& message) {
    std::string envelope;
    auto parsed = parse_message(message);
    EXPECT_TRUE(parsed) << message;
    auto c = call_from_message(std::move(*parsed), [&](Answer a) { envelope = answer_envelope(a); });
    EXPECT_TRUE(c) << message;
    router.dispatch(std::move(*c));
    return envelope;
  }

  NoApp app;
  WorkerPool pool{1};
  CommandRouter router;
};

TEST_F(TemplateCommandsTest, AnswersAndRefusals) {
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
    const std::string envelope = call(c.message);
    EXPECT_TRUE(envelope.starts_with(c.starts_with)) << c.message << "\n" << envelope;
  }
}

}  // namespace
}  // namespace wrenmoor
