#pragma once
// Writes a project as a `.wmr` archive: manifest, documents in document
// order, the index, the configuration, the referenced pictures, the
// metadata entries and the snapshots of documents that still exist. Every
// member is dated 1980-01-01 00:00:00 with mode 0644; JSON members are
// Deflated at level 6, pictures Stored. The same project gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/error.h"
#include "project/model/project.h"

namespace wrenmoor {

// Creates or empties the file and writes the whole archive to it. A failed
// write leaves what was written in the file.
AppResult<void> write_project_archive(const std::filesystem::path& path, const Project& project);

// The same archive as bytes in memory.
AppResult<std::string> project_archive_bytes(const Project& project);

// The inflated sizes of the members that the project's archive would hold.
struct ArchiveSizes {
  std::uint64_t total = 0;
  std::uint64_t largest_asset = 0;
  std::uint64_t largest_json = 0;
};
ArchiveSizes project_archive_sizes(const Project& project);

// "png", "gif", "bmp", "jpg", "webp", "svg"; anything else "bin".
std::string_view extension_from_mime(std::string_view mime_type);

// Assets referred to by attachments, portraits, pictures in documents and
// snapshots (also of documents that no longer exist) and map image items.
std::unordered_set<Uuid> referenced_asset_ids(const Project& project);

// Picture ids of the blocks in block order, repeats kept.
std::vector<Uuid> block_image_ids(const std::vector<Block>& blocks);

}  // namespace wrenmoor
