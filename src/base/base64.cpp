#include "base/base64.h"

#include <array>

#include <fmt/format.h>

namespace wrenmoor {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotBase64);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kDecode = make_decode_table();

}  // namespace

void base64_encode_into(std::string& out, std::span<const std::uint8_t> bytes) {
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return;
  std::uint32_t n = std::uint32_t{bytes[i]} << 16;
  if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
  out += kAlphabet[(n >> 18) & 63];
  out += kAlphabet[(n >> 12) & 63];
  out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
  out += '=';
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  base64_encode_into(out, bytes);
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text) {
  // Padding is only the run of "=" at the very end; an "=" anywhere before
  // it is an invalid symbol.
  std::size_t symbols = text.size();
  while (symbols > 0 && text[symbols - 1] == '=') --symbols;
  const std::size_t padding = text.size() - symbols;

  for (std::size_t i = 0; i < symbols; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (kDecode[byte] == kNotBase64) return std::unexpected(fmt::format("Invalid symbol {}, offset {}.", byte, i));
  }
  const std::size_t tail = symbols % 4;
  if (tail == 1) return std::unexpected(fmt::format("Invalid input length: {}", text.size()));
  if (padding != (4 - tail) % 4) return std::unexpected(std::string("Invalid padding"));
  if (tail != 0) {
    // Two symbols carry one byte (4 spare bits), three carry two (2 spare bits).
    const std::uint8_t spare_mask = tail == 2 ? 0x0F : 0x03;
    const auto last = static_cast<unsigned char>(text[symbols - 1]);
    if ((kDecode[last] & spare_mask) != 0) {
      return std::unexpected(fmt::format("Invalid last symbol {}, offset {}.", last, symbols - 1));
    }
  }

  std::vector<std::uint8_t> out;
  out.reserve(symbols / 4 * 3 + (tail == 0 ? 0 : tail - 1));
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < symbols; ++i) {
    acc = (acc << 6) | kDecode[static_cast<unsigned char>(text[i])];
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace wrenmoor
