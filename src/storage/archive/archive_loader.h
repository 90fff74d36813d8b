#pragma once
// Reads a `.wmr` archive back into a Project: strict about entry names, the
// manifest, the documents and the format version; lenient about the index
// and the metadata entries, which are skipped when they cannot be read.
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "json/node.h"
#include "base/error.h"
#include "project/model/members.h"
#include "project/model/project.h"
#include "storage/archive/project_limits.h"
#include "storage/zip/reader.h"

namespace wrenmoor {

// The newest format version this build reads.
inline constexpr std::uint32_t kSupportedFormatVersion = 1;
// A document's fingerprint (fingerprint_document) and its members'.
struct DocumentPrint {
  std::uint64_t whole = 0;
  MemberPrints members;
};
using DocumentPrints = std::map<Uuid, DocumentPrint>;

// `limits` bound what the load may inflate: an entry or an archive beyond
// them is refused. With `prints`, each document's fingerprint is worked out
// as it is read and put there.
AppResult<Project> load_project_file(const std::filesystem::path& path, const ProjectLimits& limits = {},
                                     DocumentPrints* prints = nullptr);
// The same from archive bytes in memory.
AppResult<Project> load_project_bytes(std::string_view bytes, const ProjectLimits& limits = {},
                                      DocumentPrints* prints = nullptr);
// A further check of the manifest, run as soon as it is read.
using ManifestCheck = std::function<AppResult<void>(const Manifest&)>;

// Every step and check of load_project_bytes, its refusals included, but
// each record is dropped once read: what a load would say, without holding
// a second project. `check_manifest` runs right after the manifest is read.
AppResult<void> check_project_bytes(std::string_view bytes, const ProjectLimits& limits = {},
                                    const ManifestCheck& check_manifest = {});

// Every entry must open and carry a safe name; a manifest and at least one
// entry under "documents" must be present.
AppResult<void> validate_archive_entries(zip::Reader& archive);
AppResult<Manifest> read_manifest(zip::Reader& archive);
// One entry by exact name, CRC-checked and parsed; one larger than
// `max_size` is refused before it is parsed.
AppResult<json::Document> read_json_entry(zip::Reader& archive, std::string_view name,
                                       std::uint64_t max_size = ProjectLimits{}.max_json_entry_size);

// The project id in the manifest of the archive at `path`; only the
// directory and the manifest are read.
AppResult<Uuid> read_project_id(const std::filesystem::path& path);

Project project_from_parts(Manifest manifest, DocumentMap documents, AssetMap assets);

// By the lower-cased extension; anything unknown is "application/octet-stream".
std::string mime_from_extension(std::string_view extension);

}  // namespace wrenmoor
