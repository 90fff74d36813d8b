/*
 * Replaces the selected matches of a whole project in stages: plan, check, edit copies, measure,
 * take snapshots, put the copies in. Planning repeats the search and only records byte ranges with
 * their expanded replacements. Errors found up to and including the size check leave the project
 * as it was. Snapshots must come before the copies go in, because the project then still holds the
 * old text. Formatted text is edited through its spans, so that marks and images around a match
 * survive.
 */
#include "writing/replace/replace.h"

#include <algorithm>
#include <unordered_set>
#include <variant>

#include "json/write.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"
#include "storage/archive/project_limits.h"
#include "writing/replace/find.h"
#include "writing/replace/search_fields.h"
#include "writing/snapshots/snapshots.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

constexpr std::size_t kSnapshotQueryChars = 40;

// A span that carries an image is kept even though its text is empty.
bool is_empty_text_span(const Span& span) { return span.text.empty() && !span.image; }

void drop_empty_spans(std::vector<Span>& spans) { std::erase_if(spans, is_empty_text_span); }

// Byte offsets into the field's text before any replacement, with end exclusive.
struct SelectedMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string replacement;
};

struct FieldEdit {
  SearchField field;  // its pointers are not used once planning is over
  std::vector<SelectedMatch> matches;
};

struct DocumentEdit {
  Uuid id;
  std::vector<FieldEdit> fields;
  // Set only by matches in the document's content. It decides whether a snapshot is needed;
  // titles, synopses and notes change without one.
  bool changes_text = false;
};

// Every selected match of the call with its replacement text.
AppResult<std::vector<DocumentEdit>> plan_replacements(const Project& project, const FindOptions& options,
                                                       std::string_view replacement,
                                                       const std::optional<std::vector<std::string>>& ids,
                                                       const SearchLimits& limits,
                                                       const ProjectLimits& project_limits) {
  const std::uint64_t max_field = project_limits.json_entry_limit();
  auto pattern = build_search_regex(options, limits);
  if (!pattern) return std::unexpected(std::move(pattern.error()));
  std::unordered_set<std::string> selected;
  if (ids) selected.insert(ids->begin(), ids->end());
  // An empty list selects nothing, while an absent one selects every match. The pattern is built
  // before this return, so a bad query is reported even then.
  if (ids && ids->empty()) return std::vector<DocumentEdit>{};

  std::vector<DocumentEdit> plan;
  std::vector<SearchField> fields;
  std::string buffer, id;
  for (const Document* document : select_search_documents(project, options)) {
    fields.clear();
    collect_search_fields(*document, options, fields);
    const std::string prefix = match_id_prefix(document->id);
    DocumentEdit edit{document->id, {}, false};
    for (const SearchField& field : fields) {
      const std::string_view text = searched_text(field, buffer);
      FieldEdit field_edit{field, {}};
      // The field as it would become, in bytes: no expansion may take it
      // beyond what one entry of the project file can hold.
      std::uint64_t projected = text.size();
      bool too_large = false;
      auto searched = pattern->each_match(text, [&](const TextMatch& m) {
        if (ids) {
          id = prefix;
          // The identifier is rebuilt for every match and looked up in the set. An identifier that
          // fits no current match is passed over without an error.
          append_match_id(id, field, m.start);
          if (!selected.contains(id)) return true;
        }
        SelectedMatch chosen{m.start, m.end, {}};
        // The matched bytes are given back before the room is worked out. With a limit of 120, a
        // field of 100 bytes and a match of 10, projected falls to 90 and room is 30: a
        // replacement of 25 bytes fits and brings projected to 115.
        projected -= m.end - m.start;
        // A field may already be over the limit, and the unsigned subtraction would then wrap to a
        // huge room.
        const std::uint64_t room = max_field > projected ? max_field - projected : 0;
        if (pattern->append_replacement(chosen.replacement, replacement, room)) {
          // The callback can only stop the search, so this flag carries the reason out to the
          // check after it.
          too_large = true;
          return false;
        }
        projected += chosen.replacement.size();
        field_edit.matches.push_back(std::move(chosen));
        return true;
      });
      if (!searched) return std::unexpected(std::move(searched.error()));
      if (too_large) return std::unexpected(document_too_large(project_limits));
      if (field_edit.matches.empty()) continue;
      if (field.kind == FieldKind::Text) edit.changes_text = true;
      edit.fields.push_back(std::move(field_edit));
    }
    if (!edit.fields.empty()) plan.push_back(std::move(edit));
  }
  return plan;
}

// The text with each match (in text order) replaced, in one pass.
std::string spliced(std::string_view text, const std::vector<SelectedMatch>& matches) {
  // Offsets refer to the original text, so earlier replacements shift nothing. Matches must not
  // overlap, or m.start - kept would wrap. For "a cat" with 2 to 5 replaced by "dog", the parts
  // are "a ", "dog" and an empty rest.
  std::string out;
  out.reserve(text.size());
  std::size_t kept = 0;
  for (const SelectedMatch& m : matches) {
    out += text.substr(kept, m.start - kept);
    out += m.replacement;
    kept = m.end;
  }
  out += text.substr(kept);
  return out;
}

// Gives a pointer into the block itself, so edits through it change the block. It is null for
// block kinds without spans and for a list item index out of range; item matters only for lists.
std::vector<Span>* span_field(Block& block, std::size_t item) {
  return std::visit(
      [&](auto& b) -> std::vector<Span>* {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, Paragraph> || std::is_same_v<B, Heading> || std::is_same_v<B, BlockQuote>) {
          return &b.spans;
        } else if constexpr (std::is_same_v<B, ListOrdered> || std::is_same_v<B, ListUnordered>) {
          return item < b.items.size() ? &b.items[item].spans : nullptr;
        } else {
          return nullptr;
        }
      },
      block);
}

// Applies one field's matches; gives how many were applied.
std::size_t apply_field(Document& document, const FieldEdit& edit) {
  const SearchField& field = edit.field;
  switch (field.kind) {
    case FieldKind::Title: {
      std::string title = spliced(document.title, edit.matches);
      // trimmed looks into the local title, so the document is given a string of its own below.
      const std::string_view trimmed = trim_white_space(title);
      // A title that would end empty stays as it was; nothing is counted.
      if (trimmed.empty()) return 0;
      document.title = std::string(trimmed);
      return edit.matches.size();
    }
    case FieldKind::Synopsis:
      document.synopsis = spliced(document.synopsis, edit.matches);
      return edit.matches.size();
    case FieldKind::Notes:
      document.notes = spliced(document.notes, edit.matches);
      return edit.matches.size();
    case FieldKind::Text: break;
  }
  // The block index from planning still holds, because the copy being edited was made from the
  // same unchanged document.
  Block& block = document.content.blocks[field.block];
  if (auto* code = std::get_if<CodeBlock>(&block)) {
    code->text = spliced(code->text, edit.matches);
    return edit.matches.size();
  }
  std::vector<Span>* spans = span_field(block, field.item);
  if (!spans) return 0;
  std::vector<SpanEdit> edits;
  edits.reserve(edit.matches.size());
  for (const SelectedMatch& m : edit.matches) edits.push_back(SpanEdit{m.start, m.end, m.replacement});
  replace_ranges_in_spans(*spans, edits);
  return edit.matches.size();
}

}  // namespace

// Edits must be in text order and must not overlap. Their offsets run over the text of all spans
// joined together. One pass walks spans and edits side by side, and each replacement takes the
// marks of the first span its range overlaps. With "Hello " plain and "world" bold, replacing 4 to
// 8 by "X" gives "Hell" and "X" plain, then "rld" bold.
void replace_ranges_in_spans(std::vector<Span>& spans, std::span<const SpanEdit> edits) {
  drop_empty_spans(spans);
  std::vector<Span> out;
  out.reserve(spans.size() + 2 * edits.size());
  std::vector<bool> placed(edits.size(), false);
  std::size_t offset = 0, next = 0;  // `next`: the first edit not yet passed
  for (Span& span : spans) {
    // An image takes up no offset and is kept even when a range runs across it; it then follows
    // the replacement text.
    if (span.image) {
      out.push_back(std::move(span));
      continue;
    }
    const std::size_t span_start = offset, span_end = offset + span.text.size();
    offset = span_end;
    std::size_t cursor = span_start;  // the span's text up to here is handled
    const auto piece = [&](std::size_t from, std::size_t to) {
      if (to > from) out.push_back(Span{span.text.substr(from - span_start, to - from), span.marks, std::nullopt});
    };
    while (next < edits.size() && edits[next].start < span_end) {
      const SpanEdit& edit = edits[next];
      if (edit.end > span_start) {
        piece(cursor, std::max(cursor, edit.start));
        // A range over several spans is met once in each of them, but its replacement may go in
        // only once.
        if (!placed[next]) {
          out.push_back(Span{std::string(edit.replacement), span.marks, std::nullopt});
          placed[next] = true;
        }
        cursor = std::max(cursor, std::min(edit.end, span_end));
      }
      // next stays on this edit, so the following span also loses its part of the range.
      if (edit.end > span_end) break;  // it goes on into the next span
      ++next;
    }
    // An overlapping edit always moves cursor past the start, so here the span is untouched and
    // can be moved whole.
    if (cursor == span_start) {
      out.push_back(std::move(span));
    } else {
      piece(cursor, span_end);
    }
  }
  // A range that overlapped no text goes at the end without marks, as if
  // the edits had been applied one by one from the last.
  for (std::size_t i = edits.size(); i-- > 0;) {
    if (!placed[i]) out.push_back(Span{std::string(edits[i].replacement), {}, std::nullopt});
  }
  // Replacing by nothing leaves empty spans, which are removed here.
  drop_empty_spans(out);
  spans = std::move(out);
}

void replace_in_spans(std::vector<Span>& spans, std::size_t start, std::size_t end, std::string_view replacement) {
  const SpanEdit edit{start, end, replacement};
  replace_ranges_in_spans(spans, std::span<const SpanEdit>(&edit, 1));
}

std::string before_replacing_name(std::string_view query) {
  // The query is cut by characters, not bytes, so a long one cannot end in half a character.
  return "Before replacing \xE2\x80\x9C" + std::string(take_chars(query, kSnapshotQueryChars)) + "\xE2\x80\x9D";
}

AppResult<ReplaceResult> replace_in_project(Project& project, const FindOptions& options, std::string_view replacement,
                                            const std::optional<std::vector<std::string>>& ids,
                                            const SearchLimits& limits, const ProjectLimits& project_limits) {
  auto plan = plan_replacements(project, options, replacement, ids, limits, project_limits);
  if (!plan) return std::unexpected(std::move(plan.error()));

  // Every document whose text changes must take its snapshot; a root
  // cannot, and then nothing at all is done.
  for (const DocumentEdit& edit : *plan) {
    const Document* document = project.find(edit.id);
    // Only a text change is refused for a root; an edit of its other fields passes this check.
    if (edit.changes_text && (!document || is_root_kind(document->kind))) {
      return std::unexpected(BinderError::wrong_kind().to_app_error());
    }
  }
  const std::string snapshot_name = before_replacing_name(options.query);
  // One time is used for the snapshots, the documents and the manifest, so everything from one
  // call carries the same stamp.
  const Timestamp now = Timestamp::now();

  // The changes are made on copies and measured, with the snapshots they
  // add, before anything is put in: the project must stay savable.
  struct Changed {
    Document document;
    // Can stay 0 although matches were planned, as when a title would have ended up empty.
    std::size_t applied = 0;
  };
  std::vector<Changed> changed;
  changed.reserve(plan->size());
  ChangeSize change;
  for (const DocumentEdit& edit : *plan) {
    // The identifier came from this project during planning and nothing has been removed since, so
    // the lookup finds its document.
    const Document& document = *project.find(edit.id);
    Changed copy{document, 0};
    for (const FieldEdit& field : edit.fields) copy.applied += apply_field(copy.document, field);
    // Measured on the original, because a snapshot keeps the old text. A text change that takes an
    // entry from 1000 to 1200 bytes counts as that growth plus a snapshot of 1000 bytes and its
    // overhead.
    const std::uint64_t current = document_entry_size(document);
    if (copy.applied > 0) change.replaced(current, document_entry_size(copy.document));
    if (edit.changes_text) change.added(current + kSnapshotOverDocument);
    // Added even when nothing was applied, because the last loop pairs changed[i] with plan[i] by
    // index.
    changed.push_back(std::move(copy));
  }
  if (auto fits = check_change_fits(project, change, project_limits); !fits) return std::unexpected(fits.error());

  for (const DocumentEdit& edit : *plan) {
    if (!edit.changes_text) continue;
    if (auto taken = take_snapshot(project, edit.id, snapshot_name, now); !taken) {
      return std::unexpected(taken.error().to_app_error());
    }
  }

  ReplaceResult result;
  for (std::size_t i = 0; i < plan->size(); ++i) {
    Changed& copy = changed[i];
    // A document with nothing applied keeps its modification time and is not listed in the result.
    if (copy.applied == 0) continue;
    Document& document = *project.find((*plan)[i].id);
    // The whole document is overwritten, so the word count and the time have to be set after this
    // move.
    document = std::move(copy.document);
    result.replaced += copy.applied;
    document.word_count = content_word_count(document.content);
    document.modified_at = now;
    result.documents.push_back(document.id);
  }
  // If no match was applied, the result is empty and the project does not appear modified.
  if (result.replaced > 0) project.manifest.modified_at = now;
  return result;
}

std::string replace_result_json(const ReplaceResult& result) {
  std::string out;
  json::Writer w(out);
  w.begin_object().key("replaced").u64(result.replaced).key("documents").begin_array();
  for (const Uuid& id : result.documents) w.uuid(id);
  w.end_array().end_object();
  return out;
}

}  // namespace wrenmoor
