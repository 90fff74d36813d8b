#include "platform/folders.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace wrenmoor::platform {
namespace {

namespace fs = std::filesystem;

// Sets the variables for one test and puts the old values back after it.
class Environment {
 public:
  void set(const char* name, std::optional<std::string> value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Folders, XdgVariablesCountOnlyWhenAbsolute) {
  Environment env;
  env.set("HOME", "/home/writer");
  const struct {
    std::optional<std::string> config;
    std::optional<std::string> data;
    const char* roaming;
    const char* local;
  } cases[] = {
      {std::nullopt, std::nullopt, "/home/writer/.config", "/home/writer/.local/share"},
      {"/xdg/conf", "/xdg/data", "/xdg/conf", "/xdg/data"},
      {"relative/conf", "", "/home/writer/.config", "/home/writer/.local/share"},
  };
  for (const auto& c : cases) {
    env.set("XDG_CONFIG_HOME", c.config);
    env.set("XDG_DATA_HOME", c.data);
    EXPECT_EQ(roaming_app_data_dir(), fs::path(c.roaming));
    EXPECT_EQ(local_app_data_dir(), fs::path(c.local));
  }
  EXPECT_EQ(app_config_dir(), fs::path("/home/writer/.config/org.wrenmoor.Wrenmoor"));
  EXPECT_EQ(app_local_data_dir(), fs::path("/home/writer/.local/share/org.wrenmoor.Wrenmoor"));
  EXPECT_EQ(home_dir(), fs::path("/home/writer"));
}

TEST(Folders, DocumentsComeFromUserDirsElseTheHomeFolder) {
  Environment env;
  const fs::path config = fs::temp_directory_path() / ("wm-folders-" + std::to_string(::getpid()));
  fs::create_directories(config);
  env.set("HOME", "/home/writer");
  env.set("XDG_CONFIG_HOME", config.string());

  const struct {
    const char* file;  // nullptr: no user-dirs.dirs
    const char* documents;
  } cases[] = {
      {nullptr, "/home/writer/Documents"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Escritos\"\n", "/home/writer/Escritos"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My\\\"Docs\"\n", "/home/writer/My\"Docs"},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", "/home/writer/Documents"},
      {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second"},
  };
  for (const auto& c : cases) {
    fs::remove(config / "user-dirs.dirs");
    if (c.file) std::ofstream(config / "user-dirs.dirs") << c.file;
    EXPECT_EQ(documents_dir(), fs::path(c.documents)) << (c.file ? c.file : "(none)");
  }
  fs::remove_all(config);
}

}  // namespace
}  // namespace wrenmoor::platform
