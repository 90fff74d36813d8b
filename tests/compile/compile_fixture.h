/*
 * The builders nest: spans go into blocks, and blocks go into a Book's documents or into compile
 * entries. A Book is for tests that need a whole project with its binder, while job_of hands
 * entries straight to a job without one. Only a Book keeps state; the free functions build and
 * return fresh values.
 */
#pragma once
// Small books for the compile tests: projects built in memory, jobs built
// from entries, and spans and blocks written briefly.
#include <initializer_list>
#include <string>
#include <vector>

#include "compile/job.h"
#include "project/model/binder.h"
#include "project/model/document.h"
#include "project/model/manifest.h"
#include "project/model/project.h"

namespace wrenmoor::compile_test {

inline Span text(std::string t) { return Span{std::move(t), {}, std::nullopt}; }
// Marks are stored in the order given.
inline Span marked(std::string t, std::initializer_list<MarkKind> kinds) {
  Span s = text(std::move(t));
  for (MarkKind k : kinds) s.marks.push_back(Mark::plain(k));
  return s;
}
// The link is added after the other marks, which matters when spans are compared mark by mark.
inline Span linked(std::string t, std::string href, std::initializer_list<MarkKind> kinds = {}) {
  Span s = marked(std::move(t), kinds);
  s.marks.push_back(Mark::link(std::move(href)));
  return s;
}
inline ParaAttrs attrs(std::optional<std::string> style, std::optional<std::string> align = std::nullopt) {
  ParaAttrs a;
  a.style = std::move(style);
  a.align = std::move(align);
  return a;
}
inline Block para(std::vector<Span> spans, ParaAttrs attrs = {}) { return Paragraph{std::move(attrs), std::move(spans)}; }
inline Block para(std::string t) { return para({text(std::move(t))}); }
inline Block quote(std::vector<Span> spans, std::string design = "", ParaAttrs attrs = {}) {
  return BlockQuote{std::move(design), std::move(attrs), std::move(spans)};
}
inline std::vector<ListItem> list_items(std::initializer_list<std::string> texts) {
  std::vector<ListItem> items;
  for (const auto& t : texts) items.push_back(ListItem{{text(t)}});
  return items;
}

// A project whose documents are added in binder order.
class Book {
 public:
  // The roots are dereferenced unchecked, so this relies on new_project creating all three.
  explicit Book(std::string name = "Night", std::optional<std::string> author = "Ann")
      : project(new_project(new_project_manifest(std::move(name), std::move(author), "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    research = *find_root(project, DocumentKind::ResearchRoot);
    trash = *find_root(project, DocumentKind::TrashRoot);
  }
  // Returns the new folder's id, to be used as the parent of what is added next; a parent is
  // therefore added before its children.
  Uuid folder(std::string title, const Uuid& parent) {
    return add_document(project, new_document(std::move(title), DocumentKind::Folder, parent));
  }
  // The content is set before the document is added, so it enters the project complete.
  Uuid doc(std::string title, const Uuid& parent, std::vector<Block> blocks,
           DocumentKind kind = DocumentKind::Document) {
    Document d = new_document(std::move(title), kind, parent);
    d.content.blocks = std::move(blocks);
    return add_document(project, std::move(d));
  }
  Uuid doc(std::string title, const Uuid& parent, const std::string& paragraph) {
    return doc(std::move(title), parent, {para(paragraph)});
  }

  Project project;
  // Ids of the roots, good as parents for as long as the roots stay in the project.
  Uuid manuscript, research, trash;
};

// A job of text entries at depth 0 (each a chapter), title page off.
inline CompileJob job_of(std::vector<CompileEntry> entries, CompileSettings settings = {}) {
  // Title and author equal a Book's defaults, so both routes give the same front matter. Settings
  // are sanitized on the way in, so a value out of range may reach the job changed.
  CompileJob job;
  job.title = "Night";
  job.author = "Ann";
  job.entries = std::move(entries);
  job.settings = sanitize_compile_settings(std::move(settings));
  return job;
}
// Deeper entries need a depth of their own; the number after it is 0 for every entry built here.
inline CompileEntry entry(std::string title, std::vector<Block> blocks, std::size_t depth = 0, bool is_text = true) {
  return CompileEntry{std::move(title), std::move(blocks), depth, 0, is_text};
}

}  // namespace wrenmoor::compile_test
