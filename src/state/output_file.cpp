#include "state/output_file.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "state/unsaved_copy.h"
#include "storage/archive/backups.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/save.h"
#include "sync/conflict_copies.h"
#include "sync/marker.h"

namespace wrenmoor {

namespace {

// Absolute, with links in the existing part followed and "." and ".." gone.
std::filesystem::path normal(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path p = normal(path);
  const std::filesystem::path f = normal(folder);
  auto [in_folder, in_path] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  // A trailing separator leaves an empty last component in the folder.
  return in_folder == f.end() || (std::next(in_folder) == f.end() && in_folder->empty());
}

struct Kept {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;
};

void add_project_files(Kept& kept, const std::filesystem::path& project) {
  kept.files.push_back(project);
  kept.files.push_back(sync_marker_path(project));
  if (auto parent = fs::parent_folder(project)) {
    const SaveSiblings siblings = save_siblings(*parent, project);
    kept.files.push_back(siblings.temporary);
    kept.files.push_back(siblings.old);
    kept.files.push_back(siblings.bak);
  }
}

Kept kept_files(const std::optional<std::filesystem::path>& project_path, fs::FileEnv& env) {
  Kept kept;
  if (project_path) {
    add_project_files(kept, *project_path);
    // Saves and the marker follow a linked project file to the real one.
    const std::filesystem::path real = env.resolve_link(*project_path);
    if (real != *project_path) add_project_files(kept, real);
  }
  if (auto backups = backups_root_dir()) kept.folders.push_back(*backups);
  if (auto recovery = recovery_dir()) kept.folders.push_back(*recovery);
  return kept;
}

bool names_kept_file(const std::filesystem::path& path, const Kept& kept) {
  const std::filesystem::path p = normal(path);
  for (const auto& file : kept.files) {
    if (fs::same_path(p, normal(file)) || same_file(path, file)) return true;
  }
  return std::any_of(kept.folders.begin(), kept.folders.end(),
                     [&](const std::filesystem::path& folder) { return lies_within(path, folder); });
}

AppError not_allowed(const std::filesystem::path& target, bool project_file) {
  const std::string text = fs::path_text(target);
  if (project_file) return AppError::path_not_allowed("the open project file cannot be replaced: " + text);
  return AppError::path_not_allowed("the open project's save, sync and backup files cannot be replaced: " + text);
}

std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary.replace_filename("." + fs::file_name_or_project(target) + ".tmp");
  return temporary;
}

AppResult<void> check_paths(const std::vector<std::filesystem::path>& paths,
                            const std::optional<std::filesystem::path>& project_path, fs::FileEnv& env,
                            const std::filesystem::path& shown) {
  const Kept kept = kept_files(project_path, env);
  for (const auto& path : paths) {
    if (!names_kept_file(path, kept)) continue;
    const bool project_file =
        project_path && (same_file(path, *project_path) || fs::same_path(normal(path), normal(*project_path)));
    return std::unexpected(not_allowed(shown, project_file));
  }
  return {};
}

}  // namespace

AppResult<void> write_output_file(const std::filesystem::path& target, std::string_view bytes,
                                  const std::optional<std::filesystem::path>& project_path, fs::FileEnv& env) {
  // Replacing a link would leave the file it leads to as it was.
  const std::filesystem::path real = env.resolve_link(target);
  const std::filesystem::path temporary = temporary_sibling(real);
  if (auto allowed = check_paths({target, real, temporary}, project_path, env, target); !allowed) return allowed;

  auto written = env.write_file(temporary, bytes, true);
  if (written) {
    if (auto existing = env.stat(real); existing && !existing->is_directory) {
      (void)env.set_permissions(temporary, existing->permissions);
    }
    written = env.rename(temporary, real);
  }
  if (!written) {
    (void)env.remove_file(temporary);
    return written;
  }
  if (auto parent = fs::parent_folder(real)) (void)env.sync_directory(*parent);
  return {};
}

}  // namespace wrenmoor
