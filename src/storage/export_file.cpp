#include "storage/export_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "storage/archive/backups.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/project_lock.h"
#include "storage/archive/save.h"

namespace wrenmoor {

namespace {

// What a project file and the files beside it are called, in small letters.
constexpr std::array<std::string_view, 6> kProjectFileEndings = {".wmr",     ".wmr.tmp",  ".wmr.old",
                                                                 ".wmr.bak", ".wmr.sync", ".wmr.lock"};

char ascii_small(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_project_file_name(std::string_view name) {
  for (std::string_view ending : kProjectFileEndings) {
    // ".wmr" alone is a hidden file without an extension, not a project.
    if (name.size() <= ending.size()) continue;
    const std::string_view tail = name.substr(name.size() - ending.size());
    if (std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) { return ascii_small(a) == b; })) {
      return true;
    }
  }
  return false;
}

bool names_same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  return fs::same_path(a, b) || fs::same_file(a, b);
}

// The absolute path with its links resolved (a missing tail kept as written).
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  std::filesystem::path real = std::filesystem::weakly_canonical(absolute, error);
  if (error) return std::nullopt;
  return real;
}

// Whether `target` would be written in `folder` or below it, however either
// is spelled: each folder from the target's own upwards, links resolved, is
// compared with `folder` by name and by identity.
bool lands_in_folder(const std::filesystem::path& target, const std::filesystem::path& folder) {
  const auto target_folder = fs::parent_folder(target);
  if (!target_folder) return false;
  const auto where = resolved(*target_folder);
  const auto kept = resolved(folder);
  if (!where || !kept) return false;
  for (std::filesystem::path at = *where;; at = at.parent_path()) {
    if (fs::same_path(at, *kept) || fs::same_file(at, *kept)) return true;
    if (at == at.parent_path()) return false;
  }
}

AppError not_allowed(std::string_view reason, const std::filesystem::path& target) {
  return AppError::path_not_allowed(std::string(reason) + ": " + fs::path_text(target));
}

}  // namespace

AppResult<void> check_export_target(const std::filesystem::path& target,
                                    const std::optional<std::filesystem::path>& open_project,
                                    const std::optional<std::filesystem::path>& backups_folder, fs::FileEnv& env) {
  const std::optional<std::string> name = fs::plain_file_name(target);
  if (!name) return std::unexpected(not_allowed("not a file name", target));
  if (backups_folder && lands_in_folder(target, *backups_folder)) {
    return std::unexpected(not_allowed("the backups folder keeps only backups", target));
  }
  if (open_project) {
    if (names_same_file(target, *open_project)) {
      return std::unexpected(not_allowed("the open project file cannot be replaced", target));
    }
    // Where its saves and its marker go: beside the file a link leads to.
    const std::filesystem::path saved = env.resolve_link(*open_project);
    const std::filesystem::path folder = fs::parent_folder(saved).value_or(std::filesystem::path("."));
    const SaveSiblings siblings = save_siblings(folder, saved);
    const auto target_folder = fs::parent_folder(target);
    bool own = target_folder && names_same_file(*target_folder, folder) && is_save_temporary(*name, saved);
    for (const std::filesystem::path& kept :
         {saved, siblings.old, siblings.bak, fs::marker_sibling(saved), project_lock_file(saved)}) {
      own = own || names_same_file(target, kept);
    }
    if (own) return std::unexpected(not_allowed("the open project's own files cannot be replaced", target));
  }
  if (has_project_file_name(*name)) return std::unexpected(not_allowed("project files cannot be replaced", target));
  return {};
}

AppResult<void> write_export_file(const std::filesystem::path& target, std::string_view bytes, fs::FileEnv& env) {
  // A file replaced keeps its permissions (one shared with a group stays
  // so); a new one gets the usual ones.
  std::optional<std::uint32_t> permissions;
  // Never the set-id bits: only who may read and write it.
  if (auto existing = env.stat(target); existing && !existing->is_directory) permissions = existing->permissions & 0777;
  // A temporary file of its own: a link planted beside the target is never written through.
  if (auto written = fs::replace_file(env, target, bytes, /*durable=*/true, permissions); !written) return written;
  // The rename itself survives a power cut once the folder is flushed; the
  // file is complete either way.
  if (const auto folder = fs::parent_folder(target)) (void)env.sync_directory(*folder);
  return {};
}

AppResult<void> export_file(const std::filesystem::path& target, std::string_view bytes,
                            const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env) {
  if (auto allowed = check_export_target(target, open_project, backups_root(), env); !allowed) return allowed;
  return write_export_file(target, bytes, env);
}

}  // namespace wrenmoor
