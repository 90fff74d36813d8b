/*
 * Exercises the regex wrapper from compiling to matching. Regex::compile turns a pattern, options
 * and limits into a regex or an error with offset and message; a RegexMatcher built on it then
 * finds spans of byte offsets and keeps the groups of its last match. Failures come back as values
 * at both stages, so the tests check the result before they use it.
 */
#include "text/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenmoor {
namespace {

// Every match of the pattern in the text, from left to right.
std::vector<std::string> all_matches(std::string_view pattern, std::string_view text, const RegexOptions& options = {}) {
  auto regex = Regex::compile(pattern, options);
  EXPECT_TRUE(regex) << pattern;
  std::vector<std::string> out;
  // EXPECT_TRUE records a failure but does not stop, and a function that returns a value cannot
  // use ASSERT, so it leaves here by hand.
  if (!regex) return out;
  RegexMatcher matcher(*regex);
  for (std::size_t from = 0;;) {
    auto found = matcher.find(text, from);
    EXPECT_TRUE(found) << pattern;
    if (!found || !*found) break;
    out.emplace_back(text.substr((*found)->start, (*found)->end - (*found)->start));
    // After an empty match the search moves on by one; starting again at the same place would find
    // it forever.
    from = (*found)->end > (*found)->start ? (*found)->end : (*found)->end + 1;
  }
  return out;
}

TEST(Regex, UnicodeClassesCaseAndLineEnds) {
  using Matches = std::vector<std::string>;
  EXPECT_EQ(all_matches(R"(\w+)", "año—día"), (Matches{"año", "día"}));
  EXPECT_EQ(all_matches(R"(\bÉté\b)", "été ÉTÉ étés", {.caseless = true}), (Matches{"été", "ÉTÉ"}));
  // By default $ also matches before a final line feed; dollar_end_only takes that away.
  EXPECT_EQ(all_matches("b$", "ab\n"), (Matches{"b"}));
  EXPECT_EQ(all_matches("b$", "ab\n", {.dollar_end_only = true}), Matches{});
  EXPECT_EQ(all_matches("a.b", "a\nb a\rb"), (Matches{"a\rb"}));
  // Matching from an offset still sees what lies before it.
  auto regex = Regex::compile(R"(\bb)");
  ASSERT_TRUE(regex);
  RegexMatcher matcher(*regex);
  // The b at 1 follows an a, so it stands at no word boundary, and the match is the b at 3.
  EXPECT_EQ(matcher.find("ab b", 1).value(), (RegexSpan{3, 4}));
}

TEST(Regex, GroupsByNumberAndName) {
  auto regex = Regex::compile(R"((?<first>\w+)(x)?-(\w+))");
  ASSERT_TRUE(regex);
  RegexMatcher matcher(*regex);
  // The word starts at 2, the hyphen is at 4 and cd covers 5 to 7; ends are exclusive.
  ASSERT_EQ(matcher.find("  ab-cd").value(), (RegexSpan{2, 7}));
  EXPECT_EQ(matcher.group(1), (RegexSpan{2, 4}));
  EXPECT_EQ(matcher.named_group("first"), (RegexSpan{2, 4}));
  EXPECT_EQ(matcher.group(2), std::nullopt);  // took no part
  EXPECT_EQ(matcher.group(3), (RegexSpan{5, 7}));
  EXPECT_EQ(matcher.group(4), std::nullopt);
  EXPECT_EQ(matcher.named_group("second"), std::nullopt);
}

TEST(Regex, FailuresCarryTheEngineCodeAndMessage) {
  auto bad = Regex::compile("a(b");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().offset, 3u);
  EXPECT_EQ(bad.error().message(), "missing closing parenthesis");
  EXPECT_FALSE(Regex::compile(R"(a\Cb)"));
  EXPECT_FALSE(Regex::compile("abcdef", {.max_pattern_length = 3}));

  // The nested repeats can split forty letters in a huge number of ways before failing at the "!",
  // so the match limit ends the search, with or without JIT.
  const std::string runaway = std::string(40, 'a') + "!";
  for (bool jit : {true, false}) {
    auto regex = Regex::compile("(a+)+$", {.jit = jit}, {.match_limit = 10'000});
    ASSERT_TRUE(regex);
    RegexMatcher matcher(*regex);
    auto found = matcher.find(runaway);
    ASSERT_FALSE(found) << jit;
    EXPECT_TRUE(found.error().is_limit()) << found.error().message();
  }

  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // escape.
  const std::string broken = "ab\xFF" "ab";
  auto strict = Regex::compile("ab");
  ASSERT_TRUE(strict);
  RegexMatcher strict_matcher(*strict);
  auto refused = strict_matcher.find(broken);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is_invalid_text());
  // An offset inside a character is refused, not matched from.
  EXPECT_FALSE(strict_matcher.find("\xC3\xA9" "ab", 1));
  EXPECT_EQ(all_matches("ab", broken, {.allow_invalid_utf = true}), (std::vector<std::string>{"ab", "ab"}));
}

}  // namespace
}  // namespace wrenmoor
