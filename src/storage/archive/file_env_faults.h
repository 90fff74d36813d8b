#pragma once
// A file environment over another one that fails chosen operations with a
// chosen errno, for tests of full disks, refused renames and failing flushes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "storage/archive/file_env.h"

namespace wrenmoor::fs {

enum class FsOp { Stat, CreateDirectories, OpenRead, Write, SyncFile, SyncDirectory, Rename, Remove, Copy, List, Lock };

struct Fault {
  FsOp op = FsOp::Stat;
  std::string first_contains = {};   // matched against the (first) path; empty: any
  std::string second_contains = {};  // matched against the second path of rename and copy
  int error = 5;  // EIO; 0: the call goes on as usual after `before`
  // For Write and Copy: this many bytes really reach the file before the failure.
  std::size_t bytes_before_failure = 0;
  // For Write: the bytes are written with one of them changed and the call
  // succeeds, as a disk that silently damages data would.
  bool corrupt = false;
  int times = -1;  // how often it fires; -1: always
  // Runs when the fault fires, before the call fails or goes on: another
  // program acting on the files at that very moment.
  std::function<void()> before = {};
};

class FaultyEnv final : public FileEnv {
 public:
  explicit FaultyEnv(FileEnv& inner = system_env()) : inner_(inner) {}

  void add(Fault fault);
  void clear();
  // Operations seen, as "op path" or "op from -> to"; a durable write as
  // "write path (durable)".
  std::vector<std::string> calls() const;

  AppResult<FileInfo> stat(const Path& path) override;
  AppResult<void> create_directories(const Path& path) override;
  AppResult<std::unique_ptr<FileReader>> open_read(const Path& path) override;
  AppResult<void> write_file(const Path& path, std::string_view bytes, bool durable) override;
  // Faults of FsOp::Write apply here too, and the call is recorded as a write.
  AppResult<void> write_new_file(const Path& path, std::string_view bytes, bool durable) override;
  AppResult<void> sync_file(const Path& path) override;
  AppResult<void> sync_directory(const Path& path) override;
  AppResult<void> rename(const Path& from, const Path& to) override;
  AppResult<void> remove_file(const Path& path) override;
  AppResult<void> copy_file(const Path& from, const Path& to) override;
  Path resolve_link(const Path& path) override { return inner_.resolve_link(path); }
  AppResult<void> set_permissions(const Path& path, std::uint32_t permissions) override {
    return inner_.set_permissions(path, permissions);
  }
  AppResult<std::vector<DirEntry>> list_directory(const Path& path) override;
  // Recorded as "lock path #byte"; a fault's path is matched against that.
  AppResult<std::unique_ptr<FileLock>> try_lock(const Path& path, std::uint64_t byte) override;
  AppResult<bool> lock_held(const Path& path, std::uint64_t byte) override;

 private:
  using WriteFn = AppResult<void> (FileEnv::*)(const Path&, std::string_view, bool);
  AppResult<void> faulty_write(WriteFn write, const Path& path, std::string_view bytes, bool durable);

  // The fault that fires for this call, consuming one of its times.
  const Fault* fire(FsOp op, const Path& first, const Path* second = nullptr);

  FileEnv& inner_;
  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  std::vector<std::string> calls_;
  bool write_durable_ = false;  // of the write being recorded
};

}  // namespace wrenmoor::fs
