/*
 * Finds the project file by looking at most one folder below the chosen path, and derives a
 * project name from where that file lies. A chosen file is judged by its extension alone, while a
 * folder is listed and its entries sorted into project files and project folders. Project files
 * directly in the chosen folder win over a project folder beside them.
 */
#include "import/scrivener/find.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ascii.h"
#include "project/model/word_count.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor::scrivener {
namespace {

// The wanted extension is passed without its dot and ASCII case is ignored, so "Novel.SCRIVX"
// matches "scrivx".
bool has_extension(const std::filesystem::path& path, std::string_view wanted) {
  const std::string name = path.filename().native();
  const auto extension = fs::extension_of_name(name);
  return extension && equals_ignoring_ascii_case(*extension, wanted);
}

AppError no_project_in(const std::filesystem::path& path) {
  return AppError::invalid_project_file("no Scrivener project found in " + fs::path_text(path) +
                                        " (choose the .scriv folder)");
}

struct Listing {
  std::vector<std::filesystem::path> project_files;  // .scrivx, sorted by name bytes
  std::vector<std::filesystem::path> project_folders;  // .scriv
};

AppResult<Listing> list_folder(const std::filesystem::path& folder, fs::FileEnv& env) {
  auto entries = env.list_directory(folder);
  if (!entries) return std::unexpected(std::move(entries.error()));
  Listing listing;
  for (const fs::DirEntry& entry : *entries) {
    // Without its info an entry can't be told to be a file or a folder, so it is passed over.
    if (!entry.info) continue;
    if (!entry.info->is_directory && has_extension(entry.path, "scrivx")) listing.project_files.push_back(entry.path);
    if (entry.info->is_directory && has_extension(entry.path, "scriv")) listing.project_folders.push_back(entry.path);
  }
  // Callers take the first file, so sorting makes the choice independent of the order in which the
  // folder is listed.
  std::sort(listing.project_files.begin(), listing.project_files.end(),
            [](const auto& a, const auto& b) { return a.native() < b.native(); });
  return listing;
}

}  // namespace

AppResult<std::filesystem::path> find_scrivx(const std::filesystem::path& path, fs::FileEnv& env) {
  auto info = env.stat(path);
  if (!info) return std::unexpected(no_project_in(path));
  if (!info->is_directory) {
    if (has_extension(path, "scrivx")) return path;
    return std::unexpected(no_project_in(path));
  }
  auto listing = list_folder(path, env);
  if (!listing) return std::unexpected(std::move(listing.error()));
  if (!listing->project_files.empty()) return listing->project_files.front();
  // With two project folders the choice would be a guess, so anything but exactly one is refused.
  if (listing->project_folders.size() != 1) return std::unexpected(no_project_in(path));
  auto inner = list_folder(listing->project_folders.front(), env);
  if (!inner) return std::unexpected(std::move(inner.error()));
  if (inner->project_files.empty()) return std::unexpected(no_project_in(path));
  return inner->project_files.front();
}

std::string scrivener_project_name(const std::filesystem::path& scrivx) {
  const std::filesystem::path parent = scrivx.parent_path();
  // "/work/Novel.scriv/main.scrivx" gives "Novel", while "/work/main.scrivx" gives "main". A bare
  // "main.scrivx" has an empty parent, so the file names itself.
  const std::filesystem::path& named = parent.has_filename() && has_extension(parent, "scriv") ? parent : scrivx;
  const std::string stem = fs::stem_of_name(fs::path_text(named.filename()));
  const std::string_view trimmed = trim_white_space(stem);
  return trimmed.empty() ? std::string("Scrivener") : std::string(trimmed);
}

}  // namespace wrenmoor::scrivener
