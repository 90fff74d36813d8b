#pragma once
// A call as every transport carries it, one JSON object:
//   {"cmd":"<name>","args":{...}}       arguments (absent or null: none; any
//                                       other value than an object is refused)
//   {"cmd":"<name>","bytes":"<base64>"} a raw-bytes payload
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "commands/call.h"
#include "json/value.h"

namespace wrenmoor {

// Parses a message text; the error is a text for the caller.
std::expected<json::ParsedText, std::string> parse_message(std::string_view text);

// The call of a parsed message; the error is a text for the caller.
std::expected<CommandCall, std::string> call_from_message(json::ParsedText message, CommandCall::Responder responder);

}  // namespace wrenmoor
