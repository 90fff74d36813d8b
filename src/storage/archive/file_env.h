#pragma once
// The file-system operations that saving, backups and the sync marker use,
// behind one interface so that tests can make any of them fail on purpose
// (a full disk, a refused rename, a failing flush).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/time.h"
#include "base/error.h"

namespace wrenmoor::fs {

using Path = std::filesystem::path;

struct FileInfo {
  std::uint64_t size = 0;
  std::optional<Timestamp> modified;  // last write, at full resolution
  bool is_directory = false;
  std::uint32_t permissions = 0;  // the mode's permission bits
  bool operator==(const FileInfo&) const = default;
};

struct DirEntry {
  Path path;
  std::optional<FileInfo> info;  // none when the entry could not be examined
};

class FileReader {
 public:
  virtual ~FileReader() = default;
  // Fills `buffer` as far as it can; 0 at the end of the file.
  virtual AppResult<std::size_t> read(std::span<char> buffer) = 0;
};

// An advisory lock, held until the value is dropped.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileEnv {
 public:
  virtual ~FileEnv() = default;

  // Follows symbolic links, like a metadata query of the file itself.
  virtual AppResult<FileInfo> stat(const Path& path) = 0;
  // Creates the folder with its missing ancestors; an existing folder is fine.
  virtual AppResult<void> create_directories(const Path& path) = 0;
  // Only a regular file opens (links followed); a FIFO or a device is
  // refused at once with "not a regular file: {path}" instead of blocking.
  virtual AppResult<std::unique_ptr<FileReader>> open_read(const Path& path) = 0;
  // Creates or truncates `path` and writes `bytes`; with `durable` the data
  // reaches stable storage before the call returns.
  virtual AppResult<void> write_file(const Path& path, std::string_view bytes, bool durable) = 0;
  // As write_file, but `path` must not exist yet: anything in its place, a
  // symbolic link included, fails the call with EEXIST and is left alone.
  virtual AppResult<void> write_new_file(const Path& path, std::string_view bytes, bool durable) = 0;
  // Flushes an existing file's data to stable storage.
  virtual AppResult<void> sync_file(const Path& path) = 0;
  // Makes the folder's entries (a rename into it) durable.
  virtual AppResult<void> sync_directory(const Path& path) = 0;
  virtual AppResult<void> set_permissions(const Path& path, std::uint32_t permissions) = 0;
  // Replaces an existing `to` atomically.
  virtual AppResult<void> rename(const Path& from, const Path& to) = 0;
  virtual AppResult<void> remove_file(const Path& path) = 0;
  // Replaces an existing `to`.
  virtual AppResult<void> copy_file(const Path& from, const Path& to) = 0;
  // The file a symbolic link at `path` finally leads to; `path` itself when
  // it is no link or leads nowhere.
  virtual Path resolve_link(const Path& path) = 0;
  // Entries other than "." and "..", in the order the system lists them.
  virtual AppResult<std::vector<DirEntry>> list_directory(const Path& path) = 0;

  // Locks byte `byte` of the file at `path` (created empty when missing; a
  // link there is not followed) for the returned value alone: a second lock
  // of the same byte conflicts even within this process. Null when another
  // holder has it. Other processes and, on a network share, other computers
  // see the lock; it goes with the value or the process.
  virtual AppResult<std::unique_ptr<FileLock>> try_lock(const Path& path, std::uint64_t byte) = 0;
  // Whether anyone, this process included, holds that byte; false when the
  // file is missing. Creates nothing.
  virtual AppResult<bool> lock_held(const Path& path, std::uint64_t byte) = 0;
};

// The real file system.
FileEnv& system_env();

// The whole file, read through `env`; one longer than `max_bytes` is
// refused ("the file is larger than {size}: {path}") without reading on.
AppResult<std::string> read_whole_file(FileEnv& env, const Path& path,
                                       std::uint64_t max_bytes = UINT64_MAX);

// Replaces `target` with `bytes` in one step: they go to a fresh hidden
// sibling created exclusively (another writer's file, or a link planted
// under that name, is never touched), which is then renamed over `target`;
// the rename replaces a link at `target` instead of writing where it leads.
// With `durable` the bytes reach stable storage before the rename. The
// sibling is removed when a step fails. With `permissions`, the new file
// gets those before it takes the target's place.
AppResult<void> replace_file(FileEnv& env, const Path& target, std::string_view bytes, bool durable,
                             std::optional<std::uint32_t> permissions = std::nullopt);
// Whether `file_name` has the shape of such a sibling of a target named
// `target_name` (its random part being any 8 hexadecimal digits).
bool is_replace_temporary(std::string_view file_name, std::string_view target_name);

}  // namespace wrenmoor::fs
