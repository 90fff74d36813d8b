#pragma once
// Reading helpers shared by the model's record readers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "json/members.h"
#include "json/node.h"
#include "json/read.h"

// Propagates a reader error; otherwise stores the value read in `out`.
#define WM_TRY(out, expr)                                                   \
  do {                                                                      \
    auto wm_result_ = (expr);                                               \
    if (!wm_result_) return std::unexpected(std::move(wm_result_.error())); \
    out = std::move(*wm_result_);                                           \
  } while (false)

// Propagates the error of a reader that returns no value.
#define WM_CHECK(expr)                                                      \
  do {                                                                      \
    auto wm_result_ = (expr);                                               \
    if (!wm_result_) return std::unexpected(std::move(wm_result_.error())); \
  } while (false)

namespace wrenmoor::model_json {

using json::Node;
using json::Result;

// A float that must be stored: a number beyond the f32 range would be kept
// as infinite and written as null, so it is refused.
inline Result<float> read_finite_f32(const Node& v) {
  auto f = json::read_f32(v);
  if (f && !std::isfinite(*f)) return std::unexpected(json::invalid_value(v, "f32"));
  return f;
}

// A list of texts ("a sequence" of "a string").
inline Result<std::vector<std::string>> read_strings(const Node& v) { return json::read_vector(v, json::read_string); }

// Members are read in declaration order, but the refusal answered is that
// of the member standing first in the input (object order or array
// position), as a reader walking the input would answer. Missing members
// are checked after all present ones were read.
class FirstRefusal {
 public:
  explicit FirstRefusal(const Node& record) : record_(record) {}

  // Reads `member` (when present) into `out`; false when it is missing.
  template <class F, class T>
  bool take(const std::optional<Node>& member, F&& read, T& out) {
    if (!member) return false;
    auto value = read(*member);
    if (value) {
      out = std::move(*value);
    } else {
      const std::size_t position = position_of(*member);
      if (!error_ || position < position_) {
        error_ = std::move(value.error());
        position_ = position;
      }
    }
    return true;
  }

  Result<void> result() const {
    if (error_) return std::unexpected(*error_);
    return {};
  }

 private:
  // Only on the refusal path: the member's place in the record.
  std::size_t position_of(const Node& member) const {
    std::size_t i = 0;
    if (record_.is_array()) {
      for (const Node element : record_.elements()) {
        if (element.same_place(member)) return i;
        ++i;
      }
    } else {
      for (const auto& [name, value] : record_.members()) {
        if (value.same_place(member)) return i;
        ++i;
      }
    }
    return i;
  }

  Node record_;
  std::optional<std::string> error_;
  std::size_t position_ = 0;
};

// The same over a StructReader's members, found by name. It also visits a
// described record (json/members.h): each member read in declaration order,
// the writers passed beside the readers ignored, and the first required
// member that is missing remembered.
class MemberReader {
 public:
  MemberReader(const json::StructReader& r, const Node& record) : reader_(r), refusal_(record) {}

  template <class F, class T>
  void read(std::string_view field, F&& read, T& out, bool* present = nullptr) {
    const bool found = refusal_.take(reader_.find(field), read, out);
    if (present) *present = found;
  }

  MemberReader& text(std::string_view field, std::string& target) { return value(field, target, json::read_string); }
  MemberReader& flag(std::string_view field, bool& target) { return value(field, target, json::read_bool); }
  MemberReader& u32(std::string_view field, std::uint32_t& target) { return value(field, target, json::read_u32); }
  template <class T, class Read, class... Write>
  MemberReader& value(std::string_view field, T& target, Read&& reader, Write&&...) {
    read(field, reader, target);
    ++position_;
    return *this;
  }
  template <class T, class Read, class Write>
  MemberReader& required(std::string_view field, T& target, Read&& reader, Write&&) {
    bool present = false;
    read(field, reader, target, &present);
    if (!present && !missing_) missing_ = Missing{field, position_};
    ++position_;
    return *this;
  }
  // Written only when `keep(value)`; read like any other member.
  template <class T, class Read, class Write, class Keep>
  MemberReader& value_if(std::string_view field, T& target, Read&& reader, Write&&, Keep&&) {
    return value(field, target, reader);
  }

  Result<void> result() const { return refusal_.result(); }

  // After the members: the first refusal, then the first required member
  // missing, by name in an object, by position in an array of a record of
  // `fields` members.
  Result<void> finish_described(std::string_view struct_name, std::size_t fields) const {
    if (auto read = result(); !read) return read;
    if (!missing_) return {};
    if (reader_.is_array()) {
      return std::unexpected(json::invalid_length(
          missing_->position, "struct " + std::string(struct_name) + " with " + std::to_string(fields) + " elements"));
    }
    return std::unexpected(json::missing_field(missing_->field));
  }

 private:
  struct Missing {
    std::string_view field;
    std::size_t position;
  };
  const json::StructReader& reader_;
  FirstRefusal refusal_;
  std::size_t position_ = 0;
  std::optional<Missing> missing_;
};

// A record described once (json/members.h), in object or positional form.
template <class T, class Members>
Result<T> read_described(const Node& v, std::string_view struct_name, const Members& members) {
  const auto fields = json::field_names_of<T>(members);
  auto r = json::StructReader::open(v, struct_name, fields);
  if (!r) return std::unexpected(std::move(r.error()));
  MemberReader in(*r, v);
  T out{};
  members(in, out);
  if (auto read = in.finish_described(struct_name, fields.size()); !read) return std::unexpected(read.error());
  if (auto done = r->finish(); !done) return std::unexpected(done.error());
  return out;
}

// "1 element in sequence" / "N elements in sequence".
inline std::string in_sequence(std::size_t n) {
  return n == 1 ? std::string("1 element in sequence") : std::to_string(n) + " elements in sequence";
}

// The members of a content record: an object by name, or array elements
// from `first` on by position. Content records refuse surplus elements
// with the "in sequence" text.
class Members {
 public:
  static Members of_object(const Node& v) { return Members(v, false, 0); }
  static Members of_array(const Node& v, std::size_t first = 0) { return Members(v, true, first); }
  // An object or an array; anything else is refused as `expected`.
  static Result<Members> of_record(const Node& v, std::string_view expected) {
    if (v.is_object()) return of_object(v);
    if (v.is_array()) return of_array(v);
    return std::unexpected(json::invalid_type(v, expected));
  }
  // A tagged record: its "type" member, or the first element of an array
  // (then the members follow it). No `type` when there is none.
  static Result<Members> of_tagged(const Node& v, std::string_view expected, std::optional<Node>& type) {
    type.reset();
    if (v.is_object()) {
      type = v.find("type");
      return of_object(v);
    }
    if (v.is_array()) {
      if (!v.empty()) type = v[0];
      return of_array(v, 1);
    }
    return std::unexpected(json::invalid_type(v, expected));
  }

  bool is_array() const { return array_; }
  const Node& record() const { return value_; }
  std::size_t count() const { return array_ ? value_.size() - first_ : 0; }

  std::optional<Node> get(std::string_view name, std::size_t position) const {
    if (array_) {
      const std::size_t index = first_ + position;
      if (index < value_.size()) return value_[index];
      return std::nullopt;
    }
    return value_.find(name);
  }

  Result<void> at_most(std::size_t members) const {
    if (array_ && count() > members) return std::unexpected(json::invalid_length(count(), in_sequence(members)));
    return {};
  }

 private:
  Members(const Node& v, bool array, std::size_t first) : value_(v), array_(array), first_(first) {}
  Node value_;
  bool array_;
  std::size_t first_;
};

}  // namespace wrenmoor::model_json

namespace wrenmoor::model_json {

// Object form, after every present member was read: the first required
// member (in declaration order) that was missing.
inline Result<void> require_members(std::initializer_list<std::pair<std::string_view, bool>> members) {
  for (const auto& [name, present] : members) {
    if (!present) return std::unexpected(json::missing_field(name));
  }
  return {};
}

// Array form: the first required position beyond the array's end, reported
// with that position.
inline Result<void> require_elements(const Node& array, std::initializer_list<std::size_t> positions,
                                     std::string_view expected) {
  for (std::size_t p : positions) {
    if (p >= array.size()) return std::unexpected(json::invalid_length(p, expected));
  }
  return {};
}

}  // namespace wrenmoor::model_json
