/*
 * Tests the two splitters that cut a text into pieces for the diff, one into lines and one into
 * words, space and single other characters. Both return views of the text, which strings copies so
 * that they can be compared with the tables.
 */
#include "writing/diff/tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenmoor {
namespace {

using Pieces = std::vector<std::string>;

Pieces strings(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

TEST(SplitLines, KeepsLineFeedsAndNoEmptyLastLine) {
  const struct {
    std::string text;
    Pieces lines;
  } cases[] = {
      {"", {}},
      {"\n", {"\n"}},
      {"a\nb", {"a\n", "b"}},
      {"a\nb\n", {"a\n", "b\n"}},
      {"a\r\n\nb", {"a\r\n", "\n", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(strings(split_lines_keep_newline(c.text)), c.lines) << c.text;
}

// Both the plain and the curly apostrophe stay inside a word, while a hyphen splits it. A run of
// white space is one token, but repeated punctuation gives one token each.
TEST(TokenizeDiffWords, RunsOfWordsAndSpaceAndSingleOthers) {
  const struct {
    std::string text;
    Pieces tokens;
  } cases[] = {
      {"", {}},
      {"don't stop", {"don't", " ", "stop"}},
      {"it\u2019s", {"it\u2019s"}},
      {"well-known", {"well", "-", "known"}},
      {"wait...", {"wait", ".", ".", "."}},
      {"a \t\n b", {"a", " \t\n ", "b"}},
      {"año 2024\u00a0\u0663\u0664", {"año", " ", "2024", "\u00a0", "\u0663\u0664"}},  // NBSP; Arabic-Indic digits
      {"日本語、だ", {"日本語", "、", "だ"}},
      {"x\u2014y\U0001F600", {"x", "\u2014", "y", "\U0001F600"}},
      {"\xff" "ab\xc3", {"\xff", "ab", "\xc3"}},  // malformed bytes stand alone
  };
  for (const auto& c : cases) {
    const auto tokens = tokenize_diff_words(c.text);
    EXPECT_EQ(strings(tokens), c.tokens) << c.text;
    std::string joined;
    for (auto t : tokens) joined += t;
    // Joined again, the tokens must give back the text byte for byte, malformed input included:
    // nothing is dropped or replaced.
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
}  // namespace wrenmoor
