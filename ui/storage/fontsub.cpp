// The TrueType font substitution list: pairs of a TrueType face and the
// printer-resident font printed in its place.
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"

using namespace liststore;

namespace {

// Builds the factory font pairs at compile time and manages a table of pairs on the heap.
// FontSubCreate makes a table with a separate pair block, which FontSubSetDefaults or
// FontSubRegRead fills, FontSubRegWrite passes to the registry walk and FontSubFree releases.
// Registry calls need a slice prepared by FontSubSchemaCreate, whose rows are released with
// FontSubSchemaFree. When the list is not enabled, creating gives null, copying returns 0 and
// setting defaults reports success without touching anything.
constexpr FontSubDefault Pair(const char16_t* tt, const char16_t* dev) {
  FontSubDefault d{};
  // Stops one unit short of the array, so the zeroed last unit stays as the terminator and a
  // longer name is cut.
  for (int i = 0; i < kFontSubNameUnits - 1 && tt[i]; ++i) d.ttFace[i] = tt[i];
  for (int i = 0; i < kFontSubNameUnits - 1 && dev[i]; ++i) d.devFace[i] = dev[i];
  return d;
}
constexpr FontSubDefault Same(const char16_t* face) { return Pair(face, face); }

// The factory pairs, ended by a row with two empty names.
constexpr FontSubDefault kDefaults[] = {
    Pair(u"ＭＳ Ｐ明朝", u"HGP明朝L"),
    Pair(u"ＭＳ 明朝", u"HG明朝L"),
    Pair(u"ＭＳ Ｐゴシック", u"HGPゴシックB"),
    Pair(u"ＭＳ ゴシック", u"HGゴシックB"),
    Same(u"Albertus Extra Bold"),
    Same(u"Albertus Medium"),
    Same(u"Antique Olive"),
    Same(u"Arial"),
    Same(u"CG Omega"),
    Same(u"CG Times"),
    Same(u"Clarendon Condensed"),
    Same(u"Coronet"),
    Pair(u"Courier New", u"Courier"),
    Same(u"CourierPS"),
    Same(u"Garamond"),
    Same(u"Helvetica"),
    Same(u"Helvetica Narrow"),
    Same(u"ITC Avant Garde Gothic"),
    Same(u"ITC Bookman"),
    Same(u"ITC Zapf Chancery"),
    Same(u"ITC Zapf Dingbats"),
    Same(u"Letter Gothic"),
    Same(u"Marigold"),
    Same(u"New Century Schoolbook"),
    Same(u"Palatino"),
    Same(u"Symbol"),
    Same(u"SymbolPS"),
    Same(u"Times"),
    Same(u"Times New Roman"),
    Same(u"Univers"),
    Same(u"Univers Condensed"),
    Same(u"Wingdings"),
    FontSubDefault{},
};
// 32 pairs and the end row; update the number when a pair is added or removed.
static_assert(sizeof kDefaults / sizeof kDefaults[0] == 33);

// The size reported for item 30 is fixed and need not equal sizeof(FontSubTable); the assert keeps
// the reported bytes inside the structure.
constexpr uint32_t kTableItemSize = 8;
static_assert(sizeof(FontSubTable) >= kTableItemSize);

}  // namespace

int FontSubCountDefaults(void) {
  // Both names must be empty to end the count, so a row with just one name would still be counted.
  int n = 0;
  while (kDefaults[n].ttFace[0] || kDefaults[n].devFace[0]) ++n;
  return n;
}

// Points at static data that the caller must not free; read it up to the empty row or use
// FontSubCountDefaults.
const FontSubDefault* FontSubGetDefaults(void) { return kDefaults; }

// Resolves an item number to a place inside the live table, so the address is good only until
// FontSubFree. The index i matters for items 34 and 36 alone; unknown items and rows out of range
// give 0.
int FontSubGetField(uint16_t item, int i, uint8_t** addr, uint32_t* size, uint16_t* type, FontSubTable* t) {
  if (!t || !t->pairs) return 0;
  switch (item) {
    case 30: return FieldOut(addr, size, type, t, kTableItemSize, FT_BLOCK);
    case 31: return FieldOut(addr, size, type, &t->count, sizeof t->count, FT_I16);
    case 32: return FieldOut(addr, size, type, &t->Index, sizeof t->Index, FT_I16);
    case 34:
    case 36: {
      if (i < 0 || i >= kFontSubPairs) return 0;
      FontSubEntry& e = t->pairs[i];
      return item == 34 ? FieldOut(addr, size, type, e.TTFaceName.b, sizeof e.TTFaceName, FT_TEXT)
                        : FieldOut(addr, size, type, e.DevFaceName.b, sizeof e.DevFaceName, FT_TEXT);
    }
    default: return 0;
  }
}

int FontSubGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int i, uint8_t** addr,
                    uint32_t* size, uint16_t* type, FontSubTable* t) {
  // Binds item, row and table, so that ValueVia needs to know nothing about the layout of this
  // list.
  auto locate = [&](uint8_t** fa, uint32_t* fs, uint16_t* ft) {
    return FontSubGetField(item, i, fa, fs, ft, t);
  };
  return ValueVia(locate, buf, sizeCell, wantType, addr, size, type);
}

FontSubTable* FontSubCreate(void) {
  if (!Enabled(LIST_FONTSUB)) return nullptr;
  auto* t = AllocZeroed<FontSubTable>();
  if (!t) return nullptr;
  t->pairs = AllocZeroed<FontSubEntry>(kFontSubPairs);
  // A table is handed out only with its pair block; if the second allocation fails, the first is
  // undone.
  if (!t->pairs) {
    GlobalFree(t);
    return nullptr;
  }
  return t;
}

void FontSubFree(FontSubTable** t) {
  if (!Enabled(LIST_FONTSUB) || !t || !*t) return;
  // The pair block goes first because its address is held in the table. Clearing the caller's
  // pointer afterwards makes a second call harmless.
  FreeBlock((*t)->pairs);
  GlobalFree(*t);
  *t = nullptr;
}

int FontSubCopy(FontSubTable* dst, const FontSubTable* src) {
  if (!Enabled(LIST_FONTSUB) || !dst || !src || dst == src) return 0;
  dst->count = src->count;
  dst->Index = src->Index;
  // Copies the contents, not the pointer, so each table keeps its own block and can be freed
  // separately. The whole block is copied, whatever the count.
  if (dst->pairs && src->pairs) std::memcpy(dst->pairs, src->pairs, kFontSubPairs * sizeof(FontSubEntry));
  return 1;
}

int FontSubRegRead(FontSubTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FONTSUB, t, slice, printerName, REGWALK_READ);
}

int FontSubRegWrite(FontSubTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FONTSUB, t, slice, printerName, REGWALK_WRITE);
}

int FontSubSetDefaults(FontSubTable* t) {
  if (!Enabled(LIST_FONTSUB)) return 1;
  if (!t || !t->pairs) return 0;
  int n = FontSubCountDefaults();
  // Keeps the loop inside the pair block if the factory list ever outgrows it. Rows from n on are
  // left as they were; count marks where the valid ones end.
  if (n > kFontSubPairs) n = kFontSubPairs;
  t->count = static_cast<uint16_t>(n);
  t->Index = 0;
  for (int i = 0; i < n; ++i) {
    t->pairs[i].TTFaceName.Set(kDefaults[i].ttFace);
    t->pairs[i].DevFaceName.Set(kDefaults[i].devFace);
  }
  return 1;
}

int FontSubWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWriteDefaults<FontSubTable>(LIST_FONTSUB, FontSubCreate, FontSubSetDefaults, FontSubFree, slice,
                                           printerName);
}

uint16_t FontSubSchemaCount(SchemaSlice* out) { return MemberSchemaCount(LIST_FONTSUB, kFontSubSchema, out); }
void FontSubSchemaCreate(SchemaSlice* out) { MemberSchemaCreate(LIST_FONTSUB, kFontSubSchema, out); }
void FontSubSchemaFree(RegSchemaRt** rows) { SchemaRowsFree(rows); }
