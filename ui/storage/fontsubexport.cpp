// Hands the user's font-substitution pairs to the graphics module: at the
// start of each document the stored list becomes a block of FontSubPair rows.
#include <cstdlib>
#include <cstring>

#include "settings/devmode.h"
#include "settings/escapes.h"
#include "ui/storage/lists.h"
#include "ui/storage/userregistry.h"

static_assert(sizeof(FontSubPair) == kEscFontSubRowBytes);
static_assert(kFontSubPairs <= static_cast<int>(kEscFontSubRowsMax));

namespace {

constexpr size_t kFontUseFlg = DM_OFFSET(base.FontUseFlg);  // the job's font-substitution switch
constexpr size_t kFontSubLink = DM_OFFSET(base.lpFontSubTable);
constexpr uint32_t kRowsHandedOut = 1;  // the token there while rows are handed out

}  // namespace

int ExportFontSubList(uint8_t* devmode, uint8_t** rows) {
  if (rows) *rows = nullptr;
  if (!devmode || !rows) return 0;
  PrepareUserRegistry(devmode + kDmPrivateOffset);
  if (devmode[kFontUseFlg] == 0) return 0;

  WCHAR printer[CCHDEVICENAME + 1];
  ImgGetText(devmode, 0, CCHDEVICENAME, printer, CCHDEVICENAME + 1);
  FontSubTable* t = FontSubCreate();
  if (!t) return 0;
  SchemaSlice slice{};
  FontSubSchemaCreate(&slice);

  int n = 0;
  if (slice.rows && FontSubRegRead(t, &slice, printer) && t->count > 0) {
    // The walk already bounds the count by the pair block; keep the block safe
    // against any other source of the table all the same.
    n = t->count > kFontSubPairs ? kFontSubPairs : t->count;
    auto* out = static_cast<FontSubPair*>(std::calloc(static_cast<size_t>(n), sizeof(FontSubPair)));
    if (out) {
      for (int i = 0; i < n; ++i) {
        out[i].link = static_cast<uint32_t>(i + 1 < n ? i + 1 : 0);
        out[i].pair = t->pairs[i];
      }
      *rows = reinterpret_cast<uint8_t*>(out);
      ImgPutU32(devmode, kFontSubLink, kRowsHandedOut);
    } else {
      n = 0;
    }
  }
  FontSubSchemaFree(&slice.rows);
  FontSubFree(&t);
  return n;
}
