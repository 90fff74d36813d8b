/*
 * Finds the folder's children by scanning the project's whole document map, and stamps even
 * without a match.
 */
#include "organization/card_positions.h"

namespace wrenmoor {

void reset_card_positions(Project& project, const Uuid& folder) {
  for (auto& [id, document] : project.documents) {
    if (document.parent == folder) document.card_pos.reset();
  }
  project.manifest.modified_at = Timestamp::now();
}

}  // namespace wrenmoor
