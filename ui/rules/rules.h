// The settings rules' step a document sheet runs when it opens: the
// conflicts resolved at start (the solver). The other opening steps are
// declared by their units (items.h, enable.h, availability.h, hardrules.h,
// zoom.h).
#pragma once
#include "ui/rules/solver.h"
