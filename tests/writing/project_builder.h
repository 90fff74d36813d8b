#pragma once
// Small projects of text for the writing-tool tests: the three roots and
// documents built from plain paragraphs or from blocks given in full.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/model/binder.h"
#include "project/model/document.h"
#include "project/model/manifest.h"
#include "project/model/plain_text.h"
#include "project/model/project.h"

namespace wrenmoor::testing {

inline Span plain(std::string text) { return Span{std::move(text), {}, std::nullopt}; }
inline Span marked(std::string text, MarkKind kind) { return Span{std::move(text), {Mark::plain(kind)}, std::nullopt}; }
inline Span picture() {
  Span span;
  span.image = TextImage{};
  return span;
}
inline Block paragraph(std::vector<Span> spans) { return Paragraph{{}, std::move(spans)}; }
inline Block paragraph(std::string text) { return paragraph(std::vector<Span>{plain(std::move(text))}); }

struct ProjectBuilder {
  ProjectBuilder() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    research = *find_root(project, DocumentKind::ResearchRoot);
    trash = *find_root(project, DocumentKind::TrashRoot);
  }

  // A text document, last child of `parent` (the Manuscript by default).
  Uuid add(std::string title, std::vector<Block> blocks, std::optional<Uuid> parent = std::nullopt) {
    Document d = new_text_document(std::move(title), parent.value_or(manuscript), "");
    d.content.blocks = std::move(blocks);
    refresh_word_count(d);
    return add_document(project, std::move(d));
  }
  Uuid add(std::string title, std::string text, std::optional<Uuid> parent = std::nullopt) {
    return add(std::move(title), std::vector<Block>{paragraph(std::move(text))}, parent);
  }
  Document& doc(const Uuid& id) { return *project.find(id); }

  Project project;
  Uuid manuscript, research, trash;
};

}  // namespace wrenmoor::testing
