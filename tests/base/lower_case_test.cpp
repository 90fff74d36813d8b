#include "base/lower_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utf8.h>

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
    const std::string lowered = icu_lower(text);
    ASSERT_EQ(lower_case(text), lowered) << std::hex << static_cast<std::uint32_t>(c);
    // The length the way back from a lowered offset relies on.
    ASSERT_EQ(lower_case_length(c), lowered.size()) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(LowerCase, TheCapitalSigmaTakesItsFinalFormByContext) {
  for (const char* text : {"ΟΔΟΣ", "Σ", "ΑΣ.", "ΑΣΑ", "ΑΣ'Α", "Α'Σ b", "aΣ b", "ΟΔΟΣ, ΟΔΟΣ", "İSTANBUL", "KELVİN K"}) {
    EXPECT_EQ(lower_case(text), icu_lower(text)) << text;
  }
  EXPECT_EQ(lower_case("Ab\xFF\xC3"), "ab\xFF\xC3");  // broken bytes are copied
  // Next to every ASCII character, before and after: the stretches handed to
  // ICU must see the context the whole text gives.
  for (int c = 1; c < 128; ++c) {
    const std::string ascii(1, static_cast<char>(c));
    for (const std::string& text : {"A" + ascii + "Σ", "ΑΣ" + ascii + "a", "Σ" + ascii + "a b", "x " + ascii + "ΑΣ"}) {
      EXPECT_EQ(lower_case(text), icu_lower(text)) << c;
    }
  }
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

}  // namespace
}  // namespace wrenmoor
