// The document-event chain. Until its handlers exist every event is answered
// as not handled, which lets the print system go on as without a chain.
#include "ui/entry/entry.h"

int RunDocEventChain(HANDLE, HDC, int, ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }
