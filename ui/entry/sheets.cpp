// The property-sheet bodies. The sheets themselves are not built yet: both
// bodies write their entry line and refuse, so the host opens no sheet.
#include "ui/entry/entry.h"

LONG QX_DrvDevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) {
  WriteEntryLine(u"QX_DrvDevicePropertySheets");
  return -1;
}

LONG QX_DrvDocumentPropertySheets(PPROPSHEETUI_INFO, LPARAM) {
  WriteEntryLine(u"QX_DrvDocumentPropertySheets");
  return -1;
}
