#pragma once
// Corkboard card positions: tidying a whole corkboard at once.
#include "json/uuid.h"
#include "project/model/project.h"

namespace wrenmoor {

// Every direct child of `folder` loses its stored card position (grandchildren
// keep theirs); the folder itself need not exist. Stamps the project.
void reset_card_positions(Project& project, const Uuid& folder);

}  // namespace wrenmoor
