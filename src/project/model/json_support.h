#pragma once
// Reading helpers shared by the model's record readers.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "json/read.h"
#include "json/value.h"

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

using json::Result;
using json::Value;

// A float that must be stored: a number beyond the f32 range would be kept
// as infinite and written as null, so it is refused.
inline Result<float> read_finite_f32(const Value& v) {
  auto f = json::read_f32(v);
  if (f && !std::isfinite(*f)) return std::unexpected(json::invalid_value(v, "f32"));
  return f;
}

// Reads the member into `out` when it is present; `present` tells whether
// it was. A missing member leaves `out` as it is.
template <class F, class T>
Result<void> member(const json::StructReader& r, std::string_view field, F&& read, T& out, bool* present = nullptr) {
  const Value* v = r.find(field);
  if (present) *present = v != nullptr;
  if (!v) return {};
  auto value = read(*v);
  if (!value) return std::unexpected(std::move(value.error()));
  out = std::move(*value);
  return {};
}

// A float member with a default: a value beyond the f32 range keeps it.
inline Result<void> member_f32_or_default(const json::StructReader& r, std::string_view field, float& out) {
  const Value* v = r.find(field);
  if (!v) return {};
  auto value = json::read_f32(*v);
  if (!value) return std::unexpected(std::move(value.error()));
  if (std::isfinite(*value)) out = *value;
  return {};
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
  static Members of_object(const Value& v) { return Members(&v, false, 0); }
  static Members of_array(const Value& v, std::size_t first = 0) { return Members(&v, true, first); }

  bool is_array() const { return array_; }
  std::size_t count() const { return array_ ? value_->size() - first_ : 0; }

  const Value* get(std::string_view name, std::size_t position) const {
    if (array_) {
      const std::size_t index = first_ + position;
      return index < value_->size() ? &(*value_)[index] : nullptr;
    }
    auto it = value_->find(name);
    return it == value_->end() ? nullptr : &*it;
  }

  Result<void> at_most(std::size_t members) const {
    if (array_ && count() > members) return std::unexpected(json::invalid_length(count(), in_sequence(members)));
    return {};
  }

 private:
  Members(const Value* v, bool array, std::size_t first) : value_(v), array_(array), first_(first) {}
  const Value* value_;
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
inline Result<void> require_elements(const Value& array, std::initializer_list<std::size_t> positions,
                                     std::string_view expected) {
  for (std::size_t p : positions) {
    if (p >= array.size()) return std::unexpected(json::invalid_length(p, expected));
  }
  return {};
}

}  // namespace wrenmoor::model_json
