// Placeholder until the registry store lands.
#include "win/platctl.h"
extern "C" void PlatUseMemoryRegistry(void) {}
