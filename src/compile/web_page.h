#pragma once
// The Web Page writer: one self-contained HTML5 page.
#include <string>

#include "compile/job.h"

namespace wrenmoor {

std::string write_web_page(const CompileJob& job);

}  // namespace wrenmoor
