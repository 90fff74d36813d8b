#pragma once
// The one wrapper around PCRE2: patterns over UTF-8 text with Unicode
// classes (UTF + UCP), compiled with the engine's match, depth and heap
// limits, and matched from a given byte on. Callers make their own texts of
// the failures; the engine's message and code come with each.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wrenmoor {

struct RegexOptions {
  bool caseless = false;
  // `$` matches only at the very end of the text, not before a last line feed.
  bool dollar_end_only = false;
  // Texts that are not valid UTF-8 are searched as they are (a bad byte
  // never matches); otherwise such a text is refused before any match.
  bool allow_invalid_utf = false;
  std::size_t max_pattern_length = 0;  // 0: only the engine's own limit
  // Without it, or where the JIT is not available, the interpreter finds
  // the same matches; it counts the match limit more finely.
  bool jit = true;
  std::size_t jit_stack_bytes = 0;  // 0: the engine's default stack
};

// 0 leaves the engine's default.
struct RegexLimits {
  std::uint32_t match_limit = 0;
  std::uint32_t depth_limit = 0;
  std::uint32_t heap_limit_kib = 0;
};

struct RegexError {
  int code = 0;
  std::size_t offset = 0;  // compile errors: where in the pattern

  static RegexError out_of_memory();
  static RegexError internal();
  static RegexError invalid_text();

  // The match, depth, heap or JIT-stack limit was reached.
  bool is_limit() const;
  bool is_out_of_memory() const;
  // The searched text was not valid UTF-8 (RegexOptions::allow_invalid_utf off).
  bool is_invalid_text() const;
  // The engine's own text for the code.
  std::string message() const;
};

// Byte offsets into the searched text.
struct RegexSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const RegexSpan&) const = default;
};

class Regex {
 public:
  // `\C` is always refused and a line feed alone ends a line.
  static std::expected<Regex, RegexError> compile(std::string_view pattern, const RegexOptions& options = {},
                                                  const RegexLimits& limits = {});

  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  ~Regex();

  // The size of the compiled pattern in bytes.
  std::size_t compiled_size() const;

  struct Impl;

 private:
  explicit Regex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  friend class RegexMatcher;
};

// The match state of one Regex, reused from match to match. The Regex must
// outlive it. One matcher per thread; a Regex with a JIT stack of its own
// (RegexOptions::jit_stack_bytes) is matched by one thread at a time.
class RegexMatcher {
 public:
  explicit RegexMatcher(const Regex& regex);
  RegexMatcher(RegexMatcher&&) noexcept;
  RegexMatcher& operator=(RegexMatcher&&) noexcept;
  ~RegexMatcher();

  // The leftmost match that starts at or after byte `from` (a character
  // boundary), or nullopt. `^`, `\b` and look-behinds see the text before
  // `from`. A text is checked as UTF-8 once, however often it is searched.
  std::expected<std::optional<RegexSpan>, RegexError> find(std::string_view text, std::size_t from = 0);

  // Of the last match found: group `number`, or the first group of that
  // name that took part; nullopt when there is none or it took no part.
  std::optional<RegexSpan> group(std::uint32_t number) const;
  std::optional<RegexSpan> named_group(std::string_view name) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace wrenmoor
