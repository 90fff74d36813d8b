/*
 * Turns parsed JSON nodes into C++ values, or into a refusal text that says what was found and
 * what was expected. The scalar readers test the node's JSON type first, then take its value or
 * hand its string to a parser. StructReader handles records: open settles whether members come by
 * name or by array position, find looks them up that way, and finish, called last, catches surplus
 * array elements. Refusals travel as the error of a Result.
 */
#include "json/read.h"

#include <limits>

#include "json/utf8.h"
#include "json/write.h"

namespace wrenmoor::json {
namespace {

// T appears only in the return type, so it cannot be deduced and callers have to name it.
template <class T>
Result<T> invalid_type_of(const Node& v, std::string_view expected) {
  return std::unexpected(invalid_type(v, expected));
}

// An integer value in [min, max]; other integers are invalid values, other
// JSON types (fractions included) invalid types.
template <class T>
Result<T> read_integer(const Node& v, std::string_view expected) {
  // Unsigned values are compared at full 64-bit width, so one above the int64 maximum is judged
  // correctly too. For int32, 3000000000 exceeds 2147483647 and is refused here, before the cast
  // could change it.
  if (v.is_number_unsigned()) {
    const auto n = v.get_u64();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      return std::unexpected(invalid_value(v, expected));
    }
    return static_cast<T>(n);
  }
  if (v.is_number_integer()) {
    const auto n = v.get_i64();
    if constexpr (std::numeric_limits<T>::is_signed) {
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
        return std::unexpected(invalid_value(v, expected));
      }
    } else {
      // The sign test has to come first: cast to uint64, -1 becomes 18446744073709551615, which
      // equals the uint64 maximum and would pass the second test.
      if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) {
        return std::unexpected(invalid_value(v, expected));
      }
    }
    return static_cast<T>(n);
  }
  return invalid_type_of<T>(v, expected);
}

}  // namespace

std::string describe(const Node& found) {
  switch (found.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return found.get_bool() ? "boolean `true`" : "boolean `false`";
    case Value::value_t::number_integer: return "integer `" + std::to_string(found.get_i64()) + "`";
    case Value::value_t::number_unsigned: return "integer `" + std::to_string(found.get_u64()) + "`";
    case Value::value_t::number_float: {
      std::string digits;
      append_f64_positional(digits, found.get_f64());
      // The digits are cut as well, since positional notation writes a large exponent out as a
      // long row of digits.
      return "floating point `" + echoed(digits) + "`";
    }
    case Value::value_t::string: {
      std::string out = "string ";
      // The text is cut before it is escaped, so the limit counts characters of the value itself
      // and the cut cannot split an escape.
      append_escaped(out, echoed(found.get_string()));
      return out;
    }
    case Value::value_t::array: return "sequence";
    case Value::value_t::object: return "map";
    case Value::value_t::binary: return "byte array";
    case Value::value_t::discarded: break;
  }
  return "nothing";
}

std::string invalid_type(const Node& found, std::string_view expected) {
  return "invalid type: " + describe(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const Node& found, std::string_view expected) {
  return "invalid value: " + describe(found) + ", expected " + std::string(expected);
}

// The number is not always a real length: finish passes the array's size, missing passes the
// position of the absent field.
std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view name) { return "missing field `" + std::string(name) + "`"; }

std::string one_of(std::span<const std::string_view> names) {
  if (names.empty()) return "there are no variants";
  auto quoted = [](std::string_view n) { return "`" + std::string(n) + "`"; };
  if (names.size() == 1) return quoted(names[0]);
  if (names.size() == 2) return quoted(names[0]) + " or " + quoted(names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted(names[i]);
  }
  return out;
}

std::string unknown_variant(std::string_view found, std::span<const std::string_view> names) {
  return "unknown variant `" + std::string(found) + "`, expected " + one_of(names);
}

Result<bool> read_bool(const Node& v) {
  if (!v.is_boolean()) return invalid_type_of<bool>(v, "a boolean");
  return v.get_bool();
}

Result<std::string> read_string(const Node& v) {
  if (!v.is_string()) return invalid_type_of<std::string>(v, "a string");
  return std::string(v.get_string());
}

Result<std::uint32_t> read_u32(const Node& v) { return read_integer<std::uint32_t>(v, "u32"); }
Result<std::uint64_t> read_u64(const Node& v) { return read_integer<std::uint64_t>(v, "u64"); }
Result<std::int64_t> read_i64(const Node& v) { return read_integer<std::int64_t>(v, "i64"); }
Result<std::int32_t> read_i32(const Node& v) { return read_integer<std::int32_t>(v, "i32"); }

Result<float> read_f32(const Node& v) {
  if (!v.is_number()) return invalid_type_of<float>(v, "f32");
  // Beyond the float range the conversion gives an infinity.
  return static_cast<float>(v.get_f64());
}

Result<double> read_f64(const Node& v) {
  if (!v.is_number()) return invalid_type_of<double>(v, "f64");
  return v.get_f64();
}

// There are two kinds of refusal: a node that is not a string gives "invalid type", while a
// malformed string gives the parser's own reason without that prefix. The timestamp and date
// readers work the same way.
Result<Uuid> read_uuid(const Node& v) {
  if (!v.is_string()) return invalid_type_of<Uuid>(v, "a formatted UUID string");
  return parse_uuid(v.get_string());
}

Result<Timestamp> read_timestamp(const Node& v) {
  if (!v.is_string()) return invalid_type_of<Timestamp>(v, "an RFC 3339 formatted date and time string");
  return parse_rfc3339(v.get_string());
}

Result<Date> read_date(const Node& v) {
  if (!v.is_string()) return invalid_type_of<Date>(v, "a formatted date string");
  return parse_date(v.get_string());
}

// The result is an index into names, so the caller's list must stay in the order its indexes are
// interpreted in. Matching is exact, and the first of two equal names wins.
Result<std::size_t> read_variant(const Node& v, std::span<const std::string_view> names) {
  if (!v.is_string()) return invalid_type_of<std::size_t>(v, "variant identifier");
  const std::string_view name = v.get_string();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  return std::unexpected(unknown_variant(name, names));
}

Result<StructReader> StructReader::open(const Node& v, std::string_view struct_name,
                                        std::span<const std::string_view> fields, bool allow_array) {
  StructReader r;
  // The reader holds views of the name and the field list too, so both must outlive it, just like
  // the value.
  r.value_ = v;
  r.name_ = struct_name;
  r.fields_ = fields;
  if (v.is_object()) return r;
  if (allow_array && v.is_array()) {
    r.array_ = true;
    return r;
  }
  return std::unexpected(invalid_type(v, "struct " + std::string(struct_name)));
}

std::optional<Node> StructReader::find(std::string_view field) const {
  if (array_) {
    // In array form the field must be in the list, because its position there selects the element.
    // With fields a, b, c and the array [1, 2], b reads element 1, while c has index 2, which is
    // not below the size, and counts as missing.
    const std::size_t i = index_of(field);
    if (i < value_.size()) return value_[i];
    return std::nullopt;
  }
  return value_.find(field);
}

Result<void> StructReader::finish() const {
  // Only surplus is checked. A short array passes, because required has already reported an
  // element it could not find and optional has used its fallback.
  if (array_ && value_.size() > fields_.size()) {
    return std::unexpected(invalid_length(value_.size(), "fewer elements in array"));
  }
  return {};
}

std::string StructReader::missing(std::string_view field) const {
  if (!array_) return missing_field(field);
  const std::size_t n = fields_.size();
  // The length reported is the field's position, not the array's size. If a, b, c are the fields,
  // b is optional and the array is [1], a missing c gives "invalid length 2, expected struct ...
  // with 3 elements".
  return invalid_length(index_of(field), "struct " + std::string(name_) + " with " + std::to_string(n) +
                                             (n == 1 ? " element" : " elements"));
}

std::size_t StructReader::index_of(std::string_view field) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i] == field) return i;
  // The list's size stands for "not found", one past the last valid position.
  return fields_.size();
}

}  // namespace wrenmoor::json
