#include "storage/archive/save.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/backups.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/parallel.h"
#include "storage/archive/project_lock.h"

namespace wrenmoor {
namespace {

constexpr std::size_t kReadBackChunk = 65536;
constexpr std::string_view kTemporaryEnding = ".wmr.tmp";
constexpr std::size_t kRandomDigits = 8;
constexpr int kTemporaryAttempts = 8;

AppError read_back_differs() { return AppError::io("the file read back differs from the one written"); }

// The file on disk holds exactly `written`, compared piece by piece so that
// no second copy of a large project is held in memory.
AppResult<void> same_bytes_on_disk(const std::filesystem::path& path, std::string_view written, fs::FileEnv& env) {
  auto reader = env.open_read(path);
  if (!reader) return std::unexpected(std::move(reader.error()));
  auto buffer = std::make_unique<char[]>(kReadBackChunk);
  std::size_t offset = 0;
  for (;;) {
    auto n = (*reader)->read(std::span<char>(buffer.get(), kReadBackChunk));
    if (!n) return std::unexpected(std::move(n.error()));
    if (*n == 0) break;
    if (*n > written.size() - offset || std::memcmp(buffer.get(), written.data() + offset, *n) != 0) {
      return std::unexpected(read_back_differs());
    }
    offset += *n;
  }
  if (offset != written.size()) return std::unexpected(read_back_differs());
  return {};
}

// The checks the archive must pass before it may replace the target: the
// loader's, the whole load included (its records dropped as they are read),
// with a manifest of a newer format refused as soon as it is read.
AppResult<void> check_written(const std::string& written) {
  return check_project_bytes(written, {}, [](const Manifest& manifest) -> AppResult<void> {
    if (manifest.format_version <= kSupportedFormatVersion) return {};
    return std::unexpected(AppError::invalid_project_file(
        "file uses format version " + std::to_string(manifest.format_version) + " which is newer than supported " +
        std::to_string(kSupportedFormatVersion)));
  });
}

// Reads the temporary file back before it may replace the target: the bytes
// on disk must be the ones written, and the check of those bytes in memory
// (run while they were written) must have passed.
AppResult<void> verify_written(const std::filesystem::path& temporary, const std::string& written,
                               fs::FileEnv& env, Beside<AppResult<void>>& check) {
  if (auto same = same_bytes_on_disk(temporary, written, env); !same) return same;
  return check.get();
}

// The direct move failed: move the target aside first. Should the second
// move fail too, the previous version goes back under the target's name, so
// a failed save never leaves the project without its file.
AppResult<void> move_through_old(const std::filesystem::path& temporary, const SaveSiblings& siblings,
                                 const std::filesystem::path& target, fs::FileEnv& env) {
  (void)env.remove_file(siblings.old);
  if (auto aside = env.rename(target, siblings.old); !aside) return aside;
  if (auto moved = env.rename(temporary, target); !moved) {
    (void)env.rename(siblings.old, target);
    return moved;
  }
  (void)env.remove_file(siblings.old);
  return {};
}

AppResult<void> replace_target(const std::filesystem::path& temporary, const std::filesystem::path& parent,
                               const std::filesystem::path& target, fs::FileEnv& env) {
  if (env.stat(target)) {
    if (!env.rename(temporary, target)) return move_through_old(temporary, save_siblings(parent, target), target, env);
    return {};
  }
  return env.rename(temporary, target);
}

std::string temporary_name(std::string_view name, std::string_view random) {
  return fs::sibling_name(".", name, "." + std::string(random) + std::string(kTemporaryEnding));
}

// Writes the bytes durably to a temporary file that this save creates
// itself, so that no other save's file (nor a link planted under its name)
// is ever written to. Returns its path.
AppResult<std::filesystem::path> write_temporary(const std::filesystem::path& parent,
                                                 const std::filesystem::path& target, std::string_view bytes,
                                                 fs::FileEnv& env) {
  for (int attempt = 1;; ++attempt) {
    const std::filesystem::path temporary = save_temporary_path(parent, target);
    // Durable before it can replace anything: after a power cut the target
    // is the old file or the complete new one, never a file of empty blocks.
    auto written = env.write_new_file(temporary, bytes, true);
    if (written) return temporary;
    if (written.error().is_os_error(EEXIST)) {
      if (attempt < kTemporaryAttempts) continue;
    } else {
      // A part-written file is of no use and, on a full disk, takes the room
      // that other files still need.
      (void)env.remove_file(temporary);
    }
    return std::unexpected(std::move(written.error()));
  }
}

// Verifies the temporary file and moves it over the target, all under the
// save lock when the hooks ask for it.
AppResult<void> write_and_replace(const Project& project, const std::filesystem::path& parent,
                                  const std::filesystem::path& target, fs::FileEnv& env, const SaveHooks& hooks) {
  // Made before the lock is taken: another save waits only for the disk.
  auto bytes = project_archive_bytes(project);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  // Checked as the loader reads it while it is written and flushed.
  Beside<AppResult<void>> check([&bytes] { return check_written(*bytes); });
  ProjectLock lock;
  if (hooks.lock) {
    auto locked = lock_for_save(target, env);
    if (!locked) return std::unexpected(std::move(locked.error()));
    lock = std::move(*locked);
  }
  const auto existing = env.stat(target);
  auto temporary = write_temporary(parent, target, *bytes, env);
  if (!temporary) return std::unexpected(std::move(temporary.error()));
  const auto replaced = [&]() -> AppResult<void> {
    // The new file keeps who may read the old one: a private manuscript stays private.
    if (existing) (void)env.set_permissions(*temporary, existing->permissions);
    if (auto verified = verify_written(*temporary, *bytes, env, check); !verified) return verified;
    if (hooks.before_replace) {
      if (auto allowed = hooks.before_replace(); !allowed) return allowed;
    }
    // The temporary file's name is made durable before it replaces anything,
    // and the rename afterwards; some file systems cannot flush a folder, and
    // the save goes on either way.
    (void)env.sync_directory(parent);
    return replace_target(*temporary, parent, target, env);
  }();
  if (!replaced) {
    (void)env.remove_file(*temporary);
    return replaced;
  }
  (void)env.sync_directory(parent);
  if (hooks.after_replace) hooks.after_replace();
  return {};
}

}  // namespace

SaveSiblings save_siblings(const std::filesystem::path& parent, const std::filesystem::path& target) {
  const std::string name = fs::file_name_or_project(target);
  const std::string stem = fs::file_stem_or_project(target);
  return {parent / fs::sibling_name("", name, ".wmr.old"), parent / fs::sibling_name("", stem, ".wmr.bak")};
}

std::filesystem::path save_temporary_path(const std::filesystem::path& parent, const std::filesystem::path& target) {
  return parent / temporary_name(fs::file_name_or_project(target), fs::random_hex(kRandomDigits));
}

bool is_save_temporary(std::string_view file_name, const std::filesystem::path& target) {
  const std::string name = fs::file_name_or_project(target);
  if (file_name == "." + name + std::string(kTemporaryEnding)) return true;
  // Every name of this target has the same shape; only the random digits,
  // just before the ending, differ.
  const std::string shape = temporary_name(name, std::string(kRandomDigits, '0'));
  return fs::matches_with_random_hex(file_name, shape, shape.size() - kTemporaryEnding.size() - kRandomDigits,
                                     kRandomDigits);
}

AppResult<void> write_project_file(const Project& project, const std::filesystem::path& requested,
                                   fs::FileEnv& env, const SaveHooks& hooks) {
  // Replacing a link by the new file would leave the file it leads to (in a
  // synchronised folder, say) without the changes.
  const std::filesystem::path target = env.resolve_link(requested);
  const auto parent = fs::parent_folder(target);
  if (!parent) return std::unexpected(AppError::path_not_allowed("target has no parent directory"));
  if (auto made = env.create_directories(*parent); !made) return made;
  const bool target_existed = env.stat(target).has_value();

  if (auto saved = write_and_replace(project, *parent, target, env, hooks); !saved) return saved;

  const std::size_t keep = std::max<std::uint32_t>(project.manifest.config.backup_count, 1);
  (void)create_local_backup(target, project.manifest.project_id, keep, env);
  // Earlier versions left "{stem}.wmr.bak"; a file of that name that is not
  // this project (the writer's own copy, say) is not ours to delete.
  if (target_existed) {
    const std::filesystem::path bak = save_siblings(*parent, target).bak;
    if (auto id = read_project_id(bak); id && *id == project.manifest.project_id) (void)env.remove_file(bak);
  }
  return {};
}

std::optional<std::string> save_temporary_target(std::string_view file_name) {
  // ".{name}.{8 hex digits}.wmr.tmp"
  const std::size_t tail = 1 + kRandomDigits + kTemporaryEnding.size();
  if (!file_name.starts_with('.') || file_name.size() <= 1 + tail) return std::nullopt;
  std::string name(file_name.substr(1, file_name.size() - 1 - tail));
  // A hashed name has the same shape and names no file.
  if (name.empty() || !is_save_temporary(file_name, name)) return std::nullopt;
  return name;
}

std::size_t remove_stale_save_files(const std::filesystem::path& requested, fs::FileEnv& env) {
  const std::filesystem::path target = env.resolve_link(requested);
  const auto parent = fs::parent_folder(target);
  if (!parent) return 0;
  auto listing = env.list_directory(*parent);
  if (!listing) return 0;
  // Held, nobody is writing a temporary file of that project now: every
  // save holds it from before it makes its file until the file is gone.
  StaleFileLocks locks(target, env, try_lock_for_save);
  std::size_t removed = 0;
  for (const fs::DirEntry& entry : *listing) {
    if (!entry.info || entry.info->is_directory) continue;
    const std::string name = entry.path.filename().native();
    std::filesystem::path owner = target;
    if (!is_save_temporary(name, target)) {
      // Another project's, a new one whose import or creation was killed say.
      const auto other = save_temporary_target(name);
      if (!other) continue;
      owner = *parent / *other;
    }
    if (locks.held(owner) && env.remove_file(entry.path)) ++removed;
  }
  return removed;
}

}  // namespace wrenmoor
