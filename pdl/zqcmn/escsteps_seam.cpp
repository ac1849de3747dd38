// Stand-in for the tab ordinal of the page plan's tab sheets. Delete this
// file when the index-tab unit defines it.
#include "pdl/zqcmn/escsteps.h"

USHORT TabOrdinal(PDEV*, USHORT) { return 0; }
