#include "platform/dialogs.h"

#include <cctype>
#include <filesystem>
#include <string_view>

namespace wrenmoor {

std::optional<std::string> DialogRequest::default_extension() const {
  for (const auto& filter : filters) {
    if (!filter.extensions.empty()) return filter.extensions.front();
  }
  return std::nullopt;
}

DialogRequest add_dialog_filter(DialogRequest request, std::string name, std::vector<std::string> extensions) {
  request.filters.push_back({std::move(name), std::move(extensions)});
  return request;
}

std::string with_default_extension(std::string path, const DialogRequest& request) {
  auto extension = request.default_extension();
  if (!extension || extension->empty()) return path;
  std::filesystem::path p(path);
  if (!p.has_filename() || p.has_extension()) return path;
  path += '.';
  path += *extension;
  return path;
}

namespace {

bool ends_with_extension_any_case(std::string_view name, std::string_view extension) {
  if (extension.empty() || name.size() <= extension.size() + 1) return false;
  std::string_view tail = name.substr(name.size() - extension.size());
  if (name[name.size() - extension.size() - 1] != '.') return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string with_save_extension(std::string path, const DialogRequest& request) {
  auto extension = request.default_extension();
  if (!extension || extension->empty()) return path;
  std::filesystem::path p(path);
  if (!p.has_filename()) return path;
  const std::string name = p.filename().string();
  for (const auto& filter : request.filters) {
    for (const auto& known : filter.extensions) {
      if (ends_with_extension_any_case(name, known)) return path;
    }
  }
  path += '.';
  path += *extension;
  return path;
}

std::optional<std::string> Dialogs::open_file(const DialogRequest& request) {
  auto chosen = show(Kind::OpenFile, request);
  if (!chosen) return chosen;
  return with_default_extension(std::move(*chosen), request);
}

std::optional<std::string> Dialogs::save_file(const DialogRequest& request) {
  auto chosen = show(Kind::SaveFile, request);
  if (!chosen) return chosen;
  return with_save_extension(std::move(*chosen), request);
}

std::optional<std::string> Dialogs::pick_folder(const DialogRequest& request) {
  return show(Kind::PickFolder, request);
}

void QueuedDialogs::push(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

std::optional<std::string> QueuedDialogs::show(Kind, const DialogRequest&) {
  std::lock_guard lock(mutex_);
  if (answers_.empty()) return std::nullopt;
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace wrenmoor
