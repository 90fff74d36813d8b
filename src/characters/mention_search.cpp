#include "characters/mention_search.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "json/utf8.h"
#include "text/regex.h"

namespace wrenmoor {

namespace {

// Letters, marks, decimal digits, connector punctuation and the two joining
// controls: a name must not touch one of these on either side.
constexpr std::string_view kWordCharacter = R"([\p{L}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D}])";
constexpr std::string_view kSpace = R"([ \t\x{a0}]+)";

AppError search_failure(const RegexError& error) {
  return AppError::other("Could not search for character names: " + error.message());
}

// The limits after which a smaller expression may still succeed.
bool is_limit(int code) { return RegexError{code}.is_limit(); }

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(next_code_point(text, i).value_or(U'\uFFFD'));
  return out;
}

// The uppercase of a lowercase letter when it is one character other than
// the letter ("ß" becomes "SS" and has none).
std::optional<char32_t> single_uppercase(char32_t c) {
  if (c < 0x80) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return std::nullopt;
  }
  if (!u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE)) return std::nullopt;
  icu::UnicodeString upper(static_cast<UChar32>(c));
  upper.toUpper(icu::Locale::getRoot());
  if (upper.countChar32() != 1) return std::nullopt;
  const auto mapped = static_cast<char32_t>(upper.char32At(0));
  if (mapped == c) return std::nullopt;
  return mapped;
}

void append_literal(std::string& out, char32_t c) {
  const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (plain) {
    out.push_back(static_cast<char>(c));
  } else {
    fmt::format_to(std::back_inserter(out), "\\x{{{:x}}}", static_cast<std::uint32_t>(c));
  }
}

// The characters the first piece of a form can match.
std::vector<char32_t> first_characters(std::string_view form) {
  std::size_t i = 0;
  const char32_t first = next_code_point(form, i).value_or(U'\uFFFD');
  if (const auto upper = single_uppercase(first)) return {first, *upper};
  return {first};
}

// Forms whose first characters overlap, in their order. Forms of different
// groups can never start at the same character, so trying each group only
// where its first characters stand keeps the order in which forms are tried
// at any one place, and spares the engine most alternatives.
struct FormGroup {
  std::vector<char32_t> characters;
  std::vector<std::size_t> members;  // ascending
  bool merged_away = false;
};

std::vector<FormGroup> group_by_first_character(const std::vector<std::string>& forms, std::size_t first,
                                                std::size_t last) {
  std::vector<FormGroup> groups;
  std::unordered_map<char32_t, std::size_t> owner;
  for (std::size_t i = first; i < last; ++i) {
    const std::vector<char32_t> characters = first_characters(forms[i]);
    std::optional<std::size_t> target;
    for (char32_t c : characters) {
      const auto found = owner.find(c);
      if (found == owner.end()) continue;
      const std::size_t g = found->second;
      if (!target) {
        target = g;
      } else if (g != *target) {
        const std::size_t keep = std::min(g, *target);
        const std::size_t drop = std::max(g, *target);
        FormGroup& kept = groups[keep];
        FormGroup& dropped = groups[drop];
        std::vector<std::size_t> members;
        std::merge(kept.members.begin(), kept.members.end(), dropped.members.begin(), dropped.members.end(),
                   std::back_inserter(members));
        kept.members = std::move(members);
        for (char32_t moved : dropped.characters) {
          kept.characters.push_back(moved);
          owner[moved] = keep;
        }
        dropped = FormGroup{{}, {}, true};
        target = keep;
      }
    }
    if (!target) {
      target = groups.size();
      groups.emplace_back();
    }
    for (char32_t c : characters) {
      if (owner.emplace(c, *target).second) groups[*target].characters.push_back(c);
    }
    groups[*target].members.push_back(i);
  }
  std::erase_if(groups, [](const FormGroup& g) { return g.merged_away; });
  return groups;
}

bool is_word_character(char32_t c) {
  if (c == 0x200C || c == 0x200D) return true;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION: return true;
    default: return false;
  }
}

bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// What one character of a form accepts in the text, as its pattern piece
// does: a space one or more blanks, a small letter also its capital.
struct FormCharacter {
  char32_t c = 0;
  std::optional<char32_t> upper;
};

std::vector<FormCharacter> form_characters(std::string_view form) {
  std::vector<FormCharacter> out;
  for (char32_t c : code_points(form)) out.push_back({c, c == ' ' ? std::nullopt : single_uppercase(c)});
  return out;
}

// The end of the form standing at `at` as a whole word, or nothing.
std::optional<std::size_t> plain_match_at(std::string_view text, std::size_t at, const std::vector<FormCharacter>& form) {
  std::size_t i = at;
  for (const FormCharacter& want : form) {
    std::size_t next = i;
    const std::optional<char32_t> got = next_code_point(text, next);
    if (!got) return std::nullopt;
    if (want.c == ' ') {
      if (!is_space(*got)) return std::nullopt;
      i = next;
      for (std::size_t more = i; const auto c = next_code_point(text, more);) {
        if (!is_space(*c)) break;
        i = more;
      }
      continue;
    }
    if (*got != want.c && (!want.upper || *got != *want.upper)) return std::nullopt;
    i = next;
  }
  std::size_t after = i;
  if (const auto c = next_code_point(text, after); c && is_word_character(*c)) return std::nullopt;
  return i;
}

std::string range_pattern(const std::vector<std::string>& forms, std::size_t first, std::size_t last) {
  std::string pattern = "(?<!";
  pattern += kWordCharacter;
  pattern += ")(?:";
  bool first_group = true;
  for (const FormGroup& group : group_by_first_character(forms, first, last)) {
    if (!first_group) pattern.push_back('|');
    first_group = false;
    pattern += "(?=[";
    for (char32_t c : group.characters) append_literal(pattern, c);
    pattern += "])(?:";
    for (std::size_t m = 0; m < group.members.size(); ++m) {
      if (m > 0) pattern.push_back('|');
      pattern += mention_form_pattern(forms[group.members[m]]);
    }
    pattern.push_back(')');
  }
  pattern += ")(?!";
  pattern += kWordCharacter;
  pattern.push_back(')');
  return pattern;
}

}  // namespace

std::string mention_form_pattern(std::string_view form) {
  std::string out;
  for (char32_t c : code_points(form)) {
    if (c == ' ') {
      out += kSpace;
    } else if (const auto upper = single_uppercase(c)) {
      out.push_back('[');
      append_literal(out, c);
      append_literal(out, *upper);
      out.push_back(']');
    } else {
      append_literal(out, c);
    }
  }
  return out;
}

// One expression of several forms, or one form that the engine cannot take
// (a name too long to compile, or one that runs into the match limit),
// found by comparing character by character, with the same rules.
struct MentionSearch::Expression {
  explicit Expression(Regex compiled) : regex(std::move(compiled)), matcher(RegexMatcher(*regex)) {}
  explicit Expression(std::vector<FormCharacter> form) : plain(std::move(form)) {}
  std::optional<Regex> regex;
  std::optional<RegexMatcher> matcher;
  std::vector<FormCharacter> plain;
  std::size_t first = 0;
  std::size_t last = 0;

  std::expected<std::optional<RegexSpan>, RegexError> find(std::string_view text, std::size_t from) {
    if (matcher) return matcher->find(text, from);
    return find_plainly(text, from);
  }

  std::optional<RegexSpan> find_plainly(std::string_view text, std::size_t from) const {
    // The character before `from` counts, as the engine's look-behind sees it.
    bool after_word = false;
    if (from > 0) {
      std::size_t back = from - 1;
      while (back > 0 && from - back < 4 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
      const auto c = next_code_point(text, back);
      after_word = c && back == from && is_word_character(*c);
    }
    for (std::size_t at = from; at < text.size();) {
      std::size_t next = at;
      const std::optional<char32_t> c = next_code_point(text, next);
      if (!after_word) {
        if (const auto end = plain_match_at(text, at, plain)) return RegexSpan{at, *end};
      }
      after_word = c && is_word_character(*c);
      at = next > at ? next : at + 1;
    }
    return std::nullopt;
  }
};

MentionSearch::MentionSearch() = default;
MentionSearch::MentionSearch(MentionSearch&&) noexcept = default;
MentionSearch& MentionSearch::operator=(MentionSearch&&) noexcept = default;
MentionSearch::~MentionSearch() = default;

AppResult<MentionSearch> MentionSearch::build(std::vector<std::string> forms, MentionSearchLimits limits) {
  MentionSearch search;
  search.forms_ = std::move(forms);
  search.limits_ = limits;
  if (search.forms_.empty()) return search;
  if (auto built = search.compile_range(0, search.forms_.size(), search.expressions_); !built) {
    return std::unexpected(std::move(built.error()));
  }
  return search;
}

AppResult<void> MentionSearch::compile_range(std::size_t first, std::size_t last, std::vector<Expression>& out) const {
  const std::string pattern = range_pattern(forms_, first, last);
  auto compiled = Regex::compile(pattern,
                                 RegexOptions{.allow_invalid_utf = true,
                                              .max_pattern_length = limits_.max_pattern_length,
                                              .jit = limits_.compile_to_machine_code},
                                 RegexLimits{.match_limit = limits_.match_limit});
  if (!compiled) {
    if (last - first < 2) return add_plain(first, out);
    if (compiled.error().is_out_of_memory()) return std::unexpected(search_failure(compiled.error()));
    // Too many forms for one expression: the two halves, each in its place.
    const std::size_t middle = first + (last - first) / 2;
    if (auto done = compile_range(first, middle, out); !done) return done;
    return compile_range(middle, last, out);
  }
  Expression expression(std::move(*compiled));
  expression.first = first;
  expression.last = last;
  out.push_back(std::move(expression));
  return {};
}

AppResult<void> MentionSearch::add_plain(std::size_t form, std::vector<Expression>& out) const {
  Expression expression(form_characters(forms_[form]));
  expression.first = form;
  expression.last = form + 1;
  out.push_back(std::move(expression));
  return {};
}

AppResult<bool> MentionSearch::split_expressions() {
  // All halves are compiled before anything is replaced, so that a failure
  // leaves the search as it was.
  std::vector<std::vector<Expression>> halves(expressions_.size());
  bool changed = false;
  for (std::size_t i = 0; i < expressions_.size(); ++i) {
    const Expression& expression = expressions_[i];
    if (!expression.matcher) continue;
    // A single form beyond the engine's limits is found plainly.
    if (expression.last - expression.first < 2) {
      if (auto done = add_plain(expression.first, halves[i]); !done) return std::unexpected(done.error());
      changed = true;
      continue;
    }
    const std::size_t middle = expression.first + (expression.last - expression.first) / 2;
    if (auto done = compile_range(expression.first, middle, halves[i]); !done) return std::unexpected(done.error());
    if (auto done = compile_range(middle, expression.last, halves[i]); !done) return std::unexpected(done.error());
    changed = true;
  }
  std::vector<Expression> split;
  for (std::size_t i = 0; i < expressions_.size(); ++i) {
    if (halves[i].empty()) {
      split.push_back(std::move(expressions_[i]));
    } else {
      for (Expression& half : halves[i]) split.push_back(std::move(half));
    }
  }
  expressions_ = std::move(split);
  return changed;
}

namespace {

struct Pending {
  std::size_t start = 0;
  std::size_t end = 0;
  bool found = false;
};

}  // namespace

AppResult<void> MentionSearch::find_all(std::string_view text, std::vector<MentionMatch>& out) {
  for (;;) {
    out.clear();
    const int code = scan(text, out);
    if (code == 0) return {};
    if (!is_limit(code)) return std::unexpected(search_failure(RegexError{code}));
    // Smaller expressions need fewer steps per place; once every one holds a
    // single form there is nothing left to try.
    auto split = split_expressions();
    if (!split) return std::unexpected(std::move(split.error()));
    if (!*split) return std::unexpected(search_failure(RegexError{code}));
  }
}

int MentionSearch::scan(std::string_view text, std::vector<MentionMatch>& out) {
  std::vector<Pending> next(expressions_.size());
  const auto search = [&](std::size_t e, std::size_t from) -> int {
    auto found = expressions_[e].find(text, from);
    if (!found) return found.error().code;
    next[e] = *found ? Pending{(*found)->start, (*found)->end, true} : Pending{};
    return 0;
  };
  for (std::size_t e = 0; e < expressions_.size(); ++e) {
    if (const int rc = search(e, 0); rc != 0) return rc;
  }
  // The earliest match wins; at equal starts the earlier expression, which
  // holds the forms tried first. A match found further on stays valid until
  // the text before it is used up.
  for (;;) {
    std::optional<std::size_t> best;
    for (std::size_t e = 0; e < next.size(); ++e) {
      if (next[e].found && (!best || next[e].start < next[*best].start)) best = e;
    }
    if (!best) return 0;
    const Pending taken = next[*best];
    // Forms are never empty; an empty match would never move on.
    if (taken.end <= taken.start) return RegexError::internal().code;
    out.push_back(MentionMatch{taken.start, taken.end});
    for (std::size_t e = 0; e < next.size(); ++e) {
      if (!next[e].found || next[e].start >= taken.end) continue;
      if (const int rc = search(e, taken.end); rc != 0) return rc;
    }
  }
}

std::size_t MentionSearch::expression_count() const { return expressions_.size(); }

}  // namespace wrenmoor
