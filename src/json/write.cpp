/*
 * Turns values into JSON text appended to a string the caller owns. Before a value or a name is
 * written, before_value places the comma and line break it needs, guided by one flag per open
 * container and by a mark that a name is waiting for its value. Numbers and strings are laid out
 * by free functions that also work without a Writer. The caller keeps begins and ends paired and
 * writes a key before each object member.
 */
#include "json/write.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "json/utf8.h"

namespace wrenmoor::json {
namespace {

// Lays out the shortest round-trip digits of a finite number: positional
// when the leading digit's decimal exponent is in -6..12 (or always, when
// asked), else d.ddde±x.
template <class F>
void append_float(std::string& out, F value, bool always_positional = false) {
  // This must come first: to_chars spells these values without an exponent, so the split at 'e'
  // below would find nothing.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  (void)ec;  // the buffer is large enough for any float or double
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  // The sign goes out first so that the rest deals with magnitudes only; negative zero keeps it
  // and ends as -0.0.
  if (text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t e_pos = text.find('e');
  const std::string_view mantissa = text.substr(0, e_pos);
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a '+' is stepped over: "e+13" is read from "13",
  // "e-07" from "-07".
  std::from_chars(text.data() + e_pos + 1 + (text[e_pos + 1] == '+'), text.data() + text.size(), exponent);
  // Digits without the point.
  char digits[24];
  // Shortest round-trip output has at most 17 digits for a double, which fits the array.
  std::size_t n = 0;
  for (char c : mantissa)
    if (c != '.') digits[n++] = c;

  if (always_positional || (exponent >= -6 && exponent <= 12)) {
    if (exponent < 0) {
      out += "0.";
      // For 1.5e-05 the digits are 15 and the exponent is -5, so four zeros follow the point:
      // 0.000015.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits, n);
    } else {
      // Number of digits before the point. 1200 has digits 12 and exponent 3, so whole is 4 and
      // two zeros are added: 1200.0. For 12.5 the digits 125 are split after whole = 2.
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (n <= whole) {
        out.append(digits, n);
        out.append(whole - n, '0');
        out += ".0";
      } else {
        out.append(digits, whole);
        out.push_back('.');
        out.append(digits + whole, n - whole);
      }
    }
    return;
  }
  out.push_back(digits[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(digits + 1, n - 1);
  }
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  char exp_buf[8];
  // to_chars gave the exponent at least two digits; writing it anew as an integer drops the
  // leading zero, so 1.5e-07 comes out as 1.5e-7.
  const auto exp_end = std::to_chars(exp_buf, exp_buf + sizeof exp_buf, std::abs(exponent)).ptr;
  out.append(exp_buf, exp_end);
}

template <class I>
void append_integer(std::string& out, I n) {
  // Enough for the 20 digits of the largest 64-bit unsigned number, or a sign and 19 digits.
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  out.append(buf, end);
}

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }


}  // namespace

void append_f32(std::string& out, float f) { append_float(out, f); }
void append_f64(std::string& out, double d) { append_float(out, d); }
void append_f64_positional(std::string& out, double d) { append_float(out, d, true); }

// Plain bytes are copied in whole runs, and a run is cut only where something must be replaced.
// For a"b the quote flushes "a", appends its escape and starts the next run at "b".
void append_escaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // start of the pending run of plain bytes
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Broken UTF-8 (an imported text in another encoding, say) would make
      // the written JSON unreadable: each broken piece becomes U+FFFD.
      std::size_t bad = 0;
      if (const std::size_t length = utf8_sequence_length(s, i, &bad); length > 0) {
        // A valid sequence stays part of the run. The index moves to its last byte, because the
        // loop adds one more.
        i += length - 1;
        continue;
      }
      out.append(s.data() + run, i - run);
      out += "\xEF\xBF\xBD";
      // Skips the broken piece, whose length is in bad. That length must be at least 1, or the
      // loop would stay on the same byte.
      i += bad - 1;
      run = i + 1;
      continue;
    }
    if (!needs_escape(c)) continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  // Flushes what follows the last replacement, or the whole text when nothing was replaced.
  out.append(s.data() + run, s.size() - run);
  out.push_back('"');
}

Writer::Writer(std::string& out, Style style) : out_(out), style_(style) {}

void Writer::newline_indent() {
  out_.push_back('\n');
  // Depth is the number of containers open right now, so has_items_ must be pushed or popped
  // before this is called.
  out_.append(2 * has_items_.size(), ' ');
}

void Writer::before_value() {
  // The comma and line break were already placed before the name, so its value follows directly.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A top-level value has no container, hence no separator and no indent.
  if (has_items_.empty()) return;
  if (has_items_.back()) out_.push_back(',');
  has_items_.back() = true;
  if (style_ == Style::Pretty) newline_indent();
}

Writer& Writer::begin_object() {
  before_value();
  out_.push_back('{');
  has_items_.push_back(false);
  return *this;
}

Writer& Writer::begin_array() {
  before_value();
  out_.push_back('[');
  has_items_.push_back(false);
  return *this;
}

Writer& Writer::end_object() {
  const bool had_items = has_items_.back();
  // Popped before the line break, so that the bracket lines up with the line that opened the
  // container. An empty container gets no break and stays {}.
  has_items_.pop_back();
  if (had_items && style_ == Style::Pretty) newline_indent();
  out_.push_back('}');
  return *this;
}

Writer& Writer::end_array() {
  const bool had_items = has_items_.back();
  has_items_.pop_back();
  if (had_items && style_ == Style::Pretty) newline_indent();
  out_.push_back(']');
  return *this;
}

Writer& Writer::key(std::string_view name) {
  before_value();
  append_escaped(out_, name);
  if (style_ == Style::Pretty) out_ += ": ";
  else out_.push_back(':');
  // Set only after before_value has run for the name itself, which would otherwise use up the mark
  // and lose its comma.
  after_key_ = true;
  return *this;
}

Writer& Writer::null() {
  before_value();
  out_ += "null";
  return *this;
}

Writer& Writer::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
  return *this;
}

Writer& Writer::string(std::string_view s) {
  before_value();
  append_escaped(out_, s);
  return *this;
}

Writer& Writer::u64(std::uint64_t n) {
  before_value();
  append_integer(out_, n);
  return *this;
}

Writer& Writer::i64(std::int64_t n) {
  before_value();
  append_integer(out_, n);
  return *this;
}

Writer& Writer::f32(float f) {
  before_value();
  append_f32(out_, f);
  return *this;
}

Writer& Writer::f64(double d) {
  before_value();
  append_f64(out_, d);
  return *this;
}

Writer& Writer::uuid(const Uuid& id) {
  static constexpr char kHex[] = "0123456789abcdef";
  before_value();
  // Exactly 36 characters and two quotes. Hex digits and hyphens need no escaping, so the text
  // skips append_escaped.
  char text[38];
  std::size_t pos = 0;
  text[pos++] = '"';
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text[pos++] = '-';
    text[pos++] = kHex[id.bytes[i] >> 4];
    text[pos++] = kHex[id.bytes[i] & 15];
  }
  text[pos++] = '"';
  out_.append(text, pos);
  return *this;
}

Writer& Writer::timestamp(const Timestamp& t) { return string(t.to_rfc3339()); }

Writer& Writer::date(const Date& d) { return string(d.to_string()); }

Writer& Writer::value(const Value& v) {
  switch (v.type()) {
    case Value::value_t::object:
      begin_object();
      // Recurses once per nesting level, so stack use grows with the depth of the value.
      for (const auto& [name, member] : v.get_ref<const Value::object_t&>()) {
        key(name);
        value(member);
      }
      return end_object();
    case Value::value_t::array:
      begin_array();
      for (const auto& item : v) value(item);
      return end_array();
    case Value::value_t::string: return string(v.get_ref<const std::string&>());
    case Value::value_t::boolean: return boolean(v.get<bool>());
    case Value::value_t::number_integer: return i64(v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return u64(v.get<std::uint64_t>());
    case Value::value_t::number_float: return f64(v.get<double>());
    case Value::value_t::null:
    case Value::value_t::binary:
    case Value::value_t::discarded:
      // Binary and discarded values have no JSON form and are written as null, which keeps the
      // surrounding text valid.
      break;
  }
  return null();
}

Writer& Writer::raw(std::string_view json_text) {
  // Raw text counts as an ordinary item for commas and indent, but its inside is not re-indented
  // in Pretty style.
  before_value();
  out_ += json_text;
  return *this;
}

std::string to_string(const Value& v, Style style) {
  std::string out;
  Writer(out, style).value(v);
  return out;
}

}  // namespace wrenmoor::json
