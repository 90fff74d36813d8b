#pragma once
// Comparison of two versions of a text: whole lines first, then words,
// white space and punctuation inside each run of changed lines, so that a
// changed word shows as that word. Shared by the snapshot comparison and
// the sync flow's conflict comparison.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/write.h"

namespace wrenmoor {

enum class ChunkKind { Equal, Insert, Delete };

std::string_view chunk_kind_name(ChunkKind kind);  // "equal", "insert", "delete"

// Insert text comes from the after side; equal and delete text from before.
struct DiffChunk {
  ChunkKind kind = ChunkKind::Equal;
  std::string text;
  bool operator==(const DiffChunk&) const = default;
};

// The equal and delete chunks rebuild the before text, the equal and insert
// chunks the after text. No chunk is empty and neighbours differ in kind.
struct DiffResult {
  std::vector<DiffChunk> chunks;
  std::uint32_t words_added = 0;
  std::uint32_t words_removed = 0;
  bool operator==(const DiffResult&) const = default;
};

// Never fails. Each level searches at most 2000 edits; beyond that the
// changed middle counts as deleted, then inserted.
DiffResult diff_texts(std::string_view before, std::string_view after);

// Appends a piece, joined to the last chunk when that has the same kind;
// an empty piece is ignored.
void push_chunk(std::vector<DiffChunk>& chunks, ChunkKind kind, std::string_view text);

// The words of the chunks of one kind, counted chunk by chunk (saturating).
std::uint32_t count_chunk_words(const std::vector<DiffChunk>& chunks, ChunkKind kind);

// {"chunks":[{"kind":…,"text":…},…],"words_added":n,"words_removed":n}
void write_diff_result(json::Writer& w, const DiffResult& result);
// "chunks", "words_added" and "words_removed" into an object the caller has opened.
void write_diff_members(json::Writer& w, const DiffResult& result);
std::string serialize_diff_result(const DiffResult& result);

}  // namespace wrenmoor
