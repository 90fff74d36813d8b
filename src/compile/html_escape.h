#pragma once
// The one escaper for text placed in HTML and XML (web page, EPUB, Word).
#include <string>
#include <string_view>

namespace wrenmoor {

// The five markup characters as references ("&quot;", "&amp;", "&#39;",
// "&lt;", "&gt;"); characters that XML forbids or HTML reports (controls
// other than tab and line feed, U+007F to U+009F, non-characters such as
// U+FFFE and U+FFFF) dropped; carriage returns turned into line feeds (one
// for a CR LF pair); broken UTF-8 replaced by U+FFFD.
std::string html_escape(std::string_view text);
void append_html_escaped(std::string& out, std::string_view text);

// True for a code point that a writer of XML text must leave out.
bool is_forbidden_in_markup(char32_t c);

}  // namespace wrenmoor
