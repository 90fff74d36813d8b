/*
 * Keeps the project's label and status definitions and carries a rename through to the places that
 * use the old name. set_organization is the full path: apply_renames rewrites documents and
 * collection queries, then both definition lists are cleaned and stored, the project is stamped
 * and the stored lists are returned. prepare first reduces the request to renames that can have an
 * effect, and renamed_to then looks up one value against them. read_rename and
 * write_organization_info are the JSON ends of this exchange.
 */
#include "organization/labels.h"

#include <array>
#include <optional>
#include <unordered_set>

#include "base/ascii.h"
#include "project/model/json_support.h"
#include "project/model/manifest_json.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

enum class RenameKind { Label, Status };

// `from` is a view into the caller's Rename list, which must outlive this; `to` holds its own
// text.
struct PreparedRename {
  RenameKind kind;
  std::string_view from;
  std::string to;
};

// The renames that can change something, with their new names trimmed. The
// empty text is no name but a document without a label or status, which no
// rename gives one.
std::vector<PreparedRename> prepare(const std::vector<Rename>& renames) {
  std::vector<PreparedRename> out;
  for (const Rename& r : renames) {
    std::optional<RenameKind> kind;
    if (r.kind == "label") kind = RenameKind::Label;
    if (r.kind == "status") kind = RenameKind::Status;
    const std::string_view to = trim_white_space(r.to);
    // `from` is compared untrimmed, so " Draft" to "Draft" is kept as a real rename. One that
    // changes nothing is left out and so cannot win over a later rename of the same name.
    if (!kind || r.from.empty() || to.empty() || to == r.from) continue;
    out.push_back({*kind, r.from, std::string(to)});
  }
  return out;
}

// The new name of the first rename of `kind` whose old name matches `value`.
template <class Equal>
const std::string* renamed_to(const std::vector<PreparedRename>& renames, RenameKind kind, std::string_view value,
                              Equal equal) {
  for (const PreparedRename& r : renames) {
    if (r.kind == kind && equal(value, r.from)) return &r.to;
  }
  return nullptr;
}

// Documents are matched with case: a rename of "Draft" leaves "draft" alone.
bool same_bytes(std::string_view a, std::string_view b) { return a == b; }

// Queries compare names ignoring ASCII case, so they follow a rename the same
// way; an empty filter stays empty.
void rename_in_query(const std::vector<PreparedRename>& renames, RenameKind kind, std::string& filter) {
  if (filter.empty()) return;
  if (const std::string* to = renamed_to(renames, kind, filter, equals_ignoring_ascii_case)) filter = *to;
}

}  // namespace

std::vector<ColorDef> normalize_label_defs(const std::vector<ColorDef>& defs) {
  std::vector<ColorDef> kept;
  std::unordered_set<std::string> folded_names;
  for (const ColorDef& def : defs) {
    const std::string_view name = trim_white_space(def.name);
    // " draft " after "Draft" folds to a name already in the set and is dropped. The empty test
    // comes first, so a blank name never enters the set.
    if (name.empty() || !folded_names.insert(ascii_lowercase(name)).second) continue;
    std::string colour = is_valid_colour(def.color) ? ascii_lowercase(def.color) : std::string(kFallbackDefinitionColour);
    kept.push_back({std::string(name), std::move(colour)});
  }
  return kept;
}

void apply_renames(Project& project, const std::vector<Rename>& renames) {
  const std::vector<PreparedRename> prepared = prepare(renames);
  if (prepared.empty()) return;
  for (auto& [id, document] : project.documents) {
    if (const std::string* to = renamed_to(prepared, RenameKind::Status, document.status, same_bytes)) {
      document.status = *to;
    }
    // Entries after the first are not the label, so a rename leaves them as they are.
    if (!document.labels.empty()) {
      std::string& label = document.labels.front();
      if (const std::string* to = renamed_to(prepared, RenameKind::Label, label, same_bytes)) label = *to;
    }
  }
  for (Collection& collection : project.collections) {
    rename_in_query(prepared, RenameKind::Status, collection.query.status);
    rename_in_query(prepared, RenameKind::Label, collection.query.label);
  }
}

OrganizationInfo organization_info(const Project& project) {
  return {project.manifest.config.labels, project.manifest.config.statuses};
}

// A definition left out of the new lists does not clear its name from documents; a rename alone
// changes those.
OrganizationInfo set_organization(Project& project, const std::vector<ColorDef>& labels,
                                  const std::vector<ColorDef>& statuses, const std::vector<Rename>& renames) {
  apply_renames(project, renames);
  project.manifest.config.labels = normalize_label_defs(labels);
  project.manifest.config.statuses = normalize_label_defs(statuses);
  project.manifest.modified_at = Timestamp::now();
  return organization_info(project);
}

void write_organization_info(json::Writer& w, const OrganizationInfo& info) {
  w.begin_object().key("labels");
  write_color_defs(w, info.labels);
  w.key("statuses");
  write_color_defs(w, info.statuses);
  w.end_object();
}

// The kind is not checked here; prepare drops a rename whose kind is unknown.
json::Result<Rename> read_rename(const json::Value& v) {
  static constexpr std::array<std::string_view, 3> kFields = {"kind", "from", "to"};
  auto r = json::StructReader::open(v, "Rename", kFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Rename rename;
  WM_TRY(rename.kind, r->required("kind", json::read_string));
  WM_TRY(rename.from, r->required("from", json::read_string));
  WM_TRY(rename.to, r->required("to", json::read_string));
  WM_CHECK(r->finish());
  return rename;
}

}  // namespace wrenmoor
