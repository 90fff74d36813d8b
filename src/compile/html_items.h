#pragma once
// The HTML of manuscript items, shared by the Web Page and EPUB writers (and
// the Word writer's reading of quotes): inline markup, paragraph attributes,
// the title section and the style sheet.
#include <string>
#include <string_view>
#include <vector>

#include "compile/items.h"
#include "compile/job.h"
#include "compile/links.h"

namespace wrenmoor {

// Emphasis, strike-through, underline and code (when `keep`) around the
// escaped text, and links to safe targets (when `keep`).
std::string html_inline(const std::vector<Span>& spans, bool keep, Fragments fragments = Fragments::Kept);
void append_html_inline(std::string& out, const std::vector<Span>& spans, bool keep,
                        Fragments fragments = Fragments::Kept);

// ` class="wm-{style slug}"` and the alignment as an inline style; possibly
// empty. Goes right after the tag name.
std::string html_paragraph_attributes(const ParaAttrs& attrs);

// The "title-page" section with the book's title and author.
std::string html_title_page(const CompileJob& job);

// Appends the item's HTML (each element ends in a line feed).
void html_item(const ManuscriptItem& item, const CompileSettings& settings, std::string& out,
               Fragments fragments = Fragments::Kept);

// The style sheet of the web page, or of a book (no size, no colours).
std::string html_style_sheet(const CompileSettings& settings, bool epub);

// The body font family: the safe font name in quotes before a fallback
// stack chosen by its kind (monospace, sans-serif, or serif).
std::string css_font_family(std::string_view font_family);

// The shortest decimal that reads back as the same float, without ".0"
// for whole numbers (12, 0.5, 2810).
std::string shortest_number(float value);

}  // namespace wrenmoor
