#include "commands/goals/goal_commands.h"

#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class GoalCommands : public BinderFixture {
 protected:
  static Value goals_args(Value project_goal, Value session_goal, Value deadline) {
    Value args{{"project_goal", project_goal}, {"session_goal", session_goal}};
    if (!deadline.is_discarded()) args["deadline"] = deadline;
    return {{"args", args}};
  }
};

TEST_F(GoalCommands, Refusals) {
  // The deadline is checked before the session is looked at.
  close();
  EXPECT_EQ(bench.err("set_writing_goals", goals_args(1, 2, " next week ")), "invalid deadline: next week");
  EXPECT_EQ(bench.err("set_writing_goals", goals_args(-1, 2, nullptr)),
            "invalid args `args` for command `set_writing_goals`: invalid value: integer `-1`, expected u32");
  for (const char* command : {"get_writing_goals", "get_writing_stats", "reset_writing_session"})
    EXPECT_EQ(bench.err(command), "project not open") << command;
  EXPECT_EQ(bench.err("set_writing_goals", goals_args(1, 2, nullptr)), "project not open");
  set_read_only(true);
  EXPECT_EQ(bench.err("set_writing_goals", goals_args(1, 2, nullptr)), "the project is open read-only");
  EXPECT_EQ(bench.err("reset_writing_session"), "the project is open read-only");
}

TEST_F(GoalCommands, SetGetAndReset) {
  const Value set = bench.ok("set_writing_goals", goals_args(250'000'000, 20'000'000, "2999-01-01"));
  EXPECT_TRUE(dirty());
  EXPECT_EQ(set["project_goal"], 100'000'000);
  EXPECT_EQ(set["session_goal"], 10'000'000);
  EXPECT_EQ(set["deadline"], "2999-01-01");
  EXPECT_EQ(set["manuscript_words"], 12);  // A, B, C and Scene; not the research note
  EXPECT_TRUE(set["days_left"].is_number_integer());
  EXPECT_TRUE(set["words_per_day"].is_number_integer());
  EXPECT_EQ(bench.ok("get_writing_goals"), set);

  bench.ok("update_document",
           {{"args", {{"id", str(a)}, {"content", {{"blocks", Value::array({Value{{"type", "paragraph"},
                                                                                  {"spans", Value::array({Value{{"text", "one two three four five"}}})}}})}}}}}});
  const Value typed = bench.ok("get_writing_goals");
  EXPECT_EQ(typed["session_added"], 3);
  EXPECT_EQ(typed["today_added"], 3);
  EXPECT_EQ(typed["manuscript_words"], 15);

  // A blank deadline clears it; the reset changes nothing that is saved.
  bench.ok("set_writing_goals", goals_args(0, 0, "  "));
  clear_dirty();
  const Timestamp modified = project().manifest.modified_at;
  const Value reset = bench.ok("reset_writing_session");
  EXPECT_FALSE(dirty());
  EXPECT_EQ(project().manifest.modified_at, modified);
  EXPECT_EQ(reset["session_added"], 0);
  EXPECT_EQ(reset["today_added"], 3);
  EXPECT_EQ(reset["deadline"], Value());
  EXPECT_EQ(reset["days_left"], Value());
  EXPECT_EQ(reset["words_per_day"], Value());
  EXPECT_GE(*parse_rfc3339(reset["session_started_at"].get<std::string>()),
            *parse_rfc3339(typed["session_started_at"].get<std::string>()));
}

TEST_F(GoalCommands, StatsReportTheHistory) {
  {
    auto session = state->session->write();
    session->project->stats[Date{2020, 1, 1}] = {40, 2};
  }
  const Date before = Date::today_local();
  const Value report = bench.ok("get_writing_stats");
  const Date after = Date::today_local();
  EXPECT_EQ(report["total_added"], 40);
  EXPECT_EQ(report["history"], Value::array({Value{{"date", "2020-01-01"}, {"added", 40}, {"removed", 2}}}));
  if (before == after) {
    EXPECT_EQ(report["today_date"], before.to_string());
  }
}

}  // namespace
}  // namespace wrenmoor::testing
