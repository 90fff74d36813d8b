#pragma once
// The check built on the sync marker before a file is opened: open on
// another computer, or a newer version still on its way.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// OpenInAnotherWindow: another program on this computer (or on a network
// share) has the project open for writing; its marker names this device.
enum class OpenCheckStatus { Ok, OpenElsewhere, Syncing, OpenInAnotherWindow };

struct OpenCheck {
  OpenCheckStatus status = OpenCheckStatus::Ok;
  std::string device_name;  // the other device, unless Ok
  Timestamp heartbeat;      // its marker's heartbeat, unless Ok
  bool operator==(const OpenCheck&) const = default;
};

// Ok for no marker or this device's own; OpenElsewhere for another device's
// fresh open marker (only when `warn` is on); Syncing when another device
// saved a version whose digest differs from the local file.
AppResult<OpenCheck> check_open_elsewhere(const std::filesystem::path& project_path, const Uuid& this_device,
                                          bool warn, fs::FileEnv& env = fs::system_env(),
                                          const Timestamp& now = Timestamp::now());

// {"status": "ok"} / {"status": "open_in_another_window"} /
// {"status", "device_name", "last_seen" | "saved_at"}
std::string write_open_check(const OpenCheck& check);

}  // namespace wrenmoor
