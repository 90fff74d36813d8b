#include "writing/replace/search_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>
#include <vector>

#include "json/utf8.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

struct CodeFree {
  void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct CompileContextFree {
  void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct JitStackFree {
  void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); }
};

std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

AppError invalid_pattern(std::string_view reason) {
  return AppError::other("invalid regular expression: " + std::string(reason));
}

bool is_limit(int code) {
  return code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT || code == PCRE2_ERROR_HEAPLIMIT ||
         code == PCRE2_ERROR_JIT_STACKLIMIT || code == PCRE2_ERROR_NOMEMORY;
}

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
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::unique_ptr<pcre2_match_context, MatchContextFree> context;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data;
  std::unique_ptr<pcre2_jit_stack, JitStackFree> jit_stack;
  std::chrono::steady_clock::time_point deadline;
  bool regex = false;
  std::string_view subject;  // the text of the match last reported

  // Group `number` of the last match; empty when it did not take part.
  std::string_view group(std::uint32_t number) const {
    if (number >= pcre2_get_ovector_count(data.get())) return {};
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const PCRE2_SIZE start = ovector[2 * number], end = ovector[2 * number + 1];
    if (start == PCRE2_UNSET || end == PCRE2_UNSET || start > end || end > subject.size()) return {};
    return subject.substr(start, end - start);
  }

  // The first group of that name that took part (names may repeat with (?J)).
  std::string_view named_group(std::string_view name) const {
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    const std::string terminated(name);
    PCRE2_SPTR first = nullptr, last = nullptr;
    const int entry_size = pcre2_substring_nametable_scan(
        code.get(), reinterpret_cast<PCRE2_SPTR>(terminated.c_str()), &first, &last);
    if (entry_size <= 0) return {};
    for (PCRE2_SPTR entry = first; entry <= last; entry += entry_size) {
      const auto number = static_cast<std::uint32_t>((entry[0] << 8) | entry[1]);
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
      if (number < pcre2_get_ovector_count(data.get()) && ovector[2 * number] != PCRE2_UNSET) return group(number);
    }
    return {};
  }
};

SearchPattern::SearchPattern(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
SearchPattern::SearchPattern(SearchPattern&&) noexcept = default;
SearchPattern& SearchPattern::operator=(SearchPattern&&) noexcept = default;
SearchPattern::~SearchPattern() = default;

AppResult<SearchPattern> SearchPattern::build(const FindOptions& options, const SearchLimits& limits) {
  if (options.query.empty()) return std::unexpected(AppError::other(std::string(kEmptySearchText)));
  std::string pattern = options.regex ? options.query : escape_literal(options.query);
  if (options.whole_word) pattern = "\\b(?:" + pattern + ")\\b";

  // `$` only at the very end, `.` not across a line feed, \C refused: a
  // match never ends inside a character.
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C;
  if (!options.case_sensitive) flags |= PCRE2_CASELESS;
  std::unique_ptr<pcre2_compile_context, CompileContextFree> compile(pcre2_compile_context_create(nullptr));
  if (!compile) return std::unexpected(AppError::other(std::string(kPatternTooComplex)));
  pcre2_set_newline(compile.get(), PCRE2_NEWLINE_LF);
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  auto engine = std::make_unique<Engine>();
  engine->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error_code,
                                   &error_offset, compile.get()));
  if (!engine->code) {
    return std::unexpected(invalid_pattern(pcre2_message(error_code) + " at offset " + std::to_string(error_offset)));
  }
  std::size_t compiled_size = 0;
  pcre2_pattern_info(engine->code.get(), PCRE2_INFO_SIZE, &compiled_size);
  if (compiled_size > kMaxCompiledPatternBytes) {
    return std::unexpected(invalid_pattern("the compiled pattern exceeds the size limit of " +
                                           std::to_string(kMaxCompiledPatternBytes) + " bytes"));
  }

  engine->context.reset(pcre2_match_context_create(nullptr));
  engine->data.reset(pcre2_match_data_create_from_pattern(engine->code.get(), nullptr));
  if (!engine->context || !engine->data) return std::unexpected(AppError::other(std::string(kPatternTooComplex)));
  pcre2_set_match_limit(engine->context.get(), limits.match_limit);
  pcre2_set_depth_limit(engine->context.get(), limits.depth_limit);
  pcre2_set_heap_limit(engine->context.get(), limits.heap_limit_kib);
  // Without JIT (not built, or no executable memory) the interpreter runs.
  if (pcre2_jit_compile(engine->code.get(), PCRE2_JIT_COMPLETE) == 0) {
    engine->jit_stack.reset(pcre2_jit_stack_create(32 * 1024, limits.jit_stack_bytes, nullptr));
    if (engine->jit_stack) pcre2_jit_stack_assign(engine->context.get(), nullptr, engine->jit_stack.get());
  }
  engine->regex = options.regex;
  engine->deadline = std::chrono::steady_clock::now() + limits.budget;
  return SearchPattern(std::move(engine));
}

AppResult<void> SearchPattern::check_text(std::string_view text) {
  if (is_valid_utf8(text)) return {};
  return std::unexpected(AppError::other("the search failed: a text of the project is not valid UTF-8"));
}

AppResult<std::optional<TextMatch>> SearchPattern::next_match(std::string_view text, std::size_t& from) {
  Engine& e = *engine_;
  for (;;) {
    if (from > text.size()) return std::nullopt;
    if (std::chrono::steady_clock::now() >= e.deadline) {
      return std::unexpected(AppError::other(std::string(kPatternTooComplex)));
    }
    const int rc = pcre2_match(e.code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from,
                               PCRE2_NO_UTF_CHECK, e.data.get(), e.context.get());
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
      if (is_limit(rc)) return std::unexpected(AppError::other(std::string(kPatternTooComplex)));
      return std::unexpected(AppError::other("the search failed: " + pcre2_message(rc)));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(e.data.get());
    const std::size_t start = ovector[0], end = ovector[1];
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

void SearchPattern::append_replacement(std::string& out, std::string_view replacement) const {
  if (!engine_->regex) {
    out += replacement;
    return;
  }
  std::string_view rest = replacement;
  for (std::size_t dollar; (dollar = rest.find('$')) != std::string_view::npos;) {
    out += rest.substr(0, dollar);
    rest.remove_prefix(dollar);
    if (rest.size() > 1 && rest[1] == '$') {
      out.push_back('$');
      rest.remove_prefix(2);
      continue;
    }
    auto ref = parse_group_ref(rest);
    if (!ref) {
      out.push_back('$');
      rest.remove_prefix(1);
      continue;
    }
    const GroupRef& group = ref->first;
    out += group.number ? engine_->group(*group.number) : engine_->named_group(group.name);
    rest.remove_prefix(ref->second);
  }
  out += rest;
}

}  // namespace wrenmoor
