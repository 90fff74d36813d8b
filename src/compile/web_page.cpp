/*
 * Renders the body first and then wraps it in a head that carries the language, author, title and
 * style sheet inline. Values that come from the job go into the head through
 * append_html_escaped(), so a quote or angle bracket in a title cannot end the attribute or
 * element around it.
 */
#include "compile/web_page.h"

#include "compile/html_escape.h"
#include "compile/html_items.h"
#include "compile/items.h"

namespace wrenmoor {

std::string write_web_page(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  std::string body;
  if (s.title_page) body = html_title_page(job);
  for (const ManuscriptItem& item : build_manuscript_items(job)) html_item(item, s, body);

  std::string out;
  // The body's size is known by now, so one allocation covers it with some room for the head.
  out.reserve(body.size() + 4096);
  out += "<!DOCTYPE html>\n<html lang=\"";
  append_html_escaped(out, s.language);
  out +=
      "\">\n<head>\n<meta charset=\"utf-8\" />\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
      "<meta name=\"generator\" content=\"Wrenmoor\" />\n";
  if (auto author = printed_author(job)) {
    out += "<meta name=\"author\" content=\"";
    append_html_escaped(out, *author);
    out += "\" />\n";
  }
  out += "<title>";
  append_html_escaped(out, title_or_untitled(job.title));
  out += "</title>\n<style>\n";
  out += html_style_sheet(s, false);
  out += "</style>\n</head>\n<body>\n<main>\n";
  out += body;
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace wrenmoor
