#pragma once
// What a new project needs of the template catalogue.
#include <string_view>
#include <vector>

#include "project/model/document.h"

namespace wrenmoor {

struct Project;

// One row of the template catalogue.
struct TemplateEntry {
  std::string_view id;  // "category/slug"
  std::string_view name;
  std::string_view category;
  std::string_view summary;      // sent to the page as "description"
  std::string_view description;  // sent to the page as "preview"
  // The starter documents, parents before children, each parented to a root
  // or to a folder earlier in the list.
  std::vector<Document> (*build)(const Project& project) = nullptr;
  bool has_starter_content = false;
};

// The entry whose id equals `id` exactly, or nullptr. Defined by the
// template catalogue.
const TemplateEntry* find_template(std::string_view id);

}  // namespace wrenmoor
