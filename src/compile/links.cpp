#include "compile/links.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "project/model/word_count.h"

namespace wrenmoor {

std::optional<std::string_view> safe_link_target(std::string_view href, Fragments fragments) {
  const std::string_view target = trim_white_space(href);
  if (target.empty()) return std::nullopt;
  if (target.front() == '#') {
    if (fragments == Fragments::Dropped) return std::nullopt;
    return target;
  }
  // Browsers skip tabs and line breaks inside a scheme ("java\tscript:"),
  // so the scheme must be letters only, compared without case.
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = target.substr(0, colon);
  static constexpr std::array<std::string_view, 3> kAllowed = {"http", "https", "mailto"};
  const bool allowed = std::any_of(kAllowed.begin(), kAllowed.end(), [&](std::string_view known) {
    return equals_ignoring_ascii_case(scheme, known);
  });
  if (!allowed) return std::nullopt;
  return target;
}

}  // namespace wrenmoor
