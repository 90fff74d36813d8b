#pragma once
// Making the binder a tree again once two versions of it have been merged:
// a document may have kept a parent that the other side deleted, or two
// moves may have closed a loop.
#include "project/model/project.h"

namespace wrenmoor {

// Roots lose any parent; a document whose parent is missing or none, or
// which lies on a loop of parents (one document per loop, the first by id),
// goes under the Manuscript root (to the top level when there is none) after
// its new siblings. A document below a gap stays where it is: only the one
// right below it moves. Then every parent's children are numbered 0, 1, 2, ...
void repair_binder(Project& project);

}  // namespace wrenmoor
