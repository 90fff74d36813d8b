/*
 * Takes a document apart by member, so that versions of it can be compared and merged.
 * member_prints hashes the JSON that write_member gives for each member, and also each comment and
 * attached picture under its id. copy_member carries one member from one version to another, and
 * member_text gives a form for reading. A new DocumentMember needs a case in write_member and
 * copy_member, and a larger kDocumentMemberCount.
 */
#include "project/model/members.h"

#include <utility>
#include <vector>

#include "project/model/fingerprint.h"
#include "project/model/parts_json.h"
#include "project/model/plain_text.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor {
namespace {

// The field writers write a member into an object: one around them makes a value.
template <class F>
void in_object(json::Writer& w, F&& write) {
  // The braces are written even if the field writer leaves its member out, so the result is still
  // a complete value, {}.
  w.begin_object();
  write();
  w.end_object();
}

// Every item ends with a newline, the last one too: "a" and "b" give two ended lines, and an empty
// list gives an empty text.
template <class T>
std::string joined_lines(const std::vector<T>& items, std::string (*line)(const T&)) {
  std::string out;
  for (const T& item : items) {
    out += line(item);
    out += '\n';
  }
  return out;
}

}  // namespace

// Writes one complete JSON value for the member. The fingerprints are taken over this text, so a
// change to its form changes the prints of unchanged documents.
void write_member(json::Writer& w, const Document& d, DocumentMember member) {
  switch (member) {
    case DocumentMember::Text: write_content(w, d.content); return;
    case DocumentMember::Title: w.string(d.title); return;
    case DocumentMember::Synopsis: w.string(d.synopsis); return;
    case DocumentMember::Notes: w.string(d.notes); return;
    case DocumentMember::Comments: in_object(w, [&] { write_comments_field(w, d.comments); }); return;
    case DocumentMember::Attachments: in_object(w, [&] { write_attachments_field(w, d.attachments); }); return;
    case DocumentMember::Labels:
      w.begin_array();
      for (const std::string& label : d.labels) w.string(label);
      w.end_array();
      return;
    case DocumentMember::Status: w.string(d.status); return;
    case DocumentMember::CardTitle: w.string(d.card_title); return;
    case DocumentMember::Icon: w.string(d.icon); return;
    case DocumentMember::Place:
      // Parent, original parent and order form one member, so a change to any of them counts as a
      // change of place, and copy_member carries the three together.
      w.begin_array();
      w.optional_uuid(d.parent);
      w.optional_uuid(d.original_parent);
      w.i64(d.order);
      w.end_array();
      return;
    case DocumentMember::Kind: w.string(document_kind_name(d.kind)); return;
    case DocumentMember::WordGoal: w.u64(d.word_goal); return;
    case DocumentMember::Sheet: in_object(w, [&] { write_sheet_field(w, d.sheet); }); return;
    case DocumentMember::Character: in_object(w, [&] { write_character_field(w, d.character); }); return;
    case DocumentMember::CardPos: in_object(w, [&] { write_card_pos_field(w, d.card_pos); }); return;
  }
}

std::uint64_t fingerprint_comment(const Comment& comment) {
  // The field writer takes a list, so the comment is copied into a list of one. Its print thus
  // covers the same JSON as the Comments member of a document holding just this comment.
  const std::vector<Comment> one{comment};
  return fingerprint_with([&](json::Writer& w) { in_object(w, [&] { write_comments_field(w, one); }); });
}

std::uint64_t fingerprint_attachment(const ImageAttachment& attachment) {
  const std::vector<ImageAttachment> one{attachment};
  return fingerprint_with([&](json::Writer& w) { in_object(w, [&] { write_attachments_field(w, one); }); });
}

MemberPrints member_prints(const Document& document) {
  MemberPrints prints;
  // The cast needs the enumerators to run from 0 without gaps, here Text at 0 to CardPos at 15.
  // MemberPrints::of indexes the array the same way.
  for (std::size_t i = 0; i < kDocumentMemberCount; ++i) {
    prints.members[i] =
        fingerprint_with([&](json::Writer& w) { write_member(w, document, static_cast<DocumentMember>(i)); });
  }
  // Keyed by id, so the map is the same in whatever order the comments stand, and of two comments
  // sharing an id the later print stays.
  for (const Comment& comment : document.comments) prints.comments[comment.id] = fingerprint_comment(comment);
  for (const ImageAttachment& attachment : document.attachments)
    prints.attachments[attachment.id] = fingerprint_attachment(attachment);
  return prints;
}

// Meant for reading, not for deciding equality: a comment is reduced to its text and a picture to
// its filename, so members that differ elsewhere can give the same text. The prints are taken over
// the JSON instead.
std::string member_text(const Document& d, DocumentMember member) {
  switch (member) {
    case DocumentMember::Text: return blocks_to_plain_text(d.content.blocks);
    case DocumentMember::Title: return d.title;
    case DocumentMember::Synopsis: return d.synopsis;
    case DocumentMember::Notes: return d.notes;
    case DocumentMember::Status: return d.status;
    case DocumentMember::CardTitle: return d.card_title;
    // The element type is named because a lambda converts to the function pointer parameter only
    // when the type need not be deduced from it.
    case DocumentMember::Labels: return joined_lines<std::string>(d.labels, [](const std::string& s) { return s; });
    case DocumentMember::Comments:
      return joined_lines<Comment>(d.comments, [](const Comment& c) { return c.text; });
    case DocumentMember::Attachments:
      return joined_lines<ImageAttachment>(d.attachments, [](const ImageAttachment& a) { return a.filename; });
    default: break;
  }
  // Reached by Icon, Place, Kind, WordGoal, Sheet, Character and CardPos, which are shown as
  // compact JSON: a word goal of 500 gives 500, and an icon appears in quotes.
  std::string out;
  json::Writer w(out);
  write_member(w, d, member);
  return out;
}

// Replaces the whole member: the comments of `to` give way to those of `from` and are not joined
// with them. The id, the word count and the modification time stay as they were, even when Text is
// copied.
void copy_member(Document& to, const Document& from, DocumentMember member) {
  switch (member) {
    case DocumentMember::Text: to.content = from.content; return;
    case DocumentMember::Title: to.title = from.title; return;
    case DocumentMember::Synopsis: to.synopsis = from.synopsis; return;
    case DocumentMember::Notes: to.notes = from.notes; return;
    case DocumentMember::Comments: to.comments = from.comments; return;
    case DocumentMember::Attachments: to.attachments = from.attachments; return;
    case DocumentMember::Labels: to.labels = from.labels; return;
    case DocumentMember::Status: to.status = from.status; return;
    case DocumentMember::CardTitle: to.card_title = from.card_title; return;
    case DocumentMember::Icon: to.icon = from.icon; return;
    case DocumentMember::Place:
      to.parent = from.parent;
      to.original_parent = from.original_parent;
      to.order = from.order;
      return;
    case DocumentMember::Kind: to.kind = from.kind; return;
    case DocumentMember::WordGoal: to.word_goal = from.word_goal; return;
    case DocumentMember::Sheet: to.sheet = from.sheet; return;
    case DocumentMember::Character: to.character = from.character; return;
    case DocumentMember::CardPos: to.card_pos = from.card_pos; return;
  }
}

}  // namespace wrenmoor
