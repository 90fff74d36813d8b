/*
 * Supplies the starting values of a project: the default label and status lists, the default
 * settings and a new manifest, plus the check on a colour's form. The two lists feed the member
 * initialisers of ProjectConfig, so a default-built configuration already carries them.
 */
#include "project/model/manifest.h"

#include <algorithm>

namespace wrenmoor {

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool is_valid_colour(std::string_view colour) {
  // The length is tested first, so colour[0] and begin() + 1 exist when they are reached: "#fff"
  // fails on its length of 4, an empty text on 0.
  return colour.size() == 7 && colour[0] == '#' && std::all_of(colour.begin() + 1, colour.end(), is_hex_digit);
}

std::vector<ColorDef> default_labels() {
  return {{"Concept", "#8e6fbf"}, {"Chapter", "#c7773b"},   {"Scene", "#3f8f6b"},
          {"Idea", "#d0a62a"},    {"Character", "#c2475a"}, {"Location", "#3c7cc0"}};
}

std::vector<ColorDef> default_statuses() {
  return {{"To Do", "#9a948a"},
          {"First Draft", "#d08a3c"},
          {"Revised", "#4f8fc0"},
          {"Final Draft", "#7a5fb0"},
          {"Done", "#4a8a4a"}};
}

ProjectConfig default_project_config() { return ProjectConfig{}; }

Manifest new_project_manifest(std::string name, std::optional<std::string> author, std::string template_id,
                              std::string template_category) {
  Manifest m;
  m.project_id = Uuid::new_v4();
  m.name = std::move(name);
  m.author = std::move(author);
  m.created_at = Timestamp::now();
  // Copied rather than read from the clock again, so a new manifest has two equal times.
  m.modified_at = m.created_at;
  m.template_id = std::move(template_id);
  m.template_category = std::move(template_category);
  return m;
}

}  // namespace wrenmoor
