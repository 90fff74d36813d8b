#pragma once
// A small project for the organization tests: the three roots and whatever
// a test adds, each document created one second after the one before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/binder.h"
#include "project/model/document.h"
#include "project/model/manifest.h"
#include "project/model/plain_text.h"
#include "project/model/project.h"

namespace wrenmoor::testing {

struct SampleProject {
  SampleProject() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    research = *find_root(project, DocumentKind::ResearchRoot);
    trash = *find_root(project, DocumentKind::TrashRoot);
  }

  // Paragraphs of `text` are separated by a blank line.
  Uuid add(std::string title, const Uuid& parent, std::string_view text = "",
           DocumentKind kind = DocumentKind::Document) {
    Document d = new_document(std::move(title), kind, parent);
    d.content.blocks = text_to_blocks(text);
    d.created_at = d.modified_at = Timestamp{1'700'000'000 + clock++, 0};
    return add_document(project, std::move(d));
  }
  Uuid folder(std::string title, const Uuid& parent) { return add(std::move(title), parent, "", DocumentKind::Folder); }
  Document& doc(const Uuid& id) { return *project.find(id); }

  Project project;
  Uuid manuscript, research, trash;
  std::int64_t clock = 0;
};

}  // namespace wrenmoor::testing
