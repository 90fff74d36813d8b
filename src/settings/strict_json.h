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

#include "json/members.h"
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
  // settings.json: a non-finite f32 (written as null, or a number beyond the
  // f32 range) takes the member's default rather than costing every setting.
  // From the page null is refused and an infinity stays for the repair.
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
json::Result<json::StructReader> open_record(const json::Node& v, std::string_view struct_name,
                                             std::span<const std::string_view> fields, const ReadRules& rules);

// Reads the members of one open record into their targets, in place: a
// member that is missing leaves its target as it is, so a target that starts
// at its default keeps it. After the first refusal nothing more is read.
class MemberReader {
 public:
  MemberReader(json::StructReader& record, const ReadRules& rules, std::span<const std::string_view> fields)
      : record_(record), rules_(rules), fields_(fields) {}

  MemberReader& text(std::string_view field, std::string& target);
  MemberReader& flag(std::string_view field, bool& target);
  MemberReader& u32(std::string_view field, std::uint32_t& target);
  MemberReader& u64(std::string_view field, std::uint64_t& target);
  // Non-finite: the target's value where the rules say so.
  MemberReader& f32(std::string_view field, float& target);

  // Any member through a JSON reader, `read(value)`. A described record
  // (json/members.h) lists each member's writer beside its reader; reading
  // ignores it, hence the unused tail on these four.
  template <class T, class Read, class... Write>
  MemberReader& value(std::string_view field, T& target, Read&& read, Write&&...) {
    if (refusal_) return *this;
    if (const auto found = record_.find(field)) take(field, target, read(*found));
    return *this;
  }

  // A member that must be there: an object names it missing, an array counts it.
  template <class T, class Read, class... Write>
  MemberReader& required(std::string_view field, T& target, Read&& read, Write&&...) {
    if (refusal_) return *this;
    // A missing member stops the reading at the end of the record.
    if (!record_.find(field)) rules_.note_stop(rules_.path);
    take(field, target, record_.required(field, read));
    return *this;
  }

  // A nested record (or list or map), `read(value, rules)` with the rules of
  // its position.
  template <class T, class Read, class... Write>
  MemberReader& record(std::string_view field, T& target, Read&& read, Write&&...) {
    const ReadRules inner = rules_for(field);
    return value(field, target, [&](const json::Value& x) { return read(x, inner); });
  }
  template <class T, class Read, class... Write>
  MemberReader& required_record(std::string_view field, T& target, Read&& read, Write&&...) {
    const ReadRules inner = rules_for(field);
    return required(field, target, [&](const json::Value& x) { return read(x, inner); });
  }

  // An object may leave it out; in positional form every element is needed.
  template <class T, class Read, class Write>
  MemberReader& omissible(std::string_view field, T& target, Read&& read, Write&&) {
    return positional() ? required(field, target, read) : value(field, target, read);
  }

  bool positional() const { return record_.is_array(); }

  // The first refusal, else the record's closing check (no surplus elements
  // in positional form).
  json::Result<void> finish() const;

 private:
  template <class T, class U>
  void take(std::string_view field, T& target, json::Result<U> read) {
    if (read) {
      target = std::move(*read);
      return;
    }
    rules_.note_stop(record_.is_array() ? rules_.path : rules_.path.member(field));
    refusal_ = std::move(read.error());
  }
  ReadRules rules_for(std::string_view field) const;

  json::StructReader& record_;
  const ReadRules& rules_;
  std::span<const std::string_view> fields_;
  std::optional<std::string> refusal_;
};

// One record of type T: opened in object or positional form, its members
// read by `members(MemberReader&, T&)` into a default T, then closed.
//   return read_record<Sync>(v, "Sync", kFields, rules, [](MemberReader& m, Sync& s) {
//     m.text("name", s.name).flag("on", s.on);
//   });
template <class T, class Members>
json::Result<T> read_record(const json::Node& v, std::string_view struct_name,
                            std::span<const std::string_view> fields, const ReadRules& rules, Members&& members) {
  auto record = open_record(v, struct_name, fields, rules);
  if (!record) return std::unexpected(std::move(record.error()));
  T out{};
  MemberReader reader(*record, rules, fields);
  members(reader, out);
  if (auto done = reader.finish(); !done) return std::unexpected(std::move(done.error()));
  return out;
}

// A record described once (json/members.h): its known fields are the
// described members, read by the same description.
template <class T, class Members>
json::Result<T> read_described(const json::Node& v, std::string_view struct_name, const ReadRules& rules,
                               const Members& members) {
  return read_record<T>(v, struct_name, json::field_names_of<T>(members), rules, members);
}

// " at line L column C" of the end of the value at `pointer` in `text` (the
// last such value when its key is repeated); empty when it is not found.
std::string position_of(std::string_view text, const std::string& pointer);

}  // namespace wrenmoor::settings_json
