/*
 * Builds new documents in memory with a fresh id; storing them in a project and giving them a
 * sibling order is left to the caller.
 */
#include "project/model/document.h"

#include "project/model/plain_text.h"

namespace wrenmoor {

Document new_document(std::string title, DocumentKind kind, std::optional<Uuid> parent) {
  Document doc;
  doc.id = Uuid::new_v4();
  doc.title = std::move(title);
  doc.kind = kind;
  doc.parent = parent;
  doc.created_at = Timestamp::now();
  // Copied rather than read from the clock again, so a new document has two equal times.
  doc.modified_at = doc.created_at;
  return doc;
}

namespace {

Document new_with_text(std::string title, DocumentKind kind, Uuid parent, std::string_view text) {
  Document doc = new_document(std::move(title), kind, parent);
  doc.content.blocks = text_to_blocks(text);
  // Counted from the finished blocks, so the stored number matches the content from the start.
  doc.word_count = content_word_count(doc.content);
  return doc;
}

}  // namespace

Document new_text_document(std::string title, Uuid parent, std::string_view text) {
  return new_with_text(std::move(title), DocumentKind::Document, parent, text);
}

Document new_research_document(std::string title, Uuid parent, std::string_view text) {
  return new_with_text(std::move(title), DocumentKind::Research, parent, text);
}

}  // namespace wrenmoor
