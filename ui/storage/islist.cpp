// The inter-sheet lists: ten named lists of up to 128 insert rows, each with
// its tab-paper settings, the last tab-text dialog settings and the working
// state of the Covers and insert sheets page.
#include <cstddef>

#include "settings/option_ids.h"
#include "settings/strres.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"

using namespace liststore;

namespace {

// Manages a table of named insert lists, where each list owns four blocks: rows, tab-paper
// settings, tab-text settings and raw working state. ISListCreate builds the whole tree or
// nothing, and ISListFree takes it down from the inside out. Item numbers lead to fields through
// ISListGetField, partly by direct cases and partly by the offset tables below. Defaults come from
// the resource module, and registry traffic goes through the shared walk with a slice from
// ISListSchemaCreate.
constexpr uint32_t kFirstNameString = 28587;  // names of lists 1..10

// Takes offset and size from the same member, so a table row follows the structure when a member
// moves or changes size; only the type code must be kept right by hand.
#define FIELD(item, rec, member, type) \
  RecordField { item, static_cast<uint16_t>(offsetof(rec, member)), sizeof(rec::member), type }

// Items 43..56: fields of a row.
constexpr RecordField kRowFields[] = {
    FIELD(43, InsertEntry, Page, FT_TEXT),
    FIELD(44, InsertEntry, Tray, FT_I16),
    FIELD(45, InsertEntry, Type, FT_I16),
    FIELD(46, InsertEntry, Stat, FT_U16),
    FIELD(47, InsertEntry, Binding, FT_I16),
    FIELD(48, InsertEntry, PrnTabIndex, FT_I16),
    FIELD(49, InsertEntry, TabText, FT_TEXT),
    FIELD(50, InsertEntry, PrnTabIndexNo, FT_I16),
    FIELD(51, InsertEntry, TabIndexAutoNo, FT_U32B),
    FIELD(52, InsertEntry, TabTextOrient, FT_I16),
    FIELD(53, InsertEntry, TabTextAlign, FT_I16),
    FIELD(54, InsertEntry, TabTextFontName, FT_TEXT),
    FIELD(55, InsertEntry, TabTextFontStyle, FT_I16),
    FIELD(56, InsertEntry, TabTextFontSize, FT_I16),
};
// Items 58..62: fields of the tab-text settings.
constexpr RecordField kTabTextFields[] = {
    FIELD(58, TabTextSetting, TabTextOrient, FT_I16),
    FIELD(59, TabTextSetting, TabTextAlign, FT_I16),
    FIELD(60, TabTextSetting, TabTextFontName, FT_TEXT),
    FIELD(61, TabTextSetting, TabTextFontStyle, FT_I16),
    FIELD(62, TabTextSetting, TabTextFontSize, FT_I16),
};
// Items 64..69: fields of the tab-paper settings.
constexpr RecordField kTabSettingFields[] = {
    FIELD(64, TabSettingRec, TabPaperSize, FT_I16),
    FIELD(65, TabSettingRec, TabIndexNum, FT_U8),
    FIELD(66, TabSettingRec, TabTopMargin, FT_U8),
    FIELD(67, TabSettingRec, TabBottomMargin, FT_U8),
    FIELD(68, TabSettingRec, TabIndexSpace, FT_U8),
    FIELD(69, TabSettingRec, TabTextPosition, FT_I16),
};
#undef FIELD

// Sizes the item lookup reports for the table and for one named list.
constexpr uint32_t kTableItemSize = 8;
// Item 38 reports this fixed size, which may be smaller than the structure but, by the assert,
// never larger.
constexpr uint32_t kNamedListItemSize = 60;
static_assert(sizeof(ISListTable) >= kTableItemSize);
static_assert(sizeof(ISNamedList) >= kNamedListItemSize);

// Turns a field description into an address within the given record. A null description or a
// record block that is absent gives 0, so callers need not test either first.
int LocateIn(const RecordField* f, const void* record, uint8_t** addr, uint32_t* size, uint16_t* type) {
  if (!f || !record) return 0;
  return FieldOut(addr, size, type, static_cast<const uint8_t*>(record) + f->offset, f->size, f->type);
}

// Also used on a half-built table, so the blocks of a list may be null. It relies on the list
// array having been zeroed when allocated; otherwise the pointers of lists not yet reached would
// be garbage.
void FreeLists(ISNamedList* lists) {
  if (!lists) return;
  for (int n = 0; n < kISListCount; ++n) {
    FreeBlock(lists[n].rows);
    FreeBlock(lists[n].tabSetting);
    FreeBlock(lists[n].tabText);
    FreeBlock(lists[n].work);
  }
  // Last, because the array holds the pointers released in the loop.
  GlobalFree(lists);
}

}  // namespace

// The index n selects the list and p the row, both from 0. Item 49 with n = 2 and p = 5 passes the
// range checks, skips the switch and both settings tables, and ends at lists[2].rows[5].TabText.
// The address points into the live table and is lost when the table is freed.
int ISListGetField(uint16_t item, int n, int p, uint8_t** addr, uint32_t* size, uint16_t* type, ISListTable* t) {
  if (!t || !t->lists) return 0;
  // Items 37 and 38 are answered before n is checked, so they work with any list index; 38 gives
  // the start of the list array.
  if (item == 37) return FieldOut(addr, size, type, t, kTableItemSize, FT_BLOCK);
  if (item == 38) return FieldOut(addr, size, type, t->lists, kNamedListItemSize, FT_BLOCK);
  // Limits the item to 39..69, which lets the tests below use open-ended ranges.
  if (item < 39 || item > 69 || n < 0 || n >= kISListCount) return 0;
  ISNamedList& l = t->lists[n];
  switch (item) {
    case 39: return FieldOut(addr, size, type, l.name, sizeof l.name, FT_TEXT);
    case 40: return FieldOut(addr, size, type, &l.pageCount, sizeof l.pageCount, FT_I16);
    case 41: return FieldOut(addr, size, type, &l.Mixplex, sizeof l.Mixplex, FT_I16);
    case 57: return l.tabText ? FieldOut(addr, size, type, l.tabText, sizeof(TabTextSetting), FT_BLOCK) : 0;
    case 63: return l.tabSetting ? FieldOut(addr, size, type, l.tabSetting, sizeof(TabSettingRec), FT_BLOCK) : 0;
    default: break;
  }
  if (item >= 58 && item <= 62) return LocateIn(FindRecordField(kTabTextFields, item), l.tabText, addr, size, type);
  // Only 64 to 69 can arrive here: 63 was answered in the switch and anything above 69 was
  // refused.
  if (item >= 64) return LocateIn(FindRecordField(kTabSettingFields, item), l.tabSetting, addr, size, type);
  // Items 42..56: a row and its fields.
  if (p < 0 || p >= kISPageRows || !l.rows) return 0;
  // Rows are reachable up to kISPageRows whatever pageCount says, so a row past the count can be
  // filled before the count is raised.
  InsertEntry* row = &l.rows[p];
  if (item == 42) return FieldOut(addr, size, type, row, sizeof(InsertEntry), FT_BLOCK);
  return LocateIn(FindRecordField(kRowFields, item), row, addr, size, type);
}

int ISListGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, int n, int p, uint8_t** addr,
                   uint32_t* size, uint16_t* type, ISListTable* t) {
  // Fixes the item and both indexes, leaving ValueVia only the three outputs to ask for.
  auto locate = [&](uint8_t** fa, uint32_t* fs, uint16_t* ft) {
    return ISListGetField(item, n, p, fa, fs, ft, t);
  };
  return ValueVia(locate, buf, sizeCell, wantType, addr, size, type);
}

ISListTable* ISListCreate(void) {
  if (!Enabled(LIST_INTERSHEET)) return nullptr;
  auto* t = AllocZeroed<ISListTable>();
  if (!t) return nullptr;
  t->lists = AllocZeroed<ISNamedList>(kISListCount);
  bool ok = t->lists != nullptr;
  // The loop ends at the first failed allocation; ok then sends the partly built tree to the
  // clean-up below.
  for (int n = 0; ok && n < kISListCount; ++n) {
    ISNamedList& l = t->lists[n];
    l.rows = AllocZeroed<InsertEntry>(kISPageRows);
    l.tabSetting = AllocZeroed<TabSettingRec>();
    l.tabText = AllocZeroed<TabTextSetting>();
    l.work = AllocZeroed<uint8_t>(kISWorkSize);
    ok = l.rows && l.tabSetting && l.tabText && l.work;
  }
  // FreeLists accepts a null array, so this one path covers a failure of the array itself and of
  // any block within it.
  if (!ok) {
    FreeLists(t->lists);
    GlobalFree(t);
    return nullptr;
  }
  return t;
}

void ISListFree(ISListTable** t) {
  // Does nothing for a null table, and the caller's pointer is cleared at the end, so a repeated
  // call has no effect.
  if (!Enabled(LIST_INTERSHEET) || !t || !*t) return;
  FreeLists((*t)->lists);
  GlobalFree(*t);
  *t = nullptr;
}

// Both blocks must hold kISPageRows rows, since all are copied and not just those in use. Equal
// pointers are skipped because memcpy does not allow overlapping blocks.
void ISListCopyPages(InsertEntry* dst, const InsertEntry* src) {
  if (dst && src && dst != src) std::memcpy(dst, src, kISPageRows * sizeof(InsertEntry));
}

// Copies into blocks the target already owns and allocates nothing. The pointers themselves are
// never copied, so both tables stay independent and each is freed on its own.
int ISListCopy(ISListTable* dst, const ISListTable* src) {
  if (!Enabled(LIST_INTERSHEET) || !dst || !src || !dst->lists || !src->lists || dst == src) return 0;
  for (int n = 0; n < kISListCount; ++n) {
    ISNamedList& d = dst->lists[n];
    const ISNamedList& s = src->lists[n];
    std::memcpy(d.name, s.name, sizeof d.name);
    d.pageCount = s.pageCount;
    d.Mixplex = s.Mixplex;
    ISListCopyPages(d.rows, s.rows);
    // A block absent on either side is skipped, and the target keeps what it had there.
    if (d.tabSetting && s.tabSetting) *d.tabSetting = *s.tabSetting;
    if (d.tabText && s.tabText) *d.tabText = *s.tabText;
    if (d.work && s.work) std::memcpy(d.work, s.work, kISWorkSize);
  }
  dst->zero = src->zero;
  return 1;
}

int ISListRegRead(ISListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  // Differs from ISListRegWrite only in the direction flag, so both follow the same schema rows.
  return MemberWalk(LIST_INTERSHEET, t, slice, printerName, REGWALK_READ);
}

int ISListRegWrite(ISListTable* t, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_INTERSHEET, t, slice, printerName, REGWALK_WRITE);
}

int ISListSetDefaults(ISListTable* t) {
  if (!Enabled(LIST_INTERSHEET)) return 1;
  if (!t || !t->lists) return 0;
  StrDllHandle h = StrDllOpen();
  // Both the handle and the module behind it must be there before strings are loaded.
  bool haveModule = h && *h;
  for (int n = 0; n < kISListCount; ++n) {
    ISNamedList& l = t->lists[n];
    // Cleared first, so the name is empty rather than stale when the module is absent.
    std::memset(l.name, 0, sizeof l.name);
    // String numbers run in list order: n = 0 loads 28587 and n = 9 loads 28596, so the names must
    // stay consecutive in the resources.
    if (haveModule) LoadModuleString(*h, kFirstNameString + n, l.name, kISNameUnits);  // 16 characters at most
    l.Mixplex = static_cast<uint16_t>(OptGetDefault(h, kOptMixplex));
    // The count alone empties the list; old row contents, the tab-text settings and the working
    // state stay untouched.
    l.pageCount = 0;
    // Without the module the tab-paper settings keep their present values.
    if (haveModule && l.tabSetting) {
      TabSettingRec& ts = *l.tabSetting;
      ts.TabPaperSize = static_cast<uint16_t>(OptGetDefault(h, kOptTabPaperSize));
      // The casts narrow each default to its field: this one and the margins and spacing below
      // must fit 0..255, while the paper size has 16 bits and the text position is signed.
      ts.TabIndexNum = static_cast<uint8_t>(OptGetDefault(h, kOptTabIndexNum));
      ts.TabTopMargin = static_cast<uint8_t>(OptGetDefault(h, kOptTabTopMargin));
      ts.TabBottomMargin = static_cast<uint8_t>(OptGetDefault(h, kOptTabBottomMargin));
      ts.TabIndexSpace = static_cast<uint8_t>(OptGetDefault(h, kOptTabIndexSpace));
      ts.TabTextPosition = static_cast<int16_t>(OptGetDefault(h, kOptTabTextPosition));
    }
  }
  // One open serves all the lists, so the close comes after the loop.
  StrDllClose(h);
  return 1;
}

int ISListWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName) {
  // The functions are passed in the order create, fill, free, the same three a caller would use by
  // hand.
  return MemberWriteDefaults<ISListTable>(LIST_INTERSHEET, ISListCreate, ISListSetDefaults, ISListFree, slice,
                                          printerName);
}

uint16_t ISListSchemaCount(SchemaSlice* out) { return MemberSchemaCount(LIST_INTERSHEET, kISListSchema, out); }
// The slice filled here is what ISListRegRead, ISListRegWrite and ISListWriteDefaults take;
// release its rows with ISListSchemaFree once they are done.
void ISListSchemaCreate(SchemaSlice* out) { MemberSchemaCreate(LIST_INTERSHEET, kISListSchema, out); }
void ISListSchemaFree(RegSchemaRt** rows) { SchemaRowsFree(rows); }
