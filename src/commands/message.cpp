/*
 * Turns the text of a call into a CommandCall in two steps: parse_message checks that it is a JSON
 * object, and call_from_message then picks the name and the payload. Names repeated in the text
 * travel with the message, so that a command can still learn of those inside its arguments.
 */
#include "commands/message.h"

#include "base/base64.h"


namespace wrenmoor {

std::expected<Message, std::string> parse_message(std::string_view text) {
  std::vector<json::DuplicateMember> duplicates;
  auto document = json::Document::parse_noting_duplicates(text, duplicates);
  if (!document) return std::unexpected("the call is not JSON: " + document.error());
  if (!document->root().is_object()) return std::unexpected(std::string("the call is not a JSON object"));
  return Message{std::move(*document), std::move(duplicates)};
}

std::expected<CommandCall, std::string> call_from_message(Message message, CommandCall::Responder responder) {
  const json::Node value = message.root();
  auto cmd = value.find("cmd");
  if (!cmd || !cmd->is_string()) {
    return std::unexpected(std::string("the call has no \"cmd\" with the command name"));
  }
  std::string name(cmd->get_string());
  // A "bytes" member decides the kind of call: when it is present, "args" is not looked at and no
  // repeated names are passed on.
  if (auto bytes = value.find("bytes")) {
    if (!bytes->is_string()) return std::unexpected(std::string("the call's \"bytes\" must be a Base64 text"));
    auto decoded = base64_decode(bytes->get_string());
    if (!decoded) return std::unexpected("the call's \"bytes\" are not Base64: " + decoded.error());
    return CommandCall(std::move(name), std::move(*decoded), std::move(responder));
  }
  const std::optional<json::Node> args = value.find("args");
  // Every command reads its arguments by name; a record that may also be
  // given as an array sits under one of those names.
  if (args && !args->is_null() && !args->is_object()) {
    return std::unexpected(std::string("the call's \"args\" must be an object"));
  }
  // Keep the repeated names found inside the arguments, relative to them.
  std::vector<json::DuplicateMember> duplicates;
  for (auto& d : message.duplicates) {
    std::string_view p = d.object_pointer;
    if (p == "/args" || p.starts_with("/args/")) {
      // Dropping the five characters of "/args" makes the pointer relative: "/args/event" becomes
      // "/event", and "/args" itself becomes the empty pointer of the root.
      duplicates.push_back({std::string(p.substr(5)), std::move(d.name)});
    }
  }
  if (!args || args->is_null()) {
    // Absent and null arguments both become an empty object, so commands have an object to read
    // from either way.
    return CommandCall(std::move(name), json::Value::object(), std::move(responder), std::move(duplicates));
  }
  return CommandCall(std::move(name), std::move(message.document), *args, std::move(responder), std::move(duplicates));
}

}  // namespace wrenmoor
