/*
 * Reads project files by paths relative to a base folder, following symbolic links but refusing to
 * read through one that leads outside the base. A read first resolves the parent folder, component
 * by component through a cache, then the file itself, and only then loads the bytes up to a size
 * limit. Failures become a status that keeps what is absent apart from what is there but can't be
 * read.
 */
#include "import/scrivener/project_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace wrenmoor::scrivener {
namespace {

// Compares whole components, so "/a/b" holds "/a/b/c" but neither "/a/bc" nor "/a/b" itself. Both
// paths must be resolved beforehand, since links and ".." are not interpreted here.
bool lies_inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  const auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return in_folder == folder.end() && in_path != path.end();
}

}  // namespace

AppResult<std::string> read_regular_file(fs::FileEnv& env, const std::filesystem::path& path,
                                         std::uint64_t max_bytes) {
  std::error_code error;
  // The type is checked before opening because opening a pipe could block. This status call
  // follows links.
  const auto type = std::filesystem::status(path, error).type();
  if (error) return std::unexpected(AppError::io_errno(error.value()));
  if (type != std::filesystem::file_type::regular) return std::unexpected(AppError::io("not a regular file"));
  auto info = env.stat(path);
  if (!info) return std::unexpected(std::move(info.error()));
  const auto too_large = [&] {
    return AppError::io("larger than " + std::to_string(max_bytes) + " bytes");
  };
  // Checked before the reserve below, so an oversized file costs no memory.
  if (info->size > max_bytes) return std::unexpected(too_large());
  auto reader = env.open_read(path);
  if (!reader) return std::unexpected(std::move(reader.error()));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info->size));
  char buffer[65536];
  for (;;) {
    auto n = (*reader)->read(buffer);
    if (!n) return std::unexpected(std::move(n.error()));
    if (*n == 0) return bytes;
    // The file may have grown since it was measured.
    if (bytes.size() + *n > max_bytes) return std::unexpected(too_large());
    bytes.append(buffer, *n);
  }
}

ProjectFolder::ProjectFolder(std::filesystem::path base, fs::FileEnv& env) : base_(std::move(base)), env_(env) {
  std::error_code error;
  // An empty base means the current folder, since canonical fails on an empty path.
  const std::filesystem::path real = std::filesystem::canonical(base_.empty() ? "." : base_, error);
  if (!error) base_folder_.real = real;
}

// Both callers pass a parent that is already resolved, so only the last component can still be a
// link. The flag is written only on failure and must start out false.
std::optional<std::filesystem::path> ProjectFolder::resolve(const std::filesystem::path& path, bool& unreadable) {
  std::error_code error;
  const std::filesystem::file_status link = std::filesystem::symlink_status(path, error);
  if (error || link.type() == std::filesystem::file_type::not_found) {
    unreadable = error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
    return std::nullopt;
  }
  if (link.type() != std::filesystem::file_type::symlink) return path;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error) {
    // A link whose target is gone counts as absent, but a loop of links counts as unreadable.
    unreadable = error != std::errc::no_such_file_or_directory;
    return std::nullopt;
  }
  return real;
}

// For "Files/Data" this resolves "Files" first, then "Data" inside the result, and caches both,
// failures included. The path must be relative, as the recursion ends at the empty path, which
// stands for the base.
const ProjectFolder::Folder& ProjectFolder::real_folder(const std::filesystem::path& relative) {
  if (relative.empty()) return base_folder_;
  if (auto cached = real_folders_.find(relative.native()); cached != real_folders_.end()) return cached->second;
  Folder folder;
  const Folder& parent = real_folder(relative.parent_path());
  if (parent.real) {
    folder.real = resolve(*parent.real / relative.filename(), folder.unreadable);
    // A link anywhere on the way may lead out of the project.
    if (folder.real && base_folder_.real && !lies_inside(*base_folder_.real, *folder.real)) {
      folder.real.reset();
      folder.unreadable = true;
    }
  } else {
    // What lies below a missing folder is missing too, and what lies below an unreadable one is
    // unreadable.
    folder.unreadable = parent.unreadable;
  }
  return real_folders_.emplace(relative.native(), std::move(folder)).first->second;
}

bool ProjectFolder::folder_unreadable(const std::filesystem::path& relative) {
  return real_folder(relative).unreadable;
}

ProjectFile ProjectFolder::read(const std::filesystem::path& relative, std::uint64_t max_bytes) {
  const Folder& folder = real_folder(relative.parent_path());
  if (!folder.real || !base_folder_.real) {
    return {folder.unreadable ? ProjectFile::Status::Unreadable : ProjectFile::Status::Absent, {}};
  }
  bool unreadable = false;
  const auto real = resolve(*folder.real / relative.filename(), unreadable);
  if (!real) return {unreadable ? ProjectFile::Status::Unreadable : ProjectFile::Status::Absent, {}};
  // A link anywhere on the way may lead out of the project.
  if (!lies_inside(*base_folder_.real, *real)) return {ProjectFile::Status::Unreadable, {}};
  std::error_code error;
  // A folder where a file was expected counts as no file.
  if (std::filesystem::is_directory(*real, error)) return {ProjectFile::Status::Absent, {}};
  auto bytes = read_regular_file(env_, *real, max_bytes);
  // Too large, not a regular file and a failed read all end up here as unreadable.
  if (!bytes) return {ProjectFile::Status::Unreadable, {}};
  return {ProjectFile::Status::Read, std::move(*bytes)};
}

std::vector<fs::DirEntry> ProjectFolder::list(const std::filesystem::path& relative) const {
  auto entries = env_.list_directory(full_path(relative));
  // A folder that can't be listed looks the same as an empty one.
  if (!entries) return {};
  return std::move(*entries);
}

bool ProjectFolder::has_folder(const std::filesystem::path& relative) const {
  auto info = env_.stat(full_path(relative));
  return info && info->is_directory;
}

}  // namespace wrenmoor::scrivener
