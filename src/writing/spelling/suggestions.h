#pragma once
// Suggestions within a time budget. The checker's suggestion cannot be
// stopped once asked, and some words take it seconds, so each one runs on a
// thread of this service and the caller waits at most until its deadline; a
// result that comes later is kept for the next call about the same word, and
// a word asked again while it is being worked on waits for that same work.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/worker_pool.h"
#include "writing/spelling/spell_languages.h"

namespace wrenmoor {

class SpellChecker;

class SuggestionService {
 public:
  // `kept`: results kept for later calls, at most (the oldest go first).
  explicit SuggestionService(std::size_t threads = 2, std::size_t kept = 256);
  ~SuggestionService();

  struct Ask {
    SpellLanguage language;
    const SpellChecker* checker;
  };
  // Each checker's suggestions for `word` in the order asked, or nullopt for
  // one that had not answered by `deadline`; a checker's failure is its text.
  using Found = std::optional<std::expected<std::vector<std::string>, std::string>>;
  std::vector<Found> suggest(std::string_view word, std::span<const Ask> asks,
                             std::chrono::steady_clock::time_point deadline);

 private:
  struct Entry {
    Found result;      // set once, under mutex_
    int waiting = 0;   // callers waiting for it now
    std::size_t age = 0;
  };
  using Key = std::pair<SpellLanguage, std::string>;

  std::shared_ptr<Entry> start(const Key& key, const SpellChecker* checker);
  void forget_oldest();

  std::size_t kept_;
  std::size_t clock_ = 0;
  std::mutex mutex_;
  std::condition_variable done_;
  std::map<Key, std::shared_ptr<Entry>> entries_;
  WorkerPool pool_;  // last: joined first, while the entries still exist
};

}  // namespace wrenmoor
