#pragma once
// A router with its program stand-in for command tests: register an area's
// commands on `router`, then call() them as the page would.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/worker_pool.h"
#include "commands/call.h"
#include "commands/message.h"
#include "commands/router.h"
#include "json/value.h"
#include "platform/dialogs.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor::test_support {

// Records what a command asked of the dialog and answers with `answer`.
class RecordingDialogs : public Dialogs {
 public:
  using Dialogs::Kind;
  std::optional<std::string> answer;
  std::optional<Kind> kind;
  DialogRequest request;
  int shown = 0;

 protected:
  std::optional<std::string> show(Kind k, const DialogRequest& r) override {
    kind = k;
    request = r;
    ++shown;
    return answer;
  }
};

class TestApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return recording; }
  void exit(int code) override { exit_code = code; }
  RecordingDialogs recording;
  std::optional<int> exit_code;
};

struct CommandHarness {
  explicit CommandHarness(Settings settings = default_settings())
      : state(std::move(settings)), router(&state, app, pool) {}

  // For the commands that need no application state: the router has none.
  struct WithoutState {};
  explicit CommandHarness(WithoutState) : state(default_settings()), router(nullptr, app, pool) {}

  // The envelope answered to `name` with the arguments of a JSON text
  // ({"ok":...} or {"err":...}); the call must answer exactly once.
  std::string call(const std::string& name, const std::string& args_json = "{}") {
    auto args = json::parse(args_json);
    EXPECT_TRUE(args) << args_json;
    std::vector<std::string> answers;
    router.dispatch(CommandCall(name, args ? std::move(*args) : json::Value::object(),
                                [&](Answer a) { answers.push_back(answer_envelope(a)); }));
    EXPECT_EQ(answers.size(), 1u) << name;
    return answers.empty() ? "" : answers.front();
  }

  // The envelope answered to a whole message as the page sends it,
  // {"cmd":...,"args":...}, read as the shell reads it.
  std::string call_message(const std::string& message) {
    auto parsed = parse_message(message);
    EXPECT_TRUE(parsed) << message;
    if (!parsed) return "";
    std::vector<std::string> answers;
    auto c = call_from_message(std::move(*parsed), [&](Answer a) { answers.push_back(answer_envelope(a)); });
    EXPECT_TRUE(c) << message;
    if (!c) return "";
    router.dispatch(std::move(*c));
    EXPECT_EQ(answers.size(), 1u) << message;
    return answers.empty() ? "" : answers.front();
  }

  TestApp app;
  WorkerPool pool{1};
  AppState state;
  CommandRouter router;
};

}  // namespace wrenmoor::test_support
