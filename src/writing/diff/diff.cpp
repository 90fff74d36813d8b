/*
 * Runs the same edit search twice, over lines and then over the word tokens of each changed
 * stretch. Equal line runs go straight to the chunk list, while deleted and inserted lines are
 * held back as two index ranges until the next equal run or the end of the script. Pieces stay
 * views into the input texts until push_chunk copies them into a chunk. The word totals are taken
 * from the finished chunks, and the JSON functions write out the result.
 */
#include "writing/diff/diff.h"

#include <algorithm>
#include <limits>
#include <span>

#include "project/model/word_count.h"
#include "writing/diff/myers.h"
#include "writing/diff/tokens.h"

namespace wrenmoor {

namespace {

// The text from the first piece through the last: consecutive pieces of one
// side are adjacent in its text.
std::string_view joined(std::span<const std::string_view> pieces) {
  // front() and back() need at least one piece. The empty view returned here is dropped later by
  // push_chunk.
  if (pieces.empty()) return {};
  const char* start = pieces.front().data();
  const char* end = pieces.back().data() + pieces.back().size();
  return {start, static_cast<std::size_t>(end - start)};
}

// Compares one changed run word by word and appends its chunks.
void flush_changed_run(std::string_view deleted, std::string_view inserted, std::vector<DiffChunk>& chunks) {
  if (deleted.empty() && inserted.empty()) return;
  const std::vector<std::string_view> a = tokenize_diff_words(deleted);
  const std::vector<std::string_view> b = tokenize_diff_words(inserted);
  // x and y are the next unread tokens of a and b: an equal run moves both, a deletion only x, an
  // insertion only y. For "a b" against "a c" the script is Equal 2, Delete 1, Insert 1, which
  // gives the chunks "a ", "b" and "c".
  std::size_t x = 0;
  std::size_t y = 0;
  for (const EditRun& run : myers_diff(a, b)) {
    switch (run.kind) {
      case EditKind::Equal:
        push_chunk(chunks, ChunkKind::Equal, joined(std::span(a).subspan(x, run.count)));
        x += run.count;
        y += run.count;
        break;
      case EditKind::Delete:
        push_chunk(chunks, ChunkKind::Delete, joined(std::span(a).subspan(x, run.count)));
        x += run.count;
        break;
      case EditKind::Insert:
        push_chunk(chunks, ChunkKind::Insert, joined(std::span(b).subspan(y, run.count)));
        y += run.count;
        break;
    }
  }
}

}  // namespace

std::string_view chunk_kind_name(ChunkKind kind) {
  switch (kind) {
    case ChunkKind::Equal: return "equal";
    case ChunkKind::Insert: return "insert";
    case ChunkKind::Delete: return "delete";
  }
  return "equal";
}

void push_chunk(std::vector<DiffChunk>& chunks, ChunkKind kind, std::string_view text) {
  if (text.empty()) return;
  // Merging here also joins pieces across the two passes. When the line "x" becomes "y" and an
  // equal line follows, the line feed kept by the word pass and that next line end up in one equal
  // chunk.
  if (!chunks.empty() && chunks.back().kind == kind) {
    chunks.back().text.append(text);
  } else {
    chunks.push_back({kind, std::string(text)});
  }
}

std::uint32_t count_chunk_words(const std::vector<DiffChunk>& chunks, ChunkKind kind) {
  std::uint64_t total = 0;
  for (const DiffChunk& chunk : chunks) {
    if (chunk.kind == kind) total += count_words(chunk.text);
  }
  // The sum is kept in 64 bits and clamped first, because the bare cast would wrap a large total
  // to a small number.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

DiffResult diff_texts(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = split_lines_keep_newline(before);
  const std::vector<std::string_view> b = split_lines_keep_newline(after);
  DiffResult result;
  // Within a changed run the deleted lines follow each other in the before
  // text and the inserted ones in the after text, so each pending side is
  // one range of lines.
  std::size_t x = 0;
  std::size_t y = 0;
  std::size_t deleted_from = 0;
  std::size_t inserted_from = 0;
  // With nothing pending both ranges are empty and flush_changed_run returns at once, as when the
  // script starts with an equal run.
  const auto flush = [&] {
    flush_changed_run(joined(std::span(a).subspan(deleted_from, x - deleted_from)),
                      joined(std::span(b).subspan(inserted_from, y - inserted_from)), result.chunks);
  };
  for (const EditRun& run : myers_diff(a, b)) {
    switch (run.kind) {
      case EditKind::Equal:
        flush();
        push_chunk(result.chunks, ChunkKind::Equal, joined(std::span(a).subspan(x, run.count)));
        x += run.count;
        y += run.count;
        // Both pending ranges restart after the equal lines; otherwise the next flush would
        // compare those lines again.
        deleted_from = x;
        inserted_from = y;
        break;
      case EditKind::Delete:
        x += run.count;
        break;
      case EditKind::Insert:
        y += run.count;
        break;
    }
  }
  // Changed lines at the end of the texts have no equal run after them to flush them.
  flush();
  result.words_added = count_chunk_words(result.chunks, ChunkKind::Insert);
  result.words_removed = count_chunk_words(result.chunks, ChunkKind::Delete);
  return result;
}

void write_diff_members(json::Writer& w, const DiffResult& result) {
  w.key("chunks").begin_array();
  for (const DiffChunk& chunk : result.chunks) {
    w.begin_object().key("kind").string(chunk_kind_name(chunk.kind)).key("text").string(chunk.text).end_object();
  }
  w.end_array();
  w.key("words_added").u64(result.words_added).key("words_removed").u64(result.words_removed);
}

void write_diff_result(json::Writer& w, const DiffResult& result) {
  w.begin_object();
  write_diff_members(w, result);
  w.end_object();
}

std::string serialize_diff_result(const DiffResult& result) {
  return json::compact_text([&](json::Writer& w) { write_diff_result(w, result); });
}

}  // namespace wrenmoor
