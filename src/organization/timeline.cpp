/*
 * Edits the project's timeline events and orders them by their free-text dates. Saving cleans the
 * event and then replaces the one with its id or appends it, without sorting the stored list.
 * Sorting is a separate step: sort_key pulls numbers out of date and time with parse_date_numbers,
 * compare_keys ranks two keys, and sort_timeline_events makes one key per event so that the
 * parsing is not repeated for each comparison. compare_timeline_events applies the same rules to a
 * single pair.
 */
#include "organization/timeline.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

#include <unicode/uchar.h>

#include "base/ascii.h"
#include "json/utf8.h"
#include "json/write.h"
#include "project/model/word_count.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

std::string trimmed(std::string_view text) { return std::string(trim_white_space(text)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Alphabetic or numeric by the Unicode properties.
bool is_letter_or_digit(char32_t c) {
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// The code point that ends right before byte `end`, if it is well formed.
std::optional<char32_t> code_point_before(std::string_view text, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && end - start < 4) {
    --start;
    // Stops at the first byte that does not continue a character, four bytes back at the furthest.
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  std::size_t i = start;
  std::optional<char32_t> c = next_code_point(text, i);
  // Decoding must end exactly at `end`; otherwise the bytes before it are no whole character.
  if (i != end) return std::nullopt;
  return c;
}

// What the sort compares, worked out once per event.
struct SortKey {
  bool dated = false;
  std::vector<std::int64_t> date_numbers;
  std::string date_lower;
  std::vector<std::int64_t> time_numbers;
  // Points into the caller's events, which must stay put while keys are compared, since time and
  // title are read through it.
  const TimelineEvent* event = nullptr;
};

SortKey sort_key(const TimelineEvent& event) {
  return {!event.date.empty(), parse_date_numbers(event.date), ascii_lowercase(event.date),
          parse_date_numbers(event.time), &event};
}

std::weak_ordering compare_numbers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  // A list that is the start of another comes first: 1999 before 1999, 5.
  return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}

std::weak_ordering compare_bytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

// Dated events come before undated ones. Numbers outrank text, so "2 May" precedes "10 May",
// though the text alone would order them the other way.
std::weak_ordering compare_keys(const SortKey& a, const SortKey& b) {
  if (a.dated != b.dated) return a.dated ? std::weak_ordering::less : std::weak_ordering::greater;
  if (auto c = compare_numbers(a.date_numbers, b.date_numbers); c != 0) return c;
  if (auto c = compare_bytes(a.date_lower, b.date_lower); c != 0) return c;
  if (auto c = compare_numbers(a.time_numbers, b.time_numbers); c != 0) return c;
  if (auto c = compare_bytes(a.event->time, b.event->time); c != 0) return c;
  return compare_bytes(a.event->title, b.event->title);
}

}  // namespace

void clean_timeline_event(TimelineEvent& event) {
  event.title = trimmed(event.title);
  if (event.title.empty()) event.title = std::string(kUntitledEvent);
  event.date = trimmed(event.date);
  event.time = trimmed(event.time);
  event.track = trimmed(event.track);
  std::unordered_set<Uuid> seen;
  std::erase_if(event.characters, [&](const Uuid& id) { return !seen.insert(id).second; });
}

void save_timeline_event(Project& project, TimelineEvent event) {
  clean_timeline_event(event);
  auto& list = project.timeline;
  auto it = std::find_if(list.begin(), list.end(), [&](const TimelineEvent& e) { return e.id == event.id; });
  if (it != list.end()) {
    *it = std::move(event);
  } else {
    list.push_back(std::move(event));
  }
  project.manifest.modified_at = Timestamp::now();
}

void delete_timeline_event(Project& project, const Uuid& id) {
  std::erase_if(project.timeline, [&](const TimelineEvent& e) { return e.id == id; });
  project.manifest.modified_at = Timestamp::now();
}

std::vector<std::int64_t> parse_date_numbers(std::string_view text) {
  text = trim_white_space(text);
  std::vector<std::int64_t> numbers;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < text.size();) {
    if (!is_digit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      const int digit = text[i] - '0';
      // The test is made before multiplying, so the sum cannot overflow. For the last digit of
      // 9223372036854775807 the limit is 922337203685477580, which just fits; an 8 there lowers it
      // by one and the value becomes kMax. Remaining digits are still consumed.
      if (value > (kMax - digit) / 10) overflow = true;
      if (!overflow) value = value * 10 + digit;
    }
    if (overflow) value = kMax;
    // A minus counts for the first number alone, and not after a letter or digit: "-44-03-15"
    // gives -44, 3, 15, while "May-5" gives 5.
    if (numbers.empty() && start > 0 && text[start - 1] == '-') {
      const std::optional<char32_t> before = start == 1 ? std::nullopt : code_point_before(text, start - 1);
      if (start == 1 || !before || !is_letter_or_digit(*before)) value = -value;
    }
    numbers.push_back(value);
  }
  return numbers;
}

std::weak_ordering compare_timeline_events(const TimelineEvent& a, const TimelineEvent& b) {
  return compare_keys(sort_key(a), sort_key(b));
}

void sort_timeline_events(std::vector<TimelineEvent>& events) {
  std::vector<SortKey> keys;
  keys.reserve(events.size());
  for (const TimelineEvent& event : events) keys.push_back(sort_key(event));
  // Stable, so events with equal keys keep the order they had.
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) { return compare_keys(a, b) < 0; });
  std::vector<TimelineEvent> sorted;
  sorted.reserve(events.size());
  // The pointer's distance from data() is the event's index. Moving starts after the sort, because
  // comparisons still read the events' time and title.
  for (const SortKey& key : keys) sorted.push_back(std::move(events[static_cast<std::size_t>(key.event - events.data())]));
  events = std::move(sorted);
}

std::string timeline_events_to_json(const std::vector<TimelineEvent>& events) {
  std::string out;
  json::Writer w(out);
  write_timeline_list(w, events);
  return out;
}

}  // namespace wrenmoor
