#pragma once
// Read-only views of parsed JSON, the input of every typed reader. A Node
// shows either a value tree (json::Value, as built by code or for a call's
// arguments) or a value inside a Document, the parser's own form of a text,
// which readers walk without a tree being built or freed.
//
// Both read alike: an object shows each member name once, in the place where
// it first stood, with the value it was last given.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace wrenmoor::json {

class Document;
struct DocumentState;

class Node {
 public:
  Node(const Value& value) noexcept : value_(&value) {}  // NOLINT: implicit on purpose
  Node() noexcept;                                        // null

  Value::value_t type() const;
  bool is_null() const { return type() == Value::value_t::null; }
  bool is_boolean() const { return type() == Value::value_t::boolean; }
  bool is_string() const { return type() == Value::value_t::string; }
  bool is_array() const { return type() == Value::value_t::array; }
  bool is_object() const { return type() == Value::value_t::object; }
  bool is_number() const { return is_number_integer() || is_number_float(); }
  // Signed or unsigned, as for json::Value.
  bool is_number_integer() const {
    const auto t = type();
    return t == Value::value_t::number_integer || t == Value::value_t::number_unsigned;
  }
  bool is_number_unsigned() const { return type() == Value::value_t::number_unsigned; }
  bool is_number_float() const { return type() == Value::value_t::number_float; }

  // The scalar itself; the caller has checked its type.
  bool get_bool() const;
  std::int64_t get_i64() const;
  std::uint64_t get_u64() const;
  double get_f64() const;  // any number
  std::string_view get_string() const;

  // Array elements or distinct object members; 0 for null, 1 for a scalar.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

  // The array element at `index` (< size()).
  Node operator[](std::size_t index) const;
  // The object member of that name.
  std::optional<Node> find(std::string_view name) const;

  class Elements;
  class Members;
  // The elements of an array, in order.
  Elements elements() const;
  // The members of an object: each name once, first place, last value.
  Members members() const;

  // Whether both show the same value in the same place (not: equal values).
  bool same_place(const Node& other) const {
    return value_ == other.value_ && document_ == other.document_ && index_ == other.index_;
  }

  // The same value as a tree, for readers written against json::Value; a
  // Document's node is converted once and kept as long as the Document.
  operator const Value&() const;  // NOLINT: implicit on purpose

 private:
  friend class Document;
  Node(const DocumentState* document, std::uint32_t index) noexcept : document_(document), index_(index) {}

  const Value* value_ = nullptr;
  const DocumentState* document_ = nullptr;
  std::uint32_t index_ = 0;  // the value's place in the document
};

class Node::Elements {
 public:
  class iterator {
   public:
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    Node operator*() const;
    iterator& operator++();
    bool operator==(const iterator& other) const { return position_ == other.position_; }

   private:
    friend class Elements;
    iterator(Node array, std::size_t position) : array_(array), position_(position) {}
    Node array_;
    std::size_t position_;  // a tree's index, or a document's place
  };

  iterator begin() const;
  iterator end() const;

 private:
  friend class Node;
  explicit Elements(Node array) : array_(array) {}
  Node array_;
};

class Node::Members {
 public:
  struct Member {
    std::string_view key;
    Node value;
  };
  class iterator {
   public:
    using value_type = Member;
    using difference_type = std::ptrdiff_t;
    Member operator*() const;
    iterator& operator++();
    bool operator==(const iterator& other) const { return position_ == other.position_; }

   private:
    friend class Members;
    iterator(Node object, std::size_t position) : object_(object), position_(position) {}
    void skip_repeated();
    Node object_;
    std::size_t position_;  // a tree's index, or the place of a document's member name
  };

  iterator begin() const;
  iterator end() const;

 private:
  friend class Node;
  explicit Members(Node object) : object_(object) {}
  Node object_;
};

// The parser's form of one JSON text, read through root(). Nodes of a
// Document stay valid while it lives, also when it is moved.
class Document {
 public:
  // Extra bytes that a text handed to parse_padded must have readable behind it.
  static constexpr std::size_t kPadding = 64;

  // Refusals as json::parse gives them.
  static std::expected<Document, std::string> parse(std::string_view text);
  // The same for a text whose buffer holds kPadding more readable bytes
  // (their content does not matter), which saves copying it.
  static std::expected<Document, std::string> parse_padded(std::string_view text);
  // As parse, also listing the repeated member names as parse_noting_duplicates does.
  static std::expected<Document, std::string> parse_noting_duplicates(std::string_view text,
                                                                     std::vector<DuplicateMember>& repeated);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Node root() const;

 private:
  explicit Document(std::unique_ptr<DocumentState> state);
  std::unique_ptr<DocumentState> state_;
};

}  // namespace wrenmoor::json
