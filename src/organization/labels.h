#pragma once
// The project's label and status definitions: cleaning a list before it is
// stored, and renaming a label or status on every document that carries it.
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/manifest.h"
#include "project/model/project.h"

namespace wrenmoor {

// The colour a definition gets when the one sent is not "#" and six hex digits.
inline constexpr std::string_view kFallbackDefinitionColour = "#9a948a";

// One renaming asked for by the Labels and Status dialog: `kind` "label" or
// "status" (any other text does nothing), `from` compared byte for byte,
// `to` used trimmed.
struct Rename {
  std::string kind;
  std::string from;
  std::string to;
  bool operator==(const Rename&) const = default;
};

struct OrganizationInfo {
  std::vector<ColorDef> labels;
  std::vector<ColorDef> statuses;
  bool operator==(const OrganizationInfo&) const = default;
};

// Names trimmed, empty ones dropped, the first of names equal but for ASCII
// case kept; colours lower-cased, or the fallback when malformed.
std::vector<ColorDef> normalize_label_defs(const std::vector<ColorDef>& defs);

// Renames labels (a document's first `labels` entry) and statuses on every
// document, Trash included, and the label and status filters of collection
// queries. Every rename is matched against the value as it was before the
// call and the first match wins, so a swap (A→B, B→A) swaps and a shift
// (A→B, B→C) moves each name one step.
void apply_renames(Project& project, const std::vector<Rename>& renames);

OrganizationInfo organization_info(const Project& project);

// Applies the renames, stores both cleaned lists whole and stamps the project.
OrganizationInfo set_organization(Project& project, const std::vector<ColorDef>& labels,
                                  const std::vector<ColorDef>& statuses, const std::vector<Rename>& renames);

void write_organization_info(json::Writer& w, const OrganizationInfo& info);

// An object {kind, from, to} (all required) or an array of those three texts.
json::Result<Rename> read_rename(const json::Value& v);

}  // namespace wrenmoor
