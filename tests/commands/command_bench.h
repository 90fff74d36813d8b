#pragma once
// Calls commands through the real router and command table against a given
// application state, and reads their answers back as JSON.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command_harness.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "commands/worker_pool.h"
#include "json/value.h"

namespace wrenmoor::testing {

class CommandBench {
 public:
  explicit CommandBench(AppState& state) : pool_(1), router_(&state, app, pool_) { register_all_commands(router_); }

  // The answer envelope: {"ok": reply} or {"err": text}. Waits for the
  // commands that answer later from the worker pool.
  json::Value call(std::string_view name, json::Value args = json::Value::object()) {
    auto answered = std::make_shared<std::promise<std::string>>();
    std::future<std::string> envelope_of = answered->get_future();
    router_.dispatch(CommandCall(std::string(name), std::move(args),
                                 [answered](Answer a) { answered->set_value(answer_envelope(a)); }));
    auto parsed = json::parse(envelope_of.get());
    if (!parsed) {
      ADD_FAILURE() << name << " gave no answer";
      return json::Value();
    }
    return *parsed;
  }

  // The reply of a call that must succeed.
  json::Value ok(std::string_view name, json::Value args = json::Value::object()) {
    json::Value answer = call(name, std::move(args));
    if (!answer.contains("ok")) {
      ADD_FAILURE() << name << " was refused: " << answer.dump();
      return json::Value();
    }
    return answer["ok"];
  }

  // The rejection text of a call that must fail.
  std::string err(std::string_view name, json::Value args = json::Value::object()) {
    json::Value answer = call(name, std::move(args));
    if (!answer.contains("err")) {
      ADD_FAILURE() << name << " was not refused: " << answer.dump();
      return {};
    }
    return answer["err"].get<std::string>();
  }

  test_support::TestApp app;

 private:
  WorkerPool pool_;
  CommandRouter router_;
};

}  // namespace wrenmoor::testing
