#include "characters/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenmoor {
namespace {

using Names = std::vector<std::string>;

TEST(CharacterNames, ShortFormsSkipLeadingTitlesAndArticles) {
  const struct {
    const char* name;
    Names expected;
  } cases[] = {
      {"Don Tomás de la Vega", {"Tomás de la Vega", "Tomás"}},
      {"Mr. Arthur Hale", {"Arthur Hale", "Arthur"}},
      {"Dr. Moreno", {"Moreno"}},
      {"Dr. Moreno.", {"Moreno."}},  // the stop stays
      {"John Smith", {"John"}},
      {"Gregor", {}},
      {"La Dama de Blanco", {}},  // an article before several words names a title, not a person
      {"El Cuervo", {"Cuervo"}},
      {"El Capitán Ribera", {"Ribera"}},
      {"Don de la Peña", {}},  // stops at a small letter
      {"Sr. Sra. Dr.", {}},    // nothing left
      {"  SEÑORA   Ñandú  ", {"Ñandú"}},
      {"Mr. X", {}},          // one character is too short
      {"john smith", {}},     // no capital
      {"Ω Delta", {}},        // "Ω" is a capital, but a single character
  };
  for (const auto& t : cases) EXPECT_EQ(derive_short_name(t.name), t.expected) << t.name;
}

TEST(CharacterNames, AliasesAreTidiedAndRepeatsDroppedByKey) {
  EXPECT_EQ(clean_aliases("Ana", {"Ana", " ana ", "", "Annie  B", "annie b"}), (Names{"Annie B"}));
  EXPECT_EQ(clean_aliases("Ana", {}), Names{});
  // The no-break space and the tab are white space like any other.
  EXPECT_EQ(clean_aliases("Ana", {"La\u00a0Rubia", "la\trubia", "ANA"}), (Names{"La Rubia"}));
}

TEST(CharacterNames, KeysFollowTheFullUnicodeCaseRules) {
  EXPECT_EQ(name_key("  John \t Smith\n"), "john smith");
  EXPECT_EQ(name_key("ÉLODIE"), "élodie");
  // A capital sigma at the end of a word is the final form.
  EXPECT_EQ(name_key("ΝΊΚΟΣ"), "νίκος");
  EXPECT_EQ(name_key("ΣΟΦΊΑ"), "σοφία");
  EXPECT_EQ(join_words("\u00a0a\u2003b\u3000"), "a b");
}

TEST(CharacterNames, EffectiveAliasesComeFromTheCardOrTheName) {
  Document character = new_document("Mr. Hale", DocumentKind::Document, std::nullopt);
  EXPECT_EQ(effective_aliases(character), (Names{"Hale"}));
  character.character = CharacterProfile{};
  EXPECT_EQ(effective_aliases(character), (Names{"Hale"}));
  character.character->aliases = std::vector<std::string>{};  // the user's own (empty) list
  EXPECT_EQ(effective_aliases(character), Names{});
  character.character->aliases = std::vector<std::string>{" Old  Hale ", "mr. hale"};
  EXPECT_EQ(effective_aliases(character), (Names{"Old Hale"}));
}

}  // namespace
}  // namespace wrenmoor
