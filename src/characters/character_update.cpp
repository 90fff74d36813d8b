#include "characters/character_update.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/lower_case.h"
#include "characters/colours.h"
#include "characters/names.h"
#include "characters/sheets.h"
#include "project/model/binder.h"
#include "project/model/json_support.h"

namespace wrenmoor {

namespace {

using json::StructReader;
using json::Value;

constexpr std::array<std::string_view, 8> kArgsFields = {"id",       "name",     "color",           "aliases",
                                                         "role",     "portrait", "remove_portrait", "portrait_view"};
constexpr std::array<std::string_view, 3> kViewFields = {"x", "y", "zoom"};

json::Result<std::optional<std::string>> optional_text(const Value& v) {
  return json::read_optional(v, json::read_string);
}

json::Result<PortraitView> read_portrait_view(const Value& v) {
  auto r = StructReader::open(v, "PortraitView", kViewFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  PortraitView view;
  bool has_x = false, has_y = false, has_zoom = false;
  in.read("x", json::read_f32, view.x, &has_x);
  in.read("y", json::read_f32, view.y, &has_y);
  in.read("zoom", json::read_f32, view.zoom, &has_zoom);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0, 1, 2}, "struct PortraitView with 3 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"x", has_x}, {"y", has_y}, {"zoom", has_zoom}}));
  }
  WM_CHECK(r->finish());
  return view;
}

float clamp_or(float value, float low, float high, float not_finite) {
  if (!std::isfinite(value)) return not_finite;
  return std::min(high, std::max(low, value));
}

// What the change replaced, to put back when the rows cannot be built.
struct Undo {
  Document document;
  Timestamp project_modified;
  std::optional<Uuid> inserted_asset;
  std::optional<std::pair<Uuid, Asset>> removed_asset;

  void restore(Project& project, Document& current) {
    current = std::move(document);
    project.manifest.modified_at = project_modified;
    if (inserted_asset) project.assets.erase(*inserted_asset);
    if (removed_asset) insert_asset(project.assets, removed_asset->first, std::move(removed_asset->second));
  }
};

}  // namespace

json::Result<UpdateCharacterArgs> read_update_character_args(const Value& v) {
  auto r = StructReader::open(v, "UpdateCharacterArgs", kArgsFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  UpdateCharacterArgs a;
  bool has_id = false;
  in.read("id", json::read_string, a.id, &has_id);
  in.read("name", optional_text, a.name);
  in.read("color", optional_text, a.color);
  in.read("aliases", [](const Value& x) { return json::read_optional(x, model_json::read_strings); }, a.aliases);
  in.read("role", optional_text, a.role);
  in.read("portrait", optional_text, a.portrait);
  in.read("remove_portrait", json::read_bool, a.remove_portrait);
  in.read("portrait_view", [](const Value& x) { return json::read_optional(x, read_portrait_view); }, a.portrait_view);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0}, "struct UpdateCharacterArgs with 8 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"id", has_id}}));
  }
  WM_CHECK(r->finish());
  return a;
}

AppResult<CharacterChange> check_character_change(UpdateCharacterArgs args, const Uuid& id,
                                                  std::optional<Asset> picture) {
  CharacterChange change;
  change.id = id;
  change.id_text = std::move(args.id);
  change.picture = std::move(picture);
  if (args.color) {
    if (!is_valid_colour(*args.color)) return std::unexpected(AppError::other("invalid colour"));
    change.color = lower_case(*args.color);
  }
  if (args.name) {
    change.name = join_words(*args.name);
    if (change.name->empty()) return std::unexpected(AppError::invalid_name("name cannot be empty"));
  }
  change.aliases = std::move(args.aliases);
  change.role = std::move(args.role);
  change.remove_portrait = args.remove_portrait;
  change.view = args.portrait_view;
  return change;
}

AppResult<std::vector<CharacterSummary>> update_character(Project& project, const CharacterChange& change,
                                                          const ProjectLimits& project_limits,
                                                          const MentionSearchLimits& limits) {
  Document* document = project.find(change.id);
  if (!document || !document->sheet || document->sheet->kind != CHARACTER_SHEET_KIND) {
    return std::unexpected(AppError::document_not_found(change.id_text));
  }
  Undo undo{*document, project.manifest.modified_at, std::nullopt, std::nullopt};

  if (change.name) document->title = *change.name;
  if (!document->character) document->character = CharacterProfile{};
  CharacterProfile& card = *document->character;
  const std::optional<Uuid> old_portrait = card.portrait ? std::optional<Uuid>(card.portrait->id) : std::nullopt;
  if (change.color) card.color = *change.color;
  if (change.aliases) card.aliases = clean_aliases(document->title, *change.aliases);
  if (change.role) card.role = *change.role;
  // A new picture wins over a removal sent with it.
  if (change.picture) {
    card.portrait = Portrait{Uuid::new_v4(), 0.5f, 0.5f, 1.0f};
  } else if (change.remove_portrait) {
    card.portrait.reset();
  }
  if (change.view && card.portrait) {
    card.portrait->x = clamp_or(change.view->x, 0.0f, 1.0f, 0.5f);
    card.portrait->y = clamp_or(change.view->y, 0.0f, 1.0f, 0.5f);
    card.portrait->zoom = clamp_or(change.view->zoom, 1.0f, 5.0f, 1.0f);
  }
  refresh_word_count(*document);

  const std::optional<Uuid> new_portrait = card.portrait ? std::optional<Uuid>(card.portrait->id) : std::nullopt;
  if (change.picture) {
    Asset asset = *change.picture;
    asset.file_name = "portrait";
    insert_asset(project.assets, *new_portrait, std::move(asset));
    undo.inserted_asset = new_portrait;
  }
  // Each portrait has its own asset: the one replaced or removed goes.
  if (old_portrait && old_portrait != new_portrait) {
    if (auto found = project.assets.find(*old_portrait); found != project.assets.end()) {
      undo.removed_asset.emplace(found->first, std::move(found->second));
      project.assets.erase(found);
    }
  }
  project.manifest.modified_at = Timestamp::now();
  if (change.picture) {
    if (auto fits = check_project_fits(project, project_limits); !fits) {
      undo.restore(project, *document);
      return std::unexpected(std::move(fits.error()));
    }
  }

  auto rows = count_character_mentions(project, limits);
  if (!rows) undo.restore(project, *document);
  return rows;
}

}  // namespace wrenmoor
