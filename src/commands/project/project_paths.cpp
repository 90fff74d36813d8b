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

std::filesystem::path ensure_project_extension(const std::filesystem::path& path) {
  const std::string& text = path.native();
  // The last component, ignoring trailing separators and "." components.
  std::size_t end = text.size();
  while (end > 0) {
    if (text[end - 1] == '/') {
      --end;
    } else if (text[end - 1] == '.' && (end == 1 || text[end - 2] == '/')) {
      --end;
    } else {
      break;
    }
  }
  if (end == 0) return path;
  std::size_t slash = text.rfind('/', end - 1);
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (end <= start) return path;
  std::string_view name(text.data() + start, end - start);
  if (name == "..") return path;

  std::size_t dot = name.rfind('.');
  bool has_extension = dot != std::string_view::npos && !(dot == 0 && name.find('.', 1) == std::string_view::npos);
  if (has_extension && name.substr(dot + 1) == kProjectExtension) return path;

  std::string out = text.substr(0, start);
  out += has_extension ? name.substr(0, dot) : name;
  out += '.';
  out += kProjectExtension;
  return std::filesystem::path(std::move(out));
}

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

AppResult<void> validate_project_name(std::string_view name) {
  std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return std::unexpected(AppError::invalid_name("project name cannot be empty"));
  if (trimmed.size() > kMaxNameBytes) return std::unexpected(AppError::invalid_name("project name is too long"));
  for (char c : trimmed) {
    if (kIllegalNameCharacters.find(c) != std::string_view::npos) {
      return std::unexpected(
          AppError::invalid_name(std::string("project name contains an illegal character: ") + c));
    }
  }
  return {};
}

}  // namespace wrenmoor
