#pragma once
// The statistics report over the word history: today, the last 7 and 30
// days, totals, streaks and the best day.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/time.h"
#include "json/write.h"
#include "project/model/records.h"

namespace wrenmoor {

struct BestDay {
  Date date;
  std::uint32_t words = 0;
  bool operator==(const BestDay&) const = default;
};

struct StatsReport {
  std::uint32_t today = 0;
  std::uint32_t last_7_days = 0;
  std::uint32_t last_30_days = 0;
  std::uint32_t total_added = 0;
  std::uint32_t total_removed = 0;
  std::uint32_t days_written = 0;
  std::uint32_t average_per_writing_day = 0;
  std::uint32_t current_streak = 0;
  std::uint32_t longest_streak = 0;
  std::optional<BestDay> best_day;
  std::vector<std::pair<Date, DayStats>> history;  // ascending
  Date today_date;
  bool operator==(const StatsReport&) const = default;
};

// The words added over the `days` calendar days that end with today
// (saturating); entries after today count in none.
std::uint32_t sum_added_since(const WritingStats& history, const Date& today, std::uint32_t days);

// A written day is one whose `added` is above 0. The current streak counts
// back from today, or from yesterday while nothing is written today yet.
StatsReport build_stats_report(const WritingStats& history, const Date& today);

void write_stats_report(json::Writer& w, const StatsReport& report);
std::string serialize_stats_report(const StatsReport& report);

}  // namespace wrenmoor
