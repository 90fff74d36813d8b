#pragma once
// The two blocking spelling jobs: which words of a batch are misspelled,
// and suggestions for one word. Each works on copies of the project's
// setting and personal dictionary taken under the session lock.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "project/model/records.h"
#include "writing/spelling/dictionaries.h"

namespace wrenmoor {

// No suggestions are asked for words longer than this (UTF-8 bytes).
inline constexpr std::size_t kMaxSuggestWordBytes = 360;

// The misspelled words as passed, once each, in the order of first
// occurrence. Empty, one-character and digit-bearing words, and words of
// the personal dictionary (also in their lower-case form), are correct; a
// word is reported only when a loaded checker was asked and none accepted it.
AppResult<std::vector<std::string>> check_words(std::span<const std::string> words, std::string_view setting,
                                                const PersonalDictionary& personal, DictionarySlots& dictionaries);

// The suggestions of every loaded checker in language order, first
// occurrences only; a word typed with U+2019 gets its apostrophes back.
AppResult<std::vector<std::string>> suggest_words(std::string_view word, std::string_view setting,
                                                  DictionarySlots& dictionaries);

}  // namespace wrenmoor
