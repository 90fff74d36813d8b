#pragma once
// Binder rows: the per-document summary the page draws the binder,
// corkboard and outliner from, listed in binder order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "json/write.h"
#include "base/error.h"
#include "project/model/project.h"

namespace wrenmoor {

struct DocumentSummary {
  Uuid id;
  std::string title;
  DocumentKind kind = DocumentKind::Document;
  std::optional<Uuid> parent;
  std::int32_t order = 0;
  std::string synopsis;
  std::string card_title;
  std::string icon;
  std::string status;
  std::vector<std::string> labels;
  std::uint32_t word_count = 0;
  std::uint32_t word_goal = 0;
  std::optional<std::string> sheet_kind;
  std::optional<CardPos> card_pos;
  Timestamp created_at;
  Timestamp modified_at;
  bool in_trash = false;
  bool operator==(const DocumentSummary&) const = default;
};

DocumentSummary make_document_summary(const Document& document, bool in_trash);

// Appends the rows below `parent` (the top level without one) depth-first,
// each item before its children. Ends on any stored tree: a document is
// listed at most once.
void flatten_binder(const Project& project, const std::optional<Uuid>& parent, bool in_trash,
                    std::vector<DocumentSummary>& rows);

void write_document_summary(json::Writer& w, const DocumentSummary& row);
void write_document_summaries(json::Writer& w, const std::vector<DocumentSummary>& rows);

// A command's answer: the row's compact JSON, or the error.
AppResult<std::string> reply_document_summary(const AppResult<DocumentSummary>& row);

}  // namespace wrenmoor
