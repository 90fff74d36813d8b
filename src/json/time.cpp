/*
 * Converts between calendar text and counted time: seconds since 1970 with nanoseconds for
 * instants, day numbers for dates. Both parsers run a Cursor over the text and share
 * read_date_parts; the instant parser goes on to the time, fraction and offset and reduces the
 * result to UTC. The two civil conversions are inverses and carry the date arithmetic in both
 * directions. Divisions of values that may be negative are corrected to round down, so times
 * before 1970 work as well.
 */
#include "json/time.h"

#include <chrono>
#include <ctime>

namespace wrenmoor {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // therefore belong to the year before.
  y -= m <= 2;
  // Rounds down to the 400-year cycle for negative years too: -1 gives -400 / 400 = -1, where
  // plain division would give 0. That keeps yoe within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. The term (153 * month + 2) / 5 gives the days before a month: 0
  // for March, 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A cycle has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For 1970-01-01
  // itself, era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The year is 64 bits wide because the seconds of a Timestamp can reach far beyond a 32-bit year.
struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of a
  // cycle: for doe 146096 it gives 145999 / 365 = 399, where 146000 would give 400, a year outside
  // the cycle.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following calendar year. Day 0 has yoe 369, era 4 and
  // month 1, so the year is 369 + 1600 + 1 = 1970.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12, since it indexes the table; read_date_parts checks it before calling.
unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// The width is a minimum, and the sign is not counted in it: -5 with width 4 gives "-0005", and a
// five-digit year is written in full.
void append_digits(std::string& out, std::int64_t value, int width) {
  if (value < 0) {
    out.push_back('-');
    value = -value;
  }
  char buf[24];
  int n = 0;
  // Digits are collected from the last to the first, then written out in reverse. The body runs at
  // least once, so 0 still yields a digit.
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

void append_date(std::string& out, std::int64_t y, unsigned m, unsigned d) {
  append_digits(out, y, 4);
  out.push_back('-');
  append_digits(out, m, 2);
  out.push_back('-');
  append_digits(out, d, 2);
}

// A cursor over the text with the parsers' common steps and reasons.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  // The '\0' at the end lets callers compare without a bounds check, but a NUL byte in the text
  // looks the same; at_end tells them apart.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  std::size_t pos() const { return pos_; }
  void advance() { ++pos_; }

  // Exactly `width` decimal digits.
  std::expected<unsigned, std::string> digits(int width) {
    unsigned v = 0;
    for (int i = 0; i < width; ++i) {
      if (at_end()) return std::unexpected(ended());
      const char c = text_[pos_];
      // On failure the cursor stays on the offending character, which unexpected_char then reads
      // and locates.
      if (c < '0' || c > '9') return std::unexpected(unexpected_char("a digit"));
      v = v * 10 + static_cast<unsigned>(c - '0');
      ++pos_;
    }
    return v;
  }

  std::expected<void, std::string> expect(char wanted) {
    if (at_end()) return std::unexpected(ended());
    if (text_[pos_] != wanted) return std::unexpected(unexpected_char(std::string("`") + wanted + "`"));
    ++pos_;
    return {};
  }

  std::string ended() const { return "premature end of input"; }
  // Must not be called at the end of the text, because it reads the current character; callers
  // test at_end first. Positions count bytes from 1, so the slash in "2024/05" is at position 5.
  std::string unexpected_char(std::string_view wanted) const {
    return "unexpected character `" + std::string(1, text_[pos_]) + "` at position " + std::to_string(pos_ + 1) +
           ", expected " + std::string(wanted);
  }
  std::string trailing() const { return "unexpected text after position " + std::to_string(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct DateParts {
  unsigned year, month, day;
};

// Leaves the cursor right after the day without requiring the end of the text, since a time may
// follow. Ranges are checked once all digits are read, so a syntax error is reported ahead of an
// impossible month or day.
std::expected<DateParts, std::string> read_date_parts(Cursor& in) {
  auto y = in.digits(4);
  if (!y) return std::unexpected(y.error());
  if (auto r = in.expect('-'); !r) return std::unexpected(r.error());
  auto m = in.digits(2);
  if (!m) return std::unexpected(m.error());
  if (auto r = in.expect('-'); !r) return std::unexpected(r.error());
  auto d = in.digits(2);
  if (!d) return std::unexpected(d.error());
  if (*m < 1 || *m > 12) return std::unexpected("month " + std::to_string(*m) + " is out of range");
  if (*d < 1 || *d > days_in_month(*y, *m)) {
    return std::unexpected("day " + std::to_string(*d) + " does not exist in " + std::to_string(*y) + "-" +
                           (*m < 10 ? "0" : "") + std::to_string(*m));
  }
  return DateParts{*y, *m, *d};
}

}  // namespace

Timestamp Timestamp::now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return from_unix_nanos(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

Timestamp Timestamp::from_unix_nanos(std::int64_t ns) {
  std::int64_t s = ns / kNanosPerSecond;
  std::int64_t rest = ns % kNanosPerSecond;
  // Keeps nanos within 0..999'999'999 before 1970: -1 ns divides into 0 s and -1 ns, which becomes
  // -1 s and 999'999'999 ns.
  if (rest < 0) {
    rest += kNanosPerSecond;
    --s;
  }
  return {s, static_cast<std::uint32_t>(rest)};
}

std::int64_t Timestamp::unix_nanos() const { return seconds * kNanosPerSecond + nanos; }

std::string Timestamp::to_rfc3339() const {
  std::int64_t days = seconds / 86400;
  std::int64_t secs = seconds % 86400;
  // The time of day has to be positive, so second -1 becomes day -1 and 86399, written
  // 1969-12-31T23:59:59Z.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  const Civil c = civil_from_days(days);
  std::string out;
  out.reserve(30);
  append_date(out, c.year, c.month, c.day);
  out.push_back('T');
  append_digits(out, secs / 3600, 2);
  out.push_back(':');
  append_digits(out, secs / 60 % 60, 2);
  out.push_back(':');
  append_digits(out, secs % 60, 2);
  if (nanos != 0) {
    // The fewest of 3, 6 or 9 digits that hold the value exactly.
    int width = 9;
    std::uint32_t shown = nanos;
    // 500'000'000 ns is shown as ".500" and 120'000 ns as ".000120"; the padding in append_digits
    // restores the leading zeros.
    if (nanos % 1'000'000 == 0) {
      width = 3;
      shown = nanos / 1'000'000;
    } else if (nanos % 1'000 == 0) {
      width = 6;
      shown = nanos / 1'000;
    }
    out.push_back('.');
    append_digits(out, shown, width);
  }
  out.push_back('Z');
  return out;
}

std::expected<Timestamp, std::string> parse_rfc3339(std::string_view text) {
  Cursor in(text);
  auto date = read_date_parts(in);
  if (!date) return std::unexpected(date.error());
  if (in.at_end()) return std::unexpected(in.ended());
  if (const char sep = in.peek(); sep == 'T' || sep == 't' || sep == ' ') in.advance();
  else return std::unexpected(in.unexpected_char("`T`"));
  auto hour = in.digits(2);
  if (!hour) return std::unexpected(hour.error());
  if (auto r = in.expect(':'); !r) return std::unexpected(r.error());
  auto minute = in.digits(2);
  if (!minute) return std::unexpected(minute.error());
  if (auto r = in.expect(':'); !r) return std::unexpected(r.error());
  auto second = in.digits(2);
  if (!second) return std::unexpected(second.error());
  // A leap second (60) counts as the first second of the next minute.
  if (*hour > 23 || *minute > 59 || *second > 60) return std::unexpected("time of day is out of range");

  std::uint32_t nanos = 0;
  if (in.peek() == '.') {
    in.advance();
    int count = 0;
    while (!in.at_end() && in.peek() >= '0' && in.peek() <= '9') {
      // Digits after the ninth are read but dropped, so the fraction is truncated, not rounded,
      // and nanos cannot overflow.
      if (count < 9) nanos = nanos * 10 + static_cast<std::uint32_t>(in.peek() - '0');
      ++count;
      in.advance();
    }
    if (count == 0) return std::unexpected(in.at_end() ? in.ended() : in.unexpected_char("a digit"));
    // Scales a short fraction up to nanoseconds: ".5" has one digit, and eight more factors of ten
    // make 500'000'000.
    for (int i = count; i < 9; ++i) nanos *= 10;
  }

  std::int64_t offset = 0;
  if (in.at_end()) return std::unexpected(in.ended());
  if (const char z = in.peek(); z == 'Z' || z == 'z') {
    in.advance();
  } else if (z == '+' || z == '-') {
    in.advance();
    auto oh = in.digits(2);
    if (!oh) return std::unexpected(oh.error());
    if (auto r = in.expect(':'); !r) return std::unexpected(r.error());
    auto om = in.digits(2);
    if (!om) return std::unexpected(om.error());
    if (*oh > 23 || *om > 59) return std::unexpected("offset is out of range");
    offset = (static_cast<std::int64_t>(*oh) * 60 + *om) * 60;
    // The sign is applied to hours and minutes together, so "-00:30" gives -1800 seconds although
    // its hour is zero.
    if (z == '-') offset = -offset;
  } else {
    return std::unexpected(in.unexpected_char("`Z` or an offset"));
  }
  if (!in.at_end()) return std::unexpected(in.trailing());

  const std::int64_t days = days_from_civil(date->year, date->month, date->day);
  // Local time is UTC plus the offset, so the offset is subtracted: 10:00+02:00 becomes 08:00Z.
  const std::int64_t seconds = days * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
  // An offset can carry the instant out of the four-digit years; it would
  // then be written in a form no reader takes back.
  static const std::int64_t kFirst = days_from_civil(0, 1, 1) * 86400;
  static const std::int64_t kLast = days_from_civil(9999, 12, 31) * 86400 + 86399;
  // "0000-01-01T00:00:00+01:00" falls an hour before kFirst and is refused, as is a leap second at
  // the end of 9999, one second past kLast.
  if (seconds < kFirst || seconds > kLast) return std::unexpected("date-time is out of range");
  return Timestamp{seconds, nanos};
}

Date Date::today_local() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>(local.tm_mday)};
}

std::int64_t Date::day_number() const { return days_from_civil(year, month, day); }

// Going through day numbers is what lets plus_days cross months: 2024-02-28 plus 2 is 2024-03-01.
Date Date::from_day_number(std::int64_t days) {
  const Civil c = civil_from_days(days);
  return {static_cast<std::int32_t>(c.year), static_cast<std::uint8_t>(c.month), static_cast<std::uint8_t>(c.day)};
}

std::string Date::to_string() const {
  std::string out;
  out.reserve(10);
  append_date(out, year, month, day);
  return out;
}

std::expected<Date, std::string> parse_date(std::string_view text) {
  Cursor in(text);
  auto parts = read_date_parts(in);
  if (!parts) return std::unexpected(parts.error());
  if (!in.at_end()) return std::unexpected(in.trailing());
  return Date{static_cast<std::int32_t>(parts->year), static_cast<std::uint8_t>(parts->month),
              static_cast<std::uint8_t>(parts->day)};
}

}  // namespace wrenmoor
