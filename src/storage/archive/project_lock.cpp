/*
 * Takes the advisory locks of a project, each a different byte of one lock file beside the file
 * that the project path leads to. Blocking calls poll until a deadline, while the try variants
 * make a single attempt. An attempt can find locks unavailable, find the byte taken, or succeed,
 * and the functions differ mainly in how they fold the first two outcomes together.
 */
#include "storage/archive/project_lock.h"

#include <thread>

#include "storage/archive/fs_names.h"

namespace wrenmoor {
namespace {

// The bytes must differ so that a session, a save and a marker write can overlap without blocking
// one another. Running programs exclude each other only if they agree on these numbers.
constexpr std::uint64_t kSaveByte = 0;
constexpr std::uint64_t kSessionByte = 1;
constexpr std::uint64_t kMarkerByte = 2;
constexpr std::chrono::milliseconds kRetryEvery{10};

// Beside the file a linked project path leads to, where its saves go.
std::filesystem::path lock_file_of(const std::filesystem::path& project, fs::FileEnv& env) {
  return project_lock_file(env.resolve_link(project));
}

// The lock of `byte`, waiting up to `wait` while another holder has it: an
// unheld value without locks, none when the wait ran out.
std::optional<ProjectLock> wait_for_lock(const std::filesystem::path& project, fs::FileEnv& env, std::uint64_t byte,
                                         std::chrono::milliseconds wait) {
  const auto file = lock_file_of(project, env);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto lock = env.try_lock(file, byte);
    if (!lock) return ProjectLock();
    if (*lock) return ProjectLock(std::move(*lock));
    // Checked after the attempt, so even a wait of zero tries once. The last sleep may overrun the
    // deadline by about one retry interval.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kRetryEvery);
  }
}

}  // namespace

std::filesystem::path project_lock_file(const std::filesystem::path& project) {
  const auto folder = fs::parent_folder(project).value_or(std::filesystem::path("."));
  return folder / fs::sibling_name(".", fs::file_name_or_project(project), ".lock");
}

AppResult<ProjectLock> lock_for_save(const std::filesystem::path& project, fs::FileEnv& env,
                                     std::chrono::milliseconds wait) {
  // No locks to be had here: the save goes on as it would without them.
  auto lock = wait_for_lock(project, env, kSaveByte, wait);
  if (!lock) return std::unexpected(AppError::io("the project file is being saved by another program"));
  return std::move(*lock);
}

std::optional<ProjectLock> try_lock_for_save(const std::filesystem::path& project, fs::FileEnv& env) {
  auto lock = env.try_lock(lock_file_of(project, env), kSaveByte);
  // Unlike the waiting version, missing lock support also gives none: a caller gets a value only
  // when the lock is really held.
  if (!lock || !*lock) return std::nullopt;
  return ProjectLock(std::move(*lock));
}

ProjectLock lock_for_marker(const std::filesystem::path& project, fs::FileEnv& env,
                            std::chrono::milliseconds wait) {
  // A wait that ran out becomes an unheld lock, so the caller cannot tell it from missing lock
  // support.
  return wait_for_lock(project, env, kMarkerByte, wait).value_or(ProjectLock());
}

std::optional<ProjectLock> try_lock_for_marker(const std::filesystem::path& project, fs::FileEnv& env) {
  auto lock = env.try_lock(lock_file_of(project, env), kMarkerByte);
  if (!lock || !*lock) return std::nullopt;
  return ProjectLock(std::move(*lock));
}

bool StaleFileLocks::held(const std::filesystem::path& project) {
  // Failed attempts are remembered too, so a project found busy stays so for this object's
  // lifetime. Paths are compared as given, without resolving links.
  for (const auto& [each, lock] : locks_) {
    if (each == project) return lock.has_value();
  }
  std::optional<ProjectLock> lock;
  // The lock file is looked for before trying, because the attempt itself could create it.
  if (project == open_project_ || env_.stat(project_lock_file(env_.resolve_link(project)))) {
    lock = try_lock_(project, env_);
  }
  // Storing the lock keeps it held until this object is destroyed; a local one would be released
  // on return.
  return locks_.emplace_back(project, std::move(lock)).second.has_value();
}

ProjectLock lock_session(const std::filesystem::path& project, fs::FileEnv& env) {
  auto lock = env.try_lock(lock_file_of(project, env), kSessionByte);
  if (!lock || !*lock) return ProjectLock();
  return ProjectLock(std::move(*lock));
}

bool session_lock_held(const std::filesystem::path& project, fs::FileEnv& env) {
  auto held = env.lock_held(lock_file_of(project, env), kSessionByte);
  // False also when the state cannot be determined, so false does not prove that no session is
  // open.
  return held && *held;
}

}  // namespace wrenmoor
