#pragma once
// Content fingerprints: SipHash-1-3 (zero key) of a part's compact JSON,
// prefixed by its length. Compared for equality only, never stored.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/write.h"
#include "project/model/document.h"
#include "project/model/manifest.h"

namespace wrenmoor {

// SipHash-1-3 with the 128-bit key zero.
std::uint64_t siphash13(std::span<const std::uint8_t> message);

// The fingerprint of a JSON text: the hash of its length (64-bit little
// endian) followed by the text.
std::uint64_t fingerprint_json_text(std::string_view json_text);

// Writes a value through `write` into a compact writer and fingerprints it.
template <class F>
std::uint64_t fingerprint_with(F&& write) {
  std::string text;
  json::Writer w(text);
  write(w);
  return fingerprint_json_text(text);
}

std::uint64_t fingerprint_document(const Document& document);
// [name, author or null, config].
std::uint64_t fingerprint_project_settings(const Manifest& manifest);

}  // namespace wrenmoor
