/*
 * Defines the plain record that the binder functions arrange and the JSON code stores, with its
 * kinds and their stored names. Tree position lies in the record itself, as parent and order, with
 * no list of children.
 */
#pragma once
// One binder item (folder, text, research note or root) and its constructors.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "project/model/parts.h"
#include "project/model/rich_text.h"

namespace wrenmoor {

// The numeric values index kDocumentKindNames, and the JSON reader casts an index back to a kind,
// so both lists must keep the same order.
enum class DocumentKind { Folder, Document, DraftRoot, ResearchRoot, TrashRoot, Research };

inline constexpr std::array<std::string_view, 6> kDocumentKindNames = {
    "folder", "document", "draft_root", "research_root", "trash_root", "research"};

// No range check: the kind must be one of the enumerators.
inline std::string_view document_kind_name(DocumentKind kind) {
  return kDocumentKindNames[static_cast<std::size_t>(kind)];
}

inline bool is_root_kind(DocumentKind kind) {
  return kind == DocumentKind::DraftRoot || kind == DocumentKind::ResearchRoot || kind == DocumentKind::TrashRoot;
}

// The kinds that hold a text: manuscript documents and research notes.
inline bool is_text_kind(DocumentKind kind) { return kind == DocumentKind::Document || kind == DocumentKind::Research; }

inline constexpr std::string_view kDefaultStatus = "First Draft";

struct Document {
  Uuid id;
  std::string title;
  DocumentKind kind = DocumentKind::Document;
  // Empty for a top-level item.
  std::optional<Uuid> parent;
  std::optional<Uuid> original_parent;  // where a trashed item came from
  std::int32_t order = 0;
  RichDoc content;
  std::string synopsis;
  std::string card_title;
  std::string icon;
  std::string notes;
  std::vector<std::string> labels;  // the label first (empty for none), then keywords
  std::string status{kDefaultStatus};
  Timestamp created_at;
  Timestamp modified_at;
  // Derived from content and not updated by itself; code that changes the content must count
  // again.
  std::uint32_t word_count = 0;
  std::vector<ImageAttachment> attachments;
  std::uint32_t word_goal = 0;
  std::vector<Comment> comments;
  std::optional<Sheet> sheet;
  std::optional<CharacterProfile> character;
  std::optional<CardPos> card_pos;
  // Compares every member, the times included.
  bool operator==(const Document&) const = default;
};

Document new_document(std::string title, DocumentKind kind, std::optional<Uuid> parent);
Document new_text_document(std::string title, Uuid parent, std::string_view text);
Document new_research_document(std::string title, Uuid parent, std::string_view text);

}  // namespace wrenmoor
