#include "commands/project/project_paths.h"

#include <string>

#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kIllegalNameCharacters = "\"*/:<>?\\|";
constexpr std::size_t kMaxNameBytes = 120;

bool ends_with_project_extension_any_case(std::string_view name) {
  constexpr std::string_view suffix = ".wmr";
  if (name.size() <= suffix.size()) return false;  // ".wmr" alone is a bare dot-name
  std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path project_path_for_name(const std::filesystem::path& directory, std::string_view name) {
  std::string file(name);
  if (ends_with_project_extension_any_case(name)) {
    file.replace(file.size() - 3, 3, kProjectExtension);
  } else {
    file += '.';
    file += kProjectExtension;
  }
  return directory / file;
}

AppResult<void> check_file_path(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!path.starts_with('/') || last.empty() || last == "." || last == "..") {
    const std::string text = fs::path_text(std::filesystem::path(path));
    return std::unexpected(AppError::path_not_allowed("not a path to a file: " + text));
  }
  return {};
}

AppResult<void> validate_project_name(std::string_view name) {
  std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return std::unexpected(AppError::invalid_name("project name cannot be empty"));
  if (trimmed.size() > kMaxNameBytes) return std::unexpected(AppError::invalid_name("project name is too long"));
  for (char c : trimmed) {
    if (c == '\0') return std::unexpected(AppError::invalid_name("project name contains an illegal character: U+0000"));
    if (kIllegalNameCharacters.find(c) != std::string_view::npos) {
      // Quoted, with a backslash doubled: '\\'.
      std::string shown = c == '\\' ? std::string("\\\\") : std::string(1, c);
      return std::unexpected(
          AppError::invalid_name("project name contains an illegal character: '" + shown + "'"));
    }
  }
  return {};
}

AppResult<void> ensure_project_directory(fs::FileEnv& files, const std::string& directory) {
  auto info = files.stat(directory);
  if (!info) {
    if (auto made = files.create_directories(directory); !made) return std::unexpected(std::move(made.error()));
    info = files.stat(directory);
  }
  if (!info || !info->is_directory) return std::unexpected(AppError::path_not_allowed("not a directory: " + directory));
  return {};
}

AppError file_exists_at(const std::filesystem::path& target) {
  return AppError::invalid_name("a file already exists at " + fs::path_text(target));
}

}  // namespace wrenmoor
