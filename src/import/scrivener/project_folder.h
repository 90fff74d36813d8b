#pragma once
// Reading the files of a Scrivener project, which may come from anywhere
// (a download, a shared folder): only regular files whose real path stays
// inside the project folder are read, each up to a size limit, and a file
// that is there but cannot be read is told apart from a missing one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor::scrivener {

struct ProjectFile {
  enum class Status { Absent, Read, Unreadable };
  Status status = Status::Absent;
  std::string bytes;
};

// A regular file of at most `max_bytes`, through `env`; Io errors name the
// reason ("not a regular file", "larger than … bytes") or the system's.
AppResult<std::string> read_regular_file(fs::FileEnv& env, const std::filesystem::path& path, std::uint64_t max_bytes);

class ProjectFolder {
 public:
  ProjectFolder(std::filesystem::path base, fs::FileEnv& env);

  // `relative` below the folder. Absent: nothing there, or a folder.
  // Unreadable: it exists but is no regular file, leads outside the
  // folder, is too large, or the system refuses to read it.
  ProjectFile read(const std::filesystem::path& relative, std::uint64_t max_bytes);

  // The entries of a folder below this one; none when it cannot be listed.
  std::vector<fs::DirEntry> list(const std::filesystem::path& relative) const;
  bool has_folder(const std::filesystem::path& relative) const;
  // A folder below this one that is there but cannot be entered: a link
  // that leads nowhere it can follow (to itself, say) or outside the folder,
  // or one the system refuses.
  bool folder_unreadable(const std::filesystem::path& relative);

  // Where a file is, as the user would look for it.
  std::filesystem::path full_path(const std::filesystem::path& relative) const { return base_ / relative; }

 private:
  struct Folder {
    std::optional<std::filesystem::path> real;  // none when missing or unreadable
    bool unreadable = false;
  };
  // The real path of a folder below this one, each folder resolved once: an
  // import reads thousands of files.
  const Folder& real_folder(const std::filesystem::path& relative);
  // Where `path` leads, `real` when it is no link; none when missing.
  static std::optional<std::filesystem::path> resolve(const std::filesystem::path& path, bool& unreadable);

  std::filesystem::path base_;
  Folder base_folder_;
  fs::FileEnv& env_;
  std::unordered_map<std::string, Folder> real_folders_;
};

}  // namespace wrenmoor::scrivener
