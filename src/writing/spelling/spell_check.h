#pragma once
// The two blocking spelling jobs: which words of a batch are misspelled,
// and suggestions for one word. Each works on copies of the project's
// setting and personal dictionary taken under the session lock.
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "project/model/records.h"
#include "writing/spelling/dictionaries.h"

namespace wrenmoor {

// No suggestions are asked for words longer than this (UTF-8 bytes): the
// checker's work grows steeply with the length (seconds for a few hundred
// bytes), and no word of either dictionary comes near it.
inline constexpr std::size_t kMaxSuggestWordBytes = 64;
// How long a suggestion call waits for the checkers (the answer stays under
// 100 ms also on a loaded machine); what comes later is kept for the next
// call about the same word.
inline constexpr std::chrono::milliseconds kSuggestBudget{60};

// The misspelled words as passed, once each, in the order of first
// occurrence. Empty, one-character and digit-bearing words, and words of
// the personal dictionary (also in their lower-case form), are correct; a
// word is reported only when a loaded checker was asked and none accepted it.
// The checkers' verdicts are kept in `dictionaries.judged()` for later calls.
AppResult<std::vector<std::string>> check_words(std::span<const std::string> words, std::string_view setting,
                                                const PersonalDictionary& personal, DictionarySlots& dictionaries);

// The suggestions of every loaded checker in language order, first
// occurrences only; a word typed with U+2019 gets its apostrophes back. A
// checker that has not answered within `budget` adds nothing this time.
AppResult<std::vector<std::string>> suggest_words(std::string_view word, std::string_view setting,
                                                  DictionarySlots& dictionaries,
                                                  std::chrono::steady_clock::duration budget = kSuggestBudget);

}  // namespace wrenmoor
