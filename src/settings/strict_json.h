#pragma once
// Strict reading of the settings records. A parsed json::Value keeps only
// the last of two equal keys, so the parser's list of repeated keys travels
// beside it and the record readers refuse a known field given twice with
// "duplicate field `{}`". The same readers serve values that arrive from the
// page without such a list.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/read.h"
#include "json/value.h"

namespace wrenmoor::settings_json {

// Where a value sits in a JSON text, as a JSON pointer ("" for the top).
class JsonPath {
 public:
  JsonPath member(std::string_view name) const;
  JsonPath element(std::size_t index) const;
  const std::string& pointer() const { return pointer_; }

 private:
  std::string pointer_;
};

// Keys given more than once in one object, by the object's pointer, in the
// order of the text.
class DuplicateKeys {
 public:
  explicit DuplicateKeys(std::span<const json::DuplicateMember> members);

  // The first of the object's repeated keys that is one of `fields`.
  std::optional<std::string> first_among(const JsonPath& object, std::span<const std::string_view> fields) const;

 private:
  std::unordered_map<std::string, std::vector<std::string>> by_object_;
};

// How a record is read.
struct ReadRules {
  // settings.json: keys given twice (null: the value is all there is).
  const DuplicateKeys* duplicates = nullptr;
  // settings.json: a number beyond the f32 range takes the member's default,
  // since writing it back would give null and refuse the next load. From the
  // page it stays infinite for the repair to replace.
  bool non_finite_as_default = false;
  JsonPath path;
  // Receives the pointer of the value where reading stopped, on the first
  // refusal (null: not wanted).
  std::optional<std::string>* stopped_at = nullptr;

  void note_stop(const JsonPath& at) const;
  ReadRules at_member(std::string_view name) const;
  ReadRules at_element(std::size_t index) const;
};

// A record in object or positional form; refuses a known field given twice.
json::Result<json::StructReader> open_record(const json::Value& v, std::string_view struct_name,
                                             std::span<const std::string_view> fields, const ReadRules& rules);

// The rules for one member of an open record: its path follows the form the
// record came in.
ReadRules member_rules(const json::StructReader& record, const ReadRules& rules, std::string_view field,
                       std::span<const std::string_view> fields);

// Takes members one after another and keeps the first refusal:
//   MemberSink take;
//   take(x.a, member_string(r, "a", d.a, rules)) && take(x.b, member_bool(r, "b", d.b, rules));
//   if (take.failed()) return take.refusal();
class MemberSink {
 public:
  template <class T, class U>
  bool operator()(T& target, json::Result<U> read) {
    if (!read) {
      refusal_ = std::move(read.error());
      return false;
    }
    target = std::move(*read);
    return true;
  }
  bool failed() const { return refusal_.has_value(); }
  std::unexpected<std::string> refusal() const { return std::unexpected(*refusal_); }

 private:
  std::optional<std::string> refusal_;
};

// Optional members of a record with their defaults.
json::Result<std::string> member_string(json::StructReader& r, std::string_view field, std::string fallback,
                                        const ReadRules& rules);
json::Result<bool> member_bool(json::StructReader& r, std::string_view field, bool fallback, const ReadRules& rules);
json::Result<std::uint32_t> member_u32(json::StructReader& r, std::string_view field, std::uint32_t fallback,
                                       const ReadRules& rules);
json::Result<std::uint64_t> member_u64(json::StructReader& r, std::string_view field, std::uint64_t fallback,
                                       const ReadRules& rules);
json::Result<float> member_f32(json::StructReader& r, std::string_view field, float fallback, const ReadRules& rules);

// Any member through `read`, noting where a refusal stopped the reading.
template <class F>
auto noted_member(json::StructReader& r, std::string_view field, const ReadRules& rules, F&& read) {
  auto result = read();
  if (!result) rules.note_stop(r.is_array() ? rules.path : rules.path.member(field));
  return result;
}

// The record's closing check (no surplus elements in positional form).
json::Result<void> finish_record(const json::StructReader& r, const ReadRules& rules);

// " at line L column C" of the end of the value at `pointer` in `text` (the
// last such value when its key is repeated); empty when it is not found.
std::string position_of(std::string_view text, const std::string& pointer);

}  // namespace wrenmoor::settings_json
