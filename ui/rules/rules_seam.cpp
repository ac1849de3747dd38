// Stand-ins for the calls of rules_seams.h: the pages, dialogs and previews
// they reach are not built yet, so each does nothing. Remove a stand-in when
// its owner defines the function.
#include "ui/rules/rules_seams.h"

