// Binding of the item table to a settings object, and the item accessors.
#include "ui/rules/items.h"

#include <array>

#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "win/kernel32.h"
#include "win/prsht.h"
#include "win/user32.h"

uint16_t g_uiItemCount = kUiItemRows;
uint16_t g_valueCaptionCount = kValueCaptionRows;
uint16_t g_radioButtonValueCount = kRadioButtonValueRows;

namespace {

// The rows' bindings: the slot in the last bound settings object, whether a
// list slot is compact, and the solver's saved value.
struct ItemBinding {
  void* storage;
  bool compact;
  int16_t saved;
  uint16_t rtRow;  // the parameter's run-time row last found (every object has the same rows)
};
ItemBinding g_bindings[kUiItemRows];

constexpr uint16_t kNotItem16 = 65535;
// The order list's third and fourth captions: two pages read downwards, upwards.
constexpr DWORD kStrOrderDownwards = 21429, kStrOrderUpwards = 21430;
constexpr uint32_t kNotItem32 = 0xFFFFFFFF;

bool HasListSlot(uint16_t kind) { return kind == kItemList || kind == kItemRadio; }

// The slot's first three words are {current, ... default} for lists and
// {current, committed, default} for check and number slots.
uint16_t SlotDefault(const UiItem& item, const void* slot) {
  const auto* w = static_cast<const uint16_t*>(slot);
  return HasListSlot(item.kind) ? static_cast<const OptionListHeader*>(slot)->defaultValue : w[2];
}

}  // namespace

void BindItems(UiContext* ctx) {
  for (size_t i = 0; i < g_uiItemCount; ++i) {
    const UiItem& item = kUiItems[i];
    ItemBinding& b = g_bindings[i];
    b.storage = nullptr;
    b.compact = false;
    if (!ctx || item.kind == kItemRestore || item.param == 0) continue;
    uint16_t row = b.rtRow;
    if (!ctx->paramRt || row >= ctx->paramRtCount || ctx->paramRt[row].paramId != item.param)
      row = b.rtRow = UiContextFindRow(ctx, item.param);
    if (row == kNoIndex) continue;
    uint8_t* slot = nullptr;
    if (!CallParamBinder(item.param, row, ctx, &slot, nullptr, nullptr)) continue;
    b.storage = slot;
    b.compact = ctx->paramRt[row].type == UIPARAM_COMPACT_LIST;
  }
}

namespace {

// The first row of every item id below the bound (-1: none), found once: the
// rules look items up by id for every term of every rule they weigh.
constexpr uint16_t kItemRowBound = 4096;
const std::array<int16_t, kItemRowBound>& ItemRowsById() {
  static const std::array<int16_t, kItemRowBound> rows = [] {
    std::array<int16_t, kItemRowBound> r;
    r.fill(-1);
    for (size_t i = kUiItemRows; i-- > 0;)
      if (kUiItems[i].id < kItemRowBound) r[kUiItems[i].id] = static_cast<int16_t>(i);
    return r;
  }();
  return rows;
}

}  // namespace

int FindItemRow(uint16_t id) {
  if (id == 0) return -1;
  if (id < kItemRowBound) {
    const int row = ItemRowsById()[id];
    return row < g_uiItemCount ? row : -1;
  }
  for (size_t i = 0; i < g_uiItemCount; ++i)
    if (kUiItems[i].id == id) return static_cast<int>(i);
  return -1;
}

void* ItemRowStorage(size_t row) { return row < kUiItemRows ? g_bindings[row].storage : nullptr; }

void CommitItemRow(size_t row) {
  auto* words = static_cast<uint16_t*>(ItemRowStorage(row));
  if (!words) return;
  const uint16_t kind = kUiItems[row].kind;
  words[(kind == kItemList || kind == kItemRadio) ? 2 : 1] = words[0];
}

int16_t& ItemRowSaved(size_t row) {
  static int16_t none;
  return row < kUiItemRows ? g_bindings[row].saved : none;
}

ItemOptions GetItemOptions(uint16_t id) {
  int r = FindItemRow(id);
  if (r < 0 || !HasListSlot(kUiItems[r].kind) || !g_bindings[r].storage) return {};
  return ItemOptions(static_cast<OptionListHeader*>(g_bindings[r].storage), g_bindings[r].compact);
}

uint16_t GetItemValue(uint16_t id) {
  int r = FindItemRow(id);
  if (r < 0) return kNotItem16;
  const void* slot = g_bindings[r].storage;
  return slot ? *static_cast<const uint16_t*>(slot) : 0;
}

void SetItemValue(uint16_t id, uint16_t value) {
  if (id == 0) return;
  for (size_t i = 0; i < g_uiItemCount; ++i) {
    if (kUiItems[i].id != id || kUiItems[i].kind == kItemRestore || !g_bindings[i].storage) continue;
    *static_cast<uint16_t*>(g_bindings[i].storage) = value;
  }
}

int16_t GetItemDefault(uint16_t id) {
  int r = FindItemRow(id);
  if (r < 0) return -1;
  const void* slot = g_bindings[r].storage;
  return slot ? static_cast<int16_t>(SlotDefault(kUiItems[r], slot)) : 0;
}

uint16_t GetItemType(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? kNotItem16 : kUiItems[r].kind;
}

uint16_t GetItemPage(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? kNotItem16 : kUiItems[r].page;
}

void* GetItemStorage(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? nullptr : g_bindings[r].storage;
}

uint32_t GetItemFlags(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? kNotItem32 : kUiItems[r].groups;
}

uint32_t GetItemMode(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? kNotItem32 : kUiItems[r].mode;
}

uint32_t GetItemEngineOnly(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? 0 : kUiItems[r].engineOnly;
}

const WCHAR* GetItemCaption(uint16_t id) {
  int r = FindItemRow(id);
  return r < 0 ? nullptr : StrGet(kUiItems[r].caption);
}

const WCHAR* GetValueCaption(uint16_t id, uint16_t value) {
  if (id == kIdcSetupDocumentSizeList || id == kIdcSetupOutputPaperList)
    return PaperGetName(static_cast<int16_t>(value));
  // Two pages of a landscape document stand one above the other on the
  // sheet: orders 1 and 2 then read downwards and upwards, as the order list
  // shows them (its third and fourth options).
  if ((id == kIdcSetupOrderList || id == kIdcFinishingOrderList) && (value == 1 || value == 2)) {
    const uint16_t layout = GetItemValue(kIdcSetupLayoutList);
    if ((layout == 1 || layout == 8) && GetItemValue(kIdcSetupPortrait) == 2)
      return StrGet(value == 1 ? kStrOrderDownwards : kStrOrderUpwards);
  }
  for (size_t i = 0; i < g_valueCaptionCount; ++i) {
    const ValueCaption& c = kValueCaptions[i];
    if (c.item == id && c.value == value) return StrGet(c.text);
  }
  return nullptr;
}

int16_t GetRadioButtonValue(uint16_t control) {
  if (control == 0) return -1;
  for (size_t i = 0; i < g_radioButtonValueCount; ++i)
    if (kRadioButtonValues[i].control == control) return kRadioButtonValues[i].value;
  return -1;
}

int16_t FindComboIndex(const OptionList* list, int16_t value) {
  if (!list) return -1;
  int16_t position = 0;
  const OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    if (items[i].value == static_cast<uint16_t>(value)) return items[i].state == OPTSTATE_ALLOWED ? position : -1;
    if (items[i].state == OPTSTATE_ALLOWED) ++position;
  }
  return -1;
}

int16_t FindOptionIndex(const OptionList* list, int16_t value) {
  if (!list) return -1;
  const OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i)
    if (items[i].value == static_cast<uint16_t>(value)) return static_cast<int16_t>(i);
  return -1;
}

uint16_t FindOptionByComboItem(HWND combo, const OptionList* list) {
  if (!combo || !list) return kNotItem16;
  const LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (sel < 0) return kNotItem16;
  // Every list carries its option's value as item data: two options may
  // share a caption, never a value among the options shown.
  const LRESULT data = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  if (data == CB_ERR) return kNotItem16;
  const uint16_t value = static_cast<uint16_t>(data);
  const OptionItem* items = list->Items();
  uint16_t any = kNotItem16;
  for (uint16_t i = 0; i < list->count; ++i) {
    if (items[i].value != value) continue;
    if (items[i].state == OPTSTATE_ALLOWED) return i;
    if (any == kNotItem16) any = i;
  }
  return any;
}

void SelectOptionByComboItem(HWND dialog, uint16_t comboId, OptionList* list) {
  if (!list) return;
  uint16_t i = FindOptionByComboItem(GetDlgItem(dialog, comboId), list);
  if (i != kNotItem16) list->current = list->Items()[i].value;
}

namespace {

// The pages and dialogs whose items the rules may change.
constexpr uint16_t kDispatchPages[] = {
    kSetupPageId,     kCoverPageId,   kFinishingPageId,  kFormPageId,     kWatermarkPageId,
    kImagePageId,     kOptionsPageId, kDlgOhpInterleave, kDlgBindMargin,  kDlgImageShift,
    kDlgPrintPosition, kDlgInsertSheet, kDlgInsertDefaults, kDlgTabText,
};
constexpr size_t kDispatchCount = sizeof kDispatchPages / sizeof kDispatchPages[0];
MarkDirtyRoutine g_markDirty[kDispatchCount];

int DispatchSlot(uint16_t page) {
  for (size_t i = 0; i < kDispatchCount; ++i)
    if (kDispatchPages[i] == page) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool SetMarkDirtyRoutine(uint16_t pageId, MarkDirtyRoutine routine) {
  int slot = DispatchSlot(pageId);
  if (slot < 0) return false;
  g_markDirty[slot] = routine;
  return true;
}

void DispatchItemChange(HWND window, uint16_t item, uint16_t value) {
  int slot = DispatchSlot(GetItemPage(item));
  if (slot >= 0 && g_markDirty[slot]) g_markDirty[slot](window, item, value);
}

void MarkSheetChanged(HWND page) {
  if (page) SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

void FillWithNines(int16_t count, WCHAR* text) {
  if (!text) return;
  for (int16_t i = 0; i < count; ++i) text[i] = u'9';
}

void ScreenRectToClient(HWND window, RECT* rect) {
  if (!rect) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ScreenToClient(window, &a);
  ScreenToClient(window, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

uint32_t GetOsClass(void) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return 0;
  if (info.dwPlatformId == 1 /* VER_PLATFORM_WIN32_WINDOWS */ && info.dwMajorVersion == 4) {
    if (info.dwMinorVersion == 0) return kOsWin95;
    if (info.dwMinorVersion == 10) return kOsWin98;
    return 0;
  }
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (info.dwMajorVersion == 4) return kOsNt4;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) return kOsWin2000;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) return kOsWinXp;
  }
  return 0;
}
