// The user-defined paper sizes as printer data: reading, defaults and writing.
#include "settings/udpaper.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "settings/option_engine.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "win/kernel32.h"

namespace {

bool Enabled() { return IsListEnabled(kUdPaperListId) != 0; }

// One stored record: exactly one entry, nothing shorter or longer.
bool ReadStored(HANDLE printer, ULONG_PTR ctx, int n, UdPaperEntry* out) {
  WCHAR name[16];
  UdPaperValueName(n, name, 16);
  UdPaperEntry e{};
  DWORD needed = 0;
  if (ReadPrinterData(printer, ctx, name, reinterpret_cast<BYTE*>(&e), sizeof e, &needed) != 0) return false;
  if (needed != sizeof e) return false;
  *out = e;
  return true;
}

// Factory entry n (1..10) with its name from the resource module (at most 16
// units and a terminator).
void FactoryEntry(int n, UdPaperEntry* e) {
  const UdPaperDefault& d = GetUdPaperDefaults()[n - 1];
  e->width = d.width;
  e->length = d.length;
  e->unit = d.unit;
  e->name.Set(StrGet(d.nameId));
}

bool SameEntry(const UdPaperEntry& a, const UdPaperEntry& b) {
  return a.width == b.width && a.length == b.length && a.unit == b.unit && a.name.Str() == b.name.Str();
}

constexpr RegSchemaDef SchemaRow(uint16_t item, const char* level2, uint16_t first, uint16_t last) {
  RegSchemaDef d{};
  d.itemId = item;
  d.kind = 19;
  for (size_t i = 0; level2 && level2[i]; ++i) d.level2[i] = static_cast<WCHAR>(level2[i]);
  d.first = first;
  d.last = last;
  d.listId = kUdPaperListId;
  return d;
}

// The list's schema: the values "UDPaper%d" 1..10 and the unnamed fields of an
// entry. The rows are not walked in the registry; they give the settings-file
// engine and the default table their items.
const RegSchemaDef kUdPaperSchema[kUdPaperSchemaRows] = {
    SchemaRow(kUdItemList, "UDPaper%d", 1, 10), SchemaRow(kUdItemWidth, nullptr, 1, 1),
    SchemaRow(kUdItemLength, nullptr, 1, 1),   SchemaRow(kUdItemUnit, nullptr, 1, 1),
    SchemaRow(kUdItemName, nullptr, 1, 1),
};

}  // namespace

void UdPaperValueName(int n, WCHAR* name, size_t units) {
  char narrow[16];
  std::snprintf(narrow, sizeof narrow, "UDPaper%d", n);
  size_t i = 0;
  for (; narrow[i] && i + 1 < units; ++i) name[i] = static_cast<WCHAR>(narrow[i]);
  if (units) name[i] = 0;
}

UdPaperList* UdPaperCreate(void) {
  if (!Enabled()) return nullptr;
  return static_cast<UdPaperList*>(GlobalAlloc(GPTR, sizeof(UdPaperList)));
}

void UdPaperFree(UdPaperList** list) {
  if (!list || !*list) return;
  GlobalFree(*list);
  *list = nullptr;
}

int UdPaperReadPrinterData(UdPaperList* list, ULONG_PTR ctx, HANDLE printer) {
  if (!Enabled()) return 1;
  if (!list || !printer) return 0;
  StrDllLoad();
  for (int n = 1; n <= kUdPaperCount; ++n)
    if (!ReadStored(printer, ctx, n, &list->entry[n - 1])) FactoryEntry(n, &list->entry[n - 1]);
  StrDllUnload();
  return 1;
}

int UdPaperWritePrinterData(const UdPaperList* list, ULONG_PTR ctx, HANDLE printer) {
  if (!Enabled()) return 1;
  if (!list || !printer) return 0;
  StrDllLoad();
  int written = 1;
  for (int n = 1; written && n <= kUdPaperCount; ++n) {
    const UdPaperEntry& e = list->entry[n - 1];
    // What a read gives: the stored record, or the factory entry in its place.
    UdPaperEntry held{};
    if (!ReadStored(printer, ctx, n, &held)) FactoryEntry(n, &held);
    if (SameEntry(held, e)) continue;
    WCHAR name[16];
    UdPaperValueName(n, name, 16);
    written = WritePrinterData(printer, ctx, name, reinterpret_cast<const BYTE*>(&e), sizeof e, REG_BINARY) ? 1 : 0;
  }
  StrDllUnload();
  return written;
}

int UdPaperDataRead(UdPaperList* list, SchemaSlice* schema, HANDLE printer) {
  if (!Enabled()) return 1;
  if (!list || !schema || !printer) return 0;
  UdPaperReadPrinterData(list, 0, printer);
  return 1;
}

int UdPaperDataWrite(UdPaperList* list, SchemaSlice* schema, HANDLE printer) {
  if (!Enabled()) return 1;
  if (!list || !schema || !printer) return 0;
  return UdPaperWritePrinterData(list, 0, printer);
}

BOOL CanWriteUdPapers(const UiContext* ctx) {
  if (!ctx || !ctx->printerName) return TRUE;
  bool network = ctx->printerName[0] == u'\\' && ctx->printerName[1] == u'\\';
  return network && ctx->titleSuffixFlag ? FALSE : TRUE;
}

void UdPaperSchemaCount(SchemaSlice* slice) {
  if (slice) slice->count = Enabled() ? kUdPaperSchemaRows : 0;
}

void UdPaperSchemaCreate(SchemaSlice* slice) {
  if (!slice) return;
  UdPaperSchemaCount(slice);
  if (slice->count == 0) return;
  auto* rows = static_cast<RegSchemaRt*>(GlobalAlloc(GPTR, (slice->count + 1u) * sizeof(RegSchemaRt)));
  if (!rows) return;
  for (uint16_t i = 0; i <= slice->count; ++i) {
    if (i < slice->count) rows[i].def = kUdPaperSchema[i];
    rows[i].descIndex = rows[i].ownIndex = rows[i].keyIndex = kNoIndex;
  }
  // No row of this list holds the count of another.
  slice->rows = rows;
}

void UdPaperSchemaFree(RegSchemaRt** rows) {
  if (!rows || !*rows) return;
  GlobalFree(*rows);
  *rows = nullptr;
}
