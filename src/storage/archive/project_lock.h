#pragma once
// The advisory locks of one project file. All sit on a hidden lock file
// beside it, ".{name}.lock", which is made once and never removed (a lock
// file removed while another holder waits on it would let two holders in):
//  - the save lock, held by a save from before it writes its temporary file
//    until its file has replaced the project, so that two programs saving
//    the same project (two windows, or two users of one network share) take
//    turns and the second sees the first's file;
//  - the session lock, held while a session has the project open for
//    writing, so that a second window learns that the project is open;
//  - the marker lock, held by each write of the sync marker, so that a
//    clean-up can tell a temporary marker file in use from a left-over one.
// They are advisory: a file system without locks, or a folder where the lock
// file cannot be made, leaves them unheld and everything goes on as before.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// A lock of a project, or nothing when it could not be had.
class ProjectLock {
 public:
  ProjectLock() = default;
  explicit ProjectLock(std::unique_ptr<fs::FileLock> lock) : lock_(std::move(lock)) {}
  bool held() const { return lock_ != nullptr; }
  void release() { lock_.reset(); }

 private:
  std::unique_ptr<fs::FileLock> lock_;
};

// ".{name}.lock" beside the project file (a shorter hidden name when that
// would be too long). The functions below take it beside the file that a
// linked project path leads to.
std::filesystem::path project_lock_file(const std::filesystem::path& project);

inline constexpr std::chrono::seconds kSaveLockWait{30};

// Waits up to `wait` while another save of the project runs; past that,
// Io "the project file is being saved by another program".
AppResult<ProjectLock> lock_for_save(const std::filesystem::path& project, fs::FileEnv& env,
                                     std::chrono::milliseconds wait = kSaveLockWait);
// Without waiting: none while a save runs, or when no lock can be had.
std::optional<ProjectLock> try_lock_for_save(const std::filesystem::path& project, fs::FileEnv& env);

inline constexpr std::chrono::seconds kMarkerLockWait{2};

// The marker lock, held by every write of the sync marker from before its
// temporary file is made until that file has replaced the marker, so that a
// clean-up that holds it knows a temporary marker file it finds was left by
// a program that died. Waits up to `wait` for another write; unheld past
// that or where no lock can be had (the write goes on without it).
ProjectLock lock_for_marker(const std::filesystem::path& project, fs::FileEnv& env,
                            std::chrono::milliseconds wait = kMarkerLockWait);
// Without waiting: none while a marker write runs, or when no lock can be had.
std::optional<ProjectLock> try_lock_for_marker(const std::filesystem::path& project, fs::FileEnv& env);

// The locks a clean-up of temporary files needs, for the open project and
// for the other projects of its folder whose killed writers left files
// there: each had once and held until the clean-up ends. Every writer of
// such a file holds its project's lock while the file exists, so a lock had
// proves the file stale. Only the open project's lock file may be made: for
// another project without one, no locking writer ever ran, so nothing is
// proved (and no lock file appears beside a file that is no project).
class StaleFileLocks {
 public:
  using TryLock = std::optional<ProjectLock> (*)(const std::filesystem::path&, fs::FileEnv&);
  StaleFileLocks(const std::filesystem::path& open_project, fs::FileEnv& env, TryLock try_lock)
      : open_project_(open_project), env_(env), try_lock_(try_lock) {}
  bool held(const std::filesystem::path& project);

 private:
  std::filesystem::path open_project_;
  fs::FileEnv& env_;
  TryLock try_lock_;
  std::vector<std::pair<std::filesystem::path, std::optional<ProjectLock>>> locks_;
};

// The session lock when it is free; an unheld value otherwise.
ProjectLock lock_session(const std::filesystem::path& project, fs::FileEnv& env);
// Whether a session (of any program, this one included) holds the project open.
bool session_lock_held(const std::filesystem::path& project, fs::FileEnv& env);

}  // namespace wrenmoor
