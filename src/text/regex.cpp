#include "text/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "json/utf8.h"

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

// Not a code of the engine's: its codes are small negative numbers.
constexpr int kInvalidText = -100000;

}  // namespace

RegexError RegexError::out_of_memory() { return {PCRE2_ERROR_NOMEMORY, 0}; }
RegexError RegexError::internal() { return {PCRE2_ERROR_INTERNAL, 0}; }
RegexError RegexError::invalid_text() { return {kInvalidText, 0}; }

bool RegexError::is_limit() const {
  return code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT || code == PCRE2_ERROR_HEAPLIMIT ||
         code == PCRE2_ERROR_JIT_STACKLIMIT;
}

bool RegexError::is_out_of_memory() const { return code == PCRE2_ERROR_NOMEMORY; }
bool RegexError::is_invalid_text() const { return code == kInvalidText; }

std::string RegexError::message() const {
  if (is_invalid_text()) return "the text is not valid UTF-8";
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

struct Regex::Impl {
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::unique_ptr<pcre2_match_context, MatchContextFree> context;
  std::unique_ptr<pcre2_jit_stack, JitStackFree> jit_stack;
  bool check_text = true;
};

Regex::Regex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern, const RegexOptions& options,
                                                const RegexLimits& limits) {
  std::unique_ptr<pcre2_compile_context, CompileContextFree> compile_context(pcre2_compile_context_create(nullptr));
  if (!compile_context) return std::unexpected(RegexError::out_of_memory());
  pcre2_set_newline(compile_context.get(), PCRE2_NEWLINE_LF);
  if (options.max_pattern_length > 0) pcre2_set_max_pattern_length(compile_context.get(), options.max_pattern_length);

  // \C could end a match inside a character.
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
  if (options.caseless) flags |= PCRE2_CASELESS;
  if (options.dollar_end_only) flags |= PCRE2_DOLLAR_ENDONLY;
  if (options.allow_invalid_utf) flags |= PCRE2_MATCH_INVALID_UTF;
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  auto impl = std::make_unique<Impl>();
  impl->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error_code,
                                 &error_offset, compile_context.get()));
  if (!impl->code) return std::unexpected(RegexError{error_code, error_offset});
  impl->check_text = !options.allow_invalid_utf;

  impl->context.reset(pcre2_match_context_create(nullptr));
  if (!impl->context) return std::unexpected(RegexError::out_of_memory());
  if (limits.match_limit > 0) pcre2_set_match_limit(impl->context.get(), limits.match_limit);
  if (limits.depth_limit > 0) pcre2_set_depth_limit(impl->context.get(), limits.depth_limit);
  if (limits.heap_limit_kib > 0) pcre2_set_heap_limit(impl->context.get(), limits.heap_limit_kib);
  if (options.jit && pcre2_jit_compile(impl->code.get(), PCRE2_JIT_COMPLETE) == 0 && options.jit_stack_bytes > 0) {
    impl->jit_stack.reset(pcre2_jit_stack_create(32 * 1024, options.jit_stack_bytes, nullptr));
    if (impl->jit_stack) pcre2_jit_stack_assign(impl->context.get(), nullptr, impl->jit_stack.get());
  }
  return Regex(std::move(impl));
}

std::size_t Regex::compiled_size() const {
  std::size_t size = 0;
  pcre2_pattern_info(impl_->code.get(), PCRE2_INFO_SIZE, &size);
  return size;
}

struct RegexMatcher::State {
  const Regex::Impl* regex = nullptr;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data;
  std::string_view subject;  // of the last match found
  std::string_view checked;  // the text last found valid
};

RegexMatcher::RegexMatcher(const Regex& regex) : state_(std::make_unique<State>()) {
  state_->regex = regex.impl_.get();
  state_->data.reset(pcre2_match_data_create_from_pattern(state_->regex->code.get(), nullptr));
}
RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;
RegexMatcher::~RegexMatcher() = default;

std::expected<std::optional<RegexSpan>, RegexError> RegexMatcher::find(std::string_view text, std::size_t from) {
  State& s = *state_;
  if (!s.data) return std::unexpected(RegexError::out_of_memory());
  if (from > text.size()) return std::nullopt;
  // The engine would check the whole text on every call; it is checked once
  // here, when its search begins (or it was not the text checked last).
  if (s.regex->check_text && (from == 0 || s.checked.data() != text.data() || s.checked.size() != text.size())) {
    s.checked = {};
    if (!is_valid_utf8(text)) return std::unexpected(RegexError::invalid_text());
    s.checked = text;
  }
  // Unchecked matching must start on a character's first byte.
  if (s.regex->check_text && from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) {
    return std::unexpected(RegexError{PCRE2_ERROR_BADUTFOFFSET, 0});
  }
  const int rc = pcre2_match(s.regex->code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from,
                             s.regex->check_text ? PCRE2_NO_UTF_CHECK : 0, s.data.get(), s.regex->context.get());
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) return std::unexpected(RegexError{rc, 0});
  s.subject = text;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(s.data.get());
  return RegexSpan{ovector[0], ovector[1]};
}

std::optional<RegexSpan> RegexMatcher::group(std::uint32_t number) const {
  const State& s = *state_;
  if (!s.data || number >= pcre2_get_ovector_count(s.data.get())) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(s.data.get());
  const PCRE2_SIZE start = ovector[2 * number], end = ovector[2 * number + 1];
  if (start == PCRE2_UNSET || end == PCRE2_UNSET || start > end || end > s.subject.size()) return std::nullopt;
  return RegexSpan{start, end};
}

std::optional<RegexSpan> RegexMatcher::named_group(std::string_view name) const {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string terminated(name);
  PCRE2_SPTR first = nullptr, last = nullptr;
  const int entry_size = pcre2_substring_nametable_scan(
      state_->regex->code.get(), reinterpret_cast<PCRE2_SPTR>(terminated.c_str()), &first, &last);
  if (entry_size <= 0) return std::nullopt;
  // Names may repeat with (?J): the first of them that took part.
  for (PCRE2_SPTR entry = first; entry <= last; entry += entry_size) {
    if (auto found = group(static_cast<std::uint32_t>((entry[0] << 8) | entry[1]))) return found;
  }
  return std::nullopt;
}

}  // namespace wrenmoor
