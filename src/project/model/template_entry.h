#pragma once
// What a new project needs of the template catalogue.
#include <string_view>
#include <vector>

#include "project/model/document.h"

namespace wrenmoor {

struct Project;

struct TemplateEntry {
  std::string_view id;        // "category/slug"
  std::string_view category;
  // The starter documents, parents before children, each parented to a root
  // or to a folder earlier in the list.
  std::vector<Document> (*build)(const Project& project) = nullptr;
};

// The entry whose id equals `id` exactly, or nullptr. Defined by the
// template catalogue.
const TemplateEntry* find_template(std::string_view id);

}  // namespace wrenmoor
