/*
 * Tests diff_texts, which compares two texts by lines first and then compares the changed runs by
 * words, giving chunks that are equal, inserted or deleted. Fixed examples pin the exact chunks
 * and word counts, random texts check the rules that hold for any pair through expect_sound, and
 * large inputs go past the edit bound at each level. The last test covers the JSON reply.
 */
#include "writing/diff/diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace wrenmoor {
namespace {

constexpr ChunkKind E = ChunkKind::Equal;
constexpr ChunkKind I = ChunkKind::Insert;
constexpr ChunkKind D = ChunkKind::Delete;

using Chunks = std::vector<DiffChunk>;

}  // namespace

// GoogleTest finds this through the namespace of DiffChunk, so it has to stand in wrenmoor itself;
// that is why the unnamed namespace is closed before it and opened again after it.
void PrintTo(const DiffChunk& chunk, std::ostream* out) {
  *out << chunk_kind_name(chunk.kind) << " «" << chunk.text << "»";
}

namespace {

TEST(DiffTexts, Examples) {
  // Where words change, the deleted chunk comes before the inserted one. An added line feed is a
  // chunk of its own but counts no word, while the lone comma in "Hello, world" counts one.
  const struct {
    std::string before, after;
    Chunks chunks;
    std::uint32_t added, removed;
  } cases[] = {
      {"", "", {}, 0, 0},
      {"same text\nhere", "same text\nhere", {{E, "same text\nhere"}}, 0, 0},
      {"", "one two", {{I, "one two"}}, 2, 0},
      {"one two", "", {{D, "one two"}}, 0, 2},
      {"Hello world", "Hello, world", {{E, "Hello"}, {I, ","}, {E, " world"}}, 1, 0},
      {"The cat sat.", "The cats sat.", {{E, "The "}, {D, "cat"}, {I, "cats"}, {E, " sat."}}, 1, 1},
      // The changed line's line feed is equal at the word level and joins
      // the next equal line.
      {"a\nb\nc\n", "a\nB\nc\n", {{E, "a\n"}, {D, "b"}, {I, "B"}, {E, "\nc\n"}}, 1, 1},
      {"last line", "last line\n", {{E, "last line"}, {I, "\n"}}, 0, 0},
      // Two changed runs, each compared on its own.
      {"old one\nkeep\nkeep\nold two\n",
       "new one\nkeep\nkeep\nnew two\n",
       {{D, "old"}, {I, "new"}, {E, " one\nkeep\nkeep\n"}, {D, "old"}, {I, "new"}, {E, " two\n"}},
       2, 2},
      // Words are counted chunk by chunk: lone punctuation is a word, white
      // space none.
      {"a b", "a  b!", {{E, "a"}, {D, " "}, {I, "  "}, {E, "b"}, {I, "!"}}, 1, 0},
  };
  for (const auto& c : cases) {
    const DiffResult result = diff_texts(c.before, c.after);
    EXPECT_EQ(result.chunks, c.chunks) << c.before << " | " << c.after;
    EXPECT_EQ(result.words_added, c.added) << c.before << " | " << c.after;
    EXPECT_EQ(result.words_removed, c.removed) << c.before << " | " << c.after;
  }
}

// Checks the rules of a result without knowing the expected chunks: none is empty, neighbours
// differ in kind, equal and deleted text together give back before, equal and inserted text give
// back after, and the totals agree with a fresh count.
void expect_sound(const std::string& before, const std::string& after, const DiffResult& result) {
  std::string rebuilt_before, rebuilt_after;
  for (std::size_t i = 0; i < result.chunks.size(); ++i) {
    const DiffChunk& chunk = result.chunks[i];
    ASSERT_FALSE(chunk.text.empty());
    if (i > 0) {
      ASSERT_NE(chunk.kind, result.chunks[i - 1].kind);
    }
    if (chunk.kind != I) rebuilt_before += chunk.text;
    if (chunk.kind != D) rebuilt_after += chunk.text;
  }
  ASSERT_EQ(rebuilt_before, before);
  ASSERT_EQ(rebuilt_after, after);
  ASSERT_EQ(result.words_added, count_chunk_words(result.chunks, I));
  ASSERT_EQ(result.words_removed, count_chunk_words(result.chunks, D));
}

TEST(DiffTexts, ChunksRebuildBothSidesOfRandomTexts) {
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(1706);
  const std::string pieces[] = {"cat", "it's", "año", " ", "  ", "\n", "\r\n", ",", "…", "dog"};
  const auto text = [&] {
    std::string out;
    // Joins up to 24 pieces; none at all gives an empty text, so empty sides are covered too.
    for (std::size_t n = random() % 25; n > 0; --n) out += pieces[random() % std::size(pieces)];
    return out;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string before = text();
    // Half the pairs are edits of one text, so that most chunks are small.
    std::string after = before;
    if (round % 2 == 0) {
      after = text();
    } else if (!after.empty()) {
      // The offset counts bytes, so it can fall inside a character such as ñ. The diff must then
      // rebuild malformed text byte for byte as well.
      after.insert(random() % after.size(), pieces[random() % std::size(pieces)]);
    }
    // Adds both texts to the message of a failure raised inside expect_sound.
    SCOPED_TRACE(before + " | " + after);
    expect_sound(before, after, diff_texts(before, after));
  }
}

std::string numbered_lines(std::size_t count, std::string_view ending) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "x " + std::to_string(i) + std::string(ending) + "\n";
  return text;
}

// 1001 changed lines are 2002 line edits, past the bound: they form one run,
// compared by words with 1001 edits. At 2001 lines the words exceed the
// bound too and the run is given up between its shared first and last tokens.
TEST(DiffTexts, TheBoundAtBothLevels) {
  {
    // Each line gains just a full stop. The words before it stay equal, so the 1001 insertions
    // alternate with equal text that runs over the line feed into the next line.
    const std::string before = numbered_lines(1001, ""), after = numbered_lines(1001, ".");
    Chunks expected{{E, "x 0"}};
    for (std::size_t i = 1; i <= 1000; ++i) {
      expected.push_back({I, "."});
      expected.push_back({E, "\nx " + std::to_string(i)});
    }
    expected.push_back({I, "."});
    expected.push_back({E, "\n"});
    const DiffResult result = diff_texts(before, after);
    EXPECT_EQ(result.chunks, expected);
    EXPECT_EQ(result.words_added, 1001u);
  }
  {
    const std::string before = numbered_lines(2001, ""), after = numbered_lines(2001, ".");
    const DiffResult result = diff_texts("head\n" + before + "tail", "head\n" + after + "tail");
    // The run's first line shares the tokens x, space and 0, and its last token is the line feed;
    // these join head and tail. All between becomes one deletion and one insertion, which makes
    // four chunks.
    ASSERT_EQ(result.chunks.size(), 4u);
    EXPECT_EQ(result.chunks[0], (DiffChunk{E, "head\nx 0"}));
    EXPECT_EQ(result.chunks[1].kind, D);
    EXPECT_EQ(result.chunks[2].kind, I);
    EXPECT_EQ(result.chunks[3], (DiffChunk{E, "\ntail"}));
    expect_sound("head\n" + before + "tail", "head\n" + after + "tail", result);
  }
}

TEST(DiffTexts, WritesTheReplyForm) {
  // The quoted b is removed as one chunk and counts as one word, quotes included. The quotes are
  // escaped in the JSON.
  EXPECT_EQ(serialize_diff_result(diff_texts("a \"b\"", "a c")),
            R"({"chunks":[{"kind":"equal","text":"a "},{"kind":"delete","text":"\"b\""},)"
            R"({"kind":"insert","text":"c"}],"words_added":1,"words_removed":1})");
  EXPECT_EQ(serialize_diff_result({}), R"({"chunks":[],"words_added":0,"words_removed":0})");
}

}  // namespace
}  // namespace wrenmoor
