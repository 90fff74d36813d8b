#include "commands/call.h"

#include "json/write.h"

namespace wrenmoor {

Rejection Rejection::text(std::string_view message) {
  Rejection r;
  json::append_escaped(r.value, message);
  return r;
}

Answer reject(const AppError& error) { return std::unexpected(Rejection::from(error)); }

std::string answer_envelope(const Answer& answer) {
  const std::string& inner = answer ? *answer : answer.error().value;
  std::string out;
  out.reserve(inner.size() + 8);
  out += answer ? "{\"ok\":" : "{\"err\":";
  out += inner;
  out += '}';
  return out;
}

CommandCall::CommandCall(std::string name, json::Value args, Responder responder,
                         std::vector<json::DuplicateMember> duplicates)
    : name_(std::move(name)),
      payload_(std::move(args)),
      responder_(std::move(responder)),
      duplicates_(std::move(duplicates)) {}

CommandCall::CommandCall(std::string name, json::Document message, json::Node args, Responder responder,
                         std::vector<json::DuplicateMember> duplicates)
    : name_(std::move(name)),
      payload_(MessageArgs{std::move(message), args}),
      responder_(std::move(responder)),
      duplicates_(std::move(duplicates)) {}

CommandCall::CommandCall(std::string name, Bytes bytes, Responder responder)
    : name_(std::move(name)), payload_(std::move(bytes)), responder_(std::move(responder)) {}

std::optional<json::Node> CommandCall::member(std::string_view key) const {
  std::optional<json::Node> args;
  if (const auto* tree = std::get_if<json::Value>(&payload_)) args = json::Node(*tree);
  if (const auto* parsed = std::get_if<MessageArgs>(&payload_)) args = parsed->args;
  if (!args || !args->is_object()) return std::nullopt;
  return args->find(key);
}

const json::DuplicateMember* CommandCall::duplicate_under(std::string_view key, bool names_are_keys) const {
  if (duplicates_.empty()) return nullptr;
  // JSON pointer form of the key: '~' as "~0", '/' as "~1".
  std::string prefix = "/";
  for (char c : key) {
    if (c == '~') prefix += "~0";
    else if (c == '/') prefix += "~1";
    else prefix += c;
  }
  for (const auto& d : duplicates_) {
    std::string_view p = d.object_pointer;
    if ((p == prefix && !names_are_keys) || (p.starts_with(prefix) && p.size() > prefix.size() && p[prefix.size()] == '/'))
      return &d;
  }
  return nullptr;
}

void CommandCall::answer(Answer answer) {
  if (!responder_) return;
  auto responder = std::move(responder_);
  responder_ = nullptr;
  responder(std::move(answer));
}

}  // namespace wrenmoor
