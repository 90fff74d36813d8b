#pragma once
// Which link targets a compiled file may carry: a click in a book or page
// must not run script or open an unexpected scheme.
#include <optional>
#include <string>
#include <string_view>

namespace wrenmoor {

// In-document "#" references: a web page keeps them; a book, whose chapters
// carry no anchors for them, leaves them out.
enum class Fragments { Kept, Dropped };

// The target, trimmed, when it is an http, https or mailto address or a kept
// "#" reference; none otherwise (the text is then written without a link).
std::optional<std::string_view> safe_link_target(std::string_view href, Fragments fragments = Fragments::Kept);

}  // namespace wrenmoor
