#pragma once
// What one project file may hold for the loader to read it back. The loader
// refuses a file beyond these; additions that would take the project beyond
// them are refused as well, so a project that opens can always be saved and
// opened again. Tests inject small limits.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "project/model/project.h"
#include "storage/zip/reader.h"

namespace wrenmoor {

struct ProjectLimits {
  std::uint64_t max_entry_size = zip::ReadLimits{}.max_entry_size;  // one entry, inflated (a picture)
  std::uint64_t max_total_size = zip::ReadLimits{}.max_total_size;  // all entries together, inflated
  // A JSON entry (a document, a snapshot, a metadata file): parsed values
  // take many times the size of their text.
  std::uint64_t max_json_entry_size = std::uint64_t{64} << 20;

  zip::ReadLimits read_limits() const { return {max_entry_size, max_total_size}; }
  // What a JSON entry may take: the entry limit bounds JSON entries too.
  std::uint64_t json_entry_limit() const { return std::min(max_json_entry_size, max_entry_size); }
};

// "the project would be too large to save: a document may take at most …"
AppError document_too_large(const ProjectLimits& limits);

// Whether the project as it is now could be saved and loaded again within
// the limits, counting also the pictures it holds that nothing refers to yet
// (a picture for the text arrives before the text that shows it); otherwise
// an error beginning "the project would be too large to save: ".
AppResult<void> check_project_fits(const Project& project, const ProjectLimits& limits = {});

// The size of a document's entry in the project file (its JSON text).
std::uint64_t document_entry_size(const Document& document);
std::uint64_t snapshot_entry_size(const Snapshot& snapshot);

// What one change does to the project file: the JSON entries it writes anew
// (changed documents, added snapshots) and how much it grows the whole.
struct ChangeSize {
  std::uint64_t largest_entry = 0;
  std::int64_t growth = 0;
  void replaced(std::uint64_t old_size, std::uint64_t new_size);
  void added(std::uint64_t size);
};

// A snapshot of a document takes at most this more than the document's own
// entry (its name; it holds no more than the title and the content).
inline constexpr std::uint64_t kSnapshotOverDocument = 512;

// Whether the project, changed as described, could still be saved: every
// entry written anew within the entry limit, and, for a change that grows
// the project by more than kRecheckGrowth, the whole within its total. Only
// what changed is measured for a small change, so typing stays fast; the
// project is the one before the change. Refused as check_project_fits is.
inline constexpr std::int64_t kRecheckGrowth = std::int64_t{1} << 20;
AppResult<void> check_change_fits(const Project& project, const ChangeSize& change, const ProjectLimits& limits = {});

// "64 MB", "12 KB" or "300 bytes": the largest unit that divides the size.
std::string size_text(std::uint64_t bytes);

}  // namespace wrenmoor
