#pragma once
// One command call as the shell delivers it: a name, a payload (an object of
// arguments or raw bytes) and the responder that answers the page once.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/node.h"
#include "json/value.h"
#include "base/error.h"

namespace wrenmoor {

// A refused call: the rejection value, always a JSON string.
struct Rejection {
  std::string value;

  static Rejection text(std::string_view message);
  static Rejection from(const AppError& error) { return {error_to_string(error)}; }
  bool operator==(const Rejection&) const = default;
};

// What a command answers: its reply as compact JSON text, or a rejection.
using Answer = std::expected<std::string, Rejection>;

Answer reject(const AppError& error);

// The envelope the page and the headless driver receive:
// {"ok":<reply>} or {"err":<rejection>}.
std::string answer_envelope(const Answer& answer);

using Bytes = std::vector<std::uint8_t>;

class CommandCall {
 public:
  // Thread-safe when the command answers from a worker.
  using Responder = std::function<void(Answer)>;

  // `duplicates`: members named twice in the argument object or below it,
  // their pointers relative to that object ("" for its top level).
  CommandCall(std::string name, json::Value args, Responder responder,
              std::vector<json::DuplicateMember> duplicates = {});
  // Arguments read straight from a parsed message: `args` is a value of `message`.
  CommandCall(std::string name, json::Document message, json::Node args, Responder responder,
              std::vector<json::DuplicateMember> duplicates = {});
  CommandCall(std::string name, Bytes bytes, Responder responder);

  const std::string& name() const { return name_; }
  bool has_bytes() const { return std::holds_alternative<Bytes>(payload_); }
  // The member `key` of the argument object; nothing when absent (or when the
  // payload is raw bytes or not an object).
  std::optional<json::Node> member(std::string_view key) const;
  // The first member name repeated inside the argument under `key`.
  // With `names_are_keys`, names repeated in that object itself are allowed
  // (a map, whose later value counts), only those deeper down are reported.
  const json::DuplicateMember* duplicate_under(std::string_view key, bool names_are_keys = false) const;

  // Answers the page; only the first answer counts.
  void answer(Answer answer);
  bool answered() const { return !responder_; }

 private:
  std::string name_;
  // The Node shows a value of the Document, which moves with it.
  struct MessageArgs {
    json::Document message;
    json::Node args;
  };
  std::variant<json::Value, MessageArgs, Bytes> payload_;
  Responder responder_;
  std::vector<json::DuplicateMember> duplicates_;
};

}  // namespace wrenmoor
