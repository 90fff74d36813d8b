#pragma once
// UTC instants (RFC 3339 with "Z"), calendar dates and the local day.
#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace wrenmoor {

struct Timestamp {
  std::int64_t seconds = 0;     // since 1970-01-01T00:00:00Z
  std::uint32_t nanos = 0;      // 0..999'999'999

  static Timestamp now();
  static Timestamp from_unix_nanos(std::int64_t ns);
  std::int64_t unix_nanos() const;
  // "2024-05-01T10:20:30Z", with 3, 6 or 9 fraction digits when needed.
  std::string to_rfc3339() const;
  auto operator<=>(const Timestamp&) const = default;
};

// Accepts RFC 3339 date-times with any offset (converted to UTC). The error
// is the parser's reason, used inside the reader's refusal texts.
std::expected<Timestamp, std::string> parse_rfc3339(std::string_view text);

struct Date {
  std::int32_t year = 1970;
  std::uint8_t month = 1;  // 1..12
  std::uint8_t day = 1;    // 1..31
  static Date today_local();
  std::string to_string() const;  // "YYYY-MM-DD"
  // Days since 1970-01-01 and back: stepping by calendar date, which no
  // daylight-saving change can shift.
  std::int64_t day_number() const;
  static Date from_day_number(std::int64_t days);
  Date plus_days(std::int64_t days) const { return from_day_number(day_number() + days); }
  auto operator<=>(const Date&) const = default;
};

// "YYYY-MM-DD"; refuses impossible dates such as February 30th.
std::expected<Date, std::string> parse_date(std::string_view text);

}  // namespace wrenmoor
