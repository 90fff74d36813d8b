#include "writing/spelling/judged_words.h"

#include <algorithm>
#include <mutex>

namespace wrenmoor {

JudgedWords::LanguageSet JudgedWords::set_of(const std::vector<SpellLanguage>& languages) {
  LanguageSet set = 0;
  for (SpellLanguage language : languages) set |= 1u << static_cast<unsigned>(language);
  return set;
}

JudgedWords::JudgedWords(std::size_t per_half) : per_half_(per_half == 0 ? 1 : per_half) {}

void JudgedWords::read(LanguageSet set, const std::function<void(const Lookup&)>& look) const {
  std::shared_lock lock(mutex_);
  const Halves& halves = sets_[set % kSets];
  look([&](std::string_view word) -> std::optional<bool> {
    if (auto it = halves.newer.find(word); it != halves.newer.end()) return it->second;
    if (auto it = halves.older.find(word); it != halves.older.end()) return it->second;
    return std::nullopt;
  });
}

void JudgedWords::record(LanguageSet set, std::span<const Verdict> verdicts) {
  if (verdicts.empty()) return;
  std::unique_lock lock(mutex_);
  Halves& halves = sets_[set % kSets];
  halves.newer.reserve(std::min(per_half_, halves.newer.size() + verdicts.size()));
  for (const Verdict& verdict : verdicts) {
    if (halves.newer.size() >= per_half_) {
      halves.older = std::move(halves.newer);
      halves.newer = Map();
      halves.newer.reserve(std::min(per_half_, verdicts.size()));
    }
    if (auto it = halves.newer.find(verdict.word); it != halves.newer.end()) {
      it->second = verdict.reported;
    } else {
      halves.newer.emplace(std::string(verdict.word), verdict.reported);
    }
  }
}

void JudgedWords::clear() {
  std::unique_lock lock(mutex_);
  for (Halves& halves : sets_) halves = Halves();
}

}  // namespace wrenmoor
