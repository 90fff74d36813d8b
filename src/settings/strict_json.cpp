#include "settings/strict_json.h"

#include <algorithm>
#include <cmath>

#include "json/utf8.h"

namespace wrenmoor::settings_json {
namespace {

std::size_t field_index(std::span<const std::string_view> fields, std::string_view field) {
  return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
}

// Finds where a value ends in a text that is known to parse.
class Locator {
 public:
  Locator(std::string_view text, const std::string& target) : t_(text), target_(target) {}

  std::optional<std::size_t> run() {
    value({});
    return found_;
  }

 private:
  char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  void skip_space() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++i_;
  }

  char32_t hex4() {
    char32_t v = 0;
    for (int k = 0; k < 4 && i_ < t_.size(); ++k, ++i_) {
      const char c = t_[i_];
      v = v * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
  }

  // A string token with its escapes decoded (keys are compared decoded).
  std::string string_token() {
    std::string out;
    ++i_;
    while (i_ < t_.size() && t_[i_] != '"') {
      if (t_[i_] != '\\') {
        out.push_back(t_[i_++]);
        continue;
      }
      ++i_;
      const char c = peek();
      ++i_;
      switch (c) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          char32_t cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && peek() == '\\') {
            i_ += 2;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default: out.push_back(c);
      }
    }
    ++i_;
    return out;
  }

  void value(const JsonPath& path) {
    skip_space();
    const char c = peek();
    if (c == '{' || c == '[') {
      ++i_;
      for (std::size_t index = 0;; ++index) {
        skip_space();
        if (peek() == '}' || peek() == ']' || peek() == '\0') break;
        if (c == '{') {
          const std::string key = string_token();
          skip_space();
          ++i_;  // ':'
          value(path.member(key));
        } else {
          value(path.element(index));
        }
        skip_space();
        if (peek() == ',') ++i_;
      }
      ++i_;
    } else if (c == '"') {
      string_token();
    } else {
      while (i_ < t_.size() && std::string_view(",]} \t\r\n").find(t_[i_]) == std::string_view::npos) ++i_;
    }
    if (path.pointer() == target_) found_ = std::min(i_, t_.size());
  }

  std::string_view t_;
  const std::string& target_;
  std::size_t i_ = 0;
  std::optional<std::size_t> found_;
};

}  // namespace

void ReadRules::note_stop(const JsonPath& at) const {
  if (stopped_at && !*stopped_at) *stopped_at = at.pointer();
}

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

json::Result<json::StructReader> open_record(const json::Node& v, std::string_view struct_name,
                                             std::span<const std::string_view> fields, const ReadRules& rules) {
  auto record = json::StructReader::open(v, struct_name, fields);
  if (!record) {
    rules.note_stop(rules.path);
    return record;
  }
  if (rules.duplicates && !record->is_array()) {
    if (auto twice = rules.duplicates->first_among(rules.path, fields)) {
      rules.note_stop(rules.path.member(*twice));
      return std::unexpected("duplicate field `" + *twice + "`");
    }
  }
  return record;
}

ReadRules MemberReader::rules_for(std::string_view field) const {
  return record_.is_array() ? rules_.at_element(field_index(fields_, field)) : rules_.at_member(field);
}

MemberReader& MemberReader::text(std::string_view field, std::string& target) {
  return value(field, target, json::read_string);
}

MemberReader& MemberReader::flag(std::string_view field, bool& target) { return value(field, target, json::read_bool); }

MemberReader& MemberReader::u32(std::string_view field, std::uint32_t& target) {
  return value(field, target, json::read_u32);
}

MemberReader& MemberReader::u64(std::string_view field, std::uint64_t& target) {
  return value(field, target, json::read_u64);
}

MemberReader& MemberReader::f32(std::string_view field, float& target) {
  const float fallback = target;
  if (rules_.non_finite_as_default) {
    const auto found = record_.find(field);
    if (found && found->is_null()) return *this;
  }
  value(field, target, json::read_f32);
  if (rules_.non_finite_as_default && !std::isfinite(target)) target = fallback;
  return *this;
}

json::Result<void> MemberReader::finish() const {
  if (refusal_) return std::unexpected(*refusal_);
  auto done = record_.finish();
  if (!done) rules_.note_stop(rules_.path);
  return done;
}

std::string position_of(std::string_view text, const std::string& pointer) {
  const auto end = Locator(text, pointer).run();
  if (!end) return {};
  // The position of the value's last character.
  return json::position_text(text, *end == 0 ? 0 : *end - 1);
}

}  // namespace wrenmoor::settings_json
