#include "writing/spelling/spell_check.h"

#include <algorithm>
#include <exception>
#include <memory_resource>
#include <unordered_set>

#include "base/lower_case.h"
#include "writing/spelling/spell_word.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kRightQuoteUtf8 = "\xE2\x80\x99";

bool has_ascii_digit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_one_char(std::string_view word) { return !word.empty() && next_char_boundary(word, 0) == word.size(); }

// Whether lower-casing can change the word: ASCII capitals, or anything
// beyond ASCII.
bool may_lower(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c & 0x80) != 0; });
}

// The personal dictionary as a hashed set of views, built once per batch.
class PersonalWords {
 public:
  PersonalWords(const PersonalDictionary& personal, std::pmr::memory_resource* arena)
      : words_(personal.begin(), personal.end(), personal.size(), std::hash<std::string_view>{},
               std::equal_to<std::string_view>{}, arena) {}

  // The word exactly, or its lower-case form.
  bool hold(std::string_view word) const {
    if (words_.empty()) return false;
    if (words_.contains(word)) return true;
    if (!may_lower(word)) return false;
    const std::string lowered = lower_case(word);
    return lowered != word && words_.contains(lowered);
  }

 private:
  std::pmr::unordered_set<std::string_view> words_;
};

// Whether the word needs no checker: the cheap skips first.
bool skipped(std::string_view normalized, const PersonalWords& personal) {
  return normalized.empty() || has_ascii_digit(normalized) || is_one_char(normalized) || personal.hold(normalized);
}

// The checkers of the languages in order, loading each on first use; an
// unavailable language is left out.
class LanguageCheckers {
 public:
  LanguageCheckers(std::vector<SpellLanguage> languages, DictionarySlots& dictionaries)
      : languages_(std::move(languages)), dictionaries_(dictionaries), loaded_(languages_.size(), nullptr),
        tried_(languages_.size(), false) {}

  std::size_t size() const { return languages_.size(); }
  const SpellChecker* at(std::size_t i) {
    if (!tried_[i]) {
      loaded_[i] = dictionaries_.load_dictionary(languages_[i]);
      tried_[i] = true;
    }
    return loaded_[i];
  }

 private:
  std::vector<SpellLanguage> languages_;
  DictionarySlots& dictionaries_;
  std::vector<const SpellChecker*> loaded_;
  std::vector<bool> tried_;
};

template <class F>
auto guarded(F&& job) -> decltype(job()) {
  try {
    return job();
  } catch (const std::exception& error) {
    return std::unexpected(AppError::other(error.what()));
  }
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

AppResult<std::vector<std::string>> check_words(std::span<const std::string> words, std::string_view setting,
                                                const PersonalDictionary& personal, DictionarySlots& dictionaries) {
  return guarded([&]() -> AppResult<std::vector<std::string>> {
    std::vector<std::string> misspelled;
    std::vector<SpellLanguage> languages = parse_spell_languages(setting);
    if (languages.empty()) return misspelled;
    LanguageCheckers checkers(std::move(languages), dictionaries);
    // The sets' nodes come from one arena: a batch is judged in one go. Its
    // first buffer must not be empty, also for an empty batch.
    std::pmr::monotonic_buffer_resource arena((words.size() + personal.size() + 1) * 48);
    const PersonalWords personal_words(personal, &arena);
    std::pmr::unordered_set<std::string_view> seen(&arena);
    seen.reserve(words.size());
    std::string buffer;
    for (const std::string& word : words) {
      if (!seen.insert(word).second) continue;
      const std::string_view normalized = normalize_spell_word(word, buffer);
      if (skipped(normalized, personal_words)) continue;
      bool consulted = false, accepted = false;
      for (std::size_t i = 0; i < checkers.size() && !accepted; ++i) {
        const SpellChecker* checker = checkers.at(i);
        if (!checker) continue;
        consulted = true;
        accepted = checker->accepts(normalized);
      }
      if (consulted && !accepted) misspelled.push_back(word);
    }
    return misspelled;
  });
}

AppResult<std::vector<std::string>> suggest_words(std::string_view word, std::string_view setting,
                                                  DictionarySlots& dictionaries) {
  return guarded([&]() -> AppResult<std::vector<std::string>> {
    std::vector<std::string> suggestions;
    const std::string normalized = normalize_spell_word(word);
    if (normalized.size() > kMaxSuggestWordBytes) return suggestions;
    const bool typographic = word.find(kRightQuoteUtf8) != std::string_view::npos;
    LanguageCheckers checkers(parse_spell_languages(setting), dictionaries);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < checkers.size(); ++i) {
      const SpellChecker* checker = checkers.at(i);
      if (!checker) continue;
      found.clear();
      checker->suggest(normalized, found);
      for (std::string& suggestion : found) {
        if (typographic) replace_all(suggestion, "'", kRightQuoteUtf8);
        if (std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end()) {
          suggestions.push_back(std::move(suggestion));
        }
      }
    }
    return suggestions;
  });
}

}  // namespace wrenmoor
