#include "json/utf8.h"

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

TEST(Utf8, ValidTextIsWalkedByCodePointAndEveryMalformedFormIsRefused) {
  const struct {
    std::string_view text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\u00e9\u20ac\U0001F600", true},
      {"\x80", false},              // a continuation byte alone
      {"\xC3", false},              // cut short
      {"\xC3(", false},             // not followed by a continuation byte
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << ::testing::PrintToString(c.text);

  std::size_t i = 0;
  const std::string_view text = "a\u00e9\xFF\U0001F600";
  EXPECT_EQ(next_code_point(text, i), U'a');
  EXPECT_EQ(next_code_point(text, i), U'\u00e9');
  EXPECT_EQ(next_code_point(text, i), std::nullopt);  // one byte on
  EXPECT_EQ(i, 4u);
  EXPECT_EQ(next_code_point(text, i), U'\U0001F600');
  EXPECT_EQ(i, text.size());
}

}  // namespace
}  // namespace wrenmoor
