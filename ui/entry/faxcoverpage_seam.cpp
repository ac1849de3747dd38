// Stand-in for the cover-sheet composer until it exists: no cover page is
// drawn, so each batch goes on without one.
#include "ui/entry/faxsend.h"

int PrintFaxCoverPage(const uint8_t*, HDC, const DestRecordWArray*, uint32_t, uint32_t, const FaxSendDate*) {
  return 0;
}
