// The inter-sheet lists inside a settings object: tab-paper settings and the
// working copy of the current named list.
#include "ui/storage/islistwork.h"

#include <algorithm>
#include <cstring>

#include "settings/byteimage.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "ui/storage/lists.h"

namespace {

bool ListsOn() { return CheckFeature(FEATURE_INSERT_LISTS) != 0; }

ISNamedList* NamedLists(const UiContext* ctx) {
  if (!ctx || !ctx->listGroup || !ctx->listGroup->interSheet) return nullptr;
  return ctx->listGroup->interSheet->lists;
}

// Makes `value` the current choice of a list when the list offers it.
void SelectChoice(OptionList* list, uint16_t value) {
  if (!list) return;
  const OptionItem* items = list->Items();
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
  ctx->InterSheetListData_PageListNum = std::min<uint16_t>(l.pageCount, kISPageRows);
  ctx->InterSheetListData_Mixplex = l.Mixplex;
  ctx->Mixplex_Check.current = l.Mixplex;
  return 1;
}

int ClearFormFileList(UiContext* dst, const UiContext*) {
  FormListTable* form = dst && dst->listGroup ? dst->listGroup->form : nullptr;
  if (!form) return 1;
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
  if (to) SetTabSettingsOfList(dst, to->current - 1);
  LoadInsertList(nullptr, dst);
  return 1;
}
