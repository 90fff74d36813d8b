#pragma once
// Which link targets a compiled file may carry: a click in a book or page
// must not run script or open an unexpected scheme.
#include <optional>
#include <string>
#include <string_view>

namespace wrenmoor {

// The target, trimmed, when it is an http, https or mailto address or an
// in-document "#" reference; none otherwise (the text is then written
// without a link).
std::optional<std::string_view> safe_link_target(std::string_view href);

}  // namespace wrenmoor
