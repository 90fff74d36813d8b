#pragma once
// Reads a `.wmr` archive back into a Project: strict about entry names, the
// manifest, the documents and the format version; lenient about the index
// and the metadata entries, which are skipped when they cannot be read.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "base/error.h"
#include "project/model/project.h"
#include "storage/zip/reader.h"

namespace wrenmoor {

// The newest format version this build reads.
inline constexpr std::uint32_t kSupportedFormatVersion = 1;
// A JSON entry larger than this is refused before it is parsed: parsed
// values take many times the size of their text.
inline constexpr std::uint64_t kMaxJsonEntrySize = std::uint64_t{64} << 20;

AppResult<Project> load_project_file(const std::filesystem::path& path);
// The same from archive bytes in memory; `limits` bound what it may inflate.
AppResult<Project> load_project_bytes(std::string_view bytes, zip::ReadLimits limits = {});

// Every entry must open and carry a safe name; a manifest and at least one
// entry under "documents" must be present.
AppResult<void> validate_archive_entries(zip::Reader& archive);
AppResult<Manifest> read_manifest(zip::Reader& archive);
// One entry by exact name, CRC-checked and parsed.
AppResult<json::Value> read_json_entry(zip::Reader& archive, std::string_view name);

Project project_from_parts(Manifest manifest, DocumentMap documents, AssetMap assets);

// By the lower-cased extension; anything unknown is "application/octet-stream".
std::string mime_from_extension(std::string_view extension);

}  // namespace wrenmoor
