#pragma once
// The Word writer: a WordprocessingML package (docx) built in memory, with
// its style sheet computed from the settings, an optional header and footer
// with page numbers, and PNG pictures of the scene-break designs and quote
// marks it uses.
#include <string>

#include "base/error.h"
#include "compile/job.h"

namespace wrenmoor {

// The package's bytes; "cannot draw {id}" when a picture cannot be drawn,
// or the archive writer's failure.
AppResult<std::string> write_docx(const CompileJob& job);

}  // namespace wrenmoor
