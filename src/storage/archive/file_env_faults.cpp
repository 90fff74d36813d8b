/*
 * Wraps another FileEnv, records calls as text and lets listed faults interrupt them. Most
 * operations first pass through fire, which logs the call and picks the first matching fault; with
 * no match the call goes on to inner_. Writes and copies handle their faults themselves because
 * they can leave partial or altered data behind. lock_held, resolve_link and set_permissions go
 * straight to inner_, neither recorded nor open to faults. The mutex guards the fault list and the
 * log, and is released before a fault's `before` runs.
 */
#include "storage/archive/file_env_faults.h"

namespace wrenmoor::fs {
namespace {

// These words begin the recorded calls, so tests that compare calls() depend on them.
const char* op_name(FsOp op) {
  switch (op) {
    case FsOp::Stat: return "stat";
    case FsOp::CreateDirectories: return "mkdir";
    case FsOp::OpenRead: return "open";
    case FsOp::Write: return "write";
    case FsOp::SyncFile: return "fsync";
    case FsOp::SyncDirectory: return "fsync-dir";
    case FsOp::Rename: return "rename";
    case FsOp::Remove: return "unlink";
    case FsOp::Copy: return "copy";
    case FsOp::List: return "list";
    case FsOp::Lock: return "lock";
  }
  return "?";
}

// A plain substring test on the whole path, folders included; an empty `part` matches any path.
bool contains(const Path& path, const std::string& part) {
  return part.empty() || path.native().find(part) != std::string::npos;
}

}  // namespace

void FaultyEnv::add(Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

void FaultyEnv::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

// Returns a copy, so the caller can read it while further calls are recorded.
std::vector<std::string> FaultyEnv::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Records the call even when no fault matches. The returned pointer refers into faults_ and holds
// only until add or clear changes that list.
const Fault* FaultyEnv::fire(FsOp op, const Path& first, const Path* second) {
  std::lock_guard lock(mutex_);
  std::string call = std::string(op_name(op)) + " " + first.native();
  if (op == FsOp::Write && write_durable_) call += " (durable)";
  if (second) call += " -> " + second->native();
  calls_.push_back(std::move(call));
  for (auto& fault : faults_) {
    // A spent fault stays in the list with times at 0 and is passed over.
    if (fault.op != op || fault.times == 0) continue;
    if (!contains(first, fault.first_contains)) continue;
    // A fault that names a second path cannot match an operation with only one.
    if (!fault.second_contains.empty() && (!second || !contains(*second, fault.second_contains))) continue;
    // A count of 2 goes to 1, then 0, and the fault stops firing; -1 is left alone and fires
    // without end. Only the fault that is returned loses a count.
    if (fault.times > 0) --fault.times;
    return &fault;
  }
  return nullptr;
}

// Runs `before` first, then returns the error without touching inner_. With error 0 it falls
// through to the real call after it. The arguments after `op` are one path, or a path and a
// pointer to the second.
#define WRENMOOR_FAULT(op, ...)                                              \
  if (const Fault* fault = fire(op, __VA_ARGS__)) {                          \
    if (fault->before) fault->before();                                      \
    if (fault->error != 0) return std::unexpected(AppError::io_errno(fault->error)); \
  }

AppResult<FileInfo> FaultyEnv::stat(const Path& path) {
  WRENMOOR_FAULT(FsOp::Stat, path);
  return inner_.stat(path);
}

AppResult<void> FaultyEnv::create_directories(const Path& path) {
  WRENMOOR_FAULT(FsOp::CreateDirectories, path);
  return inner_.create_directories(path);
}

AppResult<std::unique_ptr<FileReader>> FaultyEnv::open_read(const Path& path) {
  WRENMOOR_FAULT(FsOp::OpenRead, path);
  return inner_.open_read(path);
}

AppResult<void> FaultyEnv::write_file(const Path& path, std::string_view bytes, bool durable) {
  return faulty_write(&FileEnv::write_file, path, bytes, durable);
}

AppResult<void> FaultyEnv::write_new_file(const Path& path, std::string_view bytes, bool durable) {
  return faulty_write(&FileEnv::write_new_file, path, bytes, durable);
}

AppResult<void> FaultyEnv::faulty_write(WriteFn write, const Path& path, std::string_view bytes, bool durable) {
  // Set before fire, which reads it to add "(durable)" to the record.
  write_durable_ = durable;
  if (const Fault* fault = fire(FsOp::Write, path)) {
    if (fault->before) fault->before();
    // Checked before `error`, so a corrupting fault ignores its error number.
    if (fault->corrupt) {
      std::string damaged(bytes);
      // XOR with a non-zero value is sure to change the byte. Of 5 bytes the one at index 2
      // changes; empty data goes through as it is.
      if (!damaged.empty()) damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
      return (inner_.*write)(path, damaged, durable);
    }
    const int error = fault->error;
    if (error == 0) return (inner_.*write)(path, bytes, durable);
    // Asking for 100 bytes of a 30-byte write keeps 30. With 0 the inner write still runs, so an
    // empty or truncated file can remain, as after a full disk.
    const std::size_t keep = std::min(fault->bytes_before_failure, bytes.size());
    (void)(inner_.*write)(path, bytes.substr(0, keep), false);
    // The fault's error is reported whatever the partial write returned.
    return std::unexpected(AppError::io_errno(error));
  }
  return (inner_.*write)(path, bytes, durable);
}

AppResult<void> FaultyEnv::sync_file(const Path& path) {
  WRENMOOR_FAULT(FsOp::SyncFile, path);
  return inner_.sync_file(path);
}

AppResult<void> FaultyEnv::sync_directory(const Path& path) {
  WRENMOOR_FAULT(FsOp::SyncDirectory, path);
  return inner_.sync_directory(path);
}

AppResult<void> FaultyEnv::rename(const Path& from, const Path& to) {
  WRENMOOR_FAULT(FsOp::Rename, from, &to);
  return inner_.rename(from, to);
}

AppResult<void> FaultyEnv::remove_file(const Path& path) {
  WRENMOOR_FAULT(FsOp::Remove, path);
  return inner_.remove_file(path);
}

AppResult<void> FaultyEnv::copy_file(const Path& from, const Path& to) {
  if (const Fault* fault = fire(FsOp::Copy, from, &to)) {
    if (fault->before) fault->before();
    if (fault->error != 0) {
      // A copy cut short leaves the first bytes at the destination.
      if (fault->bytes_before_failure > 0) {
        if (auto source = read_whole_file(inner_, from)) {
          const std::size_t keep = std::min(fault->bytes_before_failure, source->size());
          (void)inner_.write_file(to, std::string_view(*source).substr(0, keep), false);
        }
      }
      return std::unexpected(AppError::io_errno(fault->error));
    }
  }
  return inner_.copy_file(from, to);
}

AppResult<std::vector<DirEntry>> FaultyEnv::list_directory(const Path& path) {
  WRENMOOR_FAULT(FsOp::List, path);
  return inner_.list_directory(path);
}

AppResult<std::unique_ptr<FileLock>> FaultyEnv::try_lock(const Path& path, std::uint64_t byte) {
  // The byte is part of the matched text, so a fault can aim at one lock: byte 3 of "a" is seen as
  // "a #3".
  const Path call = path.native() + " #" + std::to_string(byte);
  WRENMOOR_FAULT(FsOp::Lock, call);
  return inner_.try_lock(path, byte);
}

AppResult<bool> FaultyEnv::lock_held(const Path& path, std::uint64_t byte) {
  return inner_.lock_held(path, byte);
}

#undef WRENMOOR_FAULT

}  // namespace wrenmoor::fs
