#pragma once
// The checkers' verdicts on normalised words, kept per set of languages for
// the life of the process: the editor checks the same chapter again after
// every pause. Only what the loaded checkers said is kept, never what the
// personal dictionary adds, so a change of the dictionary can never make a
// verdict stale (it is applied on every call, before a verdict counts).
#include <cstddef>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "writing/spelling/spell_languages.h"

namespace wrenmoor {

class JudgedWords {
 public:
  // A set of languages, one bit per language; the order of a setting does
  // not change a verdict (any loaded checker accepting is enough).
  using LanguageSet = unsigned;
  static LanguageSet set_of(const std::vector<SpellLanguage>& languages);

  // At most twice this many words per set: when the newer half is full it
  // becomes the older one and the words not asked since are forgotten.
  explicit JudgedWords(std::size_t per_half = 1u << 15);

  struct Verdict {
    std::string_view word;  // normalised
    bool reported;          // a checker was asked and none accepted it
  };

  // Many lookups under one shared lock; `look` is called with a function
  // answering a word's verdict (reported or not), or nullopt when unknown.
  using Lookup = std::function<std::optional<bool>(std::string_view)>;
  void read(LanguageSet set, const std::function<void(const Lookup&)>& look) const;
  void record(LanguageSet set, std::span<const Verdict> verdicts);
  void clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, bool, Hash, std::equal_to<>>;
  struct Halves {
    Map newer;
    Map older;
  };
  static constexpr std::size_t kSets = 1u << kSpellLanguageCount;

  std::size_t per_half_;
  mutable std::shared_mutex mutex_;
  Halves sets_[kSets];
};

}  // namespace wrenmoor
