#include "json/node.h"

#include <cstring>
#include <unordered_set>

#include "json/document_state.h"

namespace wrenmoor::json {
namespace {

using simdjson::internal::tape_ref;
using simdjson::internal::tape_type;

// Objects up to this many members are searched in place for repeated names.
constexpr std::uint32_t kSearchInPlace = 32;
// Texts up to this size share one parser per thread; a larger one gets its
// own, so that no thread keeps buffers for the largest text it ever read.
constexpr std::size_t kSharedParserLimit = std::size_t{1} << 20;
// Deeper nesting is refused (by the reference parser, with its text) so
// that the recursive readers and writers cannot run out of stack.
constexpr std::size_t kMaxDepth = 256;

tape_ref at(const DocumentState* document, std::uint32_t index) { return tape_ref(&document->dom, index); }

tape_type type_at(const DocumentState* document, std::uint32_t index) { return at(document, index).tape_ref_type(); }

std::uint32_t after(const DocumentState* document, std::uint32_t index) {
  return static_cast<std::uint32_t>(at(document, index).after_element());
}

// The place of a container's closing bracket.
std::uint32_t closing(const DocumentState* document, std::uint32_t index) {
  return at(document, index).matching_brace_index() - 1;
}

std::string_view string_at(const DocumentState* document, std::uint32_t index) {
  return at(document, index).get_string_view();
}

// Whether the member name at `key` stood before, between `first` and `key`.
bool named_before(const DocumentState* document, std::uint32_t first, std::uint32_t key) {
  const std::string_view name = string_at(document, key);
  for (std::uint32_t k = first; k != key; k = after(document, k + 1)) {
    if (string_at(document, k) == name) return true;
  }
  return false;
}

// The value of the last member named as the one at `key`, from `key` on.
std::uint32_t last_value(const DocumentState* document, std::uint32_t key, std::uint32_t end) {
  const std::string_view name = string_at(document, key);
  std::uint32_t value = key + 1;
  for (std::uint32_t k = after(document, key + 1); k != end; k = after(document, k + 1)) {
    if (string_at(document, k) == name) value = k + 1;
  }
  return value;
}

// The distinct members of a large object, worked out once per document.
const std::vector<std::pair<std::uint32_t, std::uint32_t>>& distinct_members(const DocumentState* document,
                                                                              std::uint32_t object) {
  auto [it, added] = document->distinct.try_emplace(object);
  if (!added) return it->second;
  auto& members = it->second;
  std::unordered_map<std::string_view, std::size_t> place;
  const std::uint32_t end = closing(document, object);
  for (std::uint32_t k = object + 1; k != end; k = after(document, k + 1)) {
    auto [found, fresh] = place.try_emplace(string_at(document, k), members.size());
    if (fresh) {
      members.emplace_back(k, k + 1);
    } else {
      members[found->second].second = k + 1;
    }
  }
  return members;
}

bool is_large(const DocumentState* document, std::uint32_t object) {
  return at(document, object).scope_count() > kSearchInPlace;
}

// Element or member count of a container as the tape keeps it (it stops
// counting at 2^24 - 1; beyond that the elements are counted).
std::size_t raw_count(const DocumentState* document, std::uint32_t container) {
  const std::uint32_t count = at(document, container).scope_count();
  if (count < simdjson::internal::JSON_COUNT_MASK) return count;
  std::size_t n = 0;
  const std::uint32_t end = closing(document, container);
  const bool object = type_at(document, container) == tape_type::START_OBJECT;
  for (std::uint32_t k = container + 1; k != end; k = after(document, object ? k + 1 : k)) ++n;
  return n;
}

simdjson::dom::parser& shared_parser() {
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser p;
    // Buffers grow with the texts; the depth stays. A failure here shows
    // again at the first parse, and the reference parser takes that text.
    const simdjson::error_code allocated = p.allocate(0, kMaxDepth);
    (void)allocated;
    return p;
  }();
  return parser;
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A bare -0 reads as the float -0.0, which simdjson gives as the integer 0;
// texts that may hold one (a "-0" where a value can start, also inside a
// string) go to the reference parser.
bool may_hold_negative_zero(std::string_view text) {
  for (std::size_t i = text.find("-0"); i != std::string_view::npos; i = text.find("-0", i + 1)) {
    const bool ends = i + 2 >= text.size() || !is_number_char(text[i + 2]) || text[i + 2] == '-' || text[i + 2] == '+';
    if (!ends) continue;
    std::size_t before = i;
    while (before > 0 && is_space(text[before - 1])) --before;
    if (before == 0 || text[before - 1] == ':' || text[before - 1] == ',' || text[before - 1] == '[') return true;
  }
  return false;
}

// The place of a member named `name` in an object being built, if any.
std::optional<std::size_t> place_of(const Value& object, std::string_view name,
                                    const std::unordered_map<std::string_view, std::size_t>* index) {
  if (index) {
    if (auto it = index->find(name); it != index->end()) return it->second;
    return std::nullopt;
  }
  const auto& members = object.get_ref<const Value::object_t&>();
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members.begin()[static_cast<std::ptrdiff_t>(i)].first == name) return i;
  }
  return std::nullopt;
}

void append_pointer_token(std::string& pointer, std::string_view token) {
  pointer.push_back('/');
  for (char c : token) {
    if (c == '~') pointer += "~0";
    else if (c == '/') pointer += "~1";
    else pointer.push_back(c);
  }
}

// Where the walk stands: a member name's place on the tape, or an array position.
struct Step {
  bool member;
  std::uint32_t place;  // the name's place, or the position
};

std::string pointer_of(const DocumentState* d, const std::vector<Step>& path) {
  std::string pointer;
  for (const Step& step : path) {
    if (step.member) {
      append_pointer_token(pointer, string_at(d, step.place));
    } else {
      pointer.push_back('/');
      pointer += std::to_string(step.place);
    }
  }
  return pointer;
}

// Notes the repeated member names inside the container at `index`, each
// where it stands and before what its value holds, as to_tree does. The
// pointer is spelled out only for a name that repeats.
void note_repeated(const DocumentState* d, std::uint32_t index, std::vector<Step>& path,
                   std::vector<DuplicateMember>& repeated) {
  const auto descend = [&](Step step, std::uint32_t value) {
    const tape_type type = type_at(d, value);
    if (type != tape_type::START_OBJECT && type != tape_type::START_ARRAY) return;
    path.push_back(step);
    note_repeated(d, value, path, repeated);
    path.pop_back();
  };
  const std::uint32_t end = closing(d, index);
  if (type_at(d, index) == tape_type::START_ARRAY) {
    std::uint32_t position = 0;
    for (std::uint32_t k = index + 1; k != end; k = after(d, k), ++position) descend({false, position}, k);
    return;
  }
  std::optional<std::unordered_set<std::string_view>> names;
  if (is_large(d, index)) names.emplace();
  for (std::uint32_t k = index + 1; k != end; k = after(d, k + 1)) {
    const std::string_view name = string_at(d, k);
    const bool again = names ? !names->insert(name).second : named_before(d, index + 1, k);
    if (again) repeated.push_back({pointer_of(d, path), std::string(name)});
    descend({true, k}, k + 1);
  }
}

}  // namespace

Value to_tree(const DocumentState& document, std::uint32_t index, std::vector<DuplicateMember>* duplicates,
              std::string pointer) {
  const DocumentState* d = &document;
  const tape_ref ref = at(d, index);
  switch (ref.tape_ref_type()) {
    case tape_type::START_OBJECT: {
      Value object = Value::object();
      const std::uint32_t end = closing(d, index);
      // Long objects find repeated names through an index.
      std::optional<std::unordered_map<std::string_view, std::size_t>> names;
      if (is_large(d, index)) names.emplace();
      auto& members = object.get_ref<Value::object_t&>();
      for (std::uint32_t k = index + 1; k != end; k = after(d, k + 1)) {
        const std::string_view name = string_at(d, k);
        // A repeated name is noted where it stands, before what its value holds.
        const std::optional<std::size_t> earlier = place_of(object, name, names ? &*names : nullptr);
        if (earlier && duplicates) duplicates->push_back({pointer, std::string(name)});
        std::string inner;
        if (duplicates) {
          inner = pointer;
          append_pointer_token(inner, name);
        }
        Value member = to_tree(document, k + 1, duplicates, std::move(inner));
        if (earlier) {
          members.begin()[static_cast<std::ptrdiff_t>(*earlier)].second = std::move(member);
        } else {
          members.emplace_back(std::string(name), std::move(member));
          if (names) names->emplace(name, members.size() - 1);  // `name` lives in the document
        }
      }
      return object;
    }
    case tape_type::START_ARRAY: {
      Value array = Value::array();
      const std::uint32_t end = closing(d, index);
      std::size_t position = 0;
      for (std::uint32_t k = index + 1; k != end; k = after(d, k), ++position) {
        std::string inner;
        if (duplicates) {
          inner = pointer;
          inner.push_back('/');
          inner += std::to_string(position);
        }
        array.push_back(to_tree(document, k, duplicates, std::move(inner)));
      }
      return array;
    }
    case tape_type::STRING: return Value(std::string(ref.get_string_view()));
    case tape_type::INT64: {
      const auto n = ref.next_tape_value<std::int64_t>();
      // A value tree keeps every non-negative integer unsigned.
      return n >= 0 ? Value(static_cast<std::uint64_t>(n)) : Value(n);
    }
    case tape_type::UINT64: return Value(ref.next_tape_value<std::uint64_t>());
    case tape_type::DOUBLE: return Value(ref.next_tape_value<double>());
    case tape_type::TRUE_VALUE: return Value(true);
    case tape_type::FALSE_VALUE: return Value(false);
    default: return Value(nullptr);
  }
}

std::expected<std::unique_ptr<DocumentState>, std::string> parse_state(std::string_view text, bool padded,
                                                                       std::vector<DuplicateMember>* duplicates) {
  auto state = std::make_unique<DocumentState>();
  if (!may_hold_negative_zero(text)) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    simdjson::error_code error;
    if (text.size() <= kSharedParserLimit) {
      simdjson::dom::parser& parser = shared_parser();
      error = parser.max_depth() != kMaxDepth ? simdjson::DEPTH_ERROR
                                              : parser.parse_into_document(state->dom, bytes, text.size(), !padded).error();
    } else {
      simdjson::dom::parser own;
      error = own.allocate(text.size(), kMaxDepth);
      if (!error) error = own.parse_into_document(state->dom, bytes, text.size(), !padded).error();
    }
    if (!error) return state;
  }
  // Refused or read otherwise: the reference parser decides, and words the refusal.
  state->dom = simdjson::dom::document();
  auto tree = reference_parse(text, duplicates);
  if (!tree) return std::unexpected(std::move(tree.error()));
  state->tree = std::move(*tree);
  return state;
}

// ---- Node ----

Node::Node() noexcept {
  static const Value null_value;
  value_ = &null_value;
}

Value::value_t Node::type() const {
  if (value_) return value_->type();
  switch (type_at(document_, index_)) {
    case tape_type::START_OBJECT: return Value::value_t::object;
    case tape_type::START_ARRAY: return Value::value_t::array;
    case tape_type::STRING: return Value::value_t::string;
    case tape_type::INT64:
      return at(document_, index_).next_tape_value<std::int64_t>() >= 0 ? Value::value_t::number_unsigned
                                                                           : Value::value_t::number_integer;
    case tape_type::UINT64: return Value::value_t::number_unsigned;
    case tape_type::DOUBLE: return Value::value_t::number_float;
    case tape_type::TRUE_VALUE:
    case tape_type::FALSE_VALUE: return Value::value_t::boolean;
    default: return Value::value_t::null;
  }
}

bool Node::get_bool() const {
  if (value_) return value_->get<bool>();
  return type_at(document_, index_) == tape_type::TRUE_VALUE;
}

std::int64_t Node::get_i64() const {
  if (value_) return value_->get<std::int64_t>();
  const tape_ref ref = at(document_, index_);
  if (ref.is_double()) return static_cast<std::int64_t>(ref.next_tape_value<double>());
  return ref.next_tape_value<std::int64_t>();  // the same bits for an unsigned value, as a tree gives
}

std::uint64_t Node::get_u64() const {
  if (value_) return value_->get<std::uint64_t>();
  const tape_ref ref = at(document_, index_);
  if (ref.is_double()) return static_cast<std::uint64_t>(ref.next_tape_value<double>());
  return ref.next_tape_value<std::uint64_t>();
}

double Node::get_f64() const {
  if (value_) return value_->get<double>();
  const tape_ref ref = at(document_, index_);
  if (ref.is_int64()) return static_cast<double>(ref.next_tape_value<std::int64_t>());
  if (ref.is_uint64()) return static_cast<double>(ref.next_tape_value<std::uint64_t>());
  return ref.next_tape_value<double>();
}

std::string_view Node::get_string() const {
  if (value_) return value_->get_ref<const std::string&>();
  return string_at(document_, index_);
}

std::size_t Node::size() const {
  if (value_) return value_->size();
  switch (type_at(document_, index_)) {
    case tape_type::START_ARRAY: return raw_count(document_, index_);
    case tape_type::START_OBJECT: {
      if (is_large(document_, index_)) return distinct_members(document_, index_).size();
      std::size_t n = 0;
      const std::uint32_t end = closing(document_, index_);
      for (std::uint32_t k = index_ + 1; k != end; k = after(document_, k + 1)) {
        if (!named_before(document_, index_ + 1, k)) ++n;
      }
      return n;
    }
    case tape_type::NULL_VALUE: return 0;
    default: return 1;
  }
}

Node Node::operator[](std::size_t index) const {
  if (value_) return (*value_)[index];
  std::uint32_t k = index_ + 1;
  for (std::size_t i = 0; i < index; ++i) k = after(document_, k);
  return Node(document_, k);
}

std::optional<Node> Node::find(std::string_view name) const {
  if (value_) {
    auto it = value_->find(name);
    if (it == value_->end()) return std::nullopt;
    return Node(*it);
  }
  std::optional<Node> found;
  const std::uint32_t end = closing(document_, index_);
  for (std::uint32_t k = index_ + 1; k != end; k = after(document_, k + 1)) {
    if (string_at(document_, k) == name) found = Node(document_, k + 1);
  }
  return found;
}

Node::Elements Node::elements() const { return Elements(*this); }
Node::Members Node::members() const { return Members(*this); }

Node::operator const Value&() const {
  if (value_) return *value_;
  return document_->converted.emplace_back(to_tree(*document_, index_, nullptr));
}

// ---- Elements ----

Node::Elements::iterator Node::Elements::begin() const {
  if (array_.value_) return iterator(array_, 0);
  return iterator(array_, array_.index_ + 1);
}

Node::Elements::iterator Node::Elements::end() const {
  if (array_.value_) return iterator(array_, array_.value_->size());
  return iterator(array_, closing(array_.document_, array_.index_));
}

Node Node::Elements::iterator::operator*() const {
  if (array_.value_) return (*array_.value_)[position_];
  return Node(array_.document_, static_cast<std::uint32_t>(position_));
}

Node::Elements::iterator& Node::Elements::iterator::operator++() {
  position_ = array_.value_ ? position_ + 1 : after(array_.document_, static_cast<std::uint32_t>(position_));
  return *this;
}

// ---- Members ----
//
// A document's large object walks its list of distinct members (position:
// its index there); a small one walks its names, passing over those that
// stood before.

Node::Members::iterator Node::Members::begin() const {
  const Node& o = object_;
  if (o.value_ || is_large(o.document_, o.index_)) return iterator(o, 0);
  return iterator(o, o.index_ + 1);
}

Node::Members::iterator Node::Members::end() const {
  const Node& o = object_;
  if (o.value_) return iterator(o, o.value_->size());
  if (is_large(o.document_, o.index_)) return iterator(o, distinct_members(o.document_, o.index_).size());
  return iterator(o, closing(o.document_, o.index_));
}

Node::Members::Member Node::Members::iterator::operator*() const {
  const Node& o = object_;
  if (o.value_) {
    const auto& member = o.value_->get_ref<const Value::object_t&>().begin()[static_cast<std::ptrdiff_t>(position_)];
    return {member.first, Node(member.second)};
  }
  if (is_large(o.document_, o.index_)) {
    const auto [key, value] = distinct_members(o.document_, o.index_)[position_];
    return {string_at(o.document_, key), Node(o.document_, value)};
  }
  const auto key = static_cast<std::uint32_t>(position_);
  return {string_at(o.document_, key), Node(o.document_, last_value(o.document_, key, closing(o.document_, o.index_)))};
}

Node::Members::iterator& Node::Members::iterator::operator++() {
  const Node& o = object_;
  if (o.value_ || is_large(o.document_, o.index_)) {
    ++position_;
    return *this;
  }
  const std::uint32_t end = closing(o.document_, o.index_);
  auto key = static_cast<std::uint32_t>(position_);
  do {
    key = after(o.document_, key + 1);
  } while (key != end && named_before(o.document_, o.index_ + 1, key));
  position_ = key;
  return *this;
}

// ---- Document ----

Document::Document(std::unique_ptr<DocumentState> state) : state_(std::move(state)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

std::expected<Document, std::string> Document::parse(std::string_view text) {
  auto state = parse_state(text, false, nullptr);
  if (!state) return std::unexpected(std::move(state.error()));
  return Document(std::move(*state));
}

std::expected<Document, std::string> Document::parse_padded(std::string_view text) {
  auto state = parse_state(text, true, nullptr);
  if (!state) return std::unexpected(std::move(state.error()));
  return Document(std::move(*state));
}

std::expected<Document, std::string> Document::parse_noting_duplicates(std::string_view text,
                                                                      std::vector<DuplicateMember>& repeated) {
  repeated.clear();
  auto state = parse_state(text, false, &repeated);  // the reference parser lists them itself
  if (!state) return std::unexpected(std::move(state.error()));
  if (!(*state)->tree) {
    const tape_type type = type_at(state->get(), 1);
    if (type == tape_type::START_OBJECT || type == tape_type::START_ARRAY) {
      std::vector<Step> path;
      note_repeated(state->get(), 1, path, repeated);
    }
  }
  return Document(std::move(*state));
}

Node Document::root() const {
  if (state_->tree) return Node(*state_->tree);
  return Node(state_.get(), 1);
}

}  // namespace wrenmoor::json
