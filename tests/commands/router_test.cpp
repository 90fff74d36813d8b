#include "commands/router.h"

#include <atomic>
#include <future>
#include <latch>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/worker_pool.h"
#include "command_harness.h"
#include "commands/message.h"
#include "commands/queue.h"
#include "json/read.h"

namespace wrenmoor {
namespace {

// Answers captured per call.
struct Capture {
  std::vector<std::string> envelopes;
  CommandCall::Responder responder() {
    return [this](Answer a) { envelopes.push_back(answer_envelope(a)); };
  }
};

std::string json_text(const std::string& text) { return Rejection::text(text).value; }

// Test-only commands shaped like the table's argument types.
void add_probe_commands(CommandRouter& router) {
  router.add("probe_open", [](CommandContext& ctx) -> Answer {
    auto path = ctx.args.text("path");
    if (!path) return std::unexpected(path.error());
    auto read_only = ctx.args.flag("readOnly");
    if (!read_only) return std::unexpected(read_only.error());
    return json_text(*path) + (*read_only ? ":ro" : ":rw");
  });
  router.add("probe_move", [](CommandContext& ctx) -> Answer {
    auto index = ctx.args.optional_int("index");
    if (!index) return std::unexpected(index.error());
    return std::to_string(index->value_or(2147483647) < 0 ? 0 : index->value_or(2147483647));
  });
  router.add("probe_resize", [](CommandContext& ctx) -> Answer {
    auto width = ctx.args.u32("width");
    if (!width) return std::unexpected(width.error());
    return std::to_string(*width);
  });
  router.add("probe_collection", [](CommandContext& ctx) -> Answer {
    auto index = ctx.args.uint("index");
    if (!index) return std::unexpected(index.error());
    return std::to_string(*index);
  });
  router.add("probe_lists", [](CommandContext& ctx) -> Answer {
    auto words = ctx.args.texts("words");
    if (!words) return std::unexpected(words.error());
    auto ids = ctx.args.optional_texts("ids");
    if (!ids) return std::unexpected(ids.error());
    return std::to_string(words->size()) + (*ids ? "+" + std::to_string((*ids)->size()) : std::string("+none"));
  });
  router.add("probe_title", [](CommandContext& ctx) -> Answer {
    auto title = ctx.args.optional_text("title");
    if (!title) return std::unexpected(title.error());
    return *title ? json_text(**title) : std::string("null");
  });
  router.add("probe_object", [](CommandContext& ctx) -> Answer {
    static constexpr std::string_view kFields[] = {"name", "author"};
    auto args = ctx.args.required("args", [](const json::Value& v) -> json::Result<std::string> {
      auto r = json::StructReader::open(v, "ProbeArgs", kFields);
      if (!r) return std::unexpected(r.error());
      return r->required("name", json::read_string);
    });
    if (!args) return std::unexpected(args.error());
    return json_text(*args);
  });
  router.add("probe_none", [](CommandContext&) -> Answer { return std::string("null"); });
  router.add("probe_state", [](CommandContext& ctx) -> Answer {
    auto state = ctx.state();
    if (!state) return std::unexpected(state.error());
    return std::string("true");
  });
  router.add("probe_fails", [](CommandContext&) -> Answer { return reject(AppError::project_not_open()); });
}

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() : router(nullptr, app, pool) { add_probe_commands(router); }

  // The envelope answered to a call given as its transport message.
  std::string call(const std::string& message) {
    Capture capture;
    auto parsed = parse_message(message);
    EXPECT_TRUE(parsed) << message;
    auto c = call_from_message(std::move(*parsed), capture.responder());
    EXPECT_TRUE(c) << message;
    router.dispatch(std::move(*c));
    EXPECT_EQ(capture.envelopes.size(), 1u) << message;
    return capture.envelopes.empty() ? "" : capture.envelopes.front();
  }

  test_support::TestApp app;
  WorkerPool pool{2};
  CommandRouter router;
};

TEST_F(RouterTest, NamesMatchExactlyOrAreNotFound) {
  EXPECT_EQ(call(R"({"cmd":"probe_none"})"), R"({"ok":null})");
  using namespace std::string_literals;
  for (const std::string& name : {"Probe_none"s, "probe_none "s, " probe_none"s, "probe_non"s, "PROBE_NONE"s,
                                  "probe_none\0"s, "abcdefghij"s, ""s}) {
    std::string message = R"({"cmd":)" + json_text(name) + "}";
    EXPECT_EQ(call(message), R"({"err":)" + json_text("Command " + name + " not found") + "}") << name;
  }
}

TEST_F(RouterTest, RouteReportsUnknownNamesWithoutAnswering) {
  Capture capture;
  EXPECT_FALSE(router.route(CommandCall("probe_nonee", json::Value::object(), capture.responder())));
  EXPECT_TRUE(capture.envelopes.empty());
  EXPECT_TRUE(router.route(CommandCall("probe_none", json::Value::object(), capture.responder())));
  EXPECT_EQ(capture.envelopes.size(), 1u);
}

TEST_F(RouterTest, ArgumentsAreReadOrRefusedWithTheShellTexts) {
  const auto refused = [](const char* key, const char* cmd, const std::string& reason) {
    return R"({"err":)" + json_text(std::string("invalid args `") + key + "` for command `" + cmd + "`: " + reason) + "}";
  };
  const struct {
    const char* message;
    std::string expected;
  } cases[] = {
      {R"({"cmd":"probe_open","args":{"path":"/a.wmr"}})", R"({"ok":"/a.wmr":rw})"},
      {R"({"cmd":"probe_open","args":{"path":"/a.wmr","readOnly":null}})", R"({"ok":"/a.wmr":rw})"},
      {R"({"cmd":"probe_open","args":{"path":"/a.wmr","readOnly":true,"extra":[1]}})", R"({"ok":"/a.wmr":ro})"},
      {R"({"cmd":"probe_open","args":{"path":"/a.wmr","readOnly":"yes"}})",
       refused("readOnly", "probe_open", R"(invalid type: string "yes", expected a boolean)")},
      {R"({"cmd":"probe_open","args":{}})",
       refused("path", "probe_open", "command probe_open missing required key path")},
      {R"({"cmd":"probe_open"})", refused("path", "probe_open", "command probe_open missing required key path")},
      {R"({"cmd":"probe_open","args":{"path":null}})",
       refused("path", "probe_open", "invalid type: null, expected a string")},
      {R"({"cmd":"probe_open","args":{"path":7}})",
       refused("path", "probe_open", "invalid type: integer `7`, expected a string")},
      {R"({"cmd":"probe_open","bytes":"AAEC"})",
       refused("path", "probe_open",
               "command probe_open expected a value for key path but the IPC call used a bytes payload")},
      {R"({"cmd":"probe_move","args":{}})", R"({"ok":2147483647})"},
      {R"({"cmd":"probe_move","args":{"index":null}})", R"({"ok":2147483647})"},
      {R"({"cmd":"probe_move","args":{"index":-3}})", R"({"ok":0})"},
      {R"({"cmd":"probe_move","args":{"index":2147483648}})",
       refused("index", "probe_move", "invalid value: integer `2147483648`, expected i32")},
      {R"({"cmd":"probe_move","args":{"index":1.5}})",
       refused("index", "probe_move", "invalid type: floating point `1.5`, expected i32")},
      {R"({"cmd":"probe_resize","args":{"width":4294967295}})", R"({"ok":4294967295})"},
      {R"({"cmd":"probe_resize","args":{"width":-1}})",
       refused("width", "probe_resize", "invalid value: integer `-1`, expected u32")},
      {R"({"cmd":"probe_resize","args":{"width":4294967296}})",
       refused("width", "probe_resize", "invalid value: integer `4294967296`, expected u32")},
      {R"({"cmd":"probe_resize","args":{"width":12.5}})",
       refused("width", "probe_resize", "invalid type: floating point `12.5`, expected u32")},
      {R"({"cmd":"probe_resize","args":{"width":"12"}})",
       refused("width", "probe_resize", R"(invalid type: string "12", expected u32)")},
      {R"({"cmd":"probe_collection","args":{"index":-3}})",
       refused("index", "probe_collection", "invalid value: integer `-3`, expected u64")},
      {R"({"cmd":"probe_collection","args":{"index":18446744073709551615}})", R"({"ok":18446744073709551615})"},
      {R"({"cmd":"probe_lists","args":{"words":["a","b"]}})", R"({"ok":2+none})"},
      {R"({"cmd":"probe_lists","args":{"words":[],"ids":["x"]}})", R"({"ok":0+1})"},
      {R"({"cmd":"probe_lists","args":{"words":"a"}})",
       refused("words", "probe_lists", R"(invalid type: string "a", expected a sequence)")},
      {R"({"cmd":"probe_lists","args":{"words":["a",1]}})",
       refused("words", "probe_lists", "invalid type: integer `1`, expected a string")},
      {R"({"cmd":"probe_title","args":{"title":false}})",
       refused("title", "probe_title", "invalid type: boolean `false`, expected a string")},
      {R"({"cmd":"probe_title","args":{"title":"Pick"}})", R"({"ok":"Pick"})"},
      {R"({"cmd":"probe_object","args":{"args":{"author":"x"}}})",
       refused("args", "probe_object", "missing field `name`")},
      {R"({"cmd":"probe_object","args":{"args":{"name":"a","name":"b"}}})",
       refused("args", "probe_object", "duplicate field `name`")},
      {R"({"cmd":"probe_object","args":{"args":{"name":"a"},"args2":{"x":1,"x":2}}})", R"({"ok":"a"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.message), c.expected) << c.message;
}

TEST_F(RouterTest, ArgumentlessCommandsIgnoreAnyPayload) {
  for (const char* message : {R"({"cmd":"probe_none","args":{"x":[1,{"y":null}]}})",
                              R"({"cmd":"probe_none","args":null})", R"({"cmd":"probe_none","bytes":""})",
                              R"({"cmd":"probe_none","bytes":"/w=="})"}) {
    EXPECT_EQ(call(message), R"({"ok":null})") << message;
  }
}

TEST_F(RouterTest, CommandFailuresAndMissingStateRejectWithJsonStrings) {
  EXPECT_EQ(call(R"({"cmd":"probe_fails"})"), R"({"err":"project not open"})");
  EXPECT_EQ(call(R"({"cmd":"probe_state"})"),
            R"({"err":"the application state is not available to command `probe_state`"})");
}

TEST_F(RouterTest, PoolCommandsAnswerTheirOwnCallsLate) {
  std::latch release(1);
  router.add_on_pool("probe_slow", [&release](CommandContext& ctx) -> Answer {
    auto word = ctx.args.text("word");
    if (!word) return std::unexpected(word.error());
    release.wait();
    return json_text(*word);
  });
  std::promise<std::string> slow_answer;
  std::vector<std::string> order;
  std::mutex order_mutex;
  router.dispatch(CommandCall("probe_slow", json::Value{{"word", "late"}}, [&](Answer a) {
    {
      std::lock_guard lock(order_mutex);
      order.push_back("slow");
    }
    slow_answer.set_value(answer_envelope(a));
  }));
  std::string quick;
  router.dispatch(CommandCall("probe_none", json::Value::object(), [&](Answer a) {
    std::lock_guard lock(order_mutex);
    order.push_back("quick");
    quick = answer_envelope(a);
  }));
  release.count_down();
  EXPECT_EQ(slow_answer.get_future().get(), R"({"ok":"late"})");
  EXPECT_EQ(quick, R"({"ok":null})");
  EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
}

// Jobs of the slow lane holding every thread of theirs leave the main
// lane's jobs free to run.
TEST(RouterLanes, MainLaneJobsNeverWaitBehindTheSlowLane) {
  test_support::TestApp app;
  WorkerPool pool{1}, slow_pool{1};
  CommandRouter router(nullptr, app, pool, &slow_pool);
  std::latch release(1);
  router.add_on_pool("probe_slow", [&release](CommandContext&) -> Answer {
    release.wait();
    return std::string("null");
  }, PoolLane::Slow);
  router.add_on_pool("probe_check", [](CommandContext&) -> Answer { return std::string("true"); });
  std::vector<std::future<std::string>> slow;
  std::vector<std::promise<std::string>> slow_answers(3);
  for (auto& answer : slow_answers) {
    slow.push_back(answer.get_future());
    router.dispatch(CommandCall("probe_slow", json::Value::object(),
                                [&answer](Answer a) { answer.set_value(answer_envelope(a)); }));
  }
  std::promise<std::string> checked;
  router.dispatch(CommandCall("probe_check", json::Value::object(),
                              [&](Answer a) { checked.set_value(answer_envelope(a)); }));
  EXPECT_EQ(checked.get_future().get(), R"({"ok":true})");  // while the slow lane still waits
  release.count_down();
  for (auto& answer : slow) EXPECT_EQ(answer.get(), R"({"ok":null})");
}

TEST_F(RouterTest, APoolJobThatFailsAnswersWithItsFailure) {
  router.add_on_pool("probe_throws", [](CommandContext&) -> Answer { throw std::runtime_error("job ended abnormally"); });
  std::promise<std::string> answered;
  router.dispatch(CommandCall("probe_throws", json::Value::object(),
                              [&](Answer a) { answered.set_value(answer_envelope(a)); }));
  EXPECT_EQ(answered.get_future().get(), R"({"err":"job ended abnormally"})");
}

TEST_F(RouterTest, ACommandThatThrowsOnTheWindowThreadAnswersAndTheNextOneRuns) {
  router.add("probe_out_of_memory", [](CommandContext&) -> Answer { throw std::bad_alloc(); });
  router.add("probe_broken", [](CommandContext&) -> Answer { throw std::runtime_error("broken invariant"); });
  router.add("probe_odd", [](CommandContext&) -> Answer { throw 42; });
  EXPECT_EQ(call(R"({"cmd":"probe_out_of_memory"})"), R"({"err":"not enough memory to finish this command"})");
  EXPECT_EQ(call(R"({"cmd":"probe_broken"})"), R"({"err":"broken invariant"})");
  EXPECT_EQ(call(R"({"cmd":"probe_odd"})"), R"({"err":"the command failed"})");
  EXPECT_EQ(call(R"({"cmd":"probe_none"})"), R"({"ok":null})");
}

TEST_F(RouterTest, QueueRunsCallsOneAtATimeInArrivalOrder) {
  // A command that, like a dialog's nested loop, receives further calls
  // while it runs: they wait until it has answered.
  CommandQueue queue(router);
  std::vector<std::string> events;
  router.add("probe_dialog", [&](CommandContext&) -> Answer {
    events.push_back("dialog starts");
    queue.submit(CommandCall("probe_none", json::Value::object(), [&](Answer) { events.push_back("second"); }));
    queue.submit(CommandCall("nope_nope_", json::Value::object(), [&](Answer) { events.push_back("third"); }));
    events.push_back("dialog ends");
    return std::string("null");
  });
  queue.submit(CommandCall("probe_dialog", json::Value::object(), [&](Answer) { events.push_back("first"); }));
  EXPECT_EQ(events, (std::vector<std::string>{"dialog starts", "dialog ends", "first", "second", "third"}));
  EXPECT_FALSE(queue.busy());
}

TEST(CallMessage, MalformedMessagesAreRefusedBeforeTheRouter) {
  const char* cases[] = {"[1]", "{\"cmd\":1}", "{\"args\":{}}", "not json",
                         R"({"cmd":"x","bytes":"abc"})", R"({"cmd":"x","bytes":"ab=c"})",
                         R"({"cmd":"x","bytes":"AB=="})", R"({"cmd":"x","bytes":7})"};
  for (const char* text : cases) {
    auto parsed = parse_message(text);
    if (!parsed) continue;
    EXPECT_FALSE(call_from_message(std::move(*parsed), [](Answer) {})) << text;
  }
}

}  // namespace
}  // namespace wrenmoor
