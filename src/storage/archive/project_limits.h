#pragma once
// What one project file may hold for the loader to read it back. The loader
// refuses a file beyond these; additions that would take the project beyond
// them are refused as well, so a project that opens can always be saved and
// opened again. Tests inject small limits.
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
};

// Whether the project as it is now could be saved and loaded again within
// the limits, counting also the pictures it holds that nothing refers to yet
// (a picture for the text arrives before the text that shows it); otherwise
// an error beginning "the project would be too large to save: ".
AppResult<void> check_project_fits(const Project& project, const ProjectLimits& limits = {});

// "64 MB", "12 KB" or "300 bytes": the largest unit that divides the size.
std::string size_text(std::uint64_t bytes);

}  // namespace wrenmoor
