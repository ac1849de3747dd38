// Stand-in for the export of the font-substitution list until the list unit
// provides it: the user's stored pairs as the graphics module's rows.
#include <cstdlib>
#include <cstring>

#include "settings/devmode.h"
#include "settings/escapes.h"
#include "ui/entry/docevent.h"
#include "ui/storage/lists.h"

int ExportFontSubList(uint8_t* devmode, uint8_t** rows) {
  *rows = nullptr;
  PrepareUserRegistry(devmode + kDmPrivateOffset);
  if (devmode[1411] == 0) return 0;  // font substitution switched off
  WCHAR printer[CCHDEVICENAME + 1];
  ImgGetText(devmode, 0, CCHDEVICENAME, printer, CCHDEVICENAME + 1);
  SchemaSlice slice{};
  FontSubSchemaCreate(&slice);
  FontSubTable* t = FontSubCreate();
  int n = 0;
  if (t && t->pairs && FontSubRegRead(t, &slice, printer) && t->count > 0) {
    n = t->count > kFontSubPairs ? kFontSubPairs : t->count;
    *rows = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(n), kEscFontSubRowBytes));
    if (*rows) {
      for (int i = 0; i < n; ++i) {
        // A link dword (the graphics module fills it), then the two faces.
        std::memcpy(*rows + i * kEscFontSubRowBytes + 4, &t->pairs[i], sizeof(FontSubEntry));
      }
      ImgPutU32(devmode, 1412, 1);  // a token: the rows are handed out beside the image
    } else {
      n = 0;
    }
  }
  FontSubFree(&t);
  FontSubSchemaFree(&slice.rows);
  return n;
}
