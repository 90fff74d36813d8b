#pragma once
// The compiled pattern of a find or replacement (UTF + UCP, JIT where
// available), with the limits that keep a runaway pattern from
// holding the window's thread: PCRE2's match, depth and heap limits and a
// time budget for the whole call. Hitting any of them fails the call.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "writing/replace/find_options.h"

namespace wrenmoor {

inline constexpr std::string_view kEmptySearchText = "the search text is empty";
inline constexpr std::string_view kPatternTooComplex = "the search pattern is too complex";
// When expanding the replacement, not searching, took the call's time.
inline constexpr std::string_view kReplacementTooComplex = "the replacement is too complex";
// In place of the engine's default, so no pattern can compile large.
inline constexpr std::size_t kMaxCompiledPatternBytes = 1024 * 1024;

struct SearchLimits {
  std::uint32_t match_limit = 5'000'000;
  std::uint32_t depth_limit = 250'000;
  std::uint32_t heap_limit_kib = 64 * 1024;
  std::size_t jit_stack_bytes = 8 * 1024 * 1024;
  // For the whole command: every match of the call must be found within it.
  std::chrono::steady_clock::duration budget = std::chrono::seconds(2);
};

// One match: byte offsets into the searched text, never empty.
struct TextMatch {
  std::size_t start = 0;
  std::size_t end = 0;
};

class SearchPattern;

// The pattern of the options. Fails with "the search text is empty" or
// "invalid regular expression: {}".
AppResult<SearchPattern> build_search_regex(const FindOptions& options, const SearchLimits& limits = {});

class SearchPattern {
 public:
  SearchPattern(SearchPattern&&) noexcept;
  SearchPattern& operator=(SearchPattern&&) noexcept;
  ~SearchPattern();

  // The non-overlapping, non-empty matches of `text` from left to right,
  // leftmost-first; after an empty match the search goes on one character
  // later. `on_match(TextMatch)` returns false to stop. Fails with "the
  // search pattern is too complex" when a limit or the budget is reached.
  template <class F>
  AppResult<void> each_match(std::string_view text, F&& on_match);

  // The replacement of the match last reported: with `regex` the template
  // expanded ($1, ${name}, $$), else the text as it is. At most `max_bytes`
  // are appended (cut at a character boundary); true when it was cut.
  bool append_replacement(std::string& out, std::string_view replacement,
                          std::size_t max_bytes = std::string::npos) const;

 private:
  struct Engine;
  explicit SearchPattern(std::unique_ptr<Engine> engine);
  friend AppResult<SearchPattern> build_search_regex(const FindOptions& options, const SearchLimits& limits);
  // The next non-empty match at or after `from` (moved past it).
  AppResult<std::optional<TextMatch>> next_match(std::string_view text, std::size_t& from);
  // false when `limit` (a size of `out`) stopped it.
  bool expand_replacement(std::string& out, std::string_view replacement, std::size_t limit) const;

  std::unique_ptr<Engine> engine_;
};

template <class F>
AppResult<void> SearchPattern::each_match(std::string_view text, F&& on_match) {
  std::size_t from = 0;
  while (from <= text.size()) {
    auto found = next_match(text, from);
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found || !on_match(**found)) break;
  }
  return {};
}

}  // namespace wrenmoor
