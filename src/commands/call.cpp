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

CommandCall::CommandCall(std::string name, json::Value args, Responder responder)
    : name_(std::move(name)), payload_(std::move(args)), responder_(std::move(responder)) {}

CommandCall::CommandCall(std::string name, Bytes bytes, Responder responder)
    : name_(std::move(name)), payload_(std::move(bytes)), responder_(std::move(responder)) {}

const json::Value* CommandCall::member(std::string_view key) const {
  const auto* args = std::get_if<json::Value>(&payload_);
  if (!args || !args->is_object()) return nullptr;
  auto it = args->find(key);
  return it == args->end() ? nullptr : &*it;
}

void CommandCall::answer(Answer answer) {
  if (!responder_) return;
  auto responder = std::move(responder_);
  responder_ = nullptr;
  responder(std::move(answer));
}

}  // namespace wrenmoor
