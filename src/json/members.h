#pragma once
// A record's members are described once, as a function template that calls
// a visitor for each member in declaration order:
//
//   template <class V, class S> void sync_members(V& m, S& s) {
//     m.text("device_name", s.device_name).flag("auto_reload", s.auto_reload);
//   }
//
// The readers visit it to read, `MemberWriter` to write every member as
// `"name": value`, and `FieldNames` to list the known fields, so the three
// cannot drift. Members with a reader and writer of their own pass both.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <optional>
#include <vector>

#include "json/read.h"
#include "json/time.h"
#include "json/uuid.h"
#include "json/write.h"

namespace wrenmoor::json {

class MemberWriter {
 public:
  explicit MemberWriter(Writer& w) : w_(w) {}

  MemberWriter& text(std::string_view field, const std::string& v) {
    w_.key(field).string(v);
    return *this;
  }
  MemberWriter& flag(std::string_view field, bool v) {
    w_.key(field).boolean(v);
    return *this;
  }
  MemberWriter& u32(std::string_view field, std::uint32_t v) {
    w_.key(field).u64(v);
    return *this;
  }
  MemberWriter& u64(std::string_view field, std::uint64_t v) {
    w_.key(field).u64(v);
    return *this;
  }
  MemberWriter& f32(std::string_view field, float v) {
    w_.key(field).f32(v);
    return *this;
  }
  // `write(value, writer)` writes the member's value.
  template <class T, class Read, class Write>
  MemberWriter& value(std::string_view field, const T& v, Read&&, Write&& write) {
    w_.key(field);
    write(v, w_);
    return *this;
  }
  template <class T, class Read, class Write>
  MemberWriter& required(std::string_view field, const T& v, Read&& read, Write&& write) {
    return value(field, v, read, write);
  }
  template <class T, class Read, class Write>
  MemberWriter& record(std::string_view field, const T& v, Read&& read, Write&& write) {
    return value(field, v, read, write);
  }
  template <class T, class Read, class Write>
  MemberWriter& required_record(std::string_view field, const T& v, Read&& read, Write&& write) {
    return value(field, v, read, write);
  }
  // Written only when `keep(value)`.
  template <class T, class Read, class Write, class Keep>
  MemberWriter& value_if(std::string_view field, const T& v, Read&& read, Write&& write, Keep&& keep) {
    if (keep(v)) value(field, v, read, write);
    return *this;
  }
  // A member an object may leave out, written only when `write` says so: `write(value, writer, field)` writes
  // the key and value itself, or nothing.
  template <class T, class Read, class Write>
  MemberWriter& omissible(std::string_view field, const T& v, Read&&, Write&& write) {
    write(v, w_, field);
    return *this;
  }
  // Never read here, so never positional.
  bool positional() const { return false; }

 private:
  Writer& w_;
};

// The names of the described members, in order.
class FieldNames {
 public:
  template <class T>
  FieldNames& text(std::string_view field, const T&) { return add(field); }
  template <class T>
  FieldNames& flag(std::string_view field, const T&) { return add(field); }
  template <class T>
  FieldNames& u32(std::string_view field, const T&) { return add(field); }
  template <class T>
  FieldNames& u64(std::string_view field, const T&) { return add(field); }
  template <class T>
  FieldNames& f32(std::string_view field, const T&) { return add(field); }
  template <class T, class... F>
  FieldNames& value(std::string_view field, const T&, F&&...) { return add(field); }
  template <class T, class... F>
  FieldNames& required(std::string_view field, const T&, F&&...) { return add(field); }
  template <class T, class... F>
  FieldNames& record(std::string_view field, const T&, F&&...) { return add(field); }
  template <class T, class... F>
  FieldNames& required_record(std::string_view field, const T&, F&&...) { return add(field); }
  template <class T, class... F>
  FieldNames& value_if(std::string_view field, const T&, F&&...) { return add(field); }
  template <class T, class... F>
  FieldNames& omissible(std::string_view field, const T&, F&&...) { return add(field); }
  bool positional() const { return false; }

  std::vector<std::string_view> take() { return std::move(names_); }

 private:
  FieldNames& add(std::string_view field) {
    names_.push_back(field);
    return *this;
  }
  std::vector<std::string_view> names_;
};

// Writers of single values, for members described with their own reader.
inline constexpr auto write_uuid = [](const Uuid& v, Writer& w) { w.uuid(v); };
inline constexpr auto write_timestamp = [](const Timestamp& v, Writer& w) { w.timestamp(v); };
inline constexpr auto write_text = [](const std::string& v, Writer& w) { w.string(v); };
inline constexpr auto write_f32 = [](float v, Writer& w) { w.f32(v); };
inline constexpr auto write_flag = [](bool v, Writer& w) { w.boolean(v); };

// Reads a described record through a StructReader: members in declaration
// order, the first refusal ends the reading, a missing member keeps the
// value it has.
class StructMembers {
 public:
  explicit StructMembers(StructReader& r) : r_(r) {}

  StructMembers& text(std::string_view field, std::string& target) { return value(field, target, read_string); }
  StructMembers& flag(std::string_view field, bool& target) { return value(field, target, read_bool); }
  StructMembers& u32(std::string_view field, std::uint32_t& target) { return value(field, target, read_u32); }
  template <class T, class Read, class... Write>
  StructMembers& value(std::string_view field, T& target, Read&& read, Write&&...) {
    if (error_) return *this;
    if (const auto found = r_.find(field)) take(read(*found), target);
    return *this;
  }
  template <class T, class Read, class Write>
  StructMembers& required(std::string_view field, T& target, Read&& read, Write&&) {
    if (!error_) take(r_.required(field, read), target);
    return *this;
  }
  template <class T, class Read, class Write, class Keep>
  StructMembers& value_if(std::string_view field, T& target, Read&& read, Write&&, Keep&&) {
    return value(field, target, read);
  }

  Result<void> result() const {
    if (error_) return std::unexpected(*error_);
    return {};
  }

 private:
  template <class T, class U>
  void take(Result<U> read, T& target) {
    if (read) target = T(std::move(*read));
    else error_ = std::move(read.error());
  }
  StructReader& r_;
  std::optional<std::string> error_;
};

// The known fields of a record described by `members(visitor, record)`,
// worked out once per record type.
template <class T, class Members>
std::span<const std::string_view> field_names_of(Members&& members) {
  static const std::vector<std::string_view> names = [&] {
    FieldNames v;
    T record{};
    members(v, record);
    return v.take();
  }();
  return names;
}

// A record read through StructMembers, starting from `initial`, in object
// or (when allowed) positional form.
template <class T, class Members>
Result<T> read_struct(const Node& v, std::string_view struct_name, const Members& members, T initial = T{},
                      bool allow_array = true) {
  auto r = StructReader::open(v, struct_name, field_names_of<T>(members), allow_array);
  if (!r) return std::unexpected(std::move(r.error()));
  StructMembers in(*r);
  members(in, initial);
  if (auto read = in.result(); !read) return std::unexpected(read.error());
  if (auto done = r->finish(); !done) return std::unexpected(done.error());
  return initial;
}

// The record as one object, its members in the described order.
template <class T, class Members>
void write_members(const T& record, Writer& w, Members&& members) {
  w.begin_object();
  MemberWriter m(w);
  members(m, record);
  w.end_object();
}

// The members alone, into an object the caller has opened.
template <class T, class Members>
void write_member_fields(const T& record, Writer& w, Members&& members) {
  MemberWriter m(w);
  members(m, record);
}

// A list of described records, as an array.
template <class T, class Members>
void write_member_list(const std::vector<T>& items, Writer& w, const Members& members) {
  w.begin_array();
  for (const T& item : items) write_members(item, w, members);
  w.end_array();
}

}  // namespace wrenmoor::json
