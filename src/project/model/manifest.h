/*
 * Holds a project's identity record and settings as plain values whose member initialisers are the
 * defaults. Manifest embeds a ProjectConfig, and the JSON readers fill in such default-built
 * values, so the initialisers also decide what an optional member becomes when the input lacks it.
 */
#pragma once
// The project's identity record and its per-project settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"

namespace wrenmoor {

inline constexpr std::uint32_t CURRENT_FORMAT_VERSION = 1;
inline constexpr std::string_view kAppVersion = "0.1.0";

// A label or status definition.
struct ColorDef {
  std::string name;
  std::string color;  // "#rrggbb"
  bool operator==(const ColorDef&) const = default;
};

// "#" and six ASCII hexadecimal digits, in either case: the form of label,
// status and character colours.
bool is_valid_colour(std::string_view colour);

std::vector<ColorDef> default_labels();
std::vector<ColorDef> default_statuses();

struct ProjectConfig {
  bool autosave = true;
  std::uint64_t autosave_interval_secs = 30;
  std::uint32_t session_word_goal = 0;
  std::uint32_t project_word_goal = 0;
  std::uint32_t backup_count = 5;
  // Empty means no deadline, and the writer then leaves the member out.
  std::optional<Date> deadline;
  std::string spell_language = "es";
  std::string scene_break;
  // A list read from JSON replaces this one whole, so an empty array in the input leaves no
  // labels.
  std::vector<ColorDef> labels = default_labels();
  std::vector<ColorDef> statuses = default_statuses();
  bool operator==(const ProjectConfig&) const = default;
};

ProjectConfig default_project_config();

struct Manifest {
  Uuid project_id;
  std::string name;
  std::optional<std::string> author;
  std::uint32_t format_version = CURRENT_FORMAT_VERSION;
  std::string app_version{kAppVersion};
  Timestamp created_at;
  Timestamp modified_at;
  std::string template_id;
  std::string template_category;
  ProjectConfig config;
  // Compares both times too: manifests that differ only in modified_at are unequal.
  bool operator==(const Manifest&) const = default;
};

Manifest new_project_manifest(std::string name, std::optional<std::string> author, std::string template_id,
                              std::string template_category);

}  // namespace wrenmoor
