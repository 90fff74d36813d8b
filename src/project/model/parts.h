#pragma once
// The parts a document carries besides its text: comments, attached images,
// a character or place sheet, a character card and a corkboard position.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"

namespace wrenmoor {

struct Comment {
  Uuid id;
  std::string text;
  bool resolved = false;
  Timestamp created_at;
  Timestamp modified_at;
  bool operator==(const Comment&) const = default;
};

// The image bytes are the project's asset with the same id.
struct ImageAttachment {
  Uuid id;
  std::string filename;
  std::string mime_type;
  std::uint32_t display_width = 240;
  std::uint32_t display_height = 180;
  Timestamp created_at;
  bool operator==(const ImageAttachment&) const = default;
};

struct SheetField {
  std::string label;
  std::string value;
  bool operator==(const SheetField&) const = default;
};

// A nil id means the relation has none of its own.
struct SheetRelation {
  Uuid id;
  Uuid target;
  std::string label;
  std::string back;
  bool mutual = false;
  std::string kind;
  std::string color;
  std::string line;
  std::string note;
  bool operator==(const SheetRelation&) const = default;
};

struct Sheet {
  std::string kind;  // "character", "place" or any other text
  std::vector<SheetField> fields;
  std::vector<SheetRelation> relations;
  bool operator==(const Sheet&) const = default;
};

// The portrait's asset and its crop.
struct Portrait {
  Uuid id;
  float x = 0.0f;
  float y = 0.0f;
  float zoom = 1.0f;
  bool operator==(const Portrait&) const = default;
};

struct CharacterProfile {
  std::string color;
  std::optional<std::vector<std::string>> aliases;  // absent and empty differ
  std::optional<Portrait> portrait;
  std::string role;
  bool operator==(const CharacterProfile&) const = default;
};

struct CardPos {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const CardPos&) const = default;
};

}  // namespace wrenmoor
