// Stand-in for the per-user registry check of a printer until the printer
// housekeeping exists: the lists a user has stored are left as they are.
#include <cstdint>

void PrepareUserRegistry(uint8_t*) {}
