#include "writing/replace/search_fields.h"

#include <unordered_set>
#include <variant>

#include "project/model/rows.h"

namespace wrenmoor {

namespace {

struct BlockFields {
  std::size_t index;
  std::vector<SearchField>& out;

  void spans(const std::vector<Span>& list, std::size_t item = 0) const {
    out.push_back(SearchField{FieldKind::Text, index, item, nullptr, &list});
  }
  void operator()(const Paragraph& b) const { spans(b.spans); }
  void operator()(const Heading& b) const { spans(b.spans); }
  void operator()(const BlockQuote& b) const { spans(b.spans); }
  void operator()(const ListOrdered& b) const { items(b.items); }
  void operator()(const ListUnordered& b) const { items(b.items); }
  void operator()(const CodeBlock& b) const { out.push_back(SearchField{FieldKind::Text, index, 0, &b.text, nullptr}); }
  void operator()(const Divider&) const {}
  void operator()(const ImageBlock&) const {}

  void items(const std::vector<ListItem>& list) const {
    for (std::size_t i = 0; i < list.size(); ++i) spans(list[i].spans, i);
  }
};

}  // namespace

std::string_view field_kind_name(FieldKind kind) {
  switch (kind) {
    case FieldKind::Title: return "title";
    case FieldKind::Text: return "text";
    case FieldKind::Synopsis: return "synopsis";
    case FieldKind::Notes: return "notes";
  }
  return "text";
}

void append_field_key(std::string& out, const SearchField& field) {
  out += field_kind_name(field.kind);
  out.push_back(':');
  out += std::to_string(field.block);
  out.push_back(':');
  out += std::to_string(field.item);
}

std::string_view searched_text(const SearchField& field, std::string& buffer) {
  if (field.text) return *field.text;
  if (field.spans->size() == 1 && !field.spans->front().image) return field.spans->front().text;
  buffer.clear();
  for (const Span& span : *field.spans) {
    if (!span.image) buffer += span.text;
  }
  return buffer;
}

std::vector<const Document*> select_search_documents(const Project& project, const FindOptions& options) {
  std::vector<DocumentSummary> rows;
  flatten_binder(project, std::nullopt, false, rows);
  const std::unordered_set<Uuid> listed(options.documents.begin(), options.documents.end());
  std::vector<const Document*> documents;
  documents.reserve(rows.size());
  for (const DocumentSummary& row : rows) {
    if (row.in_trash) continue;
    if (!listed.empty() && !listed.contains(row.id)) continue;
    if (const Document* document = project.find(row.id)) documents.push_back(document);
  }
  return documents;
}

void collect_search_fields(const Document& document, const FindOptions& options, std::vector<SearchField>& out) {
  if (options.in_titles) out.push_back(SearchField{FieldKind::Title, 0, 0, &document.title, nullptr});
  if (options.in_text) {
    const std::vector<Block>& blocks = document.content.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) std::visit(BlockFields{i, out}, blocks[i]);
  }
  if (options.in_synopsis) out.push_back(SearchField{FieldKind::Synopsis, 0, 0, &document.synopsis, nullptr});
  if (options.in_notes) out.push_back(SearchField{FieldKind::Notes, 0, 0, &document.notes, nullptr});
}

}  // namespace wrenmoor
