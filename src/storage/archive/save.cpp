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

namespace wrenmoor {
namespace {

constexpr std::size_t kReadBackChunk = 65536;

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
AppResult<void> move_through_old(const SaveSiblings& siblings, const std::filesystem::path& target,
                                 fs::FileEnv& env) {
  (void)env.remove_file(siblings.old);
  if (auto aside = env.rename(target, siblings.old); !aside) return aside;
  if (auto moved = env.rename(siblings.temporary, target); !moved) {
    (void)env.rename(siblings.old, target);
    return moved;
  }
  (void)env.remove_file(siblings.old);
  return {};
}

}  // namespace

SaveSiblings save_siblings(const std::filesystem::path& parent, const std::filesystem::path& target) {
  const std::string name = fs::file_name_or_project(target);
  const std::string stem = fs::file_stem_or_project(target);
  return {parent / ("." + name + ".wmr.tmp"), parent / (name + ".wmr.old"), parent / (stem + ".wmr.bak")};
}

AppResult<void> write_project_file(const Project& project, const std::filesystem::path& requested,
                                   fs::FileEnv& env, const ReplaceCheck& before_replace) {
  // Replacing a link by the new file would leave the file it leads to (in a
  // synchronised folder, say) without the changes.
  const std::filesystem::path target = env.resolve_link(requested);
  const auto parent = fs::parent_folder(target);
  if (!parent) return std::unexpected(AppError::path_not_allowed("target has no parent directory"));
  if (auto made = env.create_directories(*parent); !made) return made;

  const auto existing = env.stat(target);
  const bool target_existed = existing.has_value();
  const SaveSiblings siblings = save_siblings(*parent, target);
  (void)env.remove_file(siblings.temporary);

  auto bytes = project_archive_bytes(project);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  // Checked as the loader reads it while it is written and flushed.
  Beside<AppResult<void>> check([&bytes] { return check_written(*bytes); });
  // Durable before it can replace anything: after a power cut the target is
  // the old file or the complete new one, never a file of empty blocks.
  if (auto written = env.write_file(siblings.temporary, *bytes, true); !written) {
    // A part-written file is of no use and, on a full disk, takes the room
    // that other files still need.
    (void)env.remove_file(siblings.temporary);
    return written;
  }
  // The new file keeps who may read the old one: a private manuscript stays private.
  if (existing) (void)env.set_permissions(siblings.temporary, existing->permissions);
  if (auto verified = verify_written(siblings.temporary, *bytes, env, check); !verified) return verified;
  if (before_replace) {
    if (auto allowed = before_replace(); !allowed) return allowed;
  }
  // The temporary file's name is made durable before it replaces anything,
  // and the rename afterwards; some file systems cannot flush a folder, and
  // the save goes on either way.
  (void)env.sync_directory(*parent);

  if (env.stat(target)) {
    if (!env.rename(siblings.temporary, target)) {
      if (auto moved = move_through_old(siblings, target, env); !moved) return moved;
    }
  } else if (auto moved = env.rename(siblings.temporary, target); !moved) {
    return moved;
  }
  (void)env.sync_directory(*parent);

  const std::size_t keep = std::max<std::uint32_t>(project.manifest.config.backup_count, 1);
  (void)create_local_backup(target, project.manifest.project_id, keep, env);
  if (target_existed) (void)env.remove_file(siblings.bak);
  return {};
}

}  // namespace wrenmoor
