/*
 * Reduces documents and project settings to 64-bit hashes of their JSON text, so equal text gives
 * equal fingerprints. The JSON writers therefore decide the result: a change in member order or in
 * what is omitted changes the fingerprints too.
 */
#include "project/model/fingerprint.h"

#include <bit>

#include "project/model/document_json.h"
#include "project/model/manifest_json.h"

namespace wrenmoor {

namespace {

struct SipState {
  std::uint64_t v0 = 0x736f6d6570736575ULL;
  std::uint64_t v1 = 0x646f72616e646f6dULL;
  std::uint64_t v2 = 0x6c7967656e657261ULL;
  std::uint64_t v3 = 0x7465646279746573ULL;

  void round() {
    v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
    v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
  }
  // One round per message word, the 1 in SipHash-1-3; finish runs the 3.
  void compress(std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

// Assembles the bytes by shifting, so the result is the same on any host: 01 02 followed by six
// zeros gives 513.
std::uint64_t load_le64(const std::uint8_t* p) {
  std::uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = (m << 8) | p[i];
  return m;
}

// SipHash-1-3 over a message given in pieces, so that the length prefix and
// the JSON text need not be joined into one buffer first.
class SipHasher13 {
 public:
  void write(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    std::size_t i = 0;
    // Bytes left from an earlier write are completed to a word first, so the way a message is cut
    // into pieces does not affect the hash.
    while (pending_size_ > 0 && i < bytes.size()) {
      pending_[pending_size_++] = bytes[i++];
      if (pending_size_ == 8) {
        state_.compress(load_le64(pending_));
        pending_size_ = 0;
      }
    }
    for (; i + 8 <= bytes.size(); i += 8) state_.compress(load_le64(bytes.data() + i));
    for (; i < bytes.size(); ++i) pending_[pending_size_++] = bytes[i];
  }

  std::uint64_t finish() {
    // With a zero key the key words leave the initial constants unchanged.
    SipState s = state_;
    // The low byte of the total length takes the top byte, above at most seven pending bytes.
    std::uint64_t last = static_cast<std::uint64_t>(length_ & 0xff) << 56;
    for (std::size_t k = 0; k < pending_size_; ++k) last |= static_cast<std::uint64_t>(pending_[k]) << (8 * k);
    s.compress(last);
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  }

 private:
  SipState state_;
  std::uint8_t pending_[8] = {};
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

std::uint64_t siphash13(std::span<const std::uint8_t> message) {
  SipHasher13 hasher;
  hasher.write(message);
  return hasher.finish();
}

std::uint64_t fingerprint_json_text(std::string_view json_text) {
  std::uint8_t prefix[8];
  const std::uint64_t length = json_text.size();
  // Little-endian by shifts. These eight bytes form one whole word, so a ten-byte text is hashed
  // as 18 bytes with two left pending.
  for (int k = 0; k < 8; ++k) prefix[k] = static_cast<std::uint8_t>(length >> (8 * k));
  SipHasher13 hasher;
  hasher.write(prefix);
  hasher.write({reinterpret_cast<const std::uint8_t*>(json_text.data()), json_text.size()});
  return hasher.finish();
}

std::uint64_t fingerprint_document(const Document& document) {
  return fingerprint_with([&](json::Writer& w) { write_document(w, document); });
}

std::uint64_t fingerprint_project_settings(const Manifest& manifest) {
  return fingerprint_with([&](json::Writer& w) {
    // The array keeps name and author apart, and null distinguishes a missing author from an empty
    // one.
    w.begin_array();
    w.string(manifest.name);
    if (manifest.author) {
      w.string(*manifest.author);
    } else {
      w.null();
    }
    write_project_config(w, manifest.config);
    w.end_array();
  });
}

}  // namespace wrenmoor
