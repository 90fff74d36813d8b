#pragma once
// Text as the PDF sets it, one code point to one glyph: composed (NFC, so
// that "e" and a combining accent, as macOS writes them, become "é") and
// without default-ignorable characters (soft hyphens, zero-width spaces and
// joiners, variation selectors), which have no glyph of their own; the
// joiners stay in text with a script that is shaped, for the shaper.
#include <string>
#include <string_view>

namespace wrenmoor {

std::string printable_text(std::string_view text);

}  // namespace wrenmoor
