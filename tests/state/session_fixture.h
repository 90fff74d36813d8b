#pragma once
// Shared pieces of the session tests: a sandbox whose settings and local
// data folders are temporary, sample projects, and an application state for
// one device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../storage/archive/temp_dir.h"
#include "json/uuid.h"
#include "project/model/binder.h"
#include "project/model/document.h"
#include "project/model/project.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "storage/archive/save.h"
#include "state/session_install.h"

namespace wrenmoor::testing {

// Points the settings and local data folders into a temporary folder for the
// test's lifetime.
class Sandbox {
 public:
  Sandbox() {
    remember("XDG_CONFIG_HOME", saved_config_);
    remember("XDG_DATA_HOME", saved_data_);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  ~Sandbox() {
    restore("XDG_CONFIG_HOME", saved_config_);
    restore("XDG_DATA_HOME", saved_data_);
  }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path backups_of(const Uuid& id) const {
    return dir_ / "data" / "org.wrenmoor.Wrenmoor" / "backups" / id.to_string();
  }
  std::filesystem::path settings_file() const { return dir_ / "config" / "org.wrenmoor.Wrenmoor" / "settings.json"; }

 private:
  static void remember(const char* name, std::optional<std::string>& slot) {
    if (const char* value = std::getenv(name)) slot = value;
  }
  static void restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) ::setenv(name, slot->c_str(), 1);
    else ::unsetenv(name);
  }
  TempDir dir_;
  std::optional<std::string> saved_config_;
  std::optional<std::string> saved_data_;
};

inline Uuid draft_root(const Project& project) {
  for (const auto& [id, document] : project.documents)
    if (document.kind == DocumentKind::DraftRoot) return id;
  std::abort();
}

// A project with one chapter holding `text`.
inline Project sample_project(const std::string& name, const std::string& text = "It was a dark night.") {
  Project project = new_project(new_project_manifest(name, std::nullopt, "blank", "General"));
  add_document(project, new_text_document("Chapter 1", draft_root(project), text));
  return project;
}

// The chapter's text, for telling versions apart.
inline std::string chapter_text(const Project& project) {
  for (const auto& [id, document] : project.documents) {
    if (document.title != "Chapter 1") continue;
    std::string text;
    for (const auto& block : document.content.blocks)
      if (const auto* paragraph = std::get_if<Paragraph>(&block))
        for (const auto& span : paragraph->spans) text += span.text;
    return text;
  }
  return {};
}

// The id of the sample project's chapter.
inline Uuid chapter_id(const Project& project) {
  for (const auto& [id, document] : project.documents)
    if (document.title == "Chapter 1") return id;
  std::abort();
}

inline void set_chapter_text(Project& project, const std::string& text) {
  for (auto& [id, document] : project.documents) {
    if (document.title != "Chapter 1") continue;
    Document changed = new_text_document("Chapter 1", *document.parent, text);
    changed.id = id;
    document = std::move(changed);
  }
}

// Changes the chapter's text in the open project and marks it dirty, as the
// editor's update does.
inline void edit_open_project(AppState& state, const std::string& text) {
  auto session = state.session->write();
  set_chapter_text(*session->project, text);
  session->dirty = true;
}

inline std::string open_chapter_text(AppState& state) { return chapter_text(*state.session->read()->project); }

inline constexpr const char* kDeviceA = "aaaaaaaa-0000-4000-8000-000000000001";
inline constexpr const char* kDeviceB = "bbbbbbbb-0000-4000-8000-000000000002";

inline Settings device_settings(const char* device_id, const char* device_name) {
  Settings settings = default_settings();
  settings.sync.device_id = *parse_uuid(device_id);
  settings.sync.device_name = device_name;
  return settings;
}

inline std::unique_ptr<AppState> device_state(const char* device_id, const char* device_name,
                                              fs::FileEnv& env = fs::system_env()) {
  return std::make_unique<AppState>(device_settings(device_id, device_name), env);
}

// Writes the project to `path` and installs it in the session as an open
// would, without markers or recent entries.
inline void install_from_file(AppState& state, const Project& project, const std::filesystem::path& path,
                              bool read_only = false) {
  if (!write_project_file(project, path)) std::abort();
  auto loaded = reload_project_file(path);
  if (!loaded) std::abort();
  install_session_project(*state.session->write(), std::move(loaded->project), path, loaded->file_state, read_only);
}

// Reads the saved file back into the session, as opening it again would.
inline void reopen_from_file(AppState& state, const std::filesystem::path& path) {
  auto loaded = reload_project_file(path);
  ASSERT_TRUE(loaded) << path;
  install_session_project(*state.session->write(), std::move(loaded->project), path, loaded->file_state, false);
}

}  // namespace wrenmoor::testing
