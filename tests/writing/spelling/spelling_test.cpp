/*
 * Checks spelling from single words up to the dictionaries in the program. A word is normalised,
 * passed over if a skip rule applies, looked up in the personal dictionary and in the verdicts
 * kept from earlier calls, and what is left goes to the checkers of the chosen languages.
 * DictionarySlots loads those on demand through a function, and the tests hand it one that makes
 * fake checkers. The fakes log each question, so many tests prove what was not asked as well as
 * what came back. Suggestions run against a time budget, which SlowChecker puts to the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "writing/spelling/builtin_dictionaries.h"
#include "writing/spelling/dictionaries.h"
#include "writing/spelling/judged_words.h"
#include "writing/spelling/personal_dictionary.h"
#include "writing/spelling/spell_check.h"
#include "writing/spelling/spell_languages.h"
#include "writing/spelling/spell_word.h"

namespace wrenmoor {
namespace {

using Words = std::vector<std::string>;

// A budget no fake checker comes near, also on a loaded machine.
constexpr auto kPatient = std::chrono::minutes(5);

// A checker that accepts a fixed list, suggests a fixed list and records
// every word it was asked about.
class FakeChecker : public SpellChecker {
 public:
  // The log is held by reference and must outlive the checker. That also lets the const methods
  // write to it.
  FakeChecker(std::set<std::string> known, Words suggestions, Words& asked)
      : known_(std::move(known)), suggestions_(std::move(suggestions)), asked_(asked) {}
  bool accepts(std::string_view word) const override {
    asked_.emplace_back(word);
    return known_.contains(std::string(word));
  }
  void suggest(std::string_view word, std::vector<std::string>& out) const override {
    asked_.emplace_back(word);
    out.insert(out.end(), suggestions_.begin(), suggestions_.end());
  }

 private:
  std::set<std::string> known_;
  Words suggestions_;
  Words& asked_;
};

struct FakeLanguage {
  std::set<std::string> known;
  Words suggestions;
  bool fails = false;
};

// Slots over fake checkers; `asked` records the questions per language.
struct FakeDictionaries {
  // The loader copies both languages but captures this, because it writes to the maps of this very
  // object. An instance is therefore built in place and not copied or moved.
  explicit FakeDictionaries(FakeLanguage en, FakeLanguage es = {})
      : slots([this, en, es](SpellLanguage language) -> CheckerResult {
          // Counted before the failure is decided, so a load that fails shows up too.
          ++loads[language];
          const FakeLanguage& l = language == SpellLanguage::En ? en : es;
          if (l.fails) return std::unexpected(std::string("broken affix file"));
          return std::make_unique<FakeChecker>(l.known, l.suggestions, asked[language]);
        }) {}
  // Declared before slots and so destroyed after it, as the checkers hold references to these
  // lists. A map keeps its elements in place when others are added, so the references stay good.
  std::map<SpellLanguage, Words> asked;
  std::map<SpellLanguage, int> loads;
  DictionarySlots slots;
};

// A failed check is recorded and then gives an empty list. That looks like "no mistakes" to the
// caller, so the EXPECT above the return is what reveals it.
Words check(FakeDictionaries& d, const Words& words, std::string_view setting, const PersonalDictionary& personal = {}) {
  auto result = check_words(words, setting, personal, d.slots);
  EXPECT_TRUE(result) << result.error().text();
  return result ? *result : Words{};
}

// Signs are stripped at the ends and kept inside, hence "well-known". Apostrophes are the
// exception and survive at either end, so that "dogs'" reaches the checker as written. A text of
// signs alone becomes empty.
TEST(SpellWord, NormalisationStripsTheEndsAndWritesTheTypographicApostropheAsAscii) {
  const std::pair<const char*, const char*> cases[] = {
      {"word", "word"},
      {"\xC2\xABpalabra\xC2\xBB", "palabra"},      // guillemets
      {"\xE2\x80\x9Cquoted,\xE2\x80\x9D", "quoted"},  // curly quotes and a comma
      {"well-known", "well-known"},
      {"it\xE2\x80\x99s", "it's"},
      {"\xE2\x80\x99tis", "'tis"},  // a leading U+2019 stays, as U+0027
      {"dogs'", "dogs'"},
      {"...", ""},
      {"", ""},
      {"\xC2\xA1Hola!", "Hola"},
      {"x\xCC\x81", "x"},  // a combining mark is no word character
      {"42nd.", "42nd"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_spell_word(in), out) << in;
}

// Blanks, letter case, empty parts and repeats are evened out, and the first mention sets the
// order: " es,en,es " becomes "es,en". A part must equal a known code, so "en-GB" does not count
// as "en". If nothing is left the setting is "off".
TEST(SpellLanguages, TheSettingIsParsedAndStoredInCanonicalForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"es", "es"},     {"EN , es", "en,es"}, {" es,en,es ", "es,en"}, {"off", "off"}, {"", "off"},
      {"fr", "off"},    {"en_US", "off"},     {"en-GB,es", "es"},       {",,en,", "en"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(canonical_spell_setting(in), out) << in;
}

// Skipped words are neither asked about nor reported. The rules look at the normalised word: "¿x?"
// shrinks to "x" and counts as one character, and "é" is one character in two bytes.
TEST(SpellCheck, SkipRulesLeaveCheapWordsToNoChecker) {
  FakeDictionaries d(FakeLanguage{{"known"}, {}});
  // Digits anywhere, one character (accented too), punctuation alone.
  const Words words = {"b2b", "2nd", "x", "\xC3\xA9", "\xE2\x80\x94", "...", "\xC2\xBFx?", "known"};
  EXPECT_EQ(check(d, words, "en"), Words{});
  EXPECT_EQ(d.asked[SpellLanguage::En], Words{"known"});
}

// Repeats are recognised by the text as passed. The second "Zorb" is dropped, while "zorb," is a
// text of its own: the checker is asked about "zorb" once more and the row keeps the comma, so a
// caller can find it again.
TEST(SpellCheck, EachTextIsJudgedOnceAndReportedAsPassed) {
  FakeDictionaries d(FakeLanguage{});
  EXPECT_EQ(check(d, {"Zorb", "zorb", "Zorb", "zorb,"}, "en"), (Words{"Zorb", "zorb", "zorb,"}));
  EXPECT_EQ(d.asked[SpellLanguage::En], (Words{"Zorb", "zorb", "zorb"}));
  // An empty batch against an empty personal dictionary, then a batch of
  // nothing but skips: no word, no checker.
  EXPECT_EQ(check(d, {}, "en"), Words{});
  EXPECT_EQ(check(d, {"", "x"}, "en"), Words{});
}

// An entry with a capital is matched exactly, so "Brontë" does not cover "brontë". It does not
// cover the possessive either.
TEST(SpellCheck, PersonalDictionaryInBothLetterCases) {
  FakeDictionaries d(FakeLanguage{});
  const PersonalDictionary personal = {"wrenmoor", "Brontë", "it's"};
  // "wrenmoor" accepts its capitalised forms through the lower-case retry;
  // "Brontë" only itself and what normalises to it; ’ reads as '.
  const Words words = {"Wrenmoor", "WRENMOOR", "wrenmoor", "«Brontë»", "Brontë", "brontë", "Brontë's",
                       "it\xE2\x80\x99s", "It's"};
  EXPECT_EQ(check(d, words, "en", personal), (Words{"brontë", "Brontë's"}));
}

TEST(SpellCheck, LanguagesAreConsultedInOrderUntilOneAccepts) {
  FakeDictionaries d(FakeLanguage{{"house"}, {}}, FakeLanguage{{"casa"}, {}});
  EXPECT_EQ(check(d, {"house", "casa", "zzyzx"}, "en,es"), Words{"zzyzx"});
  // English accepted "house": Spanish was never asked about it.
  EXPECT_EQ(d.asked[SpellLanguage::Es], (Words{"casa", "zzyzx"}));
  // The verdict from "en,es" must not leak into this check, where Spanish alone decides and
  // rejects "house".
  EXPECT_EQ(check(d, {"house"}, "es"), Words{"house"});
}

TEST(SpellCheck, OffOrUnknownSettingsCheckNothingAndLoadNothing) {
  FakeDictionaries d(FakeLanguage{});
  for (const char* setting : {"off", "", "fr", "en_US"}) {
    EXPECT_EQ(check(d, {"zzyzx"}, setting), Words{}) << setting;
    auto suggested = suggest_words("zzyzx", setting, d.slots, kPatient);
    ASSERT_TRUE(suggested);
    EXPECT_EQ(*suggested, Words{}) << setting;
  }
  // The map is read here for the first time. Indexing it earlier would have added an entry and
  // broken this check.
  EXPECT_TRUE(d.loads.empty());
}

TEST(SpellCheck, AnUnavailableDictionaryIsLoadedOnceAndSkipped) {
  // The failing language comes first, so the Spanish answers show that a failure does not end the
  // search.
  FakeDictionaries d(FakeLanguage{.known = {}, .suggestions = {}, .fails = true}, FakeLanguage{{"casa"}, {"cosa"}});
  EXPECT_EQ(check(d, {"zzyzx", "casa"}, "en,es"), Words{"zzyzx"});
  // With no dictionary to ask, flagging every word would be wrong, so none is flagged.
  EXPECT_EQ(check(d, {"zzyzx"}, "en"), Words{});  // nothing consulted: nothing reported
  auto suggested = suggest_words("cas", "en,es", d.slots, kPatient);
  ASSERT_TRUE(suggested);
  EXPECT_EQ(*suggested, Words{"cosa"});
  // Three calls wanted English. The failure is remembered and the broken file is not tried again.
  EXPECT_EQ(d.loads[SpellLanguage::En], 1);
  EXPECT_EQ(d.loads[SpellLanguage::Es], 1);
}

// The five answers from two languages shrink to three, in order of first appearance. The checker
// is asked with the ASCII apostrophe, and the answers get back the kind that was typed.
TEST(SpellSuggest, TypographicApostrophesComeBackAndRepeatsAreDropped) {
  FakeDictionaries d(FakeLanguage{{}, {"don't", "done", "don't"}}, FakeLanguage{{}, {"done", "dona"}});
  auto typed_curly = suggest_words("dont\xE2\x80\x99", "en,es", d.slots, kPatient);
  ASSERT_TRUE(typed_curly);
  EXPECT_EQ(*typed_curly, (Words{"don\xE2\x80\x99t", "done", "dona"}));
  EXPECT_EQ(d.asked[SpellLanguage::En], Words{"dont'"});
  auto typed_ascii = suggest_words("dont'", "en", d.slots, kPatient);
  ASSERT_TRUE(typed_ascii);
  EXPECT_EQ(*typed_ascii, (Words{"don't", "done"}));
}

TEST(SpellSuggest, WordsBeyondTheLimitAskNoChecker) {
  FakeDictionaries d(FakeLanguage{{}, {"x"}});
  const std::string at_limit(kMaxSuggestWordBytes, 'a');
  // The marks around the word do not count: with them stripped it has kMaxSuggestWordBytes + 1
  // bytes. The result is an empty list and not an error.
  auto over = suggest_words("\xC2\xAB" + at_limit + "b\xC2\xBB", "en", d.slots, kPatient);  // one byte over once normalised
  ASSERT_TRUE(over);
  EXPECT_EQ(*over, Words{});
  EXPECT_TRUE(d.asked[SpellLanguage::En].empty());
  // Unlike a check, a suggestion is asked for one-character words too.
  auto single = suggest_words("q", "en", d.slots, kPatient);
  auto limit = suggest_words(at_limit, "en", d.slots, kPatient);
  ASSERT_TRUE(single && limit);
  EXPECT_EQ(d.asked[SpellLanguage::En], (Words{"q", at_limit}));
}

// The checkers' verdicts are kept per set of languages; the personal
// dictionary is applied on every call, so changing it takes effect at once.
TEST(SpellCheck, ARecheckAsksNoCheckerAndThePersonalDictionaryStillCounts) {
  FakeDictionaries d(FakeLanguage{{"house"}, {}}, FakeLanguage{{"casa"}, {}});
  const Words words = {"house", "zorb", "Zorb"};
  EXPECT_EQ(check(d, words, "en"), (Words{"zorb", "Zorb"}));
  // The log so far. Four more checks follow, and it must not grow, whatever the personal
  // dictionary says.
  const Words asked = d.asked[SpellLanguage::En];
  EXPECT_EQ(check(d, words, "en"), (Words{"zorb", "Zorb"}));
  EXPECT_EQ(check(d, words, "en", {"zorb"}), Words{});  // the lower-case retry too
  EXPECT_EQ(check(d, words, "en", {"Zorb"}), Words{"zorb"});
  EXPECT_EQ(check(d, words, "en"), (Words{"zorb", "Zorb"}));  // removed again
  EXPECT_EQ(d.asked[SpellLanguage::En], asked);
  // Another set of languages is judged anew; the order within a set is not.
  EXPECT_EQ(check(d, {"casa", "house"}, "en,es"), Words{});
  // "es,en" is the same set as "en,es", so the kept verdicts serve both and Spanish is not asked
  // again.
  const Words asked_es = d.asked[SpellLanguage::Es];
  EXPECT_EQ(check(d, {"casa", "house"}, "es,en"), Words{});
  EXPECT_EQ(d.asked[SpellLanguage::Es], asked_es);
  EXPECT_EQ(check(d, {"house"}, "es"), Words{"house"});
}

TEST(JudgedWords, TheWordsNotAskedForLongestAreForgotten) {
  // A small limit, so that five words are enough to push the oldest out. The test pins "a", "c"
  // and "e" and leaves open what becomes of "b" and "d".
  JudgedWords judged(2);
  const auto known = [&](std::string_view word) {
    // Returns nullopt for a word without a verdict, which differs from false, a word that was
    // judged and rejected. The lookup is handed to the callback, so the answer is carried out in a
    // variable.
    std::optional<bool> verdict;
    judged.read(1, [&](const JudgedWords::Lookup& look) { verdict = look(word); });
    return verdict;
  };
  for (const char* word : {"a", "b", "c", "d", "e"}) {
    // Just "c" is recorded as accepted, so mixed-up verdicts would show.
    const JudgedWords::Verdict verdict{word, word[0] == 'c'};
    judged.record(1, std::span(&verdict, 1));
  }
  EXPECT_EQ(known("a"), std::nullopt);
  EXPECT_EQ(known("c"), true);
  EXPECT_EQ(known("e"), false);
  // Asked twice because reading a verdict must not use it up.
  EXPECT_EQ(known("e"), false);
  // The first argument keeps sets of languages apart: what was recorded under 1 is unknown under
  // 2.
  judged.read(2, [&](const JudgedWords::Lookup& look) { EXPECT_EQ(look("e"), std::nullopt); });
}

// A checker that takes its time: its suggestion waits until released.
class SlowChecker : public SpellChecker {
 public:
  bool accepts(std::string_view) const override { return true; }
  // Counts the question, then blocks until release. The wait tests released_ itself, so a release
  // that came earlier or a stray wake-up does no harm.
  void suggest(std::string_view word, std::vector<std::string>& out) const override {
    std::unique_lock lock(mutex_);
    ++asked_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    out.push_back(std::string(word) + "s");
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  // The lock, the condition and the counter are mutable because suggest is const and still has to
  // change them.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable int asked_ = 0;
  bool released_ = false;
};

TEST(SpellSuggest, ASlowCheckerIsLeftAtTheDeadlineAndItsAnswerKeptForTheNextCall) {
  auto owned = std::make_unique<SlowChecker>();
  // Taken before the pointer is moved away. The object itself stays where it is, so the reference
  // remains usable while the slots own the checker.
  SlowChecker& slow = *owned;
  // Works for a single load, since afterwards owned is empty.
  DictionarySlots slots([&](SpellLanguage) -> CheckerResult { return std::move(owned); });
  // A budget of zero ends the wait at once. Running out of time gives an empty list, not an error.
  auto late = suggest_words("wurd", "en", slots, std::chrono::milliseconds(0));
  ASSERT_TRUE(late);
  EXPECT_EQ(*late, Words{});
  // Has to come before the second call, which would otherwise wait for an answer that cannot
  // arrive until kPatient runs out.
  slow.release();
  // Asked again: the same work is waited for, not started twice.
  auto kept = suggest_words("wurd", "en", slots, kPatient);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, Words{"wurds"});
  EXPECT_EQ(slow.asked(), 1);
}

TEST(SpellCheck, FailingCheckerEndsTheJobWithItsText) {
  // Throws two kinds of exception, and both must come back as an error result instead of leaving
  // the call.
  struct Throwing : SpellChecker {
    bool accepts(std::string_view) const override { throw std::runtime_error("checker broke"); }
    void suggest(std::string_view, std::vector<std::string>&) const override { throw std::bad_alloc(); }
  };
  DictionarySlots slots([](SpellLanguage) -> CheckerResult { return std::make_unique<Throwing>(); });
  auto checked = check_words(Words{"word"}, "en", {}, slots);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().text(), "checker broke");
  // The text is not compared, because the standard leaves the message of bad_alloc to the library.
  EXPECT_FALSE(suggest_words("word", "en", slots, kPatient));
}

// Uses the real dictionaries, so the words are chosen to be plain cases. "corazón" is a mistake in
// English alone and passes once Spanish is added, while "wrold" and "ventanna" are wrong in either
// check.
TEST(BuiltinDictionaries, BothLoadFromTheProgramAndFlagMisspellings) {
  DictionarySlots& builtin = builtin_dictionaries();
  for (SpellLanguage language : {SpellLanguage::En, SpellLanguage::Es}) {
    const DictionaryTexts texts = builtin_dictionary_texts(language);
    EXPECT_GT(texts.dic.size(), 100'000u);
    EXPECT_NE(builtin.load_dictionary(language), nullptr) << spell_language_code(language);
  }
  auto english = check_words(Words{"The", "window", "wrold", "it\xE2\x80\x99s", "corazón"}, "en", {}, builtin);
  ASSERT_TRUE(english);
  EXPECT_EQ(*english, (Words{"wrold", "corazón"}));
  auto both = check_words(Words{"window", "corazón", "mañana", "ventanna"}, "es,en", {}, builtin);
  ASSERT_TRUE(both);
  EXPECT_EQ(*both, Words{"ventanna"});
  auto suggested = suggest_words("wrold", "en", builtin, kPatient);
  ASSERT_TRUE(suggested);
  // Looks for "world" anywhere in the list, as its rank depends on the dictionary.
  EXPECT_NE(std::find(suggested->begin(), suggested->end(), "world"), suggested->end());
}

// An empty second member marks a word that must be refused. The limit counts characters after
// normalising: 63 n's and an "ñ" are 64 and pass, though they take 65 bytes, and one more "n" is
// too many. The message repeats the word as it was passed, blanks included.
TEST(PersonalDictionary, WordsThatCannotBeStoredAreRefusedAsPassed) {
  const std::string sixty_four(kMaxDictionaryWordChars, 'n');
  const std::pair<std::string, std::string> cases[] = {
      {"   ", ""}, {"...", ""}, {"two words", ""}, {sixty_four + "n", ""},
      {sixty_four, sixty_four}, {"\xE2\x80\x9CWrenmoor\xE2\x80\x9D", "Wrenmoor"},
      {std::string(63, 'n') + "\xC3\xB1", std::string(63, 'n') + "\xC3\xB1"},  // 64 characters, 65 bytes
  };
  for (const auto& [word, stored] : cases) {
    auto entry = dictionary_entry(word);
    if (stored.empty()) {
      ASSERT_FALSE(entry) << word;
      EXPECT_EQ(entry.error().text(), "invalid name: cannot add " + word + " to the dictionary");
    } else {
      ASSERT_TRUE(entry) << word;
      EXPECT_EQ(*entry, stored);
    }
  }
}

}  // namespace
}  // namespace wrenmoor
