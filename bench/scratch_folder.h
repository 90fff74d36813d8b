#pragma once
// One temporary folder for the benchmark program's files, removed at exit,
// with the settings and local data folders pointed into it (so saves,
// backups and markers never touch the user's own).
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace wrenmoor::bench {

inline const std::filesystem::path& scratch_folder() {
  struct Folder {
    std::filesystem::path root;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "wrenmoor-bench-XXXXXX").string();
      if (!mkdtemp(pattern.data())) std::abort();
      root = pattern;
      ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
      ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  };
  static Folder folder;
  return folder.root;
}

// A folder of its own inside the scratch folder, for a benchmark whose file
// names would meet another's.
inline std::filesystem::path scratch_subfolder(const std::string& name) {
  std::filesystem::path folder = scratch_folder() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace wrenmoor::bench
