#include "writing/stats/report.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <limits>

namespace wrenmoor {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();

std::uint32_t saturated(std::uint64_t n) { return static_cast<std::uint32_t>(std::min(n, kMax)); }

// Consecutive written days ending with `start`, walking the history back.
std::uint32_t streak_ending(const WritingStats& history, const Date& start) {
  auto it = history.find(start);
  if (it == history.end()) return 0;
  std::uint32_t streak = 0;
  std::int64_t expected = start.day_number();
  while (it->second.added > 0 && it->first.day_number() == expected) {
    ++streak;
    --expected;
    if (it == history.begin()) break;
    --it;
  }
  return streak;
}

// Writes `width` digits of n, zero-padded, and returns the end.
char* put_digits(char* p, unsigned n, int width) {
  for (int i = width - 1; i >= 0; --i, n /= 10) p[i] = static_cast<char>('0' + n % 10);
  return p + width;
}

char* put_text(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }

// Ten years of history are thousands of rows of one fixed shape, all ASCII:
// each row is formatted in place and handed to the writer whole.
void write_history(json::Writer& w, const std::vector<std::pair<Date, DayStats>>& history) {
  w.begin_array();
  for (const auto& [date, day] : history) {
    char row[128];
    char* p = put_text(row, R"({"date":")");
    if (date.year >= 0 && date.year <= 9999) {
      p = put_digits(p, static_cast<unsigned>(date.year), 4);
      *p++ = '-';
      p = put_digits(p, date.month, 2);
      *p++ = '-';
      p = put_digits(p, date.day, 2);
    } else {
      p = put_text(p, date.to_string());
    }
    p = put_text(p, R"(","added":)");
    p = std::to_chars(p, p + 10, day.added).ptr;
    p = put_text(p, R"(,"removed":)");
    p = std::to_chars(p, p + 10, day.removed).ptr;
    *p++ = '}';
    w.raw(std::string_view(row, static_cast<std::size_t>(p - row)));
  }
  w.end_array();
}

}  // namespace

std::uint32_t sum_added_since(const WritingStats& history, const Date& today, std::uint32_t days) {
  if (days == 0) return 0;
  std::uint64_t total = 0;
  for (auto it = history.lower_bound(today.plus_days(1 - static_cast<std::int64_t>(days)));
       it != history.end() && it->first <= today; ++it) {
    total += it->second.added;
  }
  return saturated(total);
}

StatsReport build_stats_report(const WritingStats& history, const Date& today) {
  StatsReport report;
  report.today_date = today;
  report.history.assign(history.begin(), history.end());
  std::uint64_t added = 0;
  std::uint64_t removed = 0;
  std::uint64_t written = 0;
  std::uint32_t run = 0;
  std::int64_t previous = 0;
  for (const auto& [date, day] : history) {
    removed += day.removed;
    if (day.added == 0) continue;
    added += day.added;
    ++written;
    const std::int64_t number = date.day_number();
    run = (run > 0 && number == previous + 1) ? run + 1 : 1;
    previous = number;
    report.longest_streak = std::max(report.longest_streak, run);
    // Ascending order: on a tie the later day wins.
    if (!report.best_day || day.added >= report.best_day->words) report.best_day = BestDay{date, day.added};
  }
  report.total_added = saturated(added);
  report.total_removed = saturated(removed);
  report.days_written = saturated(written);
  report.average_per_writing_day = written == 0 ? 0 : static_cast<std::uint32_t>(report.total_added / written);
  if (auto it = history.find(today); it != history.end()) report.today = it->second.added;
  report.last_7_days = sum_added_since(history, today, 7);
  report.last_30_days = sum_added_since(history, today, 30);
  report.current_streak = streak_ending(history, report.today > 0 ? today : today.plus_days(-1));
  return report;
}

void write_stats_report(json::Writer& w, const StatsReport& r) {
  w.begin_object();
  w.key("today").u64(r.today).key("last_7_days").u64(r.last_7_days).key("last_30_days").u64(r.last_30_days);
  w.key("total_added").u64(r.total_added).key("total_removed").u64(r.total_removed);
  w.key("days_written").u64(r.days_written).key("average_per_writing_day").u64(r.average_per_writing_day);
  w.key("current_streak").u64(r.current_streak).key("longest_streak").u64(r.longest_streak);
  w.key("best_day");
  if (r.best_day) {
    w.begin_object().key("date").date(r.best_day->date).key("words").u64(r.best_day->words).end_object();
  } else {
    w.null();
  }
  w.key("history");
  write_history(w, r.history);
  w.key("today_date").date(r.today_date);
  w.end_object();
}

std::string serialize_stats_report(const StatsReport& report) {
  std::string out;
  out.reserve(256 + report.history.size() * 48);
  json::Writer w(out, json::Style::Compact);
  write_stats_report(w, report);
  return out;
}

}  // namespace wrenmoor
