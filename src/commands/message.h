#pragma once
// A call as every transport carries it, one JSON object:
//   {"cmd":"<name>","args":{...}}       arguments (absent or null: none; any
//                                       other value than an object is refused)
//   {"cmd":"<name>","bytes":"<base64>"} a raw-bytes payload
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "commands/call.h"
#include "json/node.h"

namespace wrenmoor {

// A parsed message: the parser's document, which the call's arguments are
// read from without a tree of their own, and the names repeated in it.
struct Message {
  json::Document document;
  std::vector<json::DuplicateMember> duplicates;  // in text order

  json::Node root() const { return document.root(); }
};

// Parses a message text; the error is a text for the caller.
std::expected<Message, std::string> parse_message(std::string_view text);

// The call of a parsed message; the error is a text for the caller.
std::expected<CommandCall, std::string> call_from_message(Message message, CommandCall::Responder responder);

}  // namespace wrenmoor
