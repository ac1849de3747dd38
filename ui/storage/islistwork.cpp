// The inter-sheet lists inside a settings object: tab-paper settings and the
// working copy of the current named list.
#include "ui/storage/islistwork.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "settings/byteimage.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/oswrap.h"
#include "ui/storage/lists.h"

namespace {

// Moves inter-sheet settings between the named lists of a settings object's list group and the
// parameters that its pages edit. The load functions copy from the list to the object and the
// store functions copy back, both picking the list by InterSheetListData_nCurrent, which counts
// from 1 while the array counts from 0. Edits therefore reach a named list only through a store
// made while nCurrent still names it. The transfers check the product feature first, but tab
// numbering works on the working table alone and does not.
bool ListsOn() { return CheckFeature(FEATURE_INSERT_LISTS) != 0; }

ISNamedList* NamedLists(const UiContext* ctx) {
  if (!ctx || !ctx->listGroup || !ctx->listGroup->interSheet) return nullptr;
  return ctx->listGroup->interSheet->lists;
}

// Makes `value` the current choice of a list when the list offers it.
void SelectChoice(OptionList* list, uint16_t value) {
  if (!list) return;
  const OptionItem* items = list->Items();
  // The first matching item wins. Value and index are set together so that both keep naming the
  // same item; without a match neither changes.
  for (uint16_t i = 0; i < list->count; ++i) {
    if (items[i].value != value) continue;
    list->current = value;
    list->currentIndex = i;
    return;
  }
}

}  // namespace

void GetTabSettings(const UiContext* ctx, TabSettingRec* out) {
  if (!ListsOn() || !ctx || !out) return;
  if (ctx->lpTabPaperSize) out->TabPaperSize = ctx->lpTabPaperSize->current;
  if (ctx->lpTabIndexNum) out->TabIndexNum = static_cast<uint8_t>(ctx->lpTabIndexNum->current);
  out->TabTopMargin = static_cast<uint8_t>(ctx->TabTopMargin.current);
  out->TabBottomMargin = static_cast<uint8_t>(ctx->TabBottomMargin.current);
  out->TabIndexSpace = static_cast<uint8_t>(ctx->TabIndexSpace.current);
  out->TabTextPosition = static_cast<int16_t>(ctx->TabTextPosition.current);
}

void SetTabSettings(UiContext* ctx, const TabSettingRec* rec) {
  if (!ListsOn() || !ctx || !rec) return;
  SelectChoice(ctx->lpTabPaperSize, rec->TabPaperSize);
  SelectChoice(ctx->lpTabIndexNum, rec->TabIndexNum);
  ctx->TabTopMargin.current = rec->TabTopMargin;
  ctx->TabBottomMargin.current = rec->TabBottomMargin;
  ctx->TabIndexSpace.current = rec->TabIndexSpace;
  // A negative position is kept as its 16-bit pattern: -5 becomes 65531 here, and the cast in
  // GetTabSettings turns it back into -5.
  ctx->TabTextPosition.current = static_cast<uint16_t>(static_cast<int16_t>(rec->TabTextPosition));
}

void SetTabSettingsOfList(UiContext* ctx, int index) {
  ISNamedList* lists = NamedLists(ctx);
  if (!lists || index < 0 || index >= kISListCount || !lists[index].tabSetting) return;
  SetTabSettings(ctx, lists[index].tabSetting);
}

void ISListResetWork(UiContext* ctx) { ResetInterSheetState(ctx); }

int CopyInsertListNames(HWND, UiContext* ctx) {
  ISNamedList* lists = ListsOn() ? NamedLists(ctx) : nullptr;
  if (!lists || !ctx->lpInterSheetList) return 0;
  OptionItem* items = ctx->lpInterSheetList->Items();
  // The choice list and the named lists may differ in length, so the smaller count bounds both
  // arrays.
  int n = std::min<int>(ctx->lpInterSheetList->count, kISListCount);
  for (int i = 0; i < n; ++i)
    ImgGetText(lists[i].name, 0, kISNameUnits - 1, items[i].name, kOptionNameUnits);
  return 1;
}

int LoadInsertList(HWND, UiContext* ctx) {
  ISNamedList* lists = ListsOn() ? NamedLists(ctx) : nullptr;
  if (!lists || !ctx->insertTable) return 0;
  int n = ctx->InterSheetListData_nCurrent;
  if (n < 1 || n > kISListCount || !lists[n - 1].rows) return 0;
  const ISNamedList& l = lists[n - 1];
  ISListCopyPages(reinterpret_cast<InsertEntry*>(ctx->insertTable), l.rows);
  // All rows are copied whatever the count says; the count alone marks how many are in use. A
  // stored count of 200 is cut to 128 here.
  ctx->InterSheetListData_PageListNum = std::min<uint16_t>(l.pageCount, kISPageRows);
  ctx->InterSheetListData_Mixplex = l.Mixplex;
  // The value goes to two places, but StoreInsertList reads only InterSheetListData_Mixplex, so a
  // change made to Mixplex_Check alone does not reach the named list.
  ctx->Mixplex_Check.current = l.Mixplex;
  return 1;
}

int StoreInsertList(HWND, UiContext* ctx) {
  ISNamedList* lists = ListsOn() ? NamedLists(ctx) : nullptr;
  if (!lists || !ctx->insertTable) return 0;
  int n = ctx->InterSheetListData_nCurrent;
  if (n < 1 || n > kISListCount || !lists[n - 1].rows) return 0;
  ISNamedList& l = lists[n - 1];
  ISListCopyPages(l.rows, reinterpret_cast<const InsertEntry*>(ctx->insertTable));
  l.Mixplex = ctx->InterSheetListData_Mixplex;
  // A count beyond the table would make every later reader walk past it.
  l.pageCount = std::min<uint16_t>(ctx->InterSheetListData_PageListNum, kISPageRows);
  l.storedNumber = static_cast<uint16_t>(n);
  l.storedCount = l.pageCount;
  return 1;
}

namespace {

// Answers a pointer into the named list itself, not a copy: what StoreTabTextSetting writes
// through it changes the list at once, and the caller must not free it. Null also covers a null
// ctx, so callers need no test of their own.
TabTextSetting* CurrentTabText(const UiContext* ctx) {
  ISNamedList* lists = ListsOn() ? NamedLists(ctx) : nullptr;
  const int n = ctx ? ctx->InterSheetListData_nCurrent : 0;
  return lists && n >= 1 && n <= kISListCount ? lists[n - 1].tabText : nullptr;
}

}  // namespace

int LoadTabTextSetting(HWND, UiContext* ctx) {
  const TabTextSetting* t = CurrentTabText(ctx);
  if (!t) return 0;
  SelectChoice(ctx->lpTabTextOrient, t->TabTextOrient);
  SelectChoice(ctx->lpTabTextAlign, t->TabTextAlign);
  t->TabTextFontName.Get(ctx->TabTextFontName, std::size(ctx->TabTextFontName));
  SelectChoice(ctx->lpTabTextFontStyle, t->TabTextFontStyle);
  ctx->TabTextFontSize.current = t->TabTextFontSize;
  return 1;
}

int StoreTabTextSetting(HWND, UiContext* ctx) {
  TabTextSetting* t = CurrentTabText(ctx);
  if (!t) return 0;
  if (ctx->lpTabTextOrient) t->TabTextOrient = ctx->lpTabTextOrient->current;
  if (ctx->lpTabTextAlign) t->TabTextAlign = ctx->lpTabTextAlign->current;
  WCHAR face[32] = {};
  CopyText16(face, std::size(face), ctx->TabTextFontName, std::size(ctx->TabTextFontName));
  t->TabTextFontName.Set(face);
  if (ctx->lpTabTextFontStyle) t->TabTextFontStyle = ctx->lpTabTextFontStyle->current;
  t->TabTextFontSize = ctx->TabTextFontSize.current;
  return 1;
}

namespace {

// What the sort moves in place of the table rows. The rows stay where they are, and `row` leads
// back to the entry that gets the number.
struct TabRecord {
  int row;
  DWORD firstPage;
  uint16_t type;
};

// The leading decimal number of a page list ("6-10,12" -> 6).
DWORD FirstPage(const InsertEntry& e) {
  // Zero-filled and given at most 15 digits, so the text stays terminated however long the page
  // list is.
  WCHAR digits[16] = {};
  WCHAR page[129] = {};
  e.Page.Get(page, std::size(page));
  size_t n = 0;
  while (n + 1 < std::size(digits) && page[n] >= u'0' && page[n] <= u'9') digits[n] = page[n], ++n;
  return ParseDecimalString(digits);
}

// True when a goes before b: by first page; on the same page a print type 6
// goes first and a print type 1 last.
bool TabBefore(const TabRecord& a, const TabRecord& b) {
  if (a.firstPage != b.firstPage) return a.firstPage < b.firstPage;
  // Written as a strict order: two rows of the same page and type are not before each other, which
  // ends the shifting in the sort.
  return (a.type == 6 && b.type != 6) || (b.type == 1 && a.type != 1);
}

// Collects the rows marked as index tabs, sorts them by page and then deals out the numbers in
// that order. Only the used rows of the working table are looked at, and the named list stays
// unchanged until StoreInsertList.
void NumberTabs(UiContext* ctx, bool allAutomatic) {
  if (!ctx || !ctx->insertTable) return;
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  const int count = std::min<int>(ctx->InterSheetListData_PageListNum, kISPageRows);
  std::vector<TabRecord> tabs;
  for (int i = 0; i < count; ++i)
    if (rows[i].PrnTabIndex == 1) tabs.push_back({i, FirstPage(rows[i]), rows[i].Type});
  // Shell sort with the gaps 1, 4, 13, ..., largest first.
  const size_t n = tabs.size();
  // For 10 tabs h grows to 4 and the passes use 4 and 1; for 128 it grows to 121, followed by 40,
  // 13, 4 and 1. The last pass has to be 1, as only that one compares neighbours.
  size_t h = 1;
  while (h < n / 3) h = 3 * h + 1;
  for (; h > 0; h /= 3)
    for (size_t i = h; i < n; ++i) {
      TabRecord r = tabs[i];
      size_t j = i;
      for (; j >= h && TabBefore(r, tabs[j - h]); j -= h) tabs[j] = tabs[j - h];
      tabs[j] = r;
    }
  // Without the choice list the count is 0, so the running number falls back to 1 after each tab.
  const uint32_t tabCount = ctx->lpTabIndexNum ? ctx->lpTabIndexNum->current : 0;
  uint32_t running = 1;
  for (const TabRecord& t : tabs) {
    InsertEntry& e = rows[t.row];
    // With 5 tabs and the rows automatic, by hand 4, automatic, automatic, the numbers become 1,
    // 4, 5, 1: the hand-set 4 moves the count to 5, and the 6 after that starts again at 1.
    if (allAutomatic || e.TabIndexAutoNo == 1) {
      e.PrnTabIndexNo = static_cast<uint16_t>(running);
      e.TabIndexAutoNo = 1;
      ++running;
    } else {
      e.TabIndexAutoNo = 0;
      running = static_cast<uint32_t>(e.PrnTabIndexNo) + 1;
    }
    if (running > tabCount) running = 1;
  }
}

}  // namespace

void RenumberIndexTabs(HWND, UiContext* ctx) { NumberTabs(ctx, false); }

void AutoNumberIndexTabs(uintptr_t, UiContext* ctx) { NumberTabs(ctx, true); }

int ClearFormFileList(UiContext* dst, const UiContext*) {
  FormListTable* form = dst && dst->listGroup ? dst->listGroup->form : nullptr;
  if (!form) return 1;
  // The names are expected to fill the table from the front, since the loop ends at the first
  // empty one.
  if (form->names)
    for (int k = 0; k < kFormNames && form->names[k][0]; ++k) std::memset(form->names[k], 0, sizeof form->names[k]);
  form->FormListNum = 0;
  return 1;
}

int ImportInsertListNames(UiContext* dst, const UiContext* src) {
  if (!ListsOn()) return 1;
  if (!NamedLists(dst)) return 0;
  OptionList* to = dst->lpInterSheetList;
  const OptionList* from = src ? src->lpInterSheetList : nullptr;
  if (to && from) {
    int n = std::min(to->count, from->count);
    for (int i = 0; i < n; ++i) std::memcpy(to->Items()[i].name, from->Items()[i].name, sizeof(OptionItem::name));
  }
  // The choice values count from 1, so a current value of 0 gives index -1, which
  // SetTabSettingsOfList ignores. The rows loaded next follow InterSheetListData_nCurrent instead,
  // which is not set here.
  if (to) SetTabSettingsOfList(dst, to->current - 1);
  LoadInsertList(nullptr, dst);
  return 1;
}

uint32_t GetInsertWorkNotice(const UiContext* ctx, uint16_t* mode, uint32_t flags[4]) {
  const InsertWorkBlock* w = ctx ? reinterpret_cast<const InsertWorkBlock*>(ctx->insertWork) : nullptr;
  if (!w) return 0;
  if (mode) *mode = w->mode;
  // The notice lists print type, tray, binding and index paper in that order.
  if (flags) {
    // The block keeps the tray flag before the print type flag, so a plain copy of the array would
    // swap the first two answers.
    flags[0] = w->forced[kForcedType];
    flags[1] = w->forced[kForcedTray];
    flags[2] = w->forced[kForcedBinding];
    flags[3] = w->forced[kForcedIndexOff];
  }
  return 1;
}
