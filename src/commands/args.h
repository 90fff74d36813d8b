#pragma once
// Reading a command's arguments from its call, each under its camelCase key,
// with the shell's refusal texts:
//   "invalid args `{key}` for command `{name}`: {reason}"
// where reason is "command {name} missing required key {key}", "command
// {name} expected a value for key {key} but the IPC call used a bytes
// payload", or the JSON reader's own description of the mismatch.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/call.h"
#include "json/read.h"

namespace wrenmoor {

template <class T>
using ArgResult = std::expected<T, Rejection>;

// A member named twice inside an object argument: refused with the shell's
// "duplicate field" text, or counted once with its last value, as the
// records of the characters and the relationship map are read.
enum class Repeats { Refused, LastCounts };

class Args {
 public:
  explicit Args(const CommandCall& call) : call_(call) {}

  // A required argument read by `read` (a json reader returning json::Result).
  template <class F>
  auto required(std::string_view key, F&& read, Repeats repeats = Repeats::Refused) const
      -> ArgResult<typename decltype(read(std::declval<const json::Node&>()))::value_type> {
    auto found = lookup(key, true);
    if (!found) return std::unexpected(std::move(found.error()));
    if (repeats == Repeats::Refused) {
      if (auto refused = duplicate_refusal(key)) return std::unexpected(std::move(*refused));
    }
    auto r = read(**found);
    if (!r) return std::unexpected(refusal(key, r.error()));
    return std::move(*r);
  }

  // A required map argument: its member names are data, so a name given
  // twice keeps its last value instead of being refused.
  template <class F>
  auto required_map(std::string_view key, F&& read) const
      -> ArgResult<typename decltype(read(std::declval<const json::Node&>()))::value_type> {
    auto found = lookup(key, true);
    if (!found) return std::unexpected(std::move(found.error()));
    if (auto refused = duplicate_refusal(key, true)) return std::unexpected(std::move(*refused));
    auto r = read(**found);
    if (!r) return std::unexpected(refusal(key, r.error()));
    return std::move(*r);
  }

  // An optional argument: a missing member or null gives nullopt.
  template <class F>
  auto optional(std::string_view key, F&& read) const
      -> ArgResult<std::optional<typename decltype(read(std::declval<const json::Node&>()))::value_type>> {
    using T = typename decltype(read(std::declval<const json::Node&>()))::value_type;
    auto found = lookup(key, false);
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found || (*found)->is_null()) return std::optional<T>{};
    if (auto refused = duplicate_refusal(key)) return std::unexpected(std::move(*refused));
    auto r = read(**found);
    if (!r) return std::unexpected(refusal(key, r.error()));
    return std::optional<T>{std::move(*r)};
  }

  // The argument types of the command table.
  ArgResult<std::string> text(std::string_view key) const;                       // text
  ArgResult<std::optional<std::string>> optional_text(std::string_view key) const; // text?
  ArgResult<bool> flag(std::string_view key) const;                               // bool? (absent: false)
  ArgResult<std::optional<std::int32_t>> optional_int(std::string_view key) const; // int?
  ArgResult<std::uint64_t> uint(std::string_view key) const;                      // uint
  ArgResult<std::uint32_t> u32(std::string_view key) const;                       // u32
  ArgResult<std::vector<std::string>> texts(std::string_view key) const;          // [text]
  ArgResult<std::optional<std::vector<std::string>>> optional_texts(std::string_view key) const;  // [text]?

  // "invalid args `{key}` for command `{name}`: {reason}" as a rejection.
  Rejection refusal(std::string_view key, std::string_view reason) const;

 private:
  // The member under `key`: nothing when absent and not required.
  ArgResult<std::optional<json::Node>> lookup(std::string_view key, bool required) const;
  // "duplicate field `{name}`" for a member named twice inside the argument.
  std::optional<Rejection> duplicate_refusal(std::string_view key, bool names_are_keys = false) const;

  const CommandCall& call_;
};

}  // namespace wrenmoor
