#include "commands/args.h"

#include <fmt/format.h>

namespace wrenmoor {

Rejection Args::refusal(std::string_view key, std::string_view reason) const {
  return Rejection::text(fmt::format("invalid args `{}` for command `{}`: {}", key, call_.name(), reason));
}

ArgResult<std::optional<json::Node>> Args::lookup(std::string_view key, bool required) const {
  if (call_.has_bytes()) {
    return std::unexpected(refusal(
        key, fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                         call_.name(), key)));
  }
  std::optional<json::Node> v = call_.member(key);
  if (!v && required) {
    return std::unexpected(refusal(key, fmt::format("command {} missing required key {}", call_.name(), key)));
  }
  return v;
}

std::optional<Rejection> Args::duplicate_refusal(std::string_view key, bool names_are_keys) const {
  const json::DuplicateMember* d = call_.duplicate_under(key, names_are_keys);
  if (!d) return std::nullopt;
  return refusal(key, fmt::format("duplicate field `{}`", d->name));
}

ArgResult<std::string> Args::text(std::string_view key) const { return required(key, json::read_string); }

ArgResult<std::optional<std::string>> Args::optional_text(std::string_view key) const {
  return optional(key, json::read_string);
}

ArgResult<bool> Args::flag(std::string_view key) const {
  auto v = optional(key, json::read_bool);
  if (!v) return std::unexpected(std::move(v.error()));
  return v->value_or(false);
}

ArgResult<std::optional<std::int32_t>> Args::optional_int(std::string_view key) const {
  return optional(key, json::read_i32);
}

ArgResult<std::uint64_t> Args::uint(std::string_view key) const { return required(key, json::read_u64); }

ArgResult<std::uint32_t> Args::u32(std::string_view key) const { return required(key, json::read_u32); }

static json::Result<std::vector<std::string>> read_strings(const json::Node& v) {
  return json::read_vector(v, json::read_string);
}

ArgResult<std::vector<std::string>> Args::texts(std::string_view key) const { return required(key, read_strings); }

ArgResult<std::optional<std::vector<std::string>>> Args::optional_texts(std::string_view key) const {
  return optional(key, read_strings);
}

}  // namespace wrenmoor
