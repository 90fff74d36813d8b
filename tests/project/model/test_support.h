#pragma once
// Shared helpers of the model tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "json/value.h"
#include "json/write.h"

namespace wrenmoor::test {

inline json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value{};
}

template <class F>
std::string written(F&& write, json::Style style = json::Style::Compact) {
  std::string out;
  json::Writer w(out, style);
  write(w);
  return out;
}

// What a reader answers for a JSON text: its refusal, or "accepted".
template <class F>
std::string refusal(F&& read, std::string_view text) {
  auto r = read(parse(text));
  return r ? std::string("accepted") : r.error();
}

struct RefusalCase {
  std::string input;
  std::string error;
};

template <class F>
void expect_refusals(F&& read, std::initializer_list<RefusalCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(refusal(read, c.input), c.error) << c.input;
}

inline Uuid id(int n) {
  Uuid u;
  u.bytes[15] = static_cast<std::uint8_t>(n);
  u.bytes[6] = 0x40;
  return u;
}

}  // namespace wrenmoor::test
