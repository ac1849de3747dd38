// The form-overlay settings: the overlay file names the Form overlay page
// lists, the names last used to create and to print a form, and the prompts
// shown at print time.
#include "settings/strres.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"

using namespace liststore;

namespace {

// Manages the form-overlay table: a fixed part with the count and two file names, plus separate
// blocks for the listed names and the prompt records. FormListCreate allocates all three, and the
// other calls fill, copy, look up or store them until FormListFree releases them. Lookups go by
// item number through FormListGetField, and FormListGetValue reaches the same fields through
// ValueVia. Registry reads and writes share one walk, told apart only by a direction flag.
constexpr uint32_t kCaptionStrings[kFormTexts] = {0, 29541, 29542};  // record 0 has none
// Both string arrays are indexed by record number, so their entries must stay in step.
constexpr uint32_t kMessageStrings[kFormTexts] = {29543, 29544, 29545};
// 4096 + 32 + 4, the sum of the three flags.
constexpr uint32_t kDefaultStyle = 4132;  // MB_SYSTEMMODAL | MB_ICONQUESTION | MB_YESNO

constexpr uint32_t kTableItemSize = 1576;
// Item 8 starts at FormListNum and spans 8 bytes, more than the count itself; the second assert
// keeps that span inside the table.
constexpr uint32_t kCountKeyItemSize = 8;
static_assert(sizeof(FormListTable) >= kTableItemSize);
static_assert(sizeof(FormListTable) - offsetof(FormListTable, FormListNum) >= kCountKeyItemSize);

}  // namespace

// The index k selects a name for item 10 and r a prompt record for items 5 to 7; the other items
// ignore both. A table without its name block yields nothing, even for items stored elsewhere.
int FormListGetField(uint16_t item, int k, int r, uint8_t** addr, uint32_t* size, uint16_t* type,
                     FormListTable* t) {
  if (!t || !t->names) return 0;
  switch (item) {
    case 1: return FieldOut(addr, size, type, t, kTableItemSize, FT_BLOCK);
    case 3: return FieldOut(addr, size, type, t->CreateFileName, sizeof t->CreateFileName, FT_TEXT);
    case 4: return FieldOut(addr, size, type, t->PrintFileName, sizeof t->PrintFileName, FT_TEXT);
    case 8: return FieldOut(addr, size, type, &t->FormListNum, kCountKeyItemSize, FT_BLOCK);
    case 9: return FieldOut(addr, size, type, &t->FormListNum, sizeof t->FormListNum, FT_I16);
    case 10:
      if (k < 0 || k >= kFormNames) return 0;
      return FieldOut(addr, size, type, t->names[k], sizeof t->names[k], FT_TEXT);
    case 5:
    case 6:
    case 7: {
      // The prompt block is checked only here, since no other item needs it.
      if (!t->texts || r < 0 || r >= kFormTexts) return 0;
      FormText& f = t->texts[r];
      if (item == 5) return FieldOut(addr, size, type, f.Caption, sizeof f.Caption, FT_TEXT);
      if (item == 6) return FieldOut(addr, size, type, f.Message, sizeof f.Message, FT_TEXT);
      return FieldOut(addr, size, type, &f.Style, sizeof f.Style, FT_U32);
    }
    default: return 0;
  }
}

int FormListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int k, int r, uint8_t** addr,
                     uint32_t* size, uint16_t* type, FormListTable* t) {
  auto locate = [&](uint8_t** fa, uint32_t* fs, uint16_t* ft) {
    return FormListGetField(item, k, r, fa, fs, ft, t);
  };
  return ValueVia(locate, buf, sizeCell, wantType, addr, size, type);
}

FormListTable* FormListCreate(void) {
  if (!Enabled(LIST_FORM)) return nullptr;
  auto* t = AllocZeroed<FormListTable>();
  if (!t) return nullptr;
  // One zeroed block holds all names as fixed-size rows, so names[k] needs no allocation of its
  // own and a single free releases them all.
  t->names = static_cast<WCHAR(*)[kFormNameUnits]>(GlobalAlloc(GPTR, kFormNames * sizeof *t->names));
  t->texts = AllocZeroed<FormText>(kFormTexts);
  // Either block may be the one that failed, so both are released, then the table that holds their
  // addresses.
  if (!t->names || !t->texts) {
    FreeBlock(t->names);
    FreeBlock(t->texts);
    GlobalFree(t);
    return nullptr;
  }
  return t;
}

void FormListFree(FormListTable** t) {
  if (!Enabled(LIST_FORM) || !t || !*t) return;
  // The blocks must go before the table, which holds the only pointers to them used here.
  FreeBlock((*t)->names);
  FreeBlock((*t)->texts);
  GlobalFree(*t);
  *t = nullptr;
}

int FormListCopy(FormListTable* dst, const FormListTable* src) {
  if (!Enabled(LIST_FORM) || !dst || !src || dst == src) return 0;
  // Copied field by field: assigning the whole structure would replace the target's block pointers
  // with the source's, losing the target's blocks and freeing the source's twice.
  std::memcpy(dst->CreateFileName, src->CreateFileName, sizeof dst->CreateFileName);
  std::memcpy(dst->PrintFileName, src->PrintFileName, sizeof dst->PrintFileName);
  dst->FormListNum = src->FormListNum;
  std::memcpy(dst->area, src->area, sizeof dst->area);
  if (dst->names && src->names) std::memcpy(dst->names, src->names, kFormNames * sizeof *dst->names);
  if (dst->texts && src->texts) std::memcpy(dst->texts, src->texts, kFormTexts * sizeof(FormText));
  return 1;
}

int FormListRegRead(FormListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FORM, t, slice, printerName, REGWALK_READ);
}

int FormListRegWrite(FormListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FORM, t, slice, printerName, REGWALK_WRITE);
}

// Texts come from the counted load of the resource module, which the caller holds.
int FormListSetDefaults(FormListTable* t) {
  // A list that is not enabled counts as success, as there is nothing to set.
  if (!Enabled(LIST_FORM)) return 1;
  if (!t || !t->texts) return 0;
  // A count of 0 is enough to empty the list; the name rows and the two last-used file names are
  // not cleared.
  t->FormListNum = 0;
  for (int r = 0; r < kFormTexts; ++r) {
    FormText& f = t->texts[r];
    // String number 0 means no caption, so record 0 keeps the caption it has, which is empty in a
    // newly created table.
    if (kCaptionStrings[r]) CopyText16(f.Caption, kFormTextUnits, StrGet(kCaptionStrings[r]));
    CopyText16(f.Message, kFormTextUnits, StrGet(kMessageStrings[r]));
    f.Style = kDefaultStyle;
  }
  return 1;
}

// Supplies this list's create, fill and free functions, so the shared helper can work without
// knowing the table type's details.
int FormListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWriteDefaults<FormListTable>(LIST_FORM, FormListCreate, FormListSetDefaults, FormListFree, slice,
                                            printerName);
}

uint16_t FormListSchemaCount(SchemaSlice* out) { return MemberSchemaCount(LIST_FORM, kFormListSchema, out); }
// Rows obtained here are to be released through FormListSchemaFree, which takes the address of the
// row pointer.
void FormListSchemaCreate(SchemaSlice* out) { MemberSchemaCreate(LIST_FORM, kFormListSchema, out); }
void FormListSchemaFree(RegSchemaRt** rows) { SchemaRowsFree(rows); }
