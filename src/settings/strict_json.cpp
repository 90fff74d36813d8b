#include "settings/strict_json.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace wrenmoor::settings_json {
namespace {

// Walks the text and records, per object, the keys it meets again.
class DuplicateScanner final : public nlohmann::json_sax<json::Value> {
 public:
  explicit DuplicateScanner(DuplicateKeys& out) : out_(out) {}

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }

  bool start_object(std::size_t) override {
    open({next_path(), true, {}, 0});
    return true;
  }
  bool key(string_t& name) override {
    Frame& f = frames_.back();
    if (!f.keys.insert(name).second) out_.add(f.path, name);
    pending_key_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    open({next_path(), false, {}, 0});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Frame {
    JsonPath path;
    bool is_object;
    std::set<std::string> keys;
    std::size_t next_index;
  };

  // The path of the value about to start.
  JsonPath next_path() {
    if (frames_.empty()) return {};
    Frame& f = frames_.back();
    return f.is_object ? f.path.member(pending_key_) : f.path.element(f.next_index++);
  }
  bool value() {
    if (!frames_.empty() && !frames_.back().is_object) ++frames_.back().next_index;
    return true;
  }
  void open(Frame frame) { frames_.push_back(std::move(frame)); }
  bool close() {
    frames_.pop_back();
    return true;
  }

  DuplicateKeys& out_;
  std::vector<Frame> frames_;
  std::string pending_key_;
};

std::size_t field_index(std::span<const std::string_view> fields, std::string_view field) {
  return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
}

template <class T>
json::Result<T> refuse_negative_zero(const json::Value& v, std::string_view expected,
                                     json::Result<T> (*read)(const json::Value&)) {
  // The parser keeps "-0" as a signed zero integer; a plain "0" is unsigned.
  if (v.type() == json::Value::value_t::number_integer && v.get<std::int64_t>() == 0)
    return std::unexpected("invalid type: floating point `-0.0`, expected " + std::string(expected));
  return read(v);
}

}  // namespace

JsonPath JsonPath::member(std::string_view name) const {
  JsonPath p = *this;
  p.key_.push_back('\x1e');
  p.key_.append(name);
  return p;
}

JsonPath JsonPath::element(std::size_t index) const {
  JsonPath p = *this;
  p.key_.push_back('\x1d');
  p.key_.append(std::to_string(index));
  return p;
}

DuplicateKeys DuplicateKeys::scan(std::string_view text) {
  DuplicateKeys found;
  DuplicateScanner scanner(found);
  json::Value::sax_parse(text, &scanner, nlohmann::detail::input_format_t::json, true, false);
  return found;
}

void DuplicateKeys::add(const JsonPath& object, std::string key) { by_object_[object.key()].push_back(std::move(key)); }

std::optional<std::string> DuplicateKeys::first_among(const JsonPath& object,
                                                      std::span<const std::string_view> fields) const {
  auto it = by_object_.find(object.key());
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

json::Result<std::uint32_t> read_strict_u32(const json::Value& v) {
  return refuse_negative_zero<std::uint32_t>(v, "u32", json::read_u32);
}

json::Result<std::uint64_t> read_strict_u64(const json::Value& v) {
  return refuse_negative_zero<std::uint64_t>(v, "u64", json::read_u64);
}

json::Result<std::string> member_string(json::StructReader& r, std::string_view field, std::string fallback) {
  return r.optional(field, json::read_string, std::move(fallback));
}

json::Result<bool> member_bool(json::StructReader& r, std::string_view field, bool fallback) {
  return r.optional(field, json::read_bool, fallback);
}

json::Result<std::uint32_t> member_u32(json::StructReader& r, std::string_view field, std::uint32_t fallback) {
  return r.optional(field, read_strict_u32, fallback);
}

json::Result<std::uint64_t> member_u64(json::StructReader& r, std::string_view field, std::uint64_t fallback) {
  return r.optional(field, read_strict_u64, fallback);
}

json::Result<float> member_f32(json::StructReader& r, std::string_view field, float fallback, const ReadRules& rules) {
  auto value = r.optional(field, json::read_f32, fallback);
  if (value && rules.non_finite_as_default && !std::isfinite(*value)) return fallback;
  return value;
}

}  // namespace wrenmoor::settings_json
