#pragma once
// The native file dialogs as the core sees them: a request (title, filters,
// proposed name) in, a chosen path or nothing out. The window program shows
// the system's dialogs; the headless driver answers from a queue.
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenmoor {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct DialogRequest {
  std::optional<std::string> title;
  std::vector<DialogFilter> filters;
  std::optional<std::string> file_name;  // save dialog only
  // Save dialog reopened after a declined replacement: where the user was.
  std::optional<std::string> folder;
  // Save dialog: a typed name keeps whatever extension it has, and only a
  // name without one gets the default (a compiled file is named freely).
  bool keep_typed_extension = false;

  // The first extension of the first filter that has one.
  std::optional<std::string> default_extension() const;
};

DialogRequest add_dialog_filter(DialogRequest request, std::string name, std::vector<std::string> extensions);

// `path` with "." and the request's default extension appended when its file
// name has no extension (a file picked to open, or a save name that keeps its
// typed extension).
std::string with_default_extension(std::string path, const DialogRequest& request);

// The same for a name typed into a save dialog: the extension is appended
// unless the name already ends in one of the filters' extensions (any letter
// case), so that a dot inside the name ("Vol. 2") is not taken for one.
std::string with_save_extension(std::string path, const DialogRequest& request);

// True when the save rule changed the typed path (appended the extension) and
// the resulting path exists: the dialog only confirmed replacing the typed
// one, so the user has not been asked about this file.
bool needs_overwrite_confirmation(const std::string& typed, const std::string& final_path);

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // nullopt: cancelled, or the dialog could not be shown.
  std::optional<std::string> open_file(const DialogRequest& request);
  std::optional<std::string> save_file(const DialogRequest& request);
  std::optional<std::string> pick_folder(const DialogRequest& request);

 protected:
  enum class Kind { OpenFile, SaveFile, PickFolder };
  virtual std::optional<std::string> show(Kind kind, const DialogRequest& request) = 0;
  // Asks whether the existing `path` may be replaced; the default answers
  // yes (the headless driver's scripted answers stand as given).
  virtual bool confirm_overwrite(const std::string& path);
};

// Answers each dialog with the next queued answer; none queued: cancelled.
class QueuedDialogs : public Dialogs {
 public:
  void push(std::optional<std::string> answer);

 protected:
  std::optional<std::string> show(Kind kind, const DialogRequest& request) override;

 private:
  std::mutex mutex_;
  std::deque<std::optional<std::string>> answers_;
};

}  // namespace wrenmoor
