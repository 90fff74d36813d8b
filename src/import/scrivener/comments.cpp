/*
 * Turns the XML of a comments file into notes that the RTF reader looks up by id. Text that is
 * itself RTF goes through the RTF reader first, so every note ends up plain and trimmed.
 */
#include "import/scrivener/comments.h"

#include <pugixml.hpp>

#include <string>

#include "base/ascii.h"
#include "import/rtf/code_page.h"
#include "import/scrivener/xml_values.h"
#include "project/model/word_count.h"

namespace wrenmoor::scrivener {

rtf::LinkedNotes read_comments_file(std::string_view bytes) {
  rtf::LinkedNotes notes;
  const std::string text = rtf::decode_text_file(bytes);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return notes;
  for (const pugi::xml_node& comment : document.document_element().children("Comment")) {
    const auto id = attribute(comment, "ID");
    if (!id || id->empty()) continue;
    const std::string body = element_text(comment);
    rtf::LinkedNote note;
    note.text = body.starts_with("{\\rtf") ? rtf::rtf_to_plain_text(body) : body;
    note.text = std::string(trim_white_space(note.text));
    // A missing attribute counts as "", which makes the note a comment.
    note.footnote = equals_ignoring_ascii_case(attribute(comment, "Footnote").value_or(""), "yes");
    if (const auto date = attribute(comment, "Date")) note.created = parse_scrivener_time(*date);
    // When ids differ only in case, as "ab-1" and "AB-1", the first note stays.
    notes.try_emplace(ascii_uppercase(*id), std::move(note));
  }
  return notes;
}

}  // namespace wrenmoor::scrivener
