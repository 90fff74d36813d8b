#pragma once
// A Scrivener project (its .scrivx file and the Files folder beside it) read
// into a new project: the binder in its order, titles, texts, synopses,
// notes, comments, labels and statuses with their colours, targets, the
// deadline, dates, and pictures as attachments. Both layouts are read: one
// folder per item under Files/Data (Scrivener 3), or files named by the
// item's number under Files/Docs (Scrivener 1 and 2). The Scrivener project
// is only read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "json/write.h"
#include "project/model/project.h"
#include "storage/archive/file_env.h"
#include "storage/archive/project_limits.h"

namespace wrenmoor::scrivener {

struct ImportSummary {
  std::uint32_t documents = 0;  // binder items brought in (roots and containers not counted)
  std::uint32_t images = 0;     // pictures attached
  // Titles of the items whose files could not all come over, in import order.
  std::vector<std::string> not_copied;
};

struct ImportedProject {
  Project project;
  ImportSummary summary;
};

// Pictures that would take the project past `limits` are reported as not
// copied, like any other media file.
AppResult<ImportedProject> read_scrivx(const std::filesystem::path& scrivx, const std::string& name,
                                       fs::FileEnv& env = fs::system_env(), const ProjectLimits& limits = {});

// {"documents", "images", "not_copied"}
void write_import_summary(json::Writer& w, const ImportSummary& summary);

}  // namespace wrenmoor::scrivener
