#pragma once
// The spell checkers of the two built-in languages, each loaded once per
// process the first time a job needs it, and shared read-only by all jobs.
#include <array>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "writing/spelling/judged_words.h"
#include "writing/spelling/spell_languages.h"
#include "writing/spelling/suggestions.h"

namespace wrenmoor {

// What the spelling jobs use of a checker. Both calls are safe from several
// threads at once.
class SpellChecker {
 public:
  virtual ~SpellChecker() = default;
  virtual bool accepts(std::string_view word) const = 0;
  // Appends the checker's suggestions, in its order.
  virtual void suggest(std::string_view word, std::vector<std::string>& out) const = 0;
};

using CheckerResult = std::expected<std::unique_ptr<SpellChecker>, std::string>;

// A checker over Hunspell affix and word-list texts; the error is the
// checker's own text.
CheckerResult make_hunspell_checker(std::string_view aff, std::string_view dic);

// One slot per language: empty, then loaded or unavailable for good.
class DictionarySlots {
 public:
  using Loader = std::function<CheckerResult(SpellLanguage)>;
  explicit DictionarySlots(Loader loader);

  // The language's checker, loaded on first use (a job that needs a slot
  // another job is filling waits for it); null when it could not be loaded,
  // which is logged once.
  const SpellChecker* load_dictionary(SpellLanguage language);

  // What these checkers said of words already checked (the checkers never
  // change, so neither do their verdicts).
  JudgedWords& judged() { return judged_; }
  // The threads that ask these checkers for suggestions, started on first use.
  SuggestionService& suggestions();

 private:
  struct Slot {
    std::once_flag once;
    std::unique_ptr<SpellChecker> checker;
  };
  Loader loader_;
  std::array<Slot, kSpellLanguageCount> slots_;
  JudgedWords judged_;
  // Last: its threads are joined before the checkers they ask go.
  std::once_flag suggestions_once_;
  std::unique_ptr<SuggestionService> suggestions_;
};

// The process-wide slots over the dictionaries compiled into the program.
DictionarySlots& builtin_dictionaries();

}  // namespace wrenmoor
