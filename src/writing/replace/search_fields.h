#pragma once
// Which documents a find visits and which of their texts it searches: the
// title, each text block (every list item on its own), the synopsis and the
// notes, each with the key that match identifiers carry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/project.h"
#include "writing/replace/find_options.h"

namespace wrenmoor {

enum class FieldKind { Title, Text, Synopsis, Notes };

// "title", "text", "synopsis" or "notes".
std::string_view field_kind_name(FieldKind kind);

struct SearchField {
  FieldKind kind = FieldKind::Title;
  std::size_t block = 0;  // text fields: the block's index among all blocks
  std::size_t item = 0;   // and the list item's index (0 outside lists)
  const std::string* text = nullptr;      // title, synopsis, notes, code block
  const std::vector<Span>* spans = nullptr;  // paragraph, heading, quote, list item
};

// "{kind}:{block}:{item}"
void append_field_key(std::string& out, const SearchField& field);

// The text a field is searched in. Spans holding a picture are left out,
// so that no match can fall inside one.
std::string_view searched_text(const SearchField& field, std::string& buffer);

// The documents in binder order, outside the Trash, restricted to
// `options.documents` when it lists any.
std::vector<const Document*> select_search_documents(const Project& project, const FindOptions& options);

// The document's fields in search order, as the options select them.
void collect_search_fields(const Document& document, const FindOptions& options, std::vector<SearchField>& out);

}  // namespace wrenmoor
