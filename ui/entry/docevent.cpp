// The document-event chain. Until its handlers exist every event is answered
// as not handled, which lets the print system go on as without a chain; only
// the end of the document is reported to the graphics module, which closes the
// job stream only for a document that really ended.
#include "settings/escapes.h"
#include "ui/entry/entry.h"
#include "win/wingdi.h"

int RunDocEventChain(HANDLE, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  if ((iEsc & 0xFFFF) == DOCUMENTEVENT_ENDDOC) {
    ExtEscape(hdc, static_cast<int>(ESC_FAX_END_DOC), 0, nullptr, 0, nullptr);
    return DOCUMENTEVENT_SUCCESS;
  }
  return DOCUMENTEVENT_UNSUPPORTED;
}
