#include "characters/mentions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/mention_search.h"
#include "project/model/binder.h"
#include "project/model/manifest.h"

namespace wrenmoor {
namespace {

struct CharacterSpec {
  std::string name;
  std::optional<std::vector<std::string>> aliases = std::nullopt;
};

// A project whose Research holds the characters (created in the order
// given) and whose Manuscript holds one document per text.
class Mentions {
 public:
  Mentions() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    research = *find_root(project, DocumentKind::ResearchRoot);
    trash = *find_root(project, DocumentKind::TrashRoot);
  }

  Uuid character(const CharacterSpec& spec, std::optional<Uuid> parent = std::nullopt) {
    Document d = new_document(spec.name, DocumentKind::Document, parent.value_or(research));
    d.sheet = Sheet{"character", {}, {}};
    d.created_at = Timestamp{1700000000 + static_cast<std::int64_t>(project.documents.size()), 0};
    if (spec.aliases) d.character = CharacterProfile{"", spec.aliases, std::nullopt, ""};
    return add_document(project, std::move(d));
  }

  Uuid text(std::string_view words, std::optional<Uuid> parent = std::nullopt) {
    return add_document(project, new_text_document("T", parent.value_or(manuscript), words));
  }

  std::vector<CharacterSummary> rows(const MentionSearchLimits& limits = {}) {
    auto counted = count_character_mentions(project, limits);
    EXPECT_TRUE(counted) << counted.error().text();
    return counted ? *counted : std::vector<CharacterSummary>{};
  }

  Project project;
  Uuid manuscript, research, trash;
};

TEST(CharacterMentions, NameFormsAndWholeWords) {
  const struct {
    const char* what;
    std::vector<CharacterSpec> characters;
    const char* text;
    std::vector<std::uint64_t> totals;
  } cases[] = {
      {"a short name two characters share is neither's",
       {{"John Smith"}, {"John Doe"}},
       "John said. John Smith said. John Doe too.",
       {1, 1}},
      {"capitals must stay capitals", {{"John Smith"}}, "JOHN SMITH, John Smith, john smith, John smith", {3}},
      {"a name in small letters is found in any case", {{"bob"}}, "Bob, BOB and bob", {3}},
      {"spaces, tabs and no-break spaces join words; line breaks do not",
       {{"John Smith", std::vector<std::string>{}}},
       "John  Smith. John\tSmith. John\u00a0Smith. John\nSmith.",
       {3}},
      {"whole words only", {{"John"}, {"Ana"}}, "Johnson Anabel John's _John John2 ña John", {2, 0}},
      {"a Greek final sigma", {{"Νίκος"}}, "ΝΊΚΟΣ είπε· Νίκος. ΝΊΚΟΣΑ", {2}},
      {"a full name is nobody's short name", {{"Mr. Hale"}, {"Hale"}}, "Mr. Hale met Hale. Mr Hale.", {1, 2}},
      {"the longest form that ends a word wins",
       {{"Don Tomás de la Vega"}},
       "Don Tomás de la Vega, Tomás de la Vega y Tomás de la Vegas",
       {3}},
      {"a name's stop belongs to its short form", {{"Dr. Moreno."}}, "Moreno. Moreno llegó", {1}},
      {"equal names: the first listed has it", {{"Eva"}, {" eva "}}, "Eva eva EVA", {2, 0}},
      {"an alias equal to a name is dropped", {{"Ana", std::vector<std::string>{"Bea"}}, {"Bea"}}, "Bea", {0, 1}},
      {"an alias list turns off the short names", {{"John Smith", std::vector<std::string>{}}}, "John", {0}},
  };
  // The second time with every form beyond the engine (found plainly).
  for (const MentionSearchLimits& limits : {MentionSearchLimits{}, MentionSearchLimits{.max_pattern_length = 10}}) {
    for (const auto& t : cases) {
      Mentions m;
      for (const CharacterSpec& c : t.characters) m.character(c);
      m.text(t.text);
      std::vector<std::uint64_t> totals;
      for (const CharacterSummary& row : m.rows(limits)) totals.push_back(row.total);
      EXPECT_EQ(totals, t.totals) << t.what << (limits.max_pattern_length ? " (plainly)" : "");
    }
  }
}

TEST(CharacterMentions, RowsAndWhereTheyCount) {
  Mentions m;
  const Uuid hale = m.character({"Mr. Hale"});
  const Uuid ana = m.character({"Ana", std::vector<std::string>{" Annie  B ", "ana"}});
  m.character({"Trashed Hale"}, m.trash);
  const Uuid first = m.text("Hale and Annie B. Hale.");
  const Uuid folder = add_document(m.project, new_document("Part", DocumentKind::Folder, m.manuscript));
  const Uuid nested = m.text("Mr. Hale", folder);
  m.text("");  // empty paragraphs are not searched
  // Not counted: research, the Trash, sheets, synopses.
  m.text("Hale Hale", m.research);
  m.text("Hale Hale", m.trash);
  Document place = new_text_document("Inn", m.manuscript, "Hale");
  place.sheet = Sheet{"place", {}, {}};
  add_document(m.project, std::move(place));
  m.project.find(first)->synopsis = "Hale";

  const std::vector<CharacterSummary> rows = m.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, hale);
  EXPECT_EQ(rows[0].names, (std::vector<std::string>{"Mr. Hale", "Hale"}));
  EXPECT_EQ(rows[0].aliases, (std::vector<std::string>{"Hale"}));
  EXPECT_EQ(rows[0].total, 3u);
  std::vector<std::pair<Uuid, std::uint32_t>> by_document = rows[0].by_document;
  std::sort(by_document.begin(), by_document.end());
  std::vector<std::pair<Uuid, std::uint32_t>> expected = {{first, 2}, {nested, 1}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(by_document, expected);
  EXPECT_EQ(rows[0].color, "#c2475a");

  EXPECT_EQ(rows[1].id, ana);
  EXPECT_EQ(rows[1].names, (std::vector<std::string>{"Ana", "Annie B"}));
  EXPECT_EQ(rows[1].aliases, (std::vector<std::string>{"Annie B"}));
  EXPECT_EQ(rows[1].total, 1u);

  std::string json_text;
  json::Writer w(json_text);
  write_character_summaries(w, {rows[1]});
  EXPECT_EQ(json_text, R"([{"id":")" + ana.to_string() +
                           R"(","name":"Ana","color":"#3c7cc0","aliases":["Annie B"],"names":["Ana","Annie B"],)"
                           R"("portrait":null,"role":"","total":1,"by_document":{")" +
                           first.to_string() + R"(":1}}])");
}

TEST(CharacterMentions, WithoutNamesOrCharactersNothingCounts) {
  Mentions m;
  m.text("Anyone");
  EXPECT_TRUE(m.rows().empty());
  m.character({"   "});
  const std::vector<CharacterSummary> rows = m.rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].names.empty());
  EXPECT_EQ(rows[0].total, 0u);
  EXPECT_TRUE(rows[0].by_document.empty());
}

TEST(CharacterMentions, LongestFirstKeepsTheOrderOfEqualLengths) {
  std::vector<std::string> forms = {"Eva", "Tomás", "Ana Luz", "Ñoño", "Bob", "Tomás de la Vega"};
  sort_names_longest_first(forms);
  EXPECT_EQ(forms, (std::vector<std::string>{"Tomás de la Vega", "Ana Luz", "Tomás", "Ñoño", "Eva", "Bob"}));
}

// Too many forms for one expression: the split search counts exactly the
// same; where even one form cannot be searched the count is refused.
TEST(CharacterMentions, SplitAndPlainSearchesCountTheSame) {
  Mentions m;
  std::string text;
  for (int i = 0; i < 40; ++i) {
    const std::string first = std::string(1, static_cast<char>('A' + i % 26)) + "nna" + std::to_string(i);
    m.character({first + " Surname" + std::to_string(i % 7)});
    text += first + " Surname" + std::to_string(i % 7) + " met " + first + ". ";
  }
  m.character({"bob"});
  text += "Bob, Anna0 Surname0 and BOB.";
  m.text(text);
  m.text(text + " Anna1");

  const std::vector<CharacterSummary> whole = m.rows();
  const std::vector<CharacterSummary> split = m.rows(MentionSearchLimits{.max_pattern_length = 400});
  ASSERT_EQ(whole.size(), split.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(whole[i].total, split[i].total) << whole[i].name;
    EXPECT_EQ(whole[i].by_document, split[i].by_document) << whole[i].name;
  }
  EXPECT_EQ(whole[0].total, 6u);
  EXPECT_EQ(whole.back().total, 4u);

  auto search = MentionSearch::build({"Anna0 Surname0", "Anna1", "bob"}, MentionSearchLimits{.max_pattern_length = 180});
  ASSERT_TRUE(search);
  EXPECT_GT(search->expression_count(), 1u);

  // A match limit that one expression of every form runs into: smaller
  // expressions, the same matches.
  std::vector<std::string> forms;
  for (const CharacterSummary& row : whole) forms.insert(forms.end(), row.names.begin(), row.names.end());
  sort_names_longest_first(forms);
  auto unlimited = MentionSearch::build(forms);
  auto limited = MentionSearch::build(forms, MentionSearchLimits{.match_limit = 20, .compile_to_machine_code = false});
  ASSERT_TRUE(unlimited && limited);
  std::vector<MentionMatch> expected, found;
  ASSERT_TRUE(unlimited->find_all(text, expected));
  ASSERT_TRUE(limited->find_all(text, found));
  EXPECT_EQ(found, expected);
  EXPECT_EQ(expected.size(), 83u);
  EXPECT_GT(limited->expression_count(), 1u);

  // Forms the engine cannot take, even one by one (too long, or beyond the
  // match limit), are found plainly: the same counts, never a refusal.
  for (const MentionSearchLimits& limits :
       {MentionSearchLimits{.max_pattern_length = 20}, MentionSearchLimits{.match_limit = 1, .compile_to_machine_code = false}}) {
    const std::vector<CharacterSummary> plain = m.rows(limits);
    ASSERT_EQ(plain.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(plain[i].total, whole[i].total) << whole[i].name;
      EXPECT_EQ(plain[i].by_document, whole[i].by_document) << whole[i].name;
    }
  }
}

TEST(CharacterMentions, FormPatternsEscapeAndFoldOnlySmallLetters) {
  EXPECT_EQ(mention_form_pattern("Jo é"), R"(J[oO][ \t\x{a0}]+[\x{e9}\x{c9}])");
  EXPECT_EQ(mention_form_pattern("ß.(1)"), R"(\x{df}\x{2e}\x{28}1\x{29})");
}

}  // namespace
}  // namespace wrenmoor
