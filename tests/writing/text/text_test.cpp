#include <gtest/gtest.h>

#include <string>

#include "base/lower_case.h"
#include "writing/text/chars.h"
#include "writing/text/lowered_offsets.h"

namespace wrenmoor {
namespace {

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
