#pragma once
// 128-bit identifiers: random version 4 ids, written as 36 lowercase
// hyphenated characters, read in the four standard text forms.
#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace wrenmoor {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  static Uuid new_v4();  // from the system random source; stops the program if it fails
  static constexpr Uuid nil() { return {}; }
  bool is_nil() const;
  std::string to_string() const;  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lowercase

  auto operator<=>(const Uuid&) const = default;
};

// Accepts 32 hex digits, the hyphenated form, "{hyphenated}" and
// "urn:uuid:hyphenated", digits in either case. The error is the full
// refusal text: "UUID parsing failed: <reason>".
std::expected<Uuid, std::string> parse_uuid(std::string_view text);

}  // namespace wrenmoor

template <>
struct std::hash<wrenmoor::Uuid> {
  std::size_t operator()(const wrenmoor::Uuid& id) const noexcept;
};
