#pragma once
// The one form in which a single document reaches the page: its content-side
// members, copied out under the session lock and written after it is released.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/call.h"
#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "project/model/document.h"

namespace wrenmoor {

class CommandRouter;

struct DocumentView {
  Uuid id;
  std::string title;
  DocumentKind kind = DocumentKind::Document;
  RichDoc content;
  std::string synopsis;
  std::string notes;
  std::vector<std::string> labels;
  std::string status;
  std::uint32_t word_count = 0;
  Timestamp created_at;
  Timestamp modified_at;
  std::vector<ImageAttachment> attachments;
  std::uint32_t word_goal = 0;
  std::vector<Comment> comments;
  std::optional<Sheet> sheet;
};

DocumentView document_view(const Document& document);

// The compact JSON object of the view, keys in member order.
std::string write_document_view(const DocumentView& view);

// The command's answer: the view's JSON, or the error's rejection.
Answer serialize_document(const AppResult<DocumentView>& view);

void register_document_view_commands(CommandRouter& router);

}  // namespace wrenmoor
