#pragma once
// A vector ornament (a scene-break design or a quote-mark glyph): a box of
// w × h design units (400 to the em, y downwards) and paths drawn in order,
// each filled or stroked with round caps and joins.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "json/value.h"

namespace wrenmoor {

inline constexpr float DESIGN_UNITS_PER_EM = 400.0f;

struct Drawing {
  struct Part {
    std::string d;             // path data: absolute M, L, C and Z
    std::optional<float> s;    // stroke width; none: the path is filled
    std::uint8_t e = 0;        // 1: even-odd fill rule, else non-zero

    bool stroked() const { return s.has_value(); }
    bool even_odd() const { return e == 1; }
    bool operator==(const Part&) const = default;
  };

  std::string id;
  float w = 0;
  float h = 0;
  std::vector<Part> parts;

  bool operator==(const Drawing&) const = default;
};

// Reads one drawing; other members ("name", "group") are skipped.
json::Result<Drawing> read_drawing(const json::Value& v);
json::Result<std::vector<Drawing>> read_drawings(const json::Value& v);

// A catalogue compiled into the program, read by `read`: one that does not
// read, or is empty, is a broken build and ends the program with
// "{file_name} is built with the application".
std::vector<Drawing> compiled_catalogue(std::string_view file_name, json::Result<std::vector<Drawing>> read);

// The first drawing whose id equals `id` byte for byte, else the first of
// the list (which must not be empty).
const Drawing& find_drawing(std::span<const Drawing> drawings, std::string_view id);

}  // namespace wrenmoor
