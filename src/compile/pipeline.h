#pragma once
// One compile: the request's settings bounded, the documents selected, the
// job handed to the writer of the format. Reads the project only and writes
// nothing to disk.
#include <string>

#include "base/error.h"
#include "compile/job.h"
#include "compile/settings.h"
#include "project/model/project.h"

namespace wrenmoor {

// The whole output file's bytes.
AppResult<std::string> compile_manuscript(const Project& project, const CompileRequest& request);

// The writer of the job's format.
AppResult<std::string> write_compiled(const CompileJob& job, CompileFormat format);

}  // namespace wrenmoor
