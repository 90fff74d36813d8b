#include "commands/message.h"

#include "base/base64.h"


namespace wrenmoor {

std::expected<json::ParsedText, std::string> parse_message(std::string_view text) {
  auto parsed = json::parse_noting_duplicates(text);
  if (!parsed) return std::unexpected("the call is not JSON: " + parsed.error());
  if (!parsed->value.is_object()) return std::unexpected(std::string("the call is not a JSON object"));
  return parsed;
}

std::expected<CommandCall, std::string> call_from_message(json::ParsedText message, CommandCall::Responder responder) {
  json::Value& value = message.value;
  auto cmd = value.find("cmd");
  if (cmd == value.end() || !cmd->is_string()) {
    return std::unexpected(std::string("the call has no \"cmd\" with the command name"));
  }
  std::string name = cmd->get<std::string>();
  if (auto bytes = value.find("bytes"); bytes != value.end()) {
    if (!bytes->is_string()) return std::unexpected(std::string("the call's \"bytes\" must be a Base64 text"));
    auto decoded = base64_decode(bytes->get_ref<const std::string&>());
    if (!decoded) return std::unexpected("the call's \"bytes\" are not Base64: " + decoded.error());
    return CommandCall(std::move(name), std::move(*decoded), std::move(responder));
  }
  json::Value args = json::Value::object();
  if (auto found = value.find("args"); found != value.end() && !found->is_null()) {
    // Every command reads its arguments by name; a record that a Part also
    // takes as an array sits under one of those names.
    if (!found->is_object()) return std::unexpected(std::string("the call's \"args\" must be an object"));
    args = std::move(*found);
  }
  // Keep the repeated names found inside the arguments, relative to them.
  std::vector<json::DuplicateMember> duplicates;
  for (auto& d : message.duplicates) {
    std::string_view p = d.object_pointer;
    if (p == "/args" || p.starts_with("/args/")) {
      duplicates.push_back({std::string(p.substr(5)), std::move(d.name)});
    }
  }
  return CommandCall(std::move(name), std::move(args), std::move(responder), std::move(duplicates));
}

}  // namespace wrenmoor
