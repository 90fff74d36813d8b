#include "json/value.h"

#include "json/document_state.h"
#include "json/utf8.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace wrenmoor::json {
namespace {

// Deeper nesting than this is refused so that the recursive readers and
// writers cannot run out of stack on a hostile file (simdjson refuses it too).
constexpr std::size_t kMaxDepth = 256;

std::string at_position(std::string message, std::string_view text, std::size_t index) {
  return message + position_text(text, index);
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text outside strings: refuses excessive nesting and
// notes which number tokens are a bare "-0", which reads as the float -0.0
// (it is no unsigned integer).
struct Scan {
  std::vector<std::size_t> negative_zeros;  // indices among the number tokens
  std::string error;
};

Scan scan(std::string_view text) {
  Scan result;
  std::size_t depth = 0;
  std::size_t numbers = 0;
  bool in_string = false;
  bool in_number = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (in_number) {
      if (is_number_char(c)) continue;
      in_number = false;
    }
    switch (c) {
      case '"': in_string = true; break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) {
          result.error = at_position("nesting deeper than " + std::to_string(kMaxDepth) + " levels", text, i);
          return result;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          if (c == '-' && i + 1 < text.size() && text[i + 1] == '0' &&
              (i + 2 >= text.size() || !is_number_char(text[i + 2]) || text[i + 2] == '-' || text[i + 2] == '+')) {
            result.negative_zeros.push_back(numbers);
          }
          ++numbers;
          in_number = true;
        }
    }
  }
  return result;
}

// Builds the value tree from the parser's events. A repeated member name
// overwrites the value in the place of the first occurrence.
class Builder {
 public:
  Builder(Value& root, std::vector<std::size_t> negative_zeros, std::vector<DuplicateMember>* duplicates)
      : root_(root), negative_zeros_(std::move(negative_zeros)), duplicates_(duplicates) {}

  bool null() { return put(Value(nullptr)) != nullptr; }
  bool boolean(bool b) { return put(Value(b)) != nullptr; }
  bool number_integer(Value::number_integer_t n) {
    if (next_is_negative_zero()) return put(Value(-0.0)) != nullptr;
    return put(Value(n)) != nullptr;
  }
  bool number_unsigned(Value::number_unsigned_t n) {
    if (next_is_negative_zero()) return put(Value(-0.0)) != nullptr;
    return put(Value(n)) != nullptr;
  }
  bool number_float(Value::number_float_t d, const std::string&) {
    ++number_index_;
    return put(Value(d)) != nullptr;
  }
  bool string(std::string& s) { return put(Value(std::move(s))) != nullptr; }
  bool binary(Value::binary_t& b) { return put(Value::binary(std::move(b))) != nullptr; }

  bool start_object(std::size_t) { return open(Value::object()); }
  bool start_array(std::size_t) { return open(Value::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    auto& members = stack_.back()->get_ref<Value::object_t&>();
    if (const auto found = find_member(members, name)) {
      if (duplicates_) duplicates_->push_back({pointer(), name});
      slot_ = &members.begin()[static_cast<std::ptrdiff_t>(*found)].second;
      slot_index_ = *found;
      return true;
    }
    slot_index_ = members.size();
    if (auto& index = key_index_.back(); !index.empty()) index.emplace(name, slot_index_);
    members.emplace_back(std::move(name), nullptr);
    slot_ = &members.back().second;
    return true;
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
    // The library's text reads "[json.exception.parse_error.N] parse error at
    // line L, column C: syntax error while parsing value - reason; last
    // read: '...'". Keep the reason (the echoed input may be broken UTF-8)
    // and place our position last.
    // A number beyond the double range reads "[json.exception.out_of_range.406]
    // number overflow parsing '1e400'": the tag goes as well.
    std::string_view what = ex.what();
    if (what.starts_with('[')) {
      if (auto tag_end = what.find("] "); tag_end != std::string_view::npos) what.remove_prefix(tag_end + 2);
    }
    if (auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    if (auto dash = what.find(" - "); dash != std::string_view::npos) what.remove_prefix(dash + 3);
    if (auto echo = what.find("; last read"); echo != std::string_view::npos) what = what.substr(0, echo);
    error_ = echoed(what);
    error_position_ = position == 0 ? 0 : position - 1;
    return false;
  }

  const std::string& error() const { return error_; }
  std::size_t error_position() const { return error_position_; }

 private:
  bool next_is_negative_zero() {
    const std::size_t index = number_index_++;
    while (next_zero_ < negative_zeros_.size() && negative_zeros_[next_zero_] < index) ++next_zero_;
    return next_zero_ < negative_zeros_.size() && negative_zeros_[next_zero_] == index;
  }

  Value* put(Value&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Value& top = *stack_.back();
    if (top.is_array()) {
      auto& items = top.get_ref<Value::array_t&>();
      child_index_ = items.size();
      items.push_back(std::move(v));
      return &items.back();
    }
    child_index_ = slot_index_;
    *slot_ = std::move(v);
    return slot_;
  }

  bool open(Value&& container) {
    Value* placed = put(std::move(container));
    indices_.push_back(child_index_);
    key_index_.emplace_back();
    stack_.push_back(placed);
    return true;
  }

  bool close() {
    stack_.pop_back();
    indices_.pop_back();
    key_index_.pop_back();
    return true;
  }

  // A short object is searched in place; a long one gets a name index on
  // first need, so that a file with very many members stays linear.
  std::optional<std::size_t> find_member(const Value::object_t& members, const std::string& name) {
    auto& index = key_index_.back();
    if (members.size() <= kIndexFrom) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members.begin()[static_cast<std::ptrdiff_t>(i)].first == name) return i;
      }
      return std::nullopt;
    }
    if (index.empty()) {
      for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members.begin()[static_cast<std::ptrdiff_t>(i)].first, i);
    }
    if (auto it = index.find(name); it != index.end()) return it->second;
    return std::nullopt;
  }

  // JSON pointer of the innermost open object.
  std::string pointer() const {
    std::string out;
    for (std::size_t level = 1; level < stack_.size(); ++level) {
      const Value& parent = *stack_[level - 1];
      out.push_back('/');
      if (parent.is_array()) {
        out += std::to_string(indices_[level]);
      } else {
        const auto& members = parent.get_ref<const Value::object_t&>();
        for (char c : members.begin()[static_cast<std::ptrdiff_t>(indices_[level])].first) {
          if (c == '~') out += "~0";
          else if (c == '/') out += "~1";
          else out.push_back(c);
        }
      }
    }
    return out;
  }

  Value& root_;
  std::vector<Value*> stack_;
  static constexpr std::size_t kIndexFrom = 32;
  std::vector<std::size_t> indices_;  // per open container: its place in its parent
  std::vector<std::unordered_map<std::string, std::size_t>> key_index_;  // per open container
  Value* slot_ = nullptr;
  std::size_t slot_index_ = 0;
  std::size_t child_index_ = 0;
  std::vector<std::size_t> negative_zeros_;
  std::size_t number_index_ = 0;
  std::size_t next_zero_ = 0;
  std::vector<DuplicateMember>* duplicates_;
  std::string error_;
  std::size_t error_position_ = 0;
};

}  // namespace

std::expected<Value, std::string> reference_parse(std::string_view text, std::vector<DuplicateMember>* duplicates) {
  Scan scanned = scan(text);
  if (!scanned.error.empty()) return std::unexpected(std::move(scanned.error));
  Value root;
  try {
    Builder builder(root, std::move(scanned.negative_zeros), duplicates);
    if (!Value::sax_parse(text.begin(), text.end(), &builder)) {
      return std::unexpected(at_position(builder.error(), text, builder.error_position()));
    }
  } catch (const std::exception& e) {
    return std::unexpected(echoed(e.what()));
  }
  return root;
}


namespace {

std::expected<Value, std::string> parse_tree(std::string_view text, std::vector<DuplicateMember>* duplicates) {
  auto state = parse_state(text, false, duplicates);
  if (!state) return std::unexpected(std::move(state.error()));
  if ((*state)->tree) return std::move(*(*state)->tree);
  return to_tree(**state, 1, duplicates);
}

}  // namespace

std::expected<Value, std::string> parse(std::string_view text) { return parse_tree(text, nullptr); }

std::expected<ParsedText, std::string> parse_noting_duplicates(std::string_view text) {
  ParsedText parsed;
  auto value = parse_tree(text, &parsed.duplicates);
  if (!value) return std::unexpected(std::move(value.error()));
  parsed.value = std::move(*value);
  return parsed;
}

std::string position_text(std::string_view text, std::size_t index) {
  if (index > text.size()) index = text.size();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return " at line " + std::to_string(line) + " column " + std::to_string(index - line_start + 1);
}

}  // namespace wrenmoor::json
