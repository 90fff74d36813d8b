#include "writing/stats/report.h"

#include <gtest/gtest.h>

#include <limits>

namespace wrenmoor {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

TEST(StatsReport, StreaksCountWrittenDaysOnly) {
  // 1–3 June written, 4 June only removals.
  WritingStats history{{{2025, 6, 1}, {100, 0}}, {{2025, 6, 2}, {50, 5}}, {{2025, 6, 3}, {70, 0}},
                       {{2025, 6, 4}, {0, 40}}};
  StatsReport report = build_stats_report(history, Date{2025, 6, 4});
  EXPECT_EQ(report.current_streak, 3u);  // counted from yesterday
  EXPECT_EQ(report.longest_streak, 3u);
  EXPECT_EQ(report.today, 0u);
  EXPECT_EQ(report.days_written, 3u);
  EXPECT_EQ(report.total_removed, 45u);
  EXPECT_EQ(report.average_per_writing_day, 73u);
  EXPECT_EQ(build_stats_report(history, Date{2025, 6, 5}).current_streak, 0u);

  // Writing today continues the streak; a gap starts a new run.
  history[{2025, 6, 5}] = {10, 0};
  history[{2025, 6, 7}] = {10, 0};
  report = build_stats_report(history, Date{2025, 6, 5});
  EXPECT_EQ(report.current_streak, 1u);
  EXPECT_EQ(report.longest_streak, 3u);
  EXPECT_EQ(build_stats_report(history, Date{2025, 6, 7}).current_streak, 1u);
}

TEST(StatsReport, WindowsEndWithTodayAndSkipTheFuture) {
  const Date today{2025, 3, 31};
  WritingStats history;
  history[today.plus_days(-6)] = {10, 0};
  history[today.plus_days(-7)] = {100, 0};
  history[today.plus_days(-29)] = {1000, 0};
  history[today.plus_days(-30)] = {10000, 0};
  history[today] = {1, 0};
  history[today.plus_days(2)] = {100000, 0};  // a clock set back
  const StatsReport report = build_stats_report(history, today);
  EXPECT_EQ(report.today, 1u);
  EXPECT_EQ(report.last_7_days, 11u);
  EXPECT_EQ(report.last_30_days, 1111u);
  EXPECT_EQ(report.total_added, 111111u);
  EXPECT_EQ(report.current_streak, 1u);
  EXPECT_EQ(report.best_day, (BestDay{today.plus_days(2), 100000}));
  EXPECT_EQ(report.history.size(), 6u);
  EXPECT_EQ(report.history.back().first, today.plus_days(2));
  EXPECT_EQ(report.today_date, today);
}

TEST(StatsReport, EmptyTiesAndSaturation) {
  const StatsReport empty = build_stats_report({}, Date{2025, 1, 1});
  EXPECT_EQ(empty.best_day, std::nullopt);
  EXPECT_EQ(empty.average_per_writing_day, 0u);
  EXPECT_EQ(empty.current_streak, 0u);
  EXPECT_EQ(empty.longest_streak, 0u);
  EXPECT_EQ(serialize_stats_report(empty),
            R"({"today":0,"last_7_days":0,"last_30_days":0,"total_added":0,"total_removed":0,"days_written":0,)"
            R"("average_per_writing_day":0,"current_streak":0,"longest_streak":0,"best_day":null,"history":[],)"
            R"("today_date":"2025-01-01"})");

  const WritingStats history{{{2024, 12, 30}, {kMax, kMax}}, {{2024, 12, 31}, {kMax, 0}}, {{2025, 1, 1}, {0, 0}}};
  const StatsReport full = build_stats_report(history, Date{2025, 1, 1});
  EXPECT_EQ(full.best_day, (BestDay{{2024, 12, 31}, kMax}));  // the later of two equal days
  EXPECT_EQ(full.total_added, kMax);
  EXPECT_EQ(full.last_7_days, kMax);
  EXPECT_EQ(full.average_per_writing_day, kMax / 2);
  EXPECT_EQ(full.current_streak, 2u);
  EXPECT_EQ(full.history.size(), 3u);  // the day of zeros too
  const std::string text = serialize_stats_report(full);
  EXPECT_NE(text.find(R"("best_day":{"date":"2024-12-31","words":4294967295})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"date":"2025-01-01","added":0,"removed":0}])"), std::string::npos) << text;
}

}  // namespace
}  // namespace wrenmoor
