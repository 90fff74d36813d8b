#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding).
// The decoder is strict: canonical padding, no white space, and the unused
// low bits of the last symbol must be zero. Its refusal texts are
//   "Invalid symbol {byte}, offset {offset}."
//   "Invalid input length: {payload length}"
//   "Invalid last symbol {byte}, offset {offset}."
//   "Invalid padding"
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenmoor {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Appends the encoding to `out` (saves a copy when building larger texts).
void base64_encode_into(std::string& out, std::span<const std::uint8_t> bytes);

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text);

}  // namespace wrenmoor
