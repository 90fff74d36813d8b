#include "sync/file_state.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace wrenmoor {
namespace {

constexpr std::size_t kHashChunk = 65536;

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string to_hex(const unsigned char* bytes, unsigned int length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace

std::string hash_bytes(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return to_hex(digest, length);
}

AppResult<std::string> hash_project_file(const std::filesystem::path& path, fs::FileEnv& env) {
  auto reader = env.open_read(path);
  if (!reader) return std::unexpected(std::move(reader.error()));
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return std::unexpected(AppError::other("SHA-256 is not available"));
  }
  auto buffer = std::make_unique<std::array<char, kHashChunk>>();
  for (;;) {
    auto n = (*reader)->read(*buffer);
    if (!n) return std::unexpected(std::move(n.error()));
    if (*n == 0) break;
    EVP_DigestUpdate(context.get(), buffer->data(), *n);
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  return to_hex(digest, length);
}

AppResult<FileState> read_file_state(const std::filesystem::path& path, fs::FileEnv& env) {
  // A cloud client may replace the file while it is hashed: the digest must
  // belong to the size and time recorded beside it, or a later change test
  // would take another computer's version for the one this program knows.
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    auto before = env.stat(path);
    if (!before) return std::unexpected(std::move(before.error()));
    auto digest = hash_project_file(path, env);
    if (!digest) return std::unexpected(std::move(digest.error()));
    auto after = env.stat(path);
    if (!after) return std::unexpected(std::move(after.error()));
    if (after->size == before->size && after->modified == before->modified) {
      return FileState{std::move(*digest), before->size, before->modified};
    }
    // Still moving: no time is recorded, so that every later test reads the
    // file and compares digests.
    if (attempt == kAttempts) return FileState{std::move(*digest), after->size, std::nullopt};
  }
}

AppResult<ExternalChange> detect_external_change(const std::filesystem::path& path, const FileState& known,
                                                 fs::FileEnv& env) {
  auto first = env.stat(path);
  // A missing or unreachable file overwrites nothing that anyone wrote.
  if (!first) return ExternalChange{};
  if (first->size == known.size && known.modified && first->modified == known.modified) return ExternalChange{};
  auto observed = read_file_state(path, env);
  if (!observed) return std::unexpected(std::move(observed.error()));
  if (observed->digest == known.digest) return ExternalChange{};
  return ExternalChange{true, std::move(*observed)};
}

}  // namespace wrenmoor
