// Feeds bytes to the RTF reader, with and without linked comments. It never
// fails; what it gives must be well-formed: UTF-8 text only, and every
// comment mark naming one of the comments it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "import/rtf/rtf_reader.h"
#include "json/utf8.h"

namespace {

// The set must already hold the ids of the whole document, since a mark is looked up here and
// nowhere else.
void check_spans(const std::vector<wrenmoor::Span>& spans, const std::set<wrenmoor::Uuid>& comments) {
  for (const wrenmoor::Span& span : spans) {
    if (!wrenmoor::is_valid_utf8(span.text)) std::abort();
    for (const wrenmoor::Mark& mark : span.marks) {
      if (mark.kind == wrenmoor::MarkKind::Comment && !comments.contains(mark.comment)) std::abort();
      // A link's text is tested apart from the span's own text, as it is a separate string.
      if (mark.kind == wrenmoor::MarkKind::Link && !wrenmoor::is_valid_utf8(mark.text)) std::abort();
    }
  }
}

// Collects the comment ids before looking at any block, so a mark is judged against the full list
// wherever it stands.
void check(const wrenmoor::rtf::RtfContent& content) {
  std::set<wrenmoor::Uuid> comments;
  for (const wrenmoor::Comment& comment : content.comments) {
    if (!wrenmoor::is_valid_utf8(comment.text)) std::abort();
    comments.insert(comment.id);
  }
  for (const wrenmoor::Block& block : content.blocks) {
    // A block holds one alternative at a time, so at most one of these three lookups yields a
    // pointer.
    if (const auto* p = std::get_if<wrenmoor::Paragraph>(&block)) check_spans(p->spans, comments);
    if (const auto* l = std::get_if<wrenmoor::ListOrdered>(&block)) {
      for (const auto& item : l->items) check_spans(item.spans, comments);
    }
    if (const auto* l = std::get_if<wrenmoor::ListUnordered>(&block)) {
      for (const auto& item : l->items) check_spans(item.spans, comments);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Built once and only read afterwards, so no input can affect the next through it.
  static const wrenmoor::rtf::LinkedNotes notes = {
      {"C1", {"a comment", false, std::nullopt}},
      {"F1", {"a footnote", true, std::nullopt}},
  };
  // Each reading is checked against its own comments, so the second cannot lean on ids from the
  // first.
  check(wrenmoor::rtf::read_rtf(bytes));
  check(wrenmoor::rtf::read_rtf(bytes, &notes));
  return 0;
}
