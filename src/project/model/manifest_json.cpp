/*
 * Converts the manifest, its settings and its colour definitions to and from JSON. Each reader
 * opens the record with its field table, reads the members present into a default-built value,
 * then answers with a refused member, next with a missing required one where there are any, and
 * last with what finish() finds. The manifest reader hands "config" to the configuration reader,
 * which reads both colour lists through the colour definition reader.
 */
#include "project/model/manifest_json.h"

#include <array>

#include "project/model/json_support.h"

namespace wrenmoor {

using json::StructReader;
using json::Node;

namespace {

// The order matters for the array form: "format_version" stands at position 3 and "template_id" at
// 7. The positions required in manifest_from_value count along this table, so moving or inserting
// a name means changing them as well.
constexpr std::array<std::string_view, 10> kManifestFields = {
    "project_id", "name",        "author",      "format_version",    "app_version",
    "created_at", "modified_at", "template_id", "template_category", "config"};
constexpr std::array<std::string_view, 10> kConfigFields = {
    "autosave",    "autosave_interval_secs", "session_word_goal", "project_word_goal", "backup_count",
    "deadline",    "spell_language",         "scene_break",       "labels",            "statuses"};
constexpr std::array<std::string_view, 2> kColorDefFields = {"name", "color"};

json::Result<std::vector<ColorDef>> read_color_defs(const Node& v) { return json::read_vector(v, color_def_from_value); }

}  // namespace

void write_color_defs(json::Writer& w, const std::vector<ColorDef>& defs) {
  w.begin_array();
  for (const ColorDef& def : defs) {
    w.begin_object().key("name").string(def.name).key("color").string(def.color).end_object();
  }
  w.end_array();
}

void write_project_config(json::Writer& w, const ProjectConfig& c) {
  w.begin_object();
  w.key("autosave").boolean(c.autosave);
  w.key("autosave_interval_secs").u64(c.autosave_interval_secs);
  w.key("session_word_goal").u64(c.session_word_goal);
  w.key("project_word_goal").u64(c.project_word_goal);
  w.key("backup_count").u64(c.backup_count);
  // Left out rather than written as null. The reader then finds no member and keeps the empty
  // default, so the value survives a round trip.
  if (c.deadline) w.key("deadline").date(*c.deadline);
  w.key("spell_language").string(c.spell_language);
  if (!c.scene_break.empty()) w.key("scene_break").string(c.scene_break);
  w.key("labels");
  write_color_defs(w, c.labels);
  w.key("statuses");
  write_color_defs(w, c.statuses);
  w.end_object();
}

void write_manifest(json::Writer& w, const Manifest& m) {
  w.begin_object();
  w.key("project_id").uuid(m.project_id);
  w.key("name").string(m.name);
  if (m.author) w.key("author").string(*m.author);
  w.key("format_version").u64(m.format_version);
  w.key("app_version").string(m.app_version);
  w.key("created_at").timestamp(m.created_at);
  w.key("modified_at").timestamp(m.modified_at);
  w.key("template_id").string(m.template_id);
  w.key("template_category").string(m.template_category);
  w.key("config");
  write_project_config(w, m.config);
  w.end_object();
}

json::Result<ColorDef> color_def_from_value(const Node& v) {
  auto r = StructReader::open(v, "ColorDef", kColorDefFields);
  if (!r) return std::unexpected(std::move(r.error()));
  // Keeps a reference to *r, so r has to outlive it.
  model_json::MemberReader in(*r, v);
  ColorDef def;
  // These tell a missing member from a refused one: a member that is present but unreadable still
  // sets its flag, and its error is held until result() is asked.
  bool has_name = false, has_color = false;
  in.read("name", json::read_string, def.name, &has_name);
  in.read("color", json::read_string, def.color, &has_color);
  // Comes before the missing-member checks, so {"name": 5} is answered with the refusal of "name"
  // and not with the missing "color".
  WM_CHECK(in.result());
  if (r->is_array()) {
    // An array has no names to report, so the first absent position is given: ["Idea"] has no
    // position 1 and is refused with length 1.
    WM_CHECK(model_json::require_elements(v, {0, 1}, "struct ColorDef with 2 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"name", has_name}, {"color", has_color}}));
  }
  WM_CHECK(r->finish());
  return def;
}

json::Result<ProjectConfig> project_config_from_value(const Node& v) {
  auto r = StructReader::open(v, "ProjectConfig", kConfigFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  // Begins with the defaults, and no presence flags are taken because no member is required. An
  // empty object therefore keeps them all, such as autosave on, an interval of 30 and a backup
  // count of 5.
  ProjectConfig c;
  in.read("autosave", json::read_bool, c.autosave);
  in.read("autosave_interval_secs", json::read_u64, c.autosave_interval_secs);
  in.read("session_word_goal", json::read_u32, c.session_word_goal);
  in.read("project_word_goal", json::read_u32, c.project_word_goal);
  in.read("backup_count", json::read_u32, c.backup_count);
  in.read("deadline", [](const Node& x) { return json::read_optional(x, json::read_date); }, c.deadline);
  in.read("spell_language", json::read_string, c.spell_language);
  in.read("scene_break", json::read_string, c.scene_break);
  in.read("labels", read_color_defs, c.labels);
  in.read("statuses", read_color_defs, c.statuses);
  WM_CHECK(in.result());
  // Asked last, so a member that could not be read is reported ahead of anything finish() objects
  // to.
  WM_CHECK(r->finish());
  return c;
}

json::Result<Manifest> manifest_from_value(const Node& v) {
  auto r = StructReader::open(v, "Manifest", kManifestFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Manifest m;
  bool has_id = false, has_name = false, has_version = false, has_app = false, has_created = false,
       has_modified = false;
  in.read("project_id", json::read_uuid, m.project_id, &has_id);
  in.read("name", json::read_string, m.name, &has_name);
  in.read("author", [](const Node& x) { return json::read_optional(x, json::read_string); }, m.author);
  in.read("format_version", json::read_u32, m.format_version, &has_version);
  in.read("app_version", json::read_string, m.app_version, &has_app);
  in.read("created_at", json::read_timestamp, m.created_at, &has_created);
  in.read("modified_at", json::read_timestamp, m.modified_at, &has_modified);
  in.read("template_id", json::read_string, m.template_id);
  in.read("template_category", json::read_string, m.template_category);
  in.read("config", project_config_from_value, m.config);
  WM_CHECK(in.result());
  if (r->is_array()) {
    // Position 2, the author, is required here although the object form may omit it, because an
    // array cannot skip a place and still reach position 6. Five elements are refused with length
    // 5; seven pass this check, and the template members and config keep their defaults.
    WM_CHECK(model_json::require_elements(v, {0, 1, 2, 3, 4, 5, 6}, "struct Manifest with 10 elements"));
  } else {
    // The author, the template members and config are not listed, so their absence is no error.
    // The list is in declaration order, which settles the name reported when several are missing.
    WM_CHECK(model_json::require_members({{"project_id", has_id},
                                          {"name", has_name},
                                          {"format_version", has_version},
                                          {"app_version", has_app},
                                          {"created_at", has_created},
                                          {"modified_at", has_modified}}));
  }
  WM_CHECK(r->finish());
  return m;
}

AppResult<Manifest> read_manifest_value(const Node& v) {
  auto m = manifest_from_value(v);
  if (!m) return std::unexpected(AppError::serialization(std::move(m.error())));
  // Checked only here: manifest_from_value returns a manifest with version 0 like any other, so
  // callers that need the refusal must come through this function.
  if (m->format_version == 0) return std::unexpected(AppError::invalid_project_file("manifest has format_version 0"));
  return std::move(*m);
}

}  // namespace wrenmoor
