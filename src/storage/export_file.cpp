#include "storage/export_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "storage/archive/fs_names.h"
#include "storage/archive/save.h"

namespace wrenmoor {

namespace {

// What a project file and the files beside it are called, in small letters.
constexpr std::array<std::string_view, 5> kProjectFileEndings = {".wmr", ".wmr.tmp", ".wmr.old", ".wmr.bak",
                                                                 ".wmr.sync"};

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

AppError not_allowed(std::string_view reason, const std::filesystem::path& target) {
  return AppError::path_not_allowed(std::string(reason) + ": " + fs::path_text(target));
}

}  // namespace

AppResult<void> check_export_target(const std::filesystem::path& target,
                                    const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env) {
  const std::optional<std::string> name = fs::plain_file_name(target);
  if (!name) return std::unexpected(not_allowed("not a file name", target));
  if (open_project) {
    if (names_same_file(target, *open_project)) {
      return std::unexpected(not_allowed("the open project file cannot be replaced", target));
    }
    // Where its saves and its marker go: beside the file a link leads to.
    const std::filesystem::path saved = env.resolve_link(*open_project);
    const std::filesystem::path folder = fs::parent_folder(saved).value_or(std::filesystem::path("."));
    const SaveSiblings siblings = save_siblings(folder, saved);
    for (const std::filesystem::path& kept :
         {saved, siblings.temporary, siblings.old, siblings.bak, fs::marker_sibling(saved)}) {
      if (names_same_file(target, kept)) {
        return std::unexpected(not_allowed("the open project's own files cannot be replaced", target));
      }
    }
  }
  if (has_project_file_name(*name)) return std::unexpected(not_allowed("project files cannot be replaced", target));
  return {};
}

AppResult<void> write_export_file(const std::filesystem::path& target, std::string_view bytes, fs::FileEnv& env) {
  std::filesystem::path temporary = target;
  temporary.replace_filename("." + fs::file_name_or_project(target) + ".tmp");
  auto written = env.write_file(temporary, bytes, /*durable=*/true);
  if (written) written = env.rename(temporary, target);
  if (!written) {
    (void)env.remove_file(temporary);
    return written;
  }
  // The rename itself survives a power cut once the folder is flushed; the
  // file is complete either way.
  if (const auto folder = fs::parent_folder(target)) (void)env.sync_directory(*folder);
  return {};
}

AppResult<void> export_file(const std::filesystem::path& target, std::string_view bytes,
                            const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env) {
  if (auto allowed = check_export_target(target, open_project, env); !allowed) return allowed;
  return write_export_file(target, bytes, env);
}

}  // namespace wrenmoor
