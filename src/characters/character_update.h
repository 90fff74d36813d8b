#pragma once
// The characters panel's edit of one character: name, colour, aliases, role
// and portrait with its crop. The page's request is read and checked first;
// the checked change is then applied to the project in one step.
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "characters/mentions.h"
#include "json/read.h"
#include "json/uuid.h"
#include "json/value.h"
#include "project/model/project.h"
#include "storage/archive/project_limits.h"

namespace wrenmoor {

// The crop as the page sends it; numbers beyond the f32 range arrive infinite.
struct PortraitView {
  float x = 0.5f;
  float y = 0.5f;
  float zoom = 1.0f;
};

// A member given as null counts as absent.
struct UpdateCharacterArgs {
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> color;
  std::optional<std::vector<std::string>> aliases;
  std::optional<std::string> role;
  std::optional<std::string> portrait;  // a data URL
  bool remove_portrait = false;
  std::optional<PortraitView> portrait_view;
};

json::Result<UpdateCharacterArgs> read_update_character_args(const json::Value& v);

// A request whose id, picture, colour and name have been checked.
struct CharacterChange {
  Uuid id;
  std::string id_text;  // as sent, for the refusal
  std::optional<std::string> name;
  std::optional<std::string> color;
  std::optional<std::vector<std::string>> aliases;
  std::optional<std::string> role;
  std::optional<Asset> picture;
  bool remove_portrait = false;
  std::optional<PortraitView> view;
};

// Checks the colour ("invalid colour") and the name ("invalid name: name
// cannot be empty") of a request whose id and picture were read.
AppResult<CharacterChange> check_character_change(UpdateCharacterArgs args, const Uuid& id,
                                                  std::optional<Asset> picture);

// Applies the change to the character (in the Trash too) and answers the
// rows of all characters. A new portrait is refused when the project could
// then no longer be saved and opened again. On any refusal the project is as
// it was.
AppResult<std::vector<CharacterSummary>> update_character(Project& project, const CharacterChange& change,
                                                          const ProjectLimits& project_limits = {},
                                                          const MentionSearchLimits& limits = {});

}  // namespace wrenmoor
