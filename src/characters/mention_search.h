#pragma once
// Finding every name form in a text in one pass: one regular expression of
// all forms, whole words only, where a capital in a form must be a capital in
// the text and a small letter matches either case. When the engine cannot
// take the forms in one expression, or runs into its match limit, the forms
// are split into several expressions whose matches are merged by position,
// which finds exactly the same mentions; a single form the engine cannot
// take at all is found by comparing the text character by character.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace wrenmoor {

struct MentionSearchLimits {
  std::size_t max_pattern_length = 0;  // 0: only the engine's own limits
  std::uint32_t match_limit = 10'000'000;
  // The interpreter finds the same matches, slower; it counts the match
  // limit step by step, where the compiled code counts more coarsely.
  bool compile_to_machine_code = true;
};

struct MentionMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const MentionMatch&) const = default;
};

class MentionSearch {
 public:
  // `forms` in the order they are tried at one place of the text (longest
  // first); each is non-empty with its words separated by single spaces.
  static AppResult<MentionSearch> build(std::vector<std::string> forms, MentionSearchLimits limits = {});

  MentionSearch(MentionSearch&&) noexcept;
  MentionSearch& operator=(MentionSearch&&) noexcept;
  ~MentionSearch();

  // The matches of `text` from start to end, one after the other without
  // overlap; at one place the first form that stands there as a whole word
  // wins. Fails only when even the smallest expressions hit a limit.
  AppResult<void> find_all(std::string_view text, std::vector<MentionMatch>& out);

  // How many expressions the forms are spread over (1 unless split).
  std::size_t expression_count() const;

 private:
  struct Expression;
  MentionSearch();

  AppResult<void> compile_range(std::size_t first, std::size_t last, std::vector<Expression>& out) const;
  AppResult<void> add_plain(std::size_t form, std::vector<Expression>& out) const;
  AppResult<bool> split_expressions();
  // 0, or the engine's error code.
  int scan(std::string_view text, std::vector<MentionMatch>& out);

  std::vector<std::string> forms_;
  MentionSearchLimits limits_;
  std::vector<Expression> expressions_;
};

// The piece of pattern that finds one name form ("John" gives "J[oO][hH][nN]").
std::string mention_form_pattern(std::string_view form);

}  // namespace wrenmoor
