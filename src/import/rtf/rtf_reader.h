#pragma once
// RTF to the project's rich text, in one pass over the bytes with a stack of
// group states. Kept: paragraphs with their alignment, ordered and unordered
// lists, bold, italic, underline, strikethrough, web links, footnotes (as
// bracketed italic text) and comments. Fonts, sizes, colours, styles,
// tables, pictures and document properties are dropped. Any byte sequence
// gives a result: the reader never fails.
//
// Scrivener's own additions are understood as well: inline annotations and
// footnotes written as markup in the text, its style tags, and comments
// anchored by "scrivcmt://" fields whose texts live in a file beside the
// RTF (passed in as LinkedNotes).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/time.h"
#include "project/model/parts.h"
#include "project/model/rich_text.h"

namespace wrenmoor::rtf {

// A comment or footnote kept outside the RTF text, under the id its
// anchoring field names.
struct LinkedNote {
  std::string text;
  bool footnote = false;
  std::optional<Timestamp> created;
};

// Keyed by the id in upper case.
using LinkedNotes = std::unordered_map<std::string, LinkedNote>;

struct RtfContent {
  std::vector<Block> blocks;
  // Each anchored in the blocks by a comment mark with its id (an inline
  // annotation with no text around it to hold may have none).
  std::vector<Comment> comments;
};

RtfContent read_rtf(std::string_view bytes, const LinkedNotes* notes = nullptr);

std::vector<Block> rtf_to_blocks(std::string_view bytes);

// The plain text of the blocks, white space at its end removed: for notes
// and comment texts.
std::string rtf_to_plain_text(std::string_view bytes);

}  // namespace wrenmoor::rtf
