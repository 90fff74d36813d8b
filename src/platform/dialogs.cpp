/*
 * Turns what a file dialog returns into the path the program uses. The public calls go through the
 * virtual show(); open_file and save_file then complete the name with the request's default
 * extension. save_file loops until the user cancels, the completed path needs no question, or its
 * replacement is agreed to. QueuedDialogs implements show() from a mutex-guarded queue instead of
 * a window.
 */
#include "platform/dialogs.h"

#include <filesystem>
#include <string_view>

#include "base/ascii.h"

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
  // A dot inside the name counts as an extension here: "Vol. 2" comes back unchanged, while
  // "notes" with the default "txt" becomes "notes.txt".
  if (!p.has_filename() || p.has_extension()) return path;
  path += '.';
  path += *extension;
  return path;
}

namespace {

bool ends_with_extension_any_case(std::string_view name, std::string_view extension) {
  // Something must stand before the dot: with "txt", the four characters of ".txt" fail the size
  // test, while "a.txt" passes it and has its dot at index 1.
  if (extension.empty() || name.size() <= extension.size() + 1) return false;
  if (name[name.size() - extension.size() - 1] != '.') return false;
  return equals_ignoring_ascii_case(name.substr(name.size() - extension.size()), extension);
}

}  // namespace

std::string with_save_extension(std::string path, const DialogRequest& request) {
  auto extension = request.default_extension();
  if (!extension || extension->empty()) return path;
  std::filesystem::path p(path);
  if (!p.has_filename()) return path;
  const std::string name = p.filename().string();
  for (const auto& filter : request.filters) {
    // An extension from any filter will do, not just the default one: with filters for "txt" and
    // "md", "a.MD" is kept, but "Vol. 2" becomes "Vol. 2.txt".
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

bool needs_overwrite_confirmation(const std::string& typed, const std::string& final_path) {
  if (typed == final_path) return false;
  std::error_code error;
  // A dangling link counts: writing would create its target.
  return std::filesystem::exists(std::filesystem::symlink_status(final_path, error));
}

bool Dialogs::confirm_overwrite(const std::string&) { return true; }

std::optional<std::string> Dialogs::save_file(const DialogRequest& request) {
  DialogRequest current = request;
  for (;;) {
    auto chosen = show(Kind::SaveFile, current);
    if (!chosen) return chosen;
    // The choice is copied, not moved, because the typed form is still needed for the comparison
    // and for reopening the dialog.
    std::string final_path = request.keep_typed_extension ? with_default_extension(*chosen, request)
                                                          : with_save_extension(*chosen, request);
    if (!needs_overwrite_confirmation(*chosen, final_path) || confirm_overwrite(final_path)) return final_path;
    // Declined: ask again, where the user was and with the name as typed.
    const std::filesystem::path typed(*chosen);
    current.file_name = typed.filename().string();
    current.folder = typed.parent_path().string();
  }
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
  // An empty queue and a queued nullopt look the same to the caller: both read as cancelled.
  if (answers_.empty()) return std::nullopt;
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace wrenmoor
