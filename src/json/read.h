#pragma once
// Typed reading of parsed JSON values with the fixed refusal texts:
//   "invalid type: {found}, expected {what}"
//   "invalid value: {found}, expected {what}"
//   "invalid length {n}, expected {what}"
//   "missing field `{name}`"
//   "unknown variant `{name}`, expected {alternatives}"
// where {found} is describe(value): "null", "boolean `true`", "integer `5`",
// "floating point `12.5`", "string \"x\"", "sequence" or "map".
// Readers take a Node: a value tree or a parsed Document's value alike.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/node.h"
#include "json/time.h"
#include "json/uuid.h"
#include "json/value.h"

namespace wrenmoor::json {

template <class T>
using Result = std::expected<T, std::string>;

std::string describe(const Node& found);
std::string invalid_type(const Node& found, std::string_view expected);
std::string invalid_value(const Node& found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view name);
// "one of `a`, `b`, `c`" / "`a` or `b`" / "`a`"; none: "there are no variants"
std::string one_of(std::span<const std::string_view> names);
std::string unknown_variant(std::string_view found, std::span<const std::string_view> names);

Result<bool> read_bool(const Node& v);
Result<std::string> read_string(const Node& v);
Result<std::uint32_t> read_u32(const Node& v);
Result<std::uint64_t> read_u64(const Node& v);
Result<std::int64_t> read_i64(const Node& v);
Result<std::int32_t> read_i32(const Node& v);
// Any JSON number, converted to the nearest f32; beyond the range it becomes
// infinite (callers that store it decide: refuse or keep a default).
Result<float> read_f32(const Node& v);
Result<double> read_f64(const Node& v);
Result<Uuid> read_uuid(const Node& v);
Result<Timestamp> read_timestamp(const Node& v);
Result<Date> read_date(const Node& v);

// A unit-like variant given by its name (a JSON string).
Result<std::size_t> read_variant(const Node& v, std::span<const std::string_view> names);

// null reads as nullopt, anything else through `read`.
template <class F>
auto read_optional(const Node& v, F&& read)
    -> Result<std::optional<typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (v.is_null()) return std::optional<T>{};
  auto r = read(v);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::optional<T>{std::move(*r)};
}

// A JSON array read element by element; anything else: "a sequence".
template <class F>
auto read_vector(const Node& v, F&& read) -> Result<std::vector<typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (!v.is_array()) return std::unexpected(invalid_type(v, "a sequence"));
  std::vector<T> out;
  out.reserve(v.size());
  for (const Node item : v.elements()) {
    auto r = read(item);
    if (!r) return std::unexpected(std::move(r.error()));
    out.push_back(std::move(*r));
  }
  return out;
}

// A record read from an object (members by name; unknown ones ignored) or,
// where allowed, from an array of its members in declaration order.
//
//   auto r = StructReader::open(v, "Manifest", kManifestFields);
//   auto id = r->required("project_id", read_uuid);
//   auto author = r->optional("author", [](auto& x){ return read_optional(x, read_string); }, std::optional<std::string>{});
//   ... then r->finish() checks for surplus array elements.
//
// Members are read in declaration order; the field list gives that order and
// the array positions. In array form a missing required element fails with
// "invalid length {read so far}, expected struct {Name} with {N} elements"
// and an optional one takes its default; surplus elements fail in finish()
// with "invalid length {len}, expected fewer elements in array".
class StructReader {
 public:
  static Result<StructReader> open(const Node& v, std::string_view struct_name,
                                   std::span<const std::string_view> fields,
                                   bool allow_array = true);
  // The reader keeps a view of the value: a temporary tree would dangle.
  static Result<StructReader> open(const Value&&, std::string_view, std::span<const std::string_view>,
                                   bool = true) = delete;

  // The member's value, or nothing when it is missing.
  std::optional<Node> find(std::string_view field) const;

  template <class F>
  auto required(std::string_view field, F&& read) -> decltype(read(std::declval<const Node&>())) {
    const std::optional<Node> v = find(field);
    if (!v) return std::unexpected(missing(field));
    return read(*v);
  }

  template <class F, class T>
  auto optional(std::string_view field, F&& read, T fallback) -> Result<T> {
    const std::optional<Node> v = find(field);
    if (!v) return fallback;
    auto r = read(*v);
    if (!r) return std::unexpected(std::move(r.error()));
    return T(std::move(*r));
  }

  Result<void> finish() const;
  bool is_array() const { return array_; }

 private:
  std::string missing(std::string_view field) const;
  std::size_t index_of(std::string_view field) const;

  Node value_;
  std::string_view name_;
  std::span<const std::string_view> fields_;
  bool array_ = false;
};

}  // namespace wrenmoor::json
