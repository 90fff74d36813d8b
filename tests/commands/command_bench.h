#pragma once
// Calls commands through the real router and command table against a given
// application state, and reads their answers back as JSON.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/worker_pool.h"
#include "command_harness.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/message.h"
#include "commands/router.h"
#include "json/value.h"

namespace wrenmoor::testing {

class CommandBench {
 public:
  explicit CommandBench(AppState& state) : pool_(1), router_(&state, app, pool_) { register_all_commands(router_); }

  // The answer envelope: {"ok": reply} or {"err": text}. Waits for the
  // commands that answer later from the worker pool.
  json::Value call(std::string_view name, json::Value args = json::Value::object()) {
    return answer_of(name, [&](CommandCall::Responder responder) -> std::optional<CommandCall> {
      return CommandCall(std::string(name), std::move(args), std::move(responder));
    });
  }

  // The same for a whole message as the page sends it, {"cmd":…,"args":…},
  // read as the shell reads it (so a member named twice is seen).
  json::Value call_message(std::string_view message) {
    auto parsed = parse_message(message);
    if (!parsed) {
      ADD_FAILURE() << message << ": " << parsed.error();
      return json::Value();
    }
    return answer_of(message, [&](CommandCall::Responder responder) -> std::optional<CommandCall> {
      auto call = call_from_message(std::move(*parsed), std::move(responder));
      if (!call) {
        ADD_FAILURE() << message << ": " << call.error();
        return std::nullopt;
      }
      return std::move(*call);
    });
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
  template <class MakeCall>
  json::Value answer_of(std::string_view what, MakeCall make_call) {
    auto answered = std::make_shared<std::promise<std::string>>();
    std::future<std::string> envelope_of = answered->get_future();
    std::optional<CommandCall> call = make_call([answered](Answer a) { answered->set_value(answer_envelope(a)); });
    if (!call) return json::Value();
    router_.dispatch(std::move(*call));
    auto parsed = json::parse(envelope_of.get());
    if (!parsed) {
      ADD_FAILURE() << what << " gave no answer";
      return json::Value();
    }
    return *parsed;
  }

  WorkerPool pool_;
  CommandRouter router_;
};

}  // namespace wrenmoor::testing
