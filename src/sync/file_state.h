#pragma once
// What the session knows about the project file as it was last loaded or
// saved, the file's digest and the test for a change made by someone else.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/time.h"
#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

struct FileState {
  std::string digest;  // SHA-256 of the whole file, lowercase hexadecimal
  std::uint64_t size = 0;
  std::optional<Timestamp> modified;  // last write, at full resolution
  bool operator==(const FileState&) const = default;
};

// SHA-256 of bytes in memory, lowercase hexadecimal.
std::string hash_bytes(std::string_view bytes);
// SHA-256 of the file read in pieces of 64 KiB.
AppResult<std::string> hash_project_file(const std::filesystem::path& path, fs::FileEnv& env = fs::system_env());

// Size, last write time and digest of the file as it is now; read again
// when the file changes while it is hashed.
AppResult<FileState> read_file_state(const std::filesystem::path& path, fs::FileEnv& env = fs::system_env());

struct ExternalChange {
  bool changed = false;
  FileState observed;  // set when changed
};

// Unchanged when the file cannot be examined, when size and last write time
// equal the known ones, or when its digest does; otherwise changed with the
// state just observed.
AppResult<ExternalChange> detect_external_change(const std::filesystem::path& path, const FileState& known,
                                                 fs::FileEnv& env = fs::system_env());

}  // namespace wrenmoor
