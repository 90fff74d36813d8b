#pragma once
// The Plain Text writer: the manuscript as UTF-8 text with line feeds.
#include <string>

#include "compile/job.h"

namespace wrenmoor {

std::string write_plain_text(const CompileJob& job);

}  // namespace wrenmoor
