#include "writing/replace/search_pattern.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "text/regex.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

AppError invalid_pattern(std::string_view reason) {
  return AppError::other("invalid regular expression: " + std::string(reason));
}

AppError too_complex() { return AppError::other(std::string(kPatternTooComplex)); }

// Every ASCII character that is not a letter, a digit or a byte above
// 0x7F is escaped; a backslash before such a character always means the
// character itself. Letters and digits are never escaped (\d, \1 ...).
std::string escape_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = b >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && b != 0 && b >= 0x20) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A group named in a replacement template: by number when the name is all
// digits (and fits), else by name.
struct GroupRef {
  std::string_view name;
  std::optional<std::uint32_t> number;
};

GroupRef group_ref(std::string_view name) {
  std::string_view digits = name;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::uint32_t n = 0;
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error == std::errc() && end == digits.data() + digits.size()) return {name, n};
  }
  return {name, std::nullopt};
}

// After a "$" at the start of `rest`: the reference and its length, or
// nothing when the "$" stands for itself.
std::optional<std::pair<GroupRef, std::size_t>> parse_group_ref(std::string_view rest) {
  if (rest.size() < 2) return std::nullopt;
  if (rest[1] == '{') {
    const std::size_t close = rest.find('}', 2);
    if (close == std::string_view::npos) return std::nullopt;
    return std::pair{group_ref(rest.substr(2, close - 2)), close + 1};
  }
  std::size_t end = 1;
  while (end < rest.size() && is_name_char(rest[end])) ++end;
  if (end == 1) return std::nullopt;
  return std::pair{group_ref(rest.substr(1, end - 1)), end};
}

}  // namespace

struct SearchPattern::Engine {
  explicit Engine(Regex compiled) : regex(std::move(compiled)), matcher(regex) {}
  Regex regex;
  RegexMatcher matcher;
  std::chrono::steady_clock::time_point deadline;
  bool regex_syntax = false;
  std::string_view subject;  // the text of the match last reported
  std::chrono::steady_clock::duration budget{};
  // Time spent expanding replacements: when it took most of the budget,
  // the refusal names the replacement rather than the pattern.
  mutable std::chrono::steady_clock::duration expanding{};

  // A group of the last match; empty when it did not take part.
  std::string_view text_of(std::optional<RegexSpan> group) const {
    return group ? subject.substr(group->start, group->end - group->start) : std::string_view();
  }
};

SearchPattern::SearchPattern(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
SearchPattern::SearchPattern(SearchPattern&&) noexcept = default;
SearchPattern& SearchPattern::operator=(SearchPattern&&) noexcept = default;
SearchPattern::~SearchPattern() = default;

AppResult<SearchPattern> build_search_regex(const FindOptions& options, const SearchLimits& limits) {
  if (options.query.empty()) return std::unexpected(AppError::other(std::string(kEmptySearchText)));
  std::string pattern = options.regex ? options.query : escape_literal(options.query);
  if (options.whole_word) pattern = "\\b(?:" + pattern + ")\\b";

  // `$` only at the very end, `.` not across a line feed.
  const RegexOptions regex_options{.caseless = !options.case_sensitive,
                                   .dollar_end_only = true,
                                   .jit_stack_bytes = limits.jit_stack_bytes};
  auto compiled = Regex::compile(
      pattern, regex_options,
      RegexLimits{.match_limit = limits.match_limit, .depth_limit = limits.depth_limit,
                  .heap_limit_kib = limits.heap_limit_kib});
  if (!compiled) {
    if (compiled.error().is_out_of_memory()) return std::unexpected(too_complex());
    return std::unexpected(
        invalid_pattern(compiled.error().message() + " at offset " + std::to_string(compiled.error().offset)));
  }
  if (compiled->compiled_size() > kMaxCompiledPatternBytes) {
    return std::unexpected(invalid_pattern("the compiled pattern exceeds the size limit of " +
                                           std::to_string(kMaxCompiledPatternBytes) + " bytes"));
  }
  auto engine = std::make_unique<SearchPattern::Engine>(std::move(*compiled));
  engine->regex_syntax = options.regex;
  engine->budget = limits.budget;
  engine->deadline = std::chrono::steady_clock::now() + limits.budget;
  return SearchPattern(std::move(engine));
}

AppResult<std::optional<TextMatch>> SearchPattern::next_match(std::string_view text, std::size_t& from) {
  Engine& e = *engine_;
  for (;;) {
    if (from > text.size()) return std::nullopt;
    if (std::chrono::steady_clock::now() >= e.deadline) {
      if (e.expanding > std::chrono::steady_clock::duration::zero() && e.expanding * 2 >= e.budget) return std::unexpected(AppError::other(std::string(kReplacementTooComplex)));
      return std::unexpected(too_complex());
    }
    auto found = e.matcher.find(text, from);
    if (!found) {
      const RegexError& error = found.error();
      if (error.is_limit() || error.is_out_of_memory()) return std::unexpected(too_complex());
      if (error.is_invalid_text()) {
        return std::unexpected(AppError::other("the search failed: a text of the project is not valid UTF-8"));
      }
      return std::unexpected(AppError::other("the search failed: " + error.message()));
    }
    if (!*found) return std::nullopt;
    const std::size_t start = (*found)->start, end = (*found)->end;
    if (end <= start) {
      // An empty match (or one that \K turned round) is passed over.
      from = std::max(from, start) >= text.size() ? text.size() + 1 : next_char_boundary(text, std::max(from, start));
      continue;
    }
    from = end;
    e.subject = text;
    return TextMatch{start, end};
  }
}

namespace {

// Appends to `out` while it stays within `limit` bytes; false once full.
bool append_within(std::string& out, std::string_view piece, std::size_t limit) {
  const std::size_t room = limit > out.size() ? limit - out.size() : 0;
  if (piece.size() <= room) {
    out += piece;
    return true;
  }
  out += piece.substr(0, floor_char_boundary(piece, room));
  return false;
}

}  // namespace

bool SearchPattern::append_replacement(std::string& out, std::string_view replacement, std::size_t max_bytes) const {
  const auto started = std::chrono::steady_clock::now();
  const std::size_t limit = max_bytes == std::string::npos ? std::string::npos : out.size() + max_bytes;
  const bool whole = expand_replacement(out, replacement, limit);
  engine_->expanding += std::chrono::steady_clock::now() - started;
  return !whole;
}

bool SearchPattern::expand_replacement(std::string& out, std::string_view replacement, std::size_t limit) const {
  if (!engine_->regex_syntax) return append_within(out, replacement, limit);
  std::string_view rest = replacement;
  for (std::size_t dollar; (dollar = rest.find('$')) != std::string_view::npos;) {
    if (!append_within(out, rest.substr(0, dollar), limit)) return false;
    rest.remove_prefix(dollar);
    if (rest.size() > 1 && rest[1] == '$') {
      if (!append_within(out, "$", limit)) return false;
      rest.remove_prefix(2);
      continue;
    }
    auto ref = parse_group_ref(rest);
    if (!ref) {
      if (!append_within(out, "$", limit)) return false;
      rest.remove_prefix(1);
      continue;
    }
    const GroupRef& group = ref->first;
    const RegexMatcher& m = engine_->matcher;
    if (!append_within(out, engine_->text_of(group.number ? m.group(*group.number) : m.named_group(group.name)), limit))
      return false;
    rest.remove_prefix(ref->second);
  }
  return append_within(out, rest, limit);
}

}  // namespace wrenmoor
