/*
 * Tidies line ends in the caller's string itself.
 */
#include "compile/text/text_output.h"

namespace wrenmoor {

void finish_text_output(std::string& out) {
  if (out.find('\r') != std::string::npos) {
    // `write` never passes `read`, so the text can shrink in place: "a\r\r\nb" becomes "a\n\nb".
    std::size_t write = 0;
    for (std::size_t read = 0; read < out.size(); ++read) {
      if (out[read] != '\r') {
        out[write++] = out[read];
      } else if (read + 1 >= out.size() || out[read + 1] != '\n') {
        out[write++] = '\n';
      }
    }
    out.resize(write);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  out += '\n';
}

}  // namespace wrenmoor
