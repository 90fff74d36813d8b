/*
 * Checks how free-text dates are turned into numbers, how timeline events are ordered and how they
 * are saved and deleted. Sorting compares date numbers first and falls back on the date text, the
 * time and then the title, with undated events last. The editing tests go through
 * save_timeline_event and delete_timeline_event on a SampleProject and read the stored timeline,
 * where an event is recognised by its id.
 */
#include "organization/timeline.h"

#include <gtest/gtest.h>

#include <limits>

#include "sample.h"

namespace wrenmoor::testing {
namespace {

using Numbers = std::vector<std::int64_t>;

TEST(TimelineDates, NumbersOfFreeTextDates) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // A "-" is a sign only before the first number and only when no letter or digit stands in front
  // of it, so the dashes in "2026-05-14" just separate. A number that is too large stops at kMax,
  // and the sign is applied after that, which gives -kMax rather than the lowest value.
  const std::pair<std::string, Numbers> cases[] = {
      {"2026-05-14", {2026, 5, 14}},
      {"Day 3", {3}},
      {"12:30", {12, 30}},
      {"-44", {-44}},
      {"  -44 BC", {-44}},
      {"Year -500", {-500}},
      {"A-5", {5}},
      {"\u00e9-5", {5}},        // the "-" follows a letter
      {"\u0663-5", {5}},        // ... or a digit of another script (which is no number here)
      {"(-5) -6", {-5, 6}},    // only the first number may be negative
      {"12345678901234567890123 and 4", {kMax, 4}},
      {"-99999999999999999999", {-kMax}},
      {"", {}},
      {"spring", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_date_numbers(text), expected) << text;
}

TimelineEvent event(std::string title, std::string date, std::string time = "") {
  TimelineEvent e;
  e.id = Uuid::new_v4();
  e.title = std::move(title);
  e.date = std::move(date);
  e.time = std::move(time);
  return e;
}

// Takes the events by value, because sorting works in place and the case table is const.
std::vector<std::string> sorted_titles(std::vector<TimelineEvent> events) {
  sort_timeline_events(events);
  std::vector<std::string> titles;
  for (const TimelineEvent& e : events) titles.push_back(e.title);
  return titles;
}

TEST(TimelineOrder, StoryOrder) {
  using Titles = std::vector<std::string>;
  // Numbers decide before text: 3 comes before 10, and 2026 alone before 2026, 5, 14. When they
  // are equal, the date text decides, so "2026-05-03" comes before "2026-5-3". The last case
  // clamps both dates to the same number, and then "1" sorts before "9".
  const std::pair<std::vector<TimelineEvent>, Titles> cases[] = {
      {{event("undated", "", "01:00"), event("dated", "Day 9", "23:00")}, {"dated", "undated"}},
      {{event("ten", "Day 10"), event("three", "Day 3")}, {"three", "ten"}},
      {{event("200", "Year 200"), event("-500", "Year -500"), event("2", "2"), event("-44", "-44")},
       {"-500", "-44", "2", "200"}},
      {{event("may 14", "2026-05-14"), event("5-3", "2026-5-3"), event("05-03", "2026-05-03")},
       {"05-03", "5-3", "may 14"}},
      {{event("day", "2026-05-14"), event("year", "2026")}, {"year", "day"}},
      {{event("b", "DAY 3", "9:00"), event("a", "Day 3", "10:00")}, {"b", "a"}},
      {{event("late", "", "21:30"), event("early", "", "8:15")}, {"early", "late"}},
      {{event("b", "x", "1"), event("a", "x", "01")}, {"a", "b"}},  // equal numbers: the time bytes
      {{event("z", "Day 1"), event("m", "day 1")}, {"m", "z"}},     // equal dates, then titles
      {{event("big", "12345678901234567890123"), event("max", "9223372036854775807")}, {"big", "max"}},
  };
  for (const auto& [events, expected] : cases) EXPECT_EQ(sorted_titles(events), expected) << expected.front();
}

TEST(TimelineOrder, EqualEventsKeepTheirStoredOrderAlsoInLongLists) {
  SampleProject sample;
  std::vector<TimelineEvent> events;
  // The events differ only in date and id, so the ids show whether equal ones were swapped. Thirty
  // is more than the short ranges that common std::sort implementations handle by insertion, where
  // the order could survive by luck.
  for (int i = 0; i < 30; ++i) events.push_back(event("same", i % 2 ? "Day 2" : "Day 1"));
  for (const TimelineEvent& e : events) save_timeline_event(sample.project, e);
  save_timeline_event(sample.project, events[4]);  // saved again: keeps its place
  std::vector<TimelineEvent> sorted = sample.project.timeline;
  sort_timeline_events(sorted);
  std::vector<Uuid> expected;
  // The even positions hold Day 1 and the odd ones Day 2, so the ids must come as 0, 2, up to 28
  // and then 1, 3, up to 29.
  for (int day : {0, 1}) {
    for (int i = day; i < 30; i += 2) expected.push_back(events[static_cast<std::size_t>(i)].id);
  }
  std::vector<Uuid> got;
  for (const TimelineEvent& e : sorted) got.push_back(e.id);
  EXPECT_EQ(got, expected);
  // The id is no tie-breaker: two events that differ in nothing else compare as equivalent, which
  // leaves their order to the stable sort.
  EXPECT_EQ(compare_timeline_events(events[0], events[2]), std::weak_ordering::equivalent);
}

TEST(TimelineEdits, SavingCleansAndReplacesInPlace) {
  SampleProject sample;
  const Uuid mara = Uuid::new_v4(), tom = Uuid::new_v4();
  // A title that is blank after trimming gets the standard name. Date, time and track are trimmed,
  // while description and colour are stored exactly as sent.
  TimelineEvent first = event(" \t", "  Day 3 ", " 21:30 ");
  first.track = "  B story ";
  first.description = "  as sent  ";
  first.color = " #fff ";
  first.characters = {mara, tom, mara};
  save_timeline_event(sample.project, first);
  save_timeline_event(sample.project, event("Second", ""));
  // Refers into the timeline, so it is read only before the next save or push_back, which may move
  // the elements.
  const TimelineEvent& stored = sample.project.timeline.front();
  EXPECT_EQ(stored.title, "Untitled event");
  EXPECT_EQ(stored.date, "Day 3");
  EXPECT_EQ(stored.time, "21:30");
  EXPECT_EQ(stored.track, "B story");
  EXPECT_EQ(stored.description, "  as sent  ");
  EXPECT_EQ(stored.color, " #fff ");
  EXPECT_EQ(stored.characters, (std::vector<Uuid>{mara, tom}));

  first.title = "Renamed";
  save_timeline_event(sample.project, first);
  ASSERT_EQ(sample.project.timeline.size(), 2u);
  EXPECT_EQ(sample.project.timeline.front().title, "Renamed");

  // Puts a second entry with the same id into the list directly, since saving would replace the
  // first. The deletion must remove both and leave "Second".
  sample.project.timeline.push_back(sample.project.timeline.front());
  delete_timeline_event(sample.project, first.id);
  ASSERT_EQ(sample.project.timeline.size(), 1u);
  EXPECT_EQ(sample.project.timeline.front().title, "Second");
}

}  // namespace
}  // namespace wrenmoor::testing
