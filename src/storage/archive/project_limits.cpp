#include "storage/archive/project_limits.h"

#include <algorithm>

#include <fmt/format.h>

#include "storage/archive/archive_writer.h"

namespace wrenmoor {

std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) return fmt::format("{} MB", bytes / (kKilo * kKilo));
  if (bytes >= kKilo && bytes % kKilo == 0) return fmt::format("{} KB", bytes / kKilo);
  return fmt::format("{} bytes", bytes);
}

AppResult<void> check_project_fits(const Project& project, const ProjectLimits& limits) {
  ArchiveSizes sizes = project_archive_sizes(project);
  const auto referenced = referenced_asset_ids(project);
  for (const auto& [id, asset] : project.assets) {
    if (referenced.contains(id)) continue;
    sizes.total += asset.bytes.size();
    sizes.largest_asset = std::max<std::uint64_t>(sizes.largest_asset, asset.bytes.size());
  }
  auto too_large = [](std::string what) {
    return std::unexpected(AppError::other("the project would be too large to save: " + what));
  };
  if (sizes.largest_asset > limits.max_entry_size)
    return too_large("a picture may take at most " + size_text(limits.max_entry_size));
  // The entry limit bounds JSON entries too.
  const std::uint64_t max_json = std::min(limits.max_json_entry_size, limits.max_entry_size);
  if (sizes.largest_json > max_json) return too_large("a document may take at most " + size_text(max_json));
  if (sizes.total > limits.max_total_size)
    return too_large("a project file may hold at most " + size_text(limits.max_total_size) + " in all");
  return {};
}

}  // namespace wrenmoor
