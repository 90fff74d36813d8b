/*
 * Checks which spellings of a UUID are accepted, how the others are refused, and what newly made
 * ones look like. The accepted spellings all have to come back from to_string as the same
 * lower-case hyphenated text. Generated ids are checked through that text as well, then parsed
 * back and compared.
 */
#include "json/uuid.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace wrenmoor {
namespace {

constexpr const char* kText = "0123abcd-89ab-4def-8123-456789abcdef";

TEST(Uuid, AcceptedForms) {
  const char* forms[] = {
      "0123abcd-89ab-4def-8123-456789abcdef",
      "0123ABCD-89AB-4DEF-8123-456789ABCDEF",
      "0123abcd89ab4def8123456789abcdef",
      "{0123abcd-89ab-4def-8123-456789abcdef}",
      "urn:uuid:0123abcd-89ab-4def-8123-456789abcdef",
      "URN:UUID:0123abcd-89ab-4DEF-8123-456789abcdef",
  };
  for (const char* f : forms) {
    auto id = parse_uuid(f);
    ASSERT_TRUE(id) << f << ": " << id.error();
    EXPECT_EQ(id->to_string(), kText) << f;
  }
}

// The length is judged against four sizes: 32 bare digits, 36 with hyphens, 38 with braces and 45
// with the nine-character urn:uuid: prefix. Positions in messages count from 1, so the g at index
// 7 is at position 8.
TEST(Uuid, RefusedForms) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "UUID parsing failed: the text has 0 characters, expected 32, 36, 38 or 45"},
      {"0123abcd-89ab-4def-8123-456789abcde", "UUID parsing failed: the text has 35 characters, expected 32, 36, 38 or 45"},
      {"0123abcg-89ab-4def-8123-456789abcdef",
       "UUID parsing failed: invalid character `g` at position 8, expected a hexadecimal digit"},
      {"0123abcd_89ab-4def-8123-456789abcdef", "UUID parsing failed: expected `-` at position 9, found `_`"},
      {"0123abcd-89ab-4def-8123-456789abcdef-", nullptr},
      {"(0123abcd-89ab-4def-8123-456789abcdef)", "UUID parsing failed: expected `{` at position 1, found `(`"},
      {"urn:uuix:0123abcd-89ab-4def-8123-456789abcdef", nullptr},
      {"{0123abcd-89ab-4def-8123-456789abcde\xff}", nullptr},
  };
  for (const auto& c : cases) {
    auto id = parse_uuid(c.text);
    ASSERT_FALSE(id) << c.text;
    EXPECT_TRUE(id.error().starts_with("UUID parsing failed: ")) << id.error();
    // A null entry means that only the common prefix is required, not the full wording.
    if (c.error) {
      EXPECT_EQ(id.error(), c.error);
    }
  }
}

TEST(Uuid, NewV4IsRandomVersion4) {
  std::unordered_set<Uuid> seen;
  for (int i = 0; i < 100; ++i) {
    const Uuid id = Uuid::new_v4();
    const std::string text = id.to_string();
    ASSERT_EQ(text.size(), 36u);
    // In the 8-4-4-4-12 layout, index 14 opens the third group and holds the version. Index 19
    // opens the fourth, whose two top bits are fixed at 10, leaving 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string_view("89ab").find(text[19]), std::string_view::npos) << text;
    EXPECT_EQ(parse_uuid(text).value(), id);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(Uuid::nil().is_nil());
  EXPECT_EQ(Uuid::nil().to_string(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace wrenmoor
