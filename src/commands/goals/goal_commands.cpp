#include "commands/goals/goal_commands.h"

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "writing/stats/goals.h"
#include "writing/stats/report.h"

namespace wrenmoor {

// Each command reads today's date once, inside the lock.
namespace {

Answer reply_goals(const AppResult<WritingGoals>& goals) { return reply_json(goals, write_goals); }

Answer get_writing_goals(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_goals(read_open_project(**state, [](const Project& project) -> AppResult<WritingGoals> {
    return compute_goals(project, Date::today_local());
  }));
}

Answer set_writing_goals_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto args = ctx.args.required("args", read_writing_goals_args);
  if (!args) return std::unexpected(args.error());
  auto deadline = parse_deadline(args->deadline);
  if (!deadline) return reject(deadline.error());
  return reply_goals(edit_open_project(**state, [&](Project& project) -> AppResult<WritingGoals> {
    set_writing_goals(project, args->project_goal, args->session_goal, *deadline);
    return compute_goals(project, Date::today_local());
  }));
}

Answer reset_writing_session_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  // The session counters are never saved: the dirty flag stays as it was.
  return reply_goals(edit_open_project(
      **state,
      [](Project& project) -> AppResult<WritingGoals> {
        reset_writing_session(project);
        return compute_goals(project, Date::today_local());
      },
      Marks::Nothing));
}

Answer get_writing_stats(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto report = read_open_project(**state, [](const Project& project) -> AppResult<StatsReport> {
    return build_stats_report(project.stats, Date::today_local());
  });
  return reply_json(report, write_stats_report);
}

}  // namespace

void register_goal_commands(CommandRouter& router) {
  router.add("get_writing_goals", get_writing_goals);
  router.add("set_writing_goals", set_writing_goals_command);
  router.add("reset_writing_session", reset_writing_session_command);
  router.add("get_writing_stats", get_writing_stats);
}

}  // namespace wrenmoor
