/*
 * Checks that timestamps and calendar dates survive the trip from text to numbers and back. A
 * Timestamp holds whole seconds since 1970 in UTC plus nanoseconds, so offsets in the text are
 * folded in on parsing and output ends in Z. Most tables pair a text with its expected result, and
 * separate lists hold malformed or out-of-range texts.
 */
#include "json/time.h"

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

// The fraction is written with none, three, six or nine digits, whichever is the fewest that loses
// nothing: half a second gives .500 and one nanosecond gives .000000001.
TEST(Timestamp, WritesFewestFractionDigits) {
  struct Case {
    Timestamp t;
    const char* text;
  } cases[] = {
      {{0, 0}, "1970-01-01T00:00:00Z"},
      {{1714558830, 0}, "2024-05-01T10:20:30Z"},
      {{1714558830, 500'000'000}, "2024-05-01T10:20:30.500Z"},
      {{1714558830, 123'456'000}, "2024-05-01T10:20:30.123456Z"},
      {{1714558830, 1}, "2024-05-01T10:20:30.000000001Z"},
      {{951782400, 0}, "2000-02-29T00:00:00Z"},
      {{-1, 0}, "1969-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.to_rfc3339(), c.text);
    auto back = parse_rfc3339(c.text);
    ASSERT_TRUE(back) << c.text << ": " << back.error();
    EXPECT_EQ(*back, c.t) << c.text;
  }
}

// UTC is the local time minus the offset, so 00:20:30.25 at -05:30 becomes 05:50:30.250. The shift
// may cross into another year. A space or a small t or z is accepted, and a tenth fraction digit
// is dropped.
TEST(Timestamp, OffsetsAndLenientForms) {
  struct Case {
    const char* text;
    const char* utc;
  } cases[] = {
      {"2024-05-01T12:20:30+02:00", "2024-05-01T10:20:30Z"},
      {"2024-05-01T00:20:30.25-05:30", "2024-05-01T05:50:30.250Z"},
      {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00Z"},
      {"2024-05-01 10:20:30z", "2024-05-01T10:20:30Z"},
      {"2024-05-01t10:20:30.1234567891Z", "2024-05-01T10:20:30.123456789Z"},
  };
  for (const auto& c : cases) {
    auto t = parse_rfc3339(c.text);
    ASSERT_TRUE(t) << c.text << ": " << t.error();
    EXPECT_EQ(t->to_rfc3339(), c.utc) << c.text;
  }
}

TEST(Timestamp, RefusesMalformedText) {
  const char* bad[] = {"", "2024-05-01", "2024-05-01T10:20:30", "2024-05-01T10:20:30+0200",
                       "2024-13-01T10:20:30Z", "2024-02-30T10:20:30Z", "2024-05-01T24:00:00Z",
                       "2024-05-01T10:20:30.Z", "2024-05-01T10:20:30Zx", "today"};
  for (const char* text : bad) {
    auto t = parse_rfc3339(text);
    ASSERT_FALSE(t) << text;
    // The wording is left open here; only an empty message fails.
    EXPECT_FALSE(t.error().empty());
  }
}

TEST(Timestamp, OffsetsCannotLeaveTheFourDigitYears) {
  // Written back these would read "-0001-..." or "10000-...", which no reader takes.
  for (const char* text : {"0000-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00"}) {
    // 00:30 at +01:00 is 23:30 on the day before year 0 begins, and 23:30 at -01:00 is 00:30 on
    // the first day of year 10000.
    auto t = parse_rfc3339(text);
    ASSERT_FALSE(t) << text;
    EXPECT_EQ(t.error(), "date-time is out of range");
  }
  for (const char* text : {"0000-01-01T00:00:00Z", "9999-12-31T23:59:59.999Z"}) {
    auto t = parse_rfc3339(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(parse_rfc3339(t->to_rfc3339()), t) << text;
  }
}

TEST(Timestamp, UnixNanos) {
  // Seconds round down and the nanoseconds count up from there: -1 s plus 999'999'999 ns is -1 ns.
  EXPECT_EQ(Timestamp::from_unix_nanos(-1), (Timestamp{-1, 999'999'999}));
  EXPECT_EQ(Timestamp::from_unix_nanos(1'500'000'000).unix_nanos(), 1'500'000'000);
  const Timestamp now = Timestamp::now();
  // This value falls in November 2023, so the test needs a machine clock set later than that.
  EXPECT_GT(now.seconds, 1'700'000'000);
  EXPECT_EQ(parse_rfc3339(now.to_rfc3339()).value(), now);
}

TEST(Date, ParsesAndRefuses) {
  EXPECT_EQ(parse_date("2025-03-09").value(), (Date{2025, 3, 9}));
  EXPECT_EQ(parse_date("2024-02-29").value().to_string(), "2024-02-29");
  EXPECT_EQ(parse_date("2023-02-29").error(), "day 29 does not exist in 2023-02");
  EXPECT_EQ(parse_date("2024-02-30").error(), "day 30 does not exist in 2024-02");
  // 1900 is no leap year, being divisible by 100 but not by 400.
  for (const char* text : {"", "today", "2024-1-01", "2024-00-10", "2024-04-31", "2024-01-01T", "1900-02-29"}) {
    EXPECT_FALSE(parse_date(text)) << text;
  }
  const Date today = Date::today_local();
  EXPECT_EQ(parse_date(today.to_string()).value(), today);
}

TEST(Date, StepsByCalendarDay) {
  EXPECT_EQ((Date{1970, 1, 1}).day_number(), 0);
  EXPECT_EQ((Date{2024, 2, 28}).plus_days(1), (Date{2024, 2, 29}));
  EXPECT_EQ((Date{2024, 3, 1}).plus_days(-1), (Date{2024, 2, 29}));
  EXPECT_EQ((Date{2023, 12, 31}).plus_days(1), (Date{2024, 1, 1}));
  EXPECT_EQ((Date{1969, 12, 31}).day_number(), -1);
  // Clocks go forward in much of Europe on 30 March 2025. Day numbers count calendar days, so a
  // 23-hour day still counts as one.
  EXPECT_EQ((Date{2025, 3, 30}).day_number() - (Date{2025, 3, 29}).day_number(), 1);
}

}  // namespace
}  // namespace wrenmoor
