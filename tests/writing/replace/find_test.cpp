/*
 * Checks the search pattern and the list of matches built on it. The first tests turn FindOptions
 * into a pattern with build_search_regex and walk a text with each_match, whose callback gets the
 * bounds of a match and answers whether to go on. The later ones fill a ProjectBuilder and read
 * the rows of find_matches, in binder order and with an id that tells where the match sits. A
 * refused pattern shows as an error, so an empty list means that nothing matched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../project_builder.h"
#include "writing/replace/find.h"
#include "writing/replace/search_pattern.h"

namespace wrenmoor {
namespace {

using testing::paragraph;
using testing::plain;
using testing::ProjectBuilder;

// Case-sensitive, unlike a default FindOptions, so a test that wants caseless matching switches it
// off again, as the "ÉTÉ" case does.
FindOptions regex_options(std::string query) {
  FindOptions o;
  o.query = std::move(query);
  o.regex = true;
  o.case_sensitive = true;
  return o;
}

// The matched texts of a pattern in one text.
std::vector<std::string> matches_of(const FindOptions& options, std::string_view text) {
  auto pattern = build_search_regex(options);
  EXPECT_TRUE(pattern) << (pattern ? "" : pattern.error().text());
  std::vector<std::string> found;
  if (!pattern) return found;
  auto done = pattern->each_match(text, [&](const TextMatch& m) {
    // Start and end are byte offsets, the end excluded: in "ñxñxx" the first "x" is bytes 2 to 3,
    // because "ñ" takes two bytes.
    found.emplace_back(text.substr(m.start, m.end - m.start));
    return true;
  });
  EXPECT_TRUE(done);
  return found;
}

using Texts = std::vector<std::string>;

// The span stays a picture and only gains a text, so a search that skipped pictures merely for
// having no text would be caught.
Span picture_with_text(std::string text) {
  Span span = testing::picture();
  span.text = std::move(text);
  return span;
}

TEST(SearchPattern, EngineOptionsTheFindReliesOn) {
  struct Case {
    FindOptions options;
    std::string text;
    Texts found;
  };
  FindOptions whole = regex_options("cat");
  whole.whole_word = true;
  FindOptions whole_unicode = regex_options("año");
  whole_unicode.whole_word = true;
  FindOptions caseless = regex_options("ÉTÉ");
  caseless.case_sensitive = false;
  // Holds regex signs on purpose. Read as a regex, "a.b($1)*" would find "a.b" and "a-b" in the
  // text below; read literally it finds itself, once.
  FindOptions literal;
  literal.query = "a.b($1)*";
  FindOptions blank;
  blank.query = " ";
  const Case cases[] = {
      {regex_options("end$"), "the end\n", {}},            // $ only at the very end
      {regex_options("end$"), "the end", {"end"}},
      {regex_options("^b"), "a\nb", {}},                   // ^ only at the start
      {regex_options("a.b"), "a\nb a b", {"a b"}},          // . stops at a line feed
      {regex_options("x*"), "ñxñxx", {"x", "xx"}},         // empty matches pass, one character on
      {regex_options("a|ab"), "ab", {"a"}},                // leftmost-first
      {regex_options("\\w+"), "señor año", {"señor", "año"}},  // Unicode classes
      {whole, "cat concat cats bobcat scatter cat.", {"cat", "cat"}},
      {whole_unicode, "años año", {"año"}},
      {caseless, "été", {"été"}},
      {literal, "xa.b($1)*y a-b", {"a.b($1)*"}},
      {blank, "a b", {" "}},
  };
  for (const Case& c : cases) EXPECT_EQ(matches_of(c.options, c.text), c.found) << c.options.query << " in " << c.text;
}

// Both kinds of refusal come from building the pattern, before there is a text to search. The bad
// ones are an unclosed group, \C, which in Perl-style syntax takes a single byte and could split a
// UTF-8 character, and a range that runs backwards.
TEST(SearchPattern, RefusalTexts) {
  FindOptions empty;
  EXPECT_EQ(build_search_regex(empty).error().text(), "the search text is empty");
  for (const char* bad : {"(", "a\\C", "[z-a]"}) {
    auto built = build_search_regex(regex_options(bad));
    ASSERT_FALSE(built) << bad;
    EXPECT_TRUE(built.error().text().starts_with("invalid regular expression: ")) << built.error().text();
  }
}

// Expands the template for the first match alone. append_replacement takes no match and works on
// the one being visited, so it is called inside the callback; returning false then ends the walk.
std::string expanded(std::string_view pattern, std::string_view text, std::string_view replacement, bool regex = true) {
  FindOptions o = regex_options(std::string(pattern));
  o.regex = regex;
  auto built = build_search_regex(o);
  EXPECT_TRUE(built);
  std::string out;
  auto done = built->each_match(text, [&](const TextMatch&) {
    built->append_replacement(out, replacement);
    return false;
  });
  EXPECT_TRUE(done);
  return out;
}

TEST(SearchPattern, ReplacementTemplates) {
  // On "hello world" group 1 is "hello" and group 2, also called second, is "world". The optional
  // (x) takes no part, which gives "$3" a group that exists but is empty.
  const std::string pair = "(\\w+) (?<second>\\w+)(x)?";
  const std::pair<const char*, const char*> cases[] = {
      {"$2 $1", "world hello"},
      {"$1a", ""},              // the name runs on: group "1a" does not exist
      {"${1}a", "helloa"},
      {"$$1", "$1"},
      {"$", "$"},
      {"a$ b", "a$ b"},
      {"${second}!", "world!"},
      {"$second_", ""},
      {"$3|$9", "|"},           // not taking part, not existing
      {"${x", "${x"},
      {"${}", ""},
      {"$1$2", "helloworld"},
  };
  for (const auto& [replacement, out] : cases) {
    EXPECT_EQ(expanded(pair, "hello world", replacement), out) << replacement;
  }
  // Without regex the template is plain text and its dollar signs stay.
  EXPECT_EQ(expanded("hello", "hello world", "$2 $1", false), "$2 $1");
}

// The nested repeats can divide the 5,000 letters in a huge number of ways, and the closing "b"
// makes them all fail at $. Giving up must come back as an error: "no match" would be a claim
// about text that was not fully tried.
TEST(SearchPattern, RunawayPatternsAreRefusedNotMissed) {
  const std::string line = std::string(5000, 'a') + "b";
  auto pattern = build_search_regex(regex_options("(a+)+$"));
  ASSERT_TRUE(pattern);
  auto done = pattern->each_match(line, [](const TextMatch&) { return true; });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text(), "the search pattern is too complex");

  // The time budget covers the whole call, whatever the pattern.
  SearchLimits spent;
  spent.budget = std::chrono::steady_clock::duration::zero();
  auto quick = build_search_regex(regex_options("a"), spent);
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->each_match("a", [](const TextMatch&) { return true; }).error().text(),
            "the search pattern is too complex");
}

// Three matches in a paragraph and one in the title, searching titles too.
TEST(FindMatches, RowsComeInFieldOrderWithIdsAndContext) {
  ProjectBuilder b;
  // The three hits start at bytes 10, 55 and 63. Context is 40 characters a side, so the first
  // row's "after" is the space and 39 of the 40 x's, while its "before" has just ten characters
  // and needs no "…".
  const std::string body = "0123456789cat " + std::string(40, 'x') + " cat\nand cat" + std::string(50, 'y');
  const Uuid id = b.add("The cat", {testing::paragraph("intro"), paragraph(body)});
  FindOptions o;
  o.query = "CAT";
  o.in_titles = true;
  auto found = find_matches(b.project, o, std::nullopt);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->matches.size(), 4u);
  EXPECT_EQ(found->documents, 1u);
  EXPECT_FALSE(found->truncated);
  // After the document id come the field, the block, the place within the block and the start: the
  // second paragraph's first hit is text:1:0:10.
  const std::string prefix = id.to_string() + ":";
  EXPECT_EQ(found->matches[0].id, prefix + "title:0:0:4");
  EXPECT_EQ(found->matches[0].field, FieldKind::Title);
  EXPECT_EQ(found->matches[1].id, prefix + "text:1:0:10");
  EXPECT_EQ(found->matches[1].before, "0123456789");
  EXPECT_EQ(found->matches[1].after, " " + std::string(39, 'x') + "…");
  EXPECT_EQ(found->matches[1].matched, "cat");
  EXPECT_FALSE(found->matches[1].replacement);
  // A line feed in the context shows as a space; more than 40 before: "…".
  EXPECT_EQ(found->matches[2].after, " and cat" + std::string(32, 'y') + "…");
  // Forty characters back from the last hit are the nine of " cat and " and 31 x's.
  EXPECT_EQ(found->matches[3].before, "…" + std::string(31, 'x') + " cat and ");

  const std::string json = find_result_json(*found);
  EXPECT_TRUE(json.starts_with(R"({"matches":[{"id":")" + prefix + R"(title:0:0:4","document_id":")" +
                               id.to_string() + R"(","document_title":"The cat","field":"title","before":"The ","matched":"cat","replacement":null,"after":""})"))
      << json;
  EXPECT_TRUE(json.ends_with(R"(],"documents":1,"truncated":false})")) << json;
}

TEST(FindMatches, FieldsKeysAndWhatIsNeverSearched) {
  ProjectBuilder b;
  // The divider has no text but still takes number 1, so the list is block 2 and its second item
  // gives text:2:1:0.
  const Uuid doc = b.add("Doc", {paragraph("cat"), Divider{}, ListUnordered{{{{plain("a")}}, {{plain("cat")}}}},
                                 CodeBlock{"cat"}, paragraph({plain("c"), testing::picture(), plain("at")}),
                                 paragraph({plain("a "), picture_with_text("cat")})});
  b.doc(doc).synopsis = "cat";
  b.doc(doc).notes = "cat";
  b.add("Gone", "cat", b.trash);
  FindOptions o;
  o.query = "cat";
  o.in_synopsis = true;
  o.in_notes = true;
  auto found = find_matches(b.project, o, std::string("dog"));
  ASSERT_TRUE(found);
  std::vector<std::string> keys;
  for (const FindMatch& m : found->matches) {
    // Drops the 36 characters of the document id and the colon after it.
    keys.push_back(m.id.substr(37));
    EXPECT_EQ(m.replacement, std::optional<std::string>("dog"));
  }
  // A picture span is no text: "c" and "at" join around it, and the text a
  // picture's span may carry is never searched.
  EXPECT_EQ(keys, (Texts{"text:0:0:0", "text:2:1:0", "text:3:0:0", "text:4:0:0", "synopsis:0:0:0", "notes:0:0:0"}));
}

TEST(FindMatches, TheRowLimitAndDocumentRestriction) {
  ProjectBuilder b;
  std::string line;
  for (int i = 0; i < 2500; ++i) line += "ab ";
  const Uuid first = b.add("First", line);
  const Uuid second = b.add("Second", line);
  FindOptions o;
  o.query = "ab";
  auto full = find_matches(b.project, o, std::nullopt);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->matches.size(), kMaxFindRows);
  EXPECT_EQ(full->documents, 2u);
  EXPECT_FALSE(full->truncated);  // exactly 5,000 matches exist
  // One match more than there are rows: the list keeps its size and the flag alone tells that
  // something was left out.
  b.add("Third", "ab");
  auto over = find_matches(b.project, o, std::nullopt);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->matches.size(), kMaxFindRows);
  EXPECT_TRUE(over->truncated);

  o.documents = {second, b.trash, first};  // binder order, not list order
  // Each "ab ab" uses up two of a line's 2,500 words, so a document gives 1,250 rows and both fit
  // under the limit. Were the list cut short, back() might not reach the second document.
  o.query = "ab ab";
  auto listed = find_matches(b.project, o, std::nullopt);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->matches.front().document_id, first);
  EXPECT_EQ(listed->matches.back().document_id, second);
}

TEST(FindMatches, OnlyNonEmptyMatchesBecomeRows) {
  ProjectBuilder b;
  b.add("Doc", "baaab");
  // "a*" also matches the empty text in front of the first "b"; such a row would have nothing to
  // show or replace.
  FindOptions o = regex_options("a*");
  auto found = find_matches(b.project, o, std::nullopt);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->matches.size(), 1u);
  EXPECT_EQ(found->matches[0].matched, "aaa");
}

}  // namespace
}  // namespace wrenmoor
