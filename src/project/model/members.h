#pragma once
// A document taken member by member (its text, title, synopsis, notes,
// comments, pictures, labels, …), so that two versions of it can be merged
// where each changed something else. Each member has its own fingerprint,
// and comments and attached pictures one per id as well.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "json/uuid.h"
#include "json/write.h"
#include "project/model/document.h"

namespace wrenmoor {

// The members a merge takes from one side or the other. The id, the
// creation time and what follows from the rest (the word count, the
// modification time) are none of them.
enum class DocumentMember {
  Text, Title, Synopsis, Notes, Comments, Attachments, Labels, Status,
  CardTitle, Icon, Place, Kind, WordGoal, Sheet, Character, CardPos,
};
inline constexpr std::size_t kDocumentMemberCount = 16;
inline constexpr std::array<std::string_view, kDocumentMemberCount> kDocumentMemberNames = {
    "text",  "title", "synopsis", "notes", "comments", "attachments", "labels",    "status",
    "card_title", "icon", "place", "kind", "word_goal", "sheet",      "character", "card_pos"};

inline std::string_view document_member_name(DocumentMember member) {
  return kDocumentMemberNames[static_cast<std::size_t>(member)];
}

// The members whose words a merge keeps in a snapshot when the side not
// chosen had its own version of them.
inline bool is_snapshot_member(DocumentMember member) {
  return member == DocumentMember::Text || member == DocumentMember::Title || member == DocumentMember::Synopsis ||
         member == DocumentMember::Notes;
}

struct MemberPrints {
  std::array<std::uint64_t, kDocumentMemberCount> members{};  // by DocumentMember
  std::map<Uuid, std::uint64_t> comments;                    // each comment by id
  std::map<Uuid, std::uint64_t> attachments;                 // each attached picture by id
  std::uint64_t of(DocumentMember member) const { return members[static_cast<std::size_t>(member)]; }
  bool operator==(const MemberPrints&) const = default;
};

MemberPrints member_prints(const Document& document);

// The member's compact JSON value ("place" is [parent, original_parent, order]).
void write_member(json::Writer& w, const Document& document, DocumentMember member);
// The member as a reader compares it: the plain text, the title, one line
// per label, comment or picture, and the JSON value of the rest.
std::string member_text(const Document& document, DocumentMember member);

// Gives `to` the member as `from` has it.
void copy_member(Document& to, const Document& from, DocumentMember member);

std::uint64_t fingerprint_comment(const Comment& comment);
std::uint64_t fingerprint_attachment(const ImageAttachment& attachment);

}  // namespace wrenmoor
