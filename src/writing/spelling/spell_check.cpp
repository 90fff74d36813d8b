#include "writing/spelling/spell_check.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory_resource>
#include <optional>
#include <unordered_set>

#include "base/ascii.h"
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

bool is_ascii(std::string_view word) {
  return std::none_of(word.begin(), word.end(), [](char c) { return (c & 0x80) != 0; });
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
    if (is_ascii(word)) {
      // Full lower-casing gives the same as ASCII's for ASCII text.
      lowered_.assign(word);
      ascii_lower_in_place(lowered_);
      return words_.contains(lowered_);
    }
    const std::string lowered = lower_case(word);
    return lowered != word && words_.contains(lowered);
  }

 private:
  std::pmr::unordered_set<std::string_view> words_;
  mutable std::string lowered_;
};

// Words that are correct without asking anyone.
bool cheap_skip(std::string_view normalized) {
  return normalized.empty() || has_ascii_digit(normalized) || is_one_char(normalized);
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
    const JudgedWords::LanguageSet set = JudgedWords::set_of(languages);
    LanguageCheckers checkers(std::move(languages), dictionaries);
    // The sets' nodes come from one arena: a batch is judged in one go. Its
    // first buffer must not be empty, also for an empty batch.
    std::pmr::monotonic_buffer_resource arena((words.size() + personal.size() + 1) * 48);
    const PersonalWords personal_words(personal, &arena);
    std::pmr::unordered_set<std::string_view> seen(&arena);
    seen.reserve(words.size());
    // Indices of the reported words, and the words no checker judged yet.
    std::vector<std::size_t> reported;
    struct Unjudged {
      std::size_t at;
      std::string_view word;  // into the passed word, or into `changed`
    };
    std::vector<Unjudged> unjudged;
    std::deque<std::string> changed;  // normalised forms unlike the word; stable
    std::string buffer;
    // A verdict already known only needs the personal dictionary when it
    // reports the word: either way the answer is the same as asking anew.
    // A word known to be correct is passed over however often it comes, so
    // only the others need the check for repeats.
    dictionaries.judged().read(set, [&](const JudgedWords::Lookup& verdict) {
      for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view normalized = normalize_spell_word(words[i], buffer);
        if (cheap_skip(normalized)) continue;
        const std::optional<bool> known = verdict(normalized);
        if (known == false) continue;
        if (!seen.insert(words[i]).second) continue;
        if (!known) {
          const bool inside = normalized.data() >= words[i].data() &&
                              normalized.data() + normalized.size() <= words[i].data() + words[i].size();
          unjudged.push_back({i, inside ? normalized : std::string_view(changed.emplace_back(normalized))});
        } else if (*known && !personal_words.hold(normalized)) {
          reported.push_back(i);
        }
      }
    });
    std::vector<JudgedWords::Verdict> verdicts;
    verdicts.reserve(unjudged.size());
    for (const Unjudged& word : unjudged) {
      if (personal_words.hold(word.word)) continue;
      bool consulted = false, accepted = false;
      for (std::size_t i = 0; i < checkers.size() && !accepted; ++i) {
        const SpellChecker* checker = checkers.at(i);
        if (!checker) continue;
        consulted = true;
        accepted = checker->accepts(word.word);
      }
      const bool reports = consulted && !accepted;
      if (reports) reported.push_back(word.at);
      verdicts.push_back({word.word, reports});
    }
    dictionaries.judged().record(set, verdicts);
    std::sort(reported.begin(), reported.end());
    misspelled.reserve(reported.size());
    for (std::size_t at : reported) misspelled.push_back(words[at]);
    return misspelled;
  });
}

AppResult<std::vector<std::string>> suggest_words(std::string_view word, std::string_view setting,
                                                  DictionarySlots& dictionaries,
                                                  std::chrono::steady_clock::duration budget) {
  return guarded([&]() -> AppResult<std::vector<std::string>> {
    std::vector<std::string> suggestions;
    const std::string normalized = normalize_spell_word(word);
    if (normalized.size() > kMaxSuggestWordBytes) return suggestions;
    const bool typographic = word.find(kRightQuoteUtf8) != std::string_view::npos;
    std::vector<SuggestionService::Ask> asks;
    for (SpellLanguage language : parse_spell_languages(setting)) {
      if (const SpellChecker* checker = dictionaries.load_dictionary(language)) asks.push_back({language, checker});
    }
    if (asks.empty()) return suggestions;
    // The budget starts once the dictionaries are loaded (once per process).
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (auto& found : dictionaries.suggestions().suggest(normalized, asks, deadline)) {
      if (!found) continue;  // not ready in time
      if (!found->has_value()) return std::unexpected(AppError::other(found->error()));
      for (std::string suggestion : **found) {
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
