// Dialog and recall change lists and the deferred change message.
#include "ui/rules/changelists.h"

#include <algorithm>
#include <cstring>

#include "settings/option_engine.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/items.h"
#include "ui/rules/messages.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "win/kernel32.h"

namespace {

constexpr uint16_t kItemMixplex = kIdcInsertDefaultsPerPageCheck;

// The start resolution kept for later.
struct DeferredChange {
  // Held by value, so the kept change outlives the list and record of the caller that deferred it.
  ChangeList list;
  ChangeRecord record;
};

bool InsertEntryDialog(uint16_t page) {
  return page == kDlgInsertSheet || page == kDlgInsertDefaults || page == kDlgTabText;
}

uint16_t RowValue(size_t row) {
  const void* slot = ItemRowStorage(row);
  uint16_t v = 0;
  if (slot) std::memcpy(&v, slot, sizeof v);
  return v;
}

// Copies the entries into a block of exactly their size; null for none or
// when the block cannot be had.
ChangeEntry* Store(const std::vector<ChangeEntry>& entries) {
  if (entries.empty()) return nullptr;
  // GPTR gives fixed memory, so the handle is itself the pointer, and the Free functions below can
  // pass it straight to GlobalFree.
  auto* block = static_cast<ChangeEntry*>(GlobalAlloc(GPTR, entries.size() * sizeof(ChangeEntry)));
  if (block) std::copy(entries.begin(), entries.end(), block);
  return block;
}

// Rows whose value differs from the saved snapshot.
template <class Keep, class Make>
std::vector<ChangeEntry> ChangedRows(Keep keep, Make make) {
  std::vector<ChangeEntry> out;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    // Rows without storage in the bound settings object have no value to compare, so the caller
    // must have called BindItems for the right object first.
    if (!keep(item) || !ItemRowStorage(row)) continue;
    const uint16_t now = RowValue(row);
    const uint16_t saved = static_cast<uint16_t>(ItemRowSaved(row));
    if (now != saved) out.push_back(make(item.id, saved, now));
  }
  return out;
}

}  // namespace

void BuildDialogChangeList(UiContext* ctx, uint16_t dialogId) {
  // Freeing also resets dialogChangeId, so the new id has to be set after this call.
  FreeDialogChangeList(ctx);
  ctx->dialogChangeId = dialogId;
  BindItems(ctx);
  const auto entries = ChangedRows([dialogId](const UiItem& i) { return i.page == dialogId; },
                                   [](uint16_t id, uint16_t saved, uint16_t now) { return ChangeEntry{id, saved, now}; });
  ctx->dialogChanges = Store(entries);
  // The count follows the block: if the allocation fails it is 0, so a reader never walks entries
  // that aren't there.
  ctx->dialogChangeCount = ctx->dialogChanges ? static_cast<uint16_t>(entries.size()) : 0;
}

void FreeDialogChangeList(UiContext* ctx) {
  if (ctx->dialogChanges) GlobalFree(ctx->dialogChanges);
  ctx->dialogChanges = nullptr;
  ctx->dialogChangeCount = 0;
  ctx->dialogChangeId = 0;
}

const ChangeEntry* DialogChanges(const UiContext* ctx) { return static_cast<const ChangeEntry*>(ctx->dialogChanges); }
const ChangeEntry* RecallChanges(const UiContext* ctx) { return static_cast<const ChangeEntry*>(ctx->recallChanges); }

void MergeDialogChanges(UiContext* ctx, std::vector<ChangeEntry>& entries) {
  const ChangeEntry* dialog = DialogChanges(ctx);
  if (!dialog) return;
  // Dialog entries are compared only with the entries the caller brought, and those win: with A
  // listed and the dialog holding A and B, only B is added.
  const size_t first = entries.size();
  for (uint16_t i = 0; i < ctx->dialogChangeCount; ++i) {
    // The iterators are taken anew for each dialog entry because push_back can move the vector's
    // storage.
    const bool listed = std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(first),
                                    [&](const ChangeEntry& e) { return e.item == dialog[i].item; });
    if (!listed) entries.push_back(dialog[i]);
  }
}

void BuildRecallChangeList(UiContext* ctx) {
  FreeRecallChangeList(ctx);
  BindItems(ctx);
  // The saved value only decides whether a row is listed; both old and new value of the entry are
  // the current one. Button items and the pages of the insert entry dialogs are left out.
  const auto entries =
      ChangedRows([](const UiItem& i) { return !(i.groups & kGroupButton) && !InsertEntryDialog(i.page); },
                  [](uint16_t id, uint16_t, uint16_t now) { return ChangeEntry{id, now, now}; });
  ctx->recallChanges = Store(entries);
  ctx->recallChangeCount = ctx->recallChanges ? static_cast<uint16_t>(entries.size()) : 0;
}

void FreeRecallChangeList(UiContext* ctx) {
  if (ctx->recallChanges) GlobalFree(ctx->recallChanges);
  ctx->recallChanges = nullptr;
  ctx->recallChangeCount = 0;
}

void AddLayoutOrderChange(UiContext* ctx, std::vector<ChangeEntry>& entries) {
  if (!ctx->lpOrder) return;
  // If the order itself is among the changes, its old value comes from that entry, since lpOrder
  // may already hold the new one.
  uint16_t old = ctx->lpOrder->current;
  for (const ChangeEntry& e : entries)
    if (e.item == kIdcSetupOrderList || e.item == kIdcFinishingOrderList) {
      old = e.oldValue;
      break;
    }
  // The count is fixed before the loop, so appended order entries aren't visited, and each entry
  // is copied because push_back may move the storage.
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    const ChangeEntry e = entries[i];
    if (e.item != kIdcSetupLayoutList && e.item != kIdcFinishingLayoutList) continue;
    const uint16_t order = ctx->lpOrder->current;
    uint16_t next = order;
    // Layouts 1 and 8 turn orders 3 to 6 into 1; other layouts turn orders 1 and 2 into 3. So
    // layout 8 with order 5 gives 1, and layout 4 with order 2 gives 3. Any other order is kept.
    if (e.newValue == 1 || e.newValue == 8) {
      if (order >= 3 && order <= 6) next = 1;
    } else if (order == 1 || order == 2) {
      next = 3;
    }
    if (next == order) continue;
    // The order change is reported for the control on the same page as the layout control that
    // caused it.
    const uint16_t orderItem =
        e.item == kIdcSetupLayoutList ? uint16_t{kIdcSetupOrderList} : uint16_t{kIdcFinishingOrderList};
    bool updated = false;
    for (ChangeEntry& o : entries)
      if (o.item == orderItem) o = ChangeEntry{orderItem, old, next}, updated = true;
    if (!updated) entries.push_back(ChangeEntry{orderItem, old, next});
    // Written at once, so that a second layout entry in the list is judged against the order just
    // chosen.
    ctx->lpOrder->current = next;
  }
}

void SwitchInsertListChange(HWND window, UiContext* ctx, std::vector<ChangeEntry>& entries) {
  if (!CheckFeature(FEATURE_INSERT_LISTS)) return;
  const bool listChange = std::any_of(entries.begin(), entries.end(),
                                      [](const ChangeEntry& e) { return e.item == kIdcCoverListNameList; });
  const uint16_t chosen = Cur(ctx->lpInterSheetList);
  // Selecting the list that is already loaded does nothing here, so its entries aren't stored and
  // loaded again.
  if (listChange && ctx->lpInterSheetList && ctx->InterSheetListData_nCurrent != chosen) {
    const uint16_t before = ctx->Mixplex_Check.current;
    // The order matters: the old list is stored while InterSheetListData_nCurrent still has its
    // number, and the new number is set before the load.
    StoreInsertList(window, ctx);
    ctx->InterSheetListData_nCurrent = chosen;
    LoadInsertList(window, ctx);
    // The tab settings are addressed by the list number less one: list 3 passes 2.
    SetTabSettingsOfList(ctx, chosen - 1);
    entries.push_back(ChangeEntry{kItemMixplex, before, ctx->Mixplex_Check.current});
  }
  // Done even when no list was switched, so the check box agrees with the data of the loaded list
  // whenever the feature is present.
  ctx->Mixplex_Check.current = ctx->InterSheetListData_Mixplex;
}

uint16_t RememberedInsertList(const UiContext* ctx) {
  // A remembered number counts only when it is above 0; otherwise the list now loaded is the
  // answer.
  return ctx->rememberedInsertList > 0 ? static_cast<uint16_t>(ctx->rememberedInsertList)
                                       : ctx->InterSheetListData_nCurrent;
}

void SaveDeferredChange(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record) {
  // At most one change is kept for each settings object, which owns it; a later one replaces it.
  FreeDeferredChange(window, ctx);
  ctx->deferredMessage = new DeferredChange{list, record};
}

void FreeDeferredChange(HWND, UiContext* ctx) {
  // The settings object holds an untyped pointer, and the cast is needed for the destructor to
  // release the vectors. Deleting null is harmless, so this may be called with nothing kept.
  delete static_cast<DeferredChange*>(ctx->deferredMessage);
  ctx->deferredMessage = nullptr;
}

void ShowPendingSolverMessage(HWND window, UiContext* ctx) {
  if (!ctx->deferredMessageFlag) return;
  // Cleared before the message is shown, so a nested call while it is on screen returns at once
  // and doesn't free the change in use.
  ctx->deferredMessageFlag = 0;
  if (auto* kept = static_cast<DeferredChange*>(ctx->deferredMessage))
    ShowDeferredChangeMessage(window, ctx, kept->list, kept->record);
  FreeDeferredChange(window, ctx);
}
