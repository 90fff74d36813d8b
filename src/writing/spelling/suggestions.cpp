#include "writing/spelling/suggestions.h"

#include <algorithm>
#include <exception>

#include "writing/spelling/dictionaries.h"

namespace wrenmoor {

SuggestionService::SuggestionService(std::size_t threads, std::size_t kept)
    : kept_(std::max<std::size_t>(kept, 1)), pool_(std::max<std::size_t>(threads, 1)) {}

SuggestionService::~SuggestionService() = default;

// Under mutex_.
std::shared_ptr<SuggestionService::Entry> SuggestionService::start(const Key& key, const SpellChecker* checker) {
  auto entry = std::make_shared<Entry>();
  entries_.emplace(key, entry);
  pool_.submit([this, key, checker, entry] {
    {
      // Nobody waits any more and nothing was found yet: a word asked about
      // long ago is not worth a thread now.
      std::lock_guard lock(mutex_);
      if (entry->waiting == 0) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second == entry) entries_.erase(it);
        return;
      }
    }
    Found found;
    try {
      std::vector<std::string> out;
      checker->suggest(key.second, out);
      found = std::move(out);
    } catch (const std::exception& error) {
      found = std::unexpected(std::string(error.what()));
    }
    {
      std::lock_guard lock(mutex_);
      entry->result = std::move(found);
      entry->age = ++clock_;
      // A failure is not kept: the next call asks again.
      if (!entry->result->has_value()) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second == entry) entries_.erase(it);
      }
      while (entries_.size() > kept_) forget_oldest();
    }
    done_.notify_all();
  });
  return entry;
}

// Under mutex_: drops the result kept longest (work in progress stays).
void SuggestionService::forget_oldest() {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->second->result) continue;
    if (oldest == entries_.end() || it->second->age < oldest->second->age) oldest = it;
  }
  if (oldest == entries_.end()) {
    entries_.erase(entries_.begin());  // only work in progress: its waiters hold it
    return;
  }
  entries_.erase(oldest);
}

std::vector<SuggestionService::Found> SuggestionService::suggest(std::string_view word, std::span<const Ask> asks,
                                                                 std::chrono::steady_clock::time_point deadline) {
  std::vector<std::shared_ptr<Entry>> wanted;
  wanted.reserve(asks.size());
  std::unique_lock lock(mutex_);
  for (const Ask& ask : asks) {
    Key key{ask.language, std::string(word)};
    auto it = entries_.find(key);
    std::shared_ptr<Entry> entry = it != entries_.end() ? it->second : nullptr;
    if (entry && entry->result) entry->age = ++clock_;  // kept: used again
    if (!entry) entry = start(key, ask.checker);
    ++entry->waiting;
    wanted.push_back(std::move(entry));
  }
  done_.wait_until(lock, deadline, [&] {
    return std::all_of(wanted.begin(), wanted.end(), [](const auto& entry) { return entry->result.has_value(); });
  });
  std::vector<Found> found;
  found.reserve(wanted.size());
  for (const auto& entry : wanted) {
    --entry->waiting;
    found.push_back(entry->result);
  }
  return found;
}

}  // namespace wrenmoor
