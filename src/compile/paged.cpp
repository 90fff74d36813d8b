#include "compile/paged.h"

#include <algorithm>
#include <array>

#include "json/utf8.h"
#include "project/model/word_count.h"

namespace wrenmoor {

std::string about_word_count(std::uint64_t words) {
  std::uint64_t rounded = 0;
  if (words >= 1000) {
    rounded = (words + 500) / 1000 * 1000;
  } else if (words > 0) {
    rounded = std::max<std::uint64_t>(100, (words + 50) / 100 * 100);
  }
  const std::string digits = std::to_string(rounded);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::uint64_t manuscript_word_total(const CompileJob& job) {
  std::uint64_t total = 0;
  for (const CompileEntry& entry : job.entries) total += entry.word_count;
  return total;
}

std::string_view author_surname(const CompileJob& job) {
  const auto author = printed_author(job);
  if (!author) return {};
  const std::string_view text = trim_white_space(*author);
  // The word starts after the last white space before its end.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = next_code_point(text, i);
    if (c && is_white_space(*c)) start = i;
  }
  return text.substr(start);
}

bool is_centring_style(const ParaAttrs& attrs) {
  constexpr std::array<std::string_view, 4> kCentred = {"title", "subtitle", "centered", "caption"};
  return attrs.style && std::find(kCentred.begin(), kCentred.end(), *attrs.style) != kCentred.end();
}

}  // namespace wrenmoor
