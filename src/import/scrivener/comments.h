#pragma once
// A binder item's comments file (content.comments): the texts of the
// comments and footnotes that "scrivcmt://" fields anchor in its RTF.
#include <string_view>

#include "import/rtf/rtf_reader.h"

namespace wrenmoor::scrivener {

// Each <Comment ID="…" Footnote="Yes|No" Date="…"> with its text (RTF or
// plain). A file that is no XML gives none.
rtf::LinkedNotes read_comments_file(std::string_view bytes);

}  // namespace wrenmoor::scrivener
