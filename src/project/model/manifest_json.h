#pragma once
// JSON forms of the manifest, the project configuration and colour
// definitions.
#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "base/error.h"
#include "project/model/manifest.h"

namespace wrenmoor {

void write_manifest(json::Writer& w, const Manifest& manifest);
void write_project_config(json::Writer& w, const ProjectConfig& config);
void write_color_defs(json::Writer& w, const std::vector<ColorDef>& defs);

json::Result<Manifest> manifest_from_value(const json::Node& v);
json::Result<ProjectConfig> project_config_from_value(const json::Node& v);
json::Result<ColorDef> color_def_from_value(const json::Node& v);

// The manifest of a project file: a reader refusal as a serialization
// error, format version 0 as an invalid project file.
AppResult<Manifest> read_manifest_value(const json::Node& v);

}  // namespace wrenmoor
