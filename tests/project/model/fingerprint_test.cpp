/*
 * Checks the fingerprints of JSON text, documents and project settings, and the siphash13 function
 * beneath them. The hash is compared with OpenSSL's implementation over many message lengths; the
 * text fingerprint is then compared with siphash13 over a message built by hand from a length
 * prefix and the text. The last test changes single members to show which of them a fingerprint
 * depends on.
 */
#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <random>

#include "project/model/fingerprint.h"
#include "project/model/manifest.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

// OpenSSL's SipHash with one compression and three finalization rounds.
std::uint64_t openssl_siphash13(const std::vector<std::uint8_t>& message) {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
  unsigned char key[16] = {};
  unsigned int c_rounds = 1, d_rounds = 3, size = 8;
  // The parameters hold pointers to the three local integers, so these have to stay alive until
  // EVP_MAC_init has read them.
  OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_SIZE, &size),
                         OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
                         OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds), OSSL_PARAM_construct_end()};
  EXPECT_EQ(EVP_MAC_init(ctx, key, sizeof key, params), 1);
  EXPECT_EQ(EVP_MAC_update(ctx, message.data(), message.size()), 1);
  unsigned char out[8];
  std::size_t length = 0;
  EXPECT_EQ(EVP_MAC_final(ctx, out, &length, sizeof out), 1);
  EVP_MAC_CTX_free(ctx);
  EVP_MAC_free(mac);
  std::uint64_t h = 0;
  // Builds the number from little-endian bytes: out[7] is taken first and ends up in the top eight
  // bits, out[0] in the lowest.
  for (int i = 7; i >= 0; --i) h = (h << 8) | out[i];
  return h;
}

TEST(Fingerprint, SipHashMatchesOpenSsl) {
  // The fixed seed gives the same messages on each run. Lengths 0 to 79 meet each remainder modulo
  // SipHash's eight-byte block ten times.
  std::mt19937 random(7);
  for (std::size_t n = 0; n < 80; ++n) {
    std::vector<std::uint8_t> message(n);
    for (auto& b : message) b = static_cast<std::uint8_t>(random());
    EXPECT_EQ(siphash13(message), openssl_siphash13(message)) << n;
  }
  std::vector<std::uint8_t> large(100000, 0xAB);
  EXPECT_EQ(siphash13(large), openssl_siphash13(large));
}

TEST(Fingerprint, KnownInputs) {
  // The length prefix: an empty list hashes the eight-byte number 2, then "[]".
  const std::vector<std::uint8_t> empty_list = {2, 0, 0, 0, 0, 0, 0, 0, '[', ']'};
  EXPECT_EQ(fingerprint_json_text("[]"), siphash13(empty_list));
  EXPECT_EQ(fingerprint_with([](json::Writer& w) { w.begin_array().end_array(); }), fingerprint_json_text("[]"));
  // Empty text still has its prefix, so eight zero bytes are hashed; siphash13({}) below hashes no
  // bytes at all.
  EXPECT_EQ(fingerprint_json_text(""), siphash13(std::vector<std::uint8_t>(8, 0)));
  EXPECT_EQ(siphash13({}), 0xd1fba762150c532cULL);
  // The prefix and the text are hashed as one message, whatever the length.
  std::string text;
  // The text grows by one letter after each pass, so its length equals n and stays below 40, which
  // fits the first byte of the little-endian prefix.
  for (int n = 0; n < 40; ++n, text.push_back(static_cast<char>('a' + n % 26))) {
    std::vector<std::uint8_t> message{static_cast<std::uint8_t>(text.size()), 0, 0, 0, 0, 0, 0, 0};
    message.insert(message.end(), text.begin(), text.end());
    EXPECT_EQ(fingerprint_json_text(text), siphash13(message)) << n;
  }
}

TEST(Fingerprint, FollowsTheHashedMembers) {
  Document d;
  d.id = test::id(1);
  d.title = "x";
  const std::uint64_t base = fingerprint_document(d);
  EXPECT_EQ(fingerprint_document(d), base);
  Document with_parent = d;
  with_parent.parent = test::id(2);
  Document touched = d;
  touched.modified_at.seconds += 1;
  EXPECT_NE(fingerprint_document(with_parent), base);
  EXPECT_NE(fingerprint_document(touched), base);

  Manifest m;
  m.name = "N";
  const std::uint64_t no_author = fingerprint_project_settings(m);
  // An author that is present but empty must not hash like an absent one.
  m.author = "";
  EXPECT_NE(fingerprint_project_settings(m), no_author);
  // The copy already has the empty author, so it differs from m just in id and modification time.
  // Neither may affect the settings fingerprint, whereas a document's modified_at does affect its
  // own.
  Manifest other_id = m;
  other_id.project_id = test::id(9);
  other_id.modified_at.seconds = 99;
  EXPECT_EQ(fingerprint_project_settings(other_id), fingerprint_project_settings(m));
}

}  // namespace
}  // namespace wrenmoor
