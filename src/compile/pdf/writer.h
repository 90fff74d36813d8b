#pragma once
// The PDF writer: the manuscript typeset on pages (title page, running
// header, page numbers, scene-break designs and quote boxes) and written as
// one PDF 1.4 file. It cannot fail.
#include <string>

#include "compile/job.h"
#include "json/time.h"

namespace wrenmoor {

// `created` is the file's creation time.
std::string write_pdf(const CompileJob& job, Timestamp created);

}  // namespace wrenmoor
