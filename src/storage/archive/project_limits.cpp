/*
 * Measures what a project's archive would hold and refuses sizes beyond the limits. One path
 * measures the whole project, adding pictures that nothing refers to. The other judges a change
 * from the old and new entry sizes a caller has gathered in a ChangeSize, and falls back to the
 * whole measurement only when the growth is large enough. Both report through the same helper, so
 * refusals share one prefix.
 */
#include "storage/archive/project_limits.h"

#include <algorithm>

#include <fmt/format.h>

#include "json/write.h"
#include "project/model/document_json.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  // A unit is used only when it divides exactly, so no limit is shown rounded: 12288 gives "12
  // KB", but 1536 stays "1536 bytes". The lower bound keeps 0 from becoming "0 MB".
  if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) return fmt::format("{} MB", bytes / (kKilo * kKilo));
  if (bytes >= kKilo && bytes % kKilo == 0) return fmt::format("{} KB", bytes / kKilo);
  return fmt::format("{} bytes", bytes);
}

namespace {

std::unexpected<AppError> too_large(std::string what) {
  return std::unexpected(AppError::other("the project would be too large to save: " + what));
}

// Every entry's size, with the pictures nothing refers to yet.
ArchiveSizes sizes_with_loose_pictures(const Project& project) {
  ArchiveSizes sizes = project_archive_sizes(project);
  const auto referenced = referenced_asset_ids(project);
  for (const auto& [id, asset] : project.assets) {
    // Skipped because the archive sizes taken above are the starting point; adding a referenced
    // picture here would count it twice.
    if (referenced.contains(id)) continue;
    sizes.total += asset.bytes.size();
    sizes.largest_asset = std::max<std::uint64_t>(sizes.largest_asset, asset.bytes.size());
  }
  return sizes;
}

AppResult<void> check_total(std::uint64_t total, const ProjectLimits& limits) {
  if (total > limits.max_total_size)
    return too_large("a project file may hold at most " + size_text(limits.max_total_size) + " in all");
  return {};
}

}  // namespace

AppError document_too_large(const ProjectLimits& limits) {
  return too_large("a document may take at most " + size_text(limits.json_entry_limit())).error();
}

AppResult<void> check_project_fits(const Project& project, const ProjectLimits& limits) {
  const ArchiveSizes sizes = sizes_with_loose_pictures(project);
  if (sizes.largest_asset > limits.max_entry_size)
    return too_large("a picture may take at most " + size_text(limits.max_entry_size));
  if (sizes.largest_json > limits.json_entry_limit()) return std::unexpected(document_too_large(limits));
  return check_total(sizes.total, limits);
}

namespace {

template <class F>
std::uint64_t entry_size(json::Style style, F&& write) {
  // One buffer per thread, reused: measuring allocates only when it grows.
  thread_local std::string text;
  text.clear();
  json::Writer w(text, style);
  write(w);
  // Taken before the swap below, which empties the buffer. The swap is needed because clear()
  // leaves the capacity in place.
  const std::uint64_t size = text.size();
  // A huge document's text is not kept for the rest of the run.
  if (text.capacity() > (std::size_t{16} << 20)) std::string().swap(text);
  return size;
}

}  // namespace

// The styles the archive writes them in.
std::uint64_t document_entry_size(const Document& document) {
  return entry_size(json::Style::Pretty, [&](json::Writer& w) { write_document(w, document); });
}

std::uint64_t snapshot_entry_size(const Snapshot& snapshot) {
  return entry_size(json::Style::Compact, [&](json::Writer& w) { write_snapshot(w, snapshot); });
}

void ChangeSize::replaced(std::uint64_t old_size, std::uint64_t new_size) {
  // An entry that does not grow is never refused: a too large one may shrink.
  if (new_size > old_size) largest_entry = std::max(largest_entry, new_size);
  // Both sizes are made signed before subtracting, so shrinking from 900 to 700 gives -200 instead
  // of wrapping to a huge unsigned number.
  growth += static_cast<std::int64_t>(new_size) - static_cast<std::int64_t>(old_size);
}

void ChangeSize::added(std::uint64_t size) {
  largest_entry = std::max(largest_entry, size);
  growth += static_cast<std::int64_t>(size);
}

AppResult<void> check_change_fits(const Project& project, const ChangeSize& change, const ProjectLimits& limits) {
  if (change.largest_entry > limits.json_entry_limit()) return std::unexpected(document_too_large(limits));
  // Small limits (in tests) are rechecked at small growth.
  const auto recheck = std::min<std::int64_t>(kRecheckGrowth, static_cast<std::int64_t>(limits.max_total_size / 1024));
  if (change.growth <= recheck) return {};
  // Growth is positive here, since zero and negative values returned above, so the cast to
  // unsigned keeps its value.
  return check_total(sizes_with_loose_pictures(project).total + static_cast<std::uint64_t>(change.growth), limits);
}

}  // namespace wrenmoor
