#pragma once
// A streaming JSON writer: compact (no white space) or pretty (two-space
// indent, ": " after names, {} and [] when empty, no final newline). Members
// come out in the order they are written.
//   Strings escape only '"', '\\', and control characters (\b \f \n \r \t,
//   others as \u00XX with lowercase hex); everything else is written as is,
//   except broken UTF-8, whose pieces become U+FFFD so the text stays JSON.
//   f32: the shortest text that reads back as the same float; positional with
//   at least one fraction digit when the decimal exponent is in -6..12
//   (12.0, 0.5, 0.000001, -0.0), else exponent form with a sign (1e+13,
//   1.5e-7); NaN and infinities as null.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "json/value.h"

namespace wrenmoor::json {

enum class Style { Compact, Pretty };

class Writer {
 public:
  explicit Writer(std::string& out, Style style = Style::Compact);

  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  Writer& key(std::string_view name);  // the next value belongs to this member

  Writer& null();
  Writer& boolean(bool b);
  Writer& string(std::string_view s);
  Writer& u64(std::uint64_t n);
  Writer& i64(std::int64_t n);
  Writer& f32(float f);
  Writer& f64(double d);
  Writer& uuid(const Uuid& id);
  // The value, or null when there is none.
  Writer& optional_string(std::optional<std::string_view> s) { return s ? string(*s) : null(); }
  Writer& optional_uuid(const std::optional<Uuid>& id) { return id ? uuid(*id) : null(); }
  Writer& timestamp(const Timestamp& t);
  Writer& date(const Date& d);
  Writer& value(const Value& v);  // a parsed value, member order kept
  // A complete compact JSON text placed as the next value, unchanged.
  Writer& raw(std::string_view json_text);

  Style style() const { return style_; }

 private:
  void before_value();
  void newline_indent();

  std::string& out_;
  Style style_;
  // Per open container: has it any element yet?
  std::vector<bool> has_items_;
  bool after_key_ = false;
};

// The number forms on their own (also used by fingerprints and messages).
void append_f32(std::string& out, float f);
void append_f64(std::string& out, double d);  // the same layout, f64 digits
// f64 digits, always positional (1e39 as 1000000000000000000000000000000000000000.0).
void append_f64_positional(std::string& out, double d);
void append_escaped(std::string& out, std::string_view s);  // with the quotes

// Writes a parsed value as compact or pretty text.
std::string to_string(const Value& v, Style style = Style::Compact);

// The compact text that `write(Writer&)` produces.
template <class F>
std::string compact_text(F&& write) {
  std::string out;
  Writer w(out, Style::Compact);
  write(w);
  return out;
}

}  // namespace wrenmoor::json
