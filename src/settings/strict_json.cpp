#include "settings/strict_json.h"

#include <algorithm>
#include <cmath>

namespace wrenmoor::settings_json {
namespace {

std::size_t field_index(std::span<const std::string_view> fields, std::string_view field) {
  return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
}

}  // namespace

JsonPath JsonPath::member(std::string_view name) const {
  JsonPath p = *this;
  p.pointer_.push_back('/');
  for (char c : name) {
    if (c == '~') p.pointer_ += "~0";
    else if (c == '/') p.pointer_ += "~1";
    else p.pointer_.push_back(c);
  }
  return p;
}

JsonPath JsonPath::element(std::size_t index) const {
  JsonPath p = *this;
  p.pointer_.push_back('/');
  p.pointer_ += std::to_string(index);
  return p;
}

DuplicateKeys::DuplicateKeys(std::span<const json::DuplicateMember> members) {
  for (const auto& m : members) by_object_[m.object_pointer].push_back(m.name);
}

std::optional<std::string> DuplicateKeys::first_among(const JsonPath& object,
                                                      std::span<const std::string_view> fields) const {
  auto it = by_object_.find(object.pointer());
  if (it == by_object_.end()) return std::nullopt;
  for (const auto& key : it->second)
    if (std::find(fields.begin(), fields.end(), key) != fields.end()) return key;
  return std::nullopt;
}

ReadRules ReadRules::at_member(std::string_view name) const {
  ReadRules r = *this;
  r.path = path.member(name);
  return r;
}

ReadRules ReadRules::at_element(std::size_t index) const {
  ReadRules r = *this;
  r.path = path.element(index);
  return r;
}

json::Result<json::StructReader> open_record(const json::Value& v, std::string_view struct_name,
                                             std::span<const std::string_view> fields, const ReadRules& rules) {
  auto record = json::StructReader::open(v, struct_name, fields);
  if (!record) return record;
  if (rules.duplicates && !record->is_array()) {
    if (auto twice = rules.duplicates->first_among(rules.path, fields))
      return std::unexpected("duplicate field `" + *twice + "`");
  }
  return record;
}

ReadRules member_rules(const json::StructReader& record, const ReadRules& rules, std::string_view field,
                       std::span<const std::string_view> fields) {
  return record.is_array() ? rules.at_element(field_index(fields, field)) : rules.at_member(field);
}

json::Result<std::string> member_string(json::StructReader& r, std::string_view field, std::string fallback) {
  return r.optional(field, json::read_string, std::move(fallback));
}

json::Result<bool> member_bool(json::StructReader& r, std::string_view field, bool fallback) {
  return r.optional(field, json::read_bool, fallback);
}

json::Result<std::uint32_t> member_u32(json::StructReader& r, std::string_view field, std::uint32_t fallback) {
  return r.optional(field, json::read_u32, fallback);
}

json::Result<std::uint64_t> member_u64(json::StructReader& r, std::string_view field, std::uint64_t fallback) {
  return r.optional(field, json::read_u64, fallback);
}

json::Result<float> member_f32(json::StructReader& r, std::string_view field, float fallback, const ReadRules& rules) {
  auto value = r.optional(field, json::read_f32, fallback);
  if (value && rules.non_finite_as_default && !std::isfinite(*value)) return fallback;
  return value;
}

}  // namespace wrenmoor::settings_json
