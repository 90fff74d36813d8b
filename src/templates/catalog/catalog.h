#pragma once
// The compiled-in catalogue of templates and sample projects, and the
// builders of their starter documents.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "project/model/template_entry.h"

namespace wrenmoor::templates {

struct TemplateCategory {
  std::string_view id;
  std::string_view name;
  std::string_view description;
};

// The presentable members of a catalogue row, as sent to the page.
struct TemplateInfo {
  std::string id;
  std::string name;
  std::string category;
  std::string summary;
  std::string description;
  bool has_starter_content = false;
  bool operator==(const TemplateInfo&) const = default;
};

std::span<const TemplateCategory> template_categories();
std::span<const TemplateEntry> template_catalog();

const TemplateCategory* find_template_category(std::string_view id);
// "all" selects every entry outside "getting-started"; other texts select
// the entries of that category, in catalogue order.
std::vector<const TemplateEntry*> filter_templates(std::string_view category);
AppResult<TemplateInfo> find_template(std::string_view id);
TemplateInfo template_info_from_entry(const TemplateEntry& entry);

// Compact JSON replies.
std::string serialize_template_info(const TemplateInfo& info);
std::string serialize_categories();
AppResult<std::string> serialize_templates_of(std::string_view category);

}  // namespace wrenmoor::templates
