#pragma once
// The story timeline: events kept in the order they were first saved, sent in
// story order worked out from their free-text dates and times.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/uuid.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::string_view kUntitledEvent = "Untitled event";

// Title trimmed ("Untitled event" when nothing is left), date, time and track
// trimmed, repeated characters dropped. Description and colour stay as sent.
void clean_timeline_event(TimelineEvent& event);

// Stores a cleaned event in the place of the first one with its id, or at the
// end; stamps the project.
void save_timeline_event(Project& project, TimelineEvent event);
// Removes every event with the id; stamps the project either way.
void delete_timeline_event(Project& project, const Uuid& id);

// Every run of the digits 0–9 of the trimmed text, as a signed number
// (9223372036854775807 when it does not fit). The first is negative when a
// "-" stands right before it, at the start or after a character that is
// neither a letter nor a digit: "Year -500" gives −500, "A-5" gives 5.
std::vector<std::int64_t> parse_date_numbers(std::string_view text);

// Dated before undated; then the date's numbers, the lower-cased date, the
// time's numbers, the time and the title. less: `a` goes first.
std::weak_ordering compare_timeline_events(const TimelineEvent& a, const TimelineEvent& b);

// A stable sort by compare_timeline_events: equal events keep their order.
void sort_timeline_events(std::vector<TimelineEvent>& events);

// The compact JSON array of the events, as the replies send it.
std::string timeline_events_to_json(const std::vector<TimelineEvent>& events);

}  // namespace wrenmoor
