#include "sync/lower_case.h"

#include <glib.h>

namespace wrenmoor {

std::string unicode_lower_case(std::string_view text) {
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

}  // namespace wrenmoor
