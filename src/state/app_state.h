#pragma once
// The one application state handed to every command: the settings and the
// project session, each behind its own reader-writer lock. An operation holds
// at most one of the two locks at a time and never takes a lock it holds.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "json/time.h"
#include "project/model/project.h"
#include "settings/settings.h"
#include "storage/archive/file_env.h"
#include "storage/archive/project_limits.h"
#include "storage/archive/project_lock.h"
#include "sync/file_state.h"
#include "sync/fingerprints.h"
#include "sync/pending_conflict.h"

namespace wrenmoor {

// Everything kept about the open project. A default-constructed session is
// the empty one that start-up makes and closing a project restores.
struct ProjectSession {
  std::optional<Project> project;
  std::optional<std::filesystem::path> path;
  // The file as last loaded or saved: a change made elsewhere shows against it.
  std::optional<FileState> file_state;
  SyncFingerprints merge_base;
  std::optional<PendingConflict> pending_conflict;
  std::optional<Timestamp> last_marker_write;
  bool dirty = false;
  bool read_only = false;
  // Held while the project is open for writing, so that another window
  // (another program on this computer, or on a shared folder) learns of it.
  ProjectLock open_lock;
};

template <class T>
class ReadLocked {
 public:
  ReadLocked(std::shared_mutex& mutex, const T& value) : lock_(mutex), value_(&value) {}
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_; }

 private:
  std::shared_lock<std::shared_mutex> lock_;
  const T* value_;
};

template <class T>
class WriteLocked {
 public:
  WriteLocked(std::shared_mutex& mutex, T& value) : lock_(mutex), value_(&value) {}
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  std::unique_lock<std::shared_mutex> lock_;
  T* value_;
};

// A value behind a plain reader-writer lock (not re-entrant).
template <class T>
class Guarded {
 public:
  explicit Guarded(T value) : value_(std::move(value)) {}
  ReadLocked<T> read() const { return ReadLocked<T>(mutex_, value_); }
  WriteLocked<T> write() { return WriteLocked<T>(mutex_, value_); }

 private:
  mutable std::shared_mutex mutex_;
  T value_;
};

// A request to end the program that was refused because the unsaved changes
// could be kept nowhere, with the file state the session had then.
struct RefusedExit {
  std::optional<FileState> file_state;
};

struct AppState {
  explicit AppState(Settings initial, fs::FileEnv& file_env = fs::system_env())
      : settings(std::make_shared<Guarded<Settings>>(std::move(initial))),
        session(std::make_shared<Guarded<ProjectSession>>(ProjectSession{})),
        files(&file_env) {}

  std::shared_ptr<Guarded<Settings>> settings;
  std::shared_ptr<Guarded<ProjectSession>> session;
  // The file system that saving, backups and the sync marker go through.
  fs::FileEnv* files;
  // What a project may grow to: additions beyond are refused.
  ProjectLimits project_limits;
  // Set by a refused close or quit, until the next request (main thread).
  std::optional<RefusedExit> refused_exit;
};

}  // namespace wrenmoor
