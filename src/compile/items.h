#pragma once
// The one sequence of titles, scene breaks and content blocks that every
// writer walks, so that chapters, page breaks and scene breaks are decided
// once for all formats.
#include <string>
#include <variant>
#include <vector>

#include "compile/job.h"

namespace wrenmoor {

struct EntryTitle {
  std::string text;  // upper-cased when the settings ask for it
  bool show = false;
  bool chapter = false;
  bool page_break = false;
  int level = 1;  // 1..4
  bool operator==(const EntryTitle&) const = default;
};

struct SceneBreak {
  bool operator==(const SceneBreak&) const = default;
};

// A block of one of the job's entries; lives no longer than the job.
struct ContentBlock {
  const Block* block = nullptr;
  bool operator==(const ContentBlock&) const = default;
};

using ManuscriptItem = std::variant<EntryTitle, SceneBreak, ContentBlock>;

std::vector<ManuscriptItem> build_manuscript_items(const CompileJob& job);

// The text in upper case by the full Unicode mapping ("ß" becomes "SS").
std::string to_upper_text(std::string_view text);

// True when the span carries a mark of this kind.
bool span_has_mark(const Span& span, MarkKind kind);

// The concatenated texts of the spans.
std::string span_texts(const std::vector<Span>& spans);
void append_span_texts(std::string& out, const std::vector<Span>& spans);

}  // namespace wrenmoor
