#include <gtest/gtest.h>

#include <string>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utf8.h>

#include "writing/text/chars.h"
#include "writing/text/lower_case.h"

namespace wrenmoor {
namespace {

std::string icu_lower(std::string_view text) {
  std::string out;
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                            status);
  EXPECT_TRUE(U_SUCCESS(status));
  return out;
}

std::string utf8(char32_t c) {
  char buffer[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  return std::string(buffer, length);
}

TEST(LowerCase, EveryCodePointLowersAsIcusFullMapping) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = utf8(c);
    ASSERT_EQ(lower_case(text), icu_lower(text)) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(LowerCase, TheCapitalSigmaTakesItsFinalFormByContext) {
  for (const char* text : {"ΟΔΟΣ", "Σ", "ΑΣ.", "ΑΣΑ", "ΑΣ'Α", "Α'Σ b", "aΣ b", "ΟΔΟΣ, ΟΔΟΣ", "İSTANBUL", "KELVİN K"}) {
    EXPECT_EQ(lower_case(text), icu_lower(text)) << text;
  }
  EXPECT_EQ(lower_case("Ab\xFF\xC3"), "ab\xFF\xC3");  // broken bytes are copied
  // Long runs go eight bytes at a time: every ASCII byte at every offset.
  std::string mixed;
  for (int round = 0; round < 3; ++round) {
    for (int c = 1; c < 128; ++c) mixed.push_back(static_cast<char>(c));
    mixed += round == 1 ? "ÀÉİ" : "Σ";
  }
  for (std::size_t start = 0; start < 9; ++start) {
    const std::string_view piece = std::string_view(mixed).substr(start);
    EXPECT_EQ(lower_case(piece), icu_lower(piece)) << start;
  }
}

TEST(LowerCase, OffsetsMapBackPerCharacter) {
  // İ (2 bytes) lowers to 3; the Kelvin sign (3 bytes) lowers to k (1).
  const std::string text = "aİb\xE2\x84\xAA" "c";
  ASSERT_EQ(lower_case(text), "ai\xCC\x87" "bkc");
  struct Case {
    std::size_t lowered;
    std::size_t start, end;  // rounded down, rounded up
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 3}, {3, 1, 3}, {4, 3, 3}, {5, 4, 4}, {6, 7, 7}, {7, 8, 8}, {99, 8, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(offset_before_lowering(text, c.lowered, false), c.start) << c.lowered;
    EXPECT_EQ(offset_before_lowering(text, c.lowered, true), c.end) << c.lowered;
  }
}

TEST(Chars, CutsCountCharactersAndNeverSplitOne) {
  const std::string text = "añb€c";  // 1, 2, 1, 3, 1 bytes
  EXPECT_EQ(take_chars(text, 0), "");
  EXPECT_EQ(take_chars(text, 2), "añ");
  EXPECT_EQ(take_chars(text, 9), text);
  EXPECT_EQ(last_chars(text, 2), "€c");
  EXPECT_EQ(last_chars(text, 9), text);
  EXPECT_EQ(floor_char_boundary(text, 2), 1u);
  EXPECT_EQ(ceil_char_boundary(text, 2), 3u);
  EXPECT_EQ(ceil_char_boundary(text, 5), 7u);
  EXPECT_EQ(next_char_boundary(text, 4), 7u);
  EXPECT_EQ(floor_char_boundary(text, 99), text.size());
}

}  // namespace
}  // namespace wrenmoor
