/*
 * Creates, prints, parses and hashes 128-bit identifiers. Input text is sorted into one of four
 * forms by its length alone; a brace or URN wrapper is checked and cut off, and the 32 or 36
 * characters left go through one shared digit reader. Refusals come back as finished messages with
 * 1-based positions, whereas a failing random source ends the process. No state is kept between
 * calls.
 */
#include "json/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wrenmoor {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string failed(std::string reason) { return "UUID parsing failed: " + reason; }

std::string shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Control bytes, DEL and bytes of non-ASCII characters are shown as hex, so a message never
  // carries half a UTF-8 sequence: the first byte of "é" reads as byte 0xc3.
  if (u < 0x20 || u >= 0x7f) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", u);
    return std::string("byte ") + buf;
  }
  return std::string("`") + c + "`";
}

// Reads 32 hex digits from `body`; with hyphens at the standard places when
// `hyphenated`. `offset` turns positions into positions of the whole text.
std::expected<Uuid, std::string> parse_body(std::string_view body, bool hyphenated, std::size_t offset) {
  Uuid id;
  std::size_t digit = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // The hyphens of the 8-4-4-4-12 layout. Callers must pass exactly 32 characters, or 36 when
    // hyphenated: that leaves 32 digits, so digit / 2 stays within the 16 bytes and each byte is
    // filled.
    const bool hyphen_place = hyphenated && (i == 8 || i == 13 || i == 18 || i == 23);
    const char c = body[i];
    if (hyphen_place) {
      if (c != '-') {
        return std::unexpected(failed("expected `-` at position " + std::to_string(offset + i + 1) + ", found " + shown(c)));
      }
      continue;
    }
    const int v = hex_value(c);
    if (v < 0) {
      return std::unexpected(failed("invalid character " + shown(c) + " at position " + std::to_string(offset + i + 1) +
                                    ", expected a hexadecimal digit"));
    }
    auto& byte = id.bytes[digit / 2];
    // The even digit sets the high half and clears the low one, the odd digit is then or-ed in:
    // "a7" gives 0xa0, then 0xa7.
    byte = static_cast<std::uint8_t>(digit % 2 == 0 ? v << 4 : byte | v);
    ++digit;
  }
  return id;
}

bool starts_with_urn(std::string_view text) {
  constexpr std::string_view kUrn = "urn:uuid:";
  if (text.size() < kUrn.size()) return false;
  for (std::size_t i = 0; i < kUrn.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kUrn[i]) return false;
  }
  return true;
}

}  // namespace

Uuid Uuid::new_v4() {
  Uuid id;
  std::size_t filled = 0;
  while (filled < id.bytes.size()) {
    // getrandom may return fewer bytes than asked for, so each round requests only the rest,
    // behind what is already filled.
    const ssize_t n = getrandom(id.bytes.data() + filled, id.bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Without randomness no identifier is safe to hand out.
      std::fprintf(stderr, "could not retrieve random bytes for uuid: %s\n", std::strerror(errno));
      std::abort();
    }
    filled += static_cast<std::size_t>(n);
  }
  // Sets the version and variant bits and keeps the other 122 random: 0xff becomes 0x4f in byte 6
  // and 0xbf in byte 8.
  id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0f) | 0x40);
  id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3f) | 0x80);
  return id;
}

bool Uuid::is_nil() const {
  for (auto b : bytes)
    if (b != 0) return false;
  return true;
}

std::string Uuid::to_string() const {
  std::string out(36, '-');
  std::size_t pos = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The string starts as 36 hyphens, so stepping over a position leaves one standing there.
    if (i == 4 || i == 6 || i == 8 || i == 10) ++pos;
    out[pos++] = kHex[bytes[i] >> 4];
    out[pos++] = kHex[bytes[i] & 15];
  }
  return out;
}

std::expected<Uuid, std::string> parse_uuid(std::string_view text) {
  switch (text.size()) {
    case 32: return parse_body(text, false, 0);
    case 36: return parse_body(text, true, 0);
    case 38:
      if (text.front() != '{') return std::unexpected(failed("expected `{` at position 1, found " + shown(text.front())));
      if (text.back() != '}') return std::unexpected(failed("expected `}` at position 38, found " + shown(text.back())));
      // Offset 1 accounts for the brace cut off: an error at index 0 of the body is reported as
      // position 2.
      return parse_body(text.substr(1, 36), true, 1);
    case 45:
      if (!starts_with_urn(text)) return std::unexpected(failed("a text of 45 characters must begin with `urn:uuid:`"));
      return parse_body(text.substr(9), true, 9);
    default:
      return std::unexpected(failed("the text has " + std::to_string(text.size()) +
                                    " characters, expected 32, 36, 38 or 45"));
  }
}

}  // namespace wrenmoor

std::size_t std::hash<wrenmoor::Uuid>::operator()(const wrenmoor::Uuid& id) const noexcept {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, id.bytes.data(), 8);
  std::memcpy(&b, id.bytes.data() + 8, 8);
  // Random ids are well spread already; mixing keeps crafted ones apart too.
  std::uint64_t h = a ^ (b * 0x9e3779b97f4a7c15ULL);
  // The multiplication carries only upwards, so the high half is folded down to let it reach the
  // low bits too.
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}
