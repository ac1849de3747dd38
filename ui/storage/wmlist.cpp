// The watermark list: up to 51 watermarks per user and printer, sixteen of
// them from the factory, and the editor's working watermark.
#include <cstddef>

#include "settings/strres.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"

using namespace liststore;

namespace {

// One row of the factory list.
struct WmFactoryRow {
  uint32_t textId;
  // Holds the name and its ending zero, so a name may have at most 31 units.
  WCHAR typeface[32];
  uint32_t size;
  int32_t angle;
  uint32_t style;
  uint32_t selectColor;
  uint32_t color;
  uint32_t centerX;
  uint32_t centerY;
};

constexpr const char16_t kGothic[] = u"ＭＳ Ｐゴシック";

// Builds a row at compile time: all sixteen share size 72, angle 0, style 1 and color 126, and
// differ only in the text id. The typeface starts zeroed and the loop copies just the name's
// units, so the rest of the array ends the string.
constexpr WmFactoryRow Factory(uint32_t textId) {
  WmFactoryRow r{textId, {}, 72, 0, 1, 0, 126, 0, 0};
  for (size_t i = 0; kGothic[i]; ++i) r.typeface[i] = kGothic[i];
  return r;
}

// 21200 always reads as the empty text: the first watermark has none.
constexpr WmFactoryRow kFactory[kWmFactoryEntries] = {
    Factory(21200), Factory(30002), Factory(30003), Factory(30004), Factory(30005), Factory(30006),
    Factory(30007), Factory(30008), Factory(30009), Factory(30010), Factory(30011), Factory(30012),
    Factory(30013), Factory(30014), Factory(30015), Factory(30016),
};

// The offset is narrowed to 16 bits, so a member must start within the first 65536 bytes of
// WmItem.
#define FIELD(item, member, type) \
  RecordField { item, static_cast<uint16_t>(offsetof(WmItem, member)), sizeof(WmItem::member), type }
constexpr RecordField kEntryFields[] = {
    FIELD(15, text, FT_TEXT),         FIELD(17, font, FT_TEXT),      FIELD(19, style, FT_U32),
    FIELD(21, size, FT_U32),          FIELD(23, angle, FT_U32A),     FIELD(99, selectColor, FT_U32),
    FIELD(25, color, FT_U32),         FIELD(27, centerX, FT_U32),    FIELD(29, centerY, FT_U32),
};
#undef FIELD

// The size reported for item 11; the assertion keeps it from reaching past the end of the table
// struct.
constexpr uint32_t kTableItemSize = 12;
static_assert(sizeof(WmListTable) >= kTableItemSize);

// The numbers come in the order of WmFactoryRow, not of the assignments below. Neighbouring
// integers swapped at a call would still compile.
void FillItem(WmItem* w, const char16_t* text, const WCHAR* typeface, uint32_t size, int32_t angle, uint32_t style,
              uint32_t selectColor, uint32_t color, uint32_t centerX, uint32_t centerY) {
  w->text.Set(text);
  w->font.Set(typeface);
  w->style = style;
  w->size = size;
  w->angle = angle;
  w->selectColor = selectColor;
  w->color = color;
  w->centerX = centerX;
  w->centerY = centerY;
}

// The editor's working watermark starts empty with the factory look.
void WorkDefaults(WmItem* w) {
  // Takes the look of row 0 but passes a literal empty text, so no string resource is needed here.
  const WmFactoryRow& f = kFactory[0];
  FillItem(w, u"", f.typeface, f.size, f.angle, f.style, f.selectColor, f.color, f.centerX, f.centerY);
}

}  // namespace

// Items 11 to 13 address the table, its count and the first entry, and ignore i. Other items are
// looked up in kEntryFields: item 21 with i = 2 gives the address of entries[2] plus the offset of
// size. Returns 0 for an unknown item or a missing table.
int WmListGetField(uint16_t item, int i, uint8_t** addr, uint32_t* size, uint16_t* type, WmListTable* t) {
  if (!t || !t->entries) return 0;
  switch (item) {
    case 11: return FieldOut(addr, size, type, t, kTableItemSize, FT_BLOCK);
    case 12: return FieldOut(addr, size, type, &t->count, sizeof t->count, FT_I16);
    case 13: return FieldOut(addr, size, type, t->entries, sizeof(WmItem), FT_BLOCK);
    default: break;
  }
  const RecordField* f = FindRecordField(kEntryFields, item);
  // The bound is the allocated capacity, not t->count, so entries beyond the current count can be
  // reached too.
  if (!f || i < 0 || i >= kWmEntries) return 0;
  return FieldOut(addr, size, type, reinterpret_cast<uint8_t*>(&t->entries[i]) + f->offset, f->size, f->type);
}

int WmListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int i, uint8_t** addr,
                   uint32_t* size, uint16_t* type, WmListTable* t) {
  // Binds item, i and t, leaving ValueVia a locator with only the three outputs.
  auto locate = [&](uint8_t** fa, uint32_t* fs, uint16_t* ft) {
    return WmListGetField(item, i, fa, fs, ft, t);
  };
  return ValueVia(locate, buf, sizeCell, wantType, addr, size, type);
}

WmListTable* WmListCreate(void) {
  if (!Enabled(LIST_WATERMARK)) return nullptr;
  auto* t = AllocZeroed<WmListTable>();
  if (!t) return nullptr;
  t->entries = AllocZeroed<WmItem>(kWmEntries);
  t->work = AllocZeroed<WmItem>();
  // One of the two blocks may have been allocated, so both are released along with the table.
  if (!t->entries || !t->work) {
    FreeBlock(t->entries);
    FreeBlock(t->work);
    GlobalFree(t);
    return nullptr;
  }
  WorkDefaults(t->work);
  return t;
}

void WmListFree(WmListTable** t) {
  if (!Enabled(LIST_WATERMARK) || !t || !*t) return;
  // The blocks go first, because their pointers live in the table.
  FreeBlock((*t)->entries);
  FreeBlock((*t)->work);
  GlobalFree(*t);
  *t = nullptr;
}

// Copies contents into the blocks dst already owns, so the two tables never share memory. A block
// missing on either side is skipped and the result is still 1.
int WmListCopy(WmListTable* dst, const WmListTable* src) {
  if (!Enabled(LIST_WATERMARK) || !dst || !src || dst == src) return 0;
  dst->count = src->count;
  if (dst->entries && src->entries) std::memcpy(dst->entries, src->entries, kWmEntries * sizeof(WmItem));
  if (dst->work && src->work) *dst->work = *src->work;
  return 1;
}

int WmListRegRead(WmListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_WATERMARK, t, slice, printerName, REGWALK_READ);
}

int WmListRegWrite(WmListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_WATERMARK, t, slice, printerName, REGWALK_WRITE);
}

// Texts come from the counted load of the resource module, which the caller
// holds. Entries beyond the factory ones are left as they are.
int WmListSetDefaults(WmListTable* t) {
  // A disabled list counts as success, while a missing table is a failure.
  if (!Enabled(LIST_WATERMARK)) return 1;
  if (!t || !t->entries) return 0;
  t->count = kWmFactoryEntries;
  for (int i = 0; i < kWmFactoryEntries; ++i) {
    const WmFactoryRow& f = kFactory[i];
    // Texts are fetched at each call, unlike the rest of the row, which is fixed at compile time.
    // The working watermark is not touched.
    FillItem(&t->entries[i], StrGet(f.textId), f.typeface, f.size, f.angle, f.style, f.selectColor, f.color,
             f.centerX, f.centerY);
  }
  return 1;
}

int WmListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWriteDefaults<WmListTable>(LIST_WATERMARK, WmListCreate, WmListSetDefaults, WmListFree, slice,
                                          printerName);
}

// Uses the same kWmListSchema as WmListSchemaCreate, so both start from one set of rows.
uint16_t WmListSchemaCount(SchemaSlice* out) { return MemberSchemaCount(LIST_WATERMARK, kWmListSchema, out); }
void WmListSchemaCreate(SchemaSlice* out) { MemberSchemaCreate(LIST_WATERMARK, kWmListSchema, out); }
void WmListSchemaFree(RegSchemaRt** rows) { SchemaRowsFree(rows); }
