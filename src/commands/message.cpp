#include "commands/message.h"

#include <array>
#include <cstdint>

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
    std::optional<Bytes> decoded =
        bytes->is_string() ? decode_base64(bytes->get_ref<const std::string&>()) : std::nullopt;
    if (!decoded) return std::unexpected(std::string("the call's \"bytes\" are not standard Base64"));
    return CommandCall(std::move(name), std::move(*decoded), std::move(responder));
  }
  json::Value args = json::Value::object();
  if (auto found = value.find("args"); found != value.end() && !found->is_null()) args = std::move(*found);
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

std::optional<Bytes> decode_base64(std::string_view text) {
  static constexpr auto kValues = [] {
    std::array<int, 256> v{};
    v.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return v;
  }();
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::string_view group_text = text.substr(i, 4);
    int pad = 0;
    if (i + 4 == text.size()) {
      if (group_text[3] == '=') ++pad;
      if (pad == 1 && group_text[2] == '=') ++pad;
    }
    std::uint32_t group = 0;
    for (int j = 0; j < 4; ++j) {
      int value = 0;
      if (j < 4 - pad) {
        value = kValues[static_cast<unsigned char>(group_text[static_cast<std::size_t>(j)])];
        if (value < 0) return std::nullopt;
      }
      group = group << 6 | static_cast<std::uint32_t>(value);
    }
    // Canonical: the bits that padding drops are zero.
    if ((pad == 1 && (group & 0xff)) || (pad == 2 && (group & 0xffff))) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
}

}  // namespace wrenmoor
