#include "artwork/drawing.h"

#include <array>

#include "base/log.h"

namespace wrenmoor {
namespace {

constexpr std::array<std::string_view, 4> kDrawingFields = {"id", "w", "h", "parts"};
constexpr std::array<std::string_view, 3> kPartFields = {"d", "s", "e"};

json::Result<std::uint8_t> read_u8(const json::Value& v) {
  auto n = json::read_u64(v);
  if (!n) return std::unexpected(std::move(n.error()));
  if (*n > 255) return std::unexpected(json::invalid_value(v, "u8"));
  return static_cast<std::uint8_t>(*n);
}

json::Result<Drawing::Part> read_part(const json::Value& v) {
  auto r = json::StructReader::open(v, "Part", kPartFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Drawing::Part part;
  auto d = r->required("d", json::read_string);
  if (!d) return std::unexpected(std::move(d.error()));
  part.d = std::move(*d);
  auto s = r->optional(
      "s", [](const json::Value& x) { return json::read_optional(x, json::read_f32); }, std::optional<float>{});
  if (!s) return std::unexpected(std::move(s.error()));
  part.s = *s;
  auto e = r->optional("e", read_u8, std::uint8_t{0});
  if (!e) return std::unexpected(std::move(e.error()));
  part.e = *e;
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return part;
}

}  // namespace

json::Result<Drawing> read_drawing(const json::Value& v) {
  auto r = json::StructReader::open(v, "Drawing", kDrawingFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Drawing drawing;
  auto id = r->required("id", json::read_string);
  if (!id) return std::unexpected(std::move(id.error()));
  drawing.id = std::move(*id);
  auto w = r->required("w", json::read_f32);
  if (!w) return std::unexpected(std::move(w.error()));
  drawing.w = *w;
  auto h = r->required("h", json::read_f32);
  if (!h) return std::unexpected(std::move(h.error()));
  drawing.h = *h;
  auto parts = r->required("parts", [](const json::Value& x) { return json::read_vector(x, read_part); });
  if (!parts) return std::unexpected(std::move(parts.error()));
  drawing.parts = std::move(*parts);
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return drawing;
}

json::Result<std::vector<Drawing>> read_drawings(const json::Value& v) { return json::read_vector(v, read_drawing); }

std::vector<Drawing> compiled_catalogue(std::string_view file_name, json::Result<std::vector<Drawing>> read) {
  const std::string broken = std::string(file_name) + " is built with the application";
  if (!read) log::fatal(broken + ": " + read.error());
  if (read->empty()) log::fatal(broken + ": it holds no drawing");
  return std::move(*read);
}

const Drawing& find_drawing(std::span<const Drawing> drawings, std::string_view id) {
  if (drawings.empty()) log::fatal("a drawing catalogue is never empty");
  for (const Drawing& drawing : drawings) {
    if (drawing.id == id) return drawing;
  }
  return drawings.front();
}

}  // namespace wrenmoor
