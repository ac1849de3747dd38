// Filling the value slots of a new settings object from the option engine
// and the DEVMODE.
#include <cstdio>
#include <cstring>

#include "settings/devmode.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/uicontext.h"

namespace {

// Narrows the engine's 32-bit answer to the 16-bit word the slots store, so a signed setting keeps
// its bit pattern: -1 is held as 65535.
uint16_t OptWord(StrDllHandle h, uint16_t option, uint16_t op, uint16_t index = 0) {
  return static_cast<uint16_t>(OptQuery(h, option, op, nullptr, index, 0));
}

// Setting both value words to the same number makes a fresh list start with no pending edit. The
// default is asked of the engine separately, so it can differ from the value.
void FinishHeader(StrDllHandle h, uint16_t option, OptionListHeader* list, uint16_t value, uint16_t count) {
  list->committed = list->current = value;
  list->count = count;
  list->enabled = 1;
  list->defaultValue = OptWord(h, option, OPTQ_DEFAULT_VALUE);
}

// Caps an item count at the room: 12 choices with room for 8 give 8, and SIZE_MAX as the room
// leaves the count alone.
uint16_t Fit(uint32_t n, size_t maxItems) { return static_cast<uint16_t>(n < maxItems ? n : maxItems); }

// Items the list of a run-time row has room for.
size_t RoomItems(const UiContext* ctx, uint16_t row, size_t itemSize) {
  // A room of 1352 bytes holds (1352 - 12) / 134 = 10 named items. Without the header test, a room
  // under 12 bytes would wrap the unsigned subtraction to a huge count.
  uint32_t room = UiContextSlotRoom(ctx, row);
  return room < sizeof(OptionListHeader) ? 0 : (room - sizeof(OptionListHeader)) / itemSize;
}

// Looks the row up by parameter id for callers that have no row number. An unknown id gives room
// 0, so a bounded filler then writes the header and no items.
size_t RoomItemsFor(const UiContext* ctx, uint16_t paramId, size_t itemSize) {
  uint16_t row = UiContextFindRow(ctx, paramId);
  return row == kNoIndex ? 0 : RoomItems(ctx, row, itemSize);
}

void SetName(WCHAR* dst, const char* text) {
  size_t i = 0;
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
  // 0x00E9, not 0xFFE9. At most 63 units are copied, which leaves one for the terminator.
  for (; text[i] && i + 1 < kOptionNameUnits; ++i) dst[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
  dst[i] = 0;
}

#if !ZT735_KERNEL_MODE
// Accepts null text and stores an empty name for it, unlike the narrow overload, which reads its
// text unchecked.
void SetName(WCHAR* dst, const WCHAR* text) {
  size_t i = 0;
  for (; text && text[i] && i + 1 < kOptionNameUnits; ++i) dst[i] = text[i];
  dst[i] = 0;
}
#endif

}  // namespace

uint32_t HighestOptionValue(StrDllHandle h, uint16_t optionId) {
  uint32_t n = OptQuery(h, optionId, OPTQ_COUNT, nullptr, 0, 0);
  int32_t highest = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The cast makes 0xFFFF count as -1, so negative choices never raise the maximum, which starts
    // at 0.
    int32_t v = static_cast<int16_t>(OptWord(h, optionId, OPTQ_VALUE, static_cast<uint16_t>(i)));
    if (v > highest) highest = v;
  }
  return highest > 255 ? 255u : static_cast<uint32_t>(highest);
}

// The return value is the option's full number of choices, while list->count holds only the items
// written. With 12 choices and room for 8 it returns 12 and stores 8, so the item array can be
// walked by list->count.
uint32_t FillOptionListBounded(StrDllHandle h, uint16_t optionId, OptionList* list, uint16_t value, size_t maxItems) {
  uint32_t n = OptQuery(h, optionId, OPTQ_COUNT, nullptr, 0, 0);
  if (!list) return n;
  uint16_t count = Fit(n, maxItems);
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < count; ++i) {
    OptionItem& it = items[i];
    it.listIndex = i;
    it.state = OPTSTATE_ALLOWED;
    it.value = OptWord(h, optionId, OPTQ_VALUE, i);
    // Clearing first leaves an empty name if the query writes nothing, and the forced last zero
    // below ends a name that fills all 64 units.
    std::memset(it.name, 0, sizeof(it.name));
    OptQuery(h, optionId, OPTQ_STRING, it.name, i, kOptionNameUnits);
    it.name[kOptionNameUnits - 1] = 0;
    // When no written item has the value, currentIndex keeps what it held before; with duplicate
    // values the last match wins.
    if (it.value == value) list->currentIndex = i;
  }
  FinishHeader(h, optionId, list, value, count);
  return n;
}

uint32_t FillCompactOptionListBounded(StrDllHandle h, uint16_t optionId, CompactOptionList* list, uint16_t value,
                                      size_t maxItems) {
  uint32_t n = OptQuery(h, optionId, OPTQ_COUNT, nullptr, 0, 0);
  if (!list) return n;
  uint16_t count = Fit(n, maxItems);
  CompactOptionItem* items = list->Items();
  for (uint16_t i = 0; i < count; ++i) {
    items[i].state = OPTSTATE_ALLOWED;
    items[i].value = OptWord(h, optionId, OPTQ_VALUE, i);
    if (items[i].value == value) list->currentIndex = i;
  }
  FinishHeader(h, optionId, list, value, count);
  return n;
}

// Has no bound: the caller must provide at least OptionList::SizeFor(n) bytes, with n taken from a
// first call with a null list.
uint32_t FillOptionList(StrDllHandle h, uint16_t optionId, OptionList* list, uint16_t value) {
  return FillOptionListBounded(h, optionId, list, value, SIZE_MAX);
}

uint32_t FillCompactOptionList(StrDllHandle h, uint16_t optionId, CompactOptionList* list, uint16_t value) {
  return FillCompactOptionListBounded(h, optionId, list, value, SIZE_MAX);
}

// Returns 1 for a null slot too, so the result doesn't tell whether anything was stored.
int FillCheckSlot(StrDllHandle h, uint16_t optionId, CheckSlot* slot, uint16_t value) {
  if (!slot) return 1;
  slot->committed = slot->current = value;
  slot->defaultValue = OptWord(h, optionId, OPTQ_DEFAULT_VALUE);
  slot->enabled = 1;
  return 1;
}

// The value is stored as given, without clamping it to the minimum and maximum read below.
int FillNumberSlot(StrDllHandle h, uint16_t optionId, NumberSlot* slot, uint16_t value) {
  if (!slot) return 1;
  slot->committed = slot->current = value;
  slot->enabled = 1;
  slot->defaultValue = OptWord(h, optionId, OPTQ_DEFAULT_VALUE);
  slot->minimum = OptWord(h, optionId, OPTQ_MIN);
  slot->maximum = OptWord(h, optionId, OPTQ_MAX);
  return 1;
}

// Each row's binder reports through the request where its slot lies and which value or DEVMODE
// field belongs to it; the row's type then picks the filler. It has to run before InitMiscSlots,
// which reads the inter-sheet list's current value.
void InitOptionLists(StrDllHandle h, UiContext* ctx, DriverDevmode* dm) {
  if (!ctx || !ctx->paramRt) return;
  uint8_t* dmBytes = reinterpret_cast<uint8_t*>(dm);
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    const UiParamRt& r = ctx->paramRt[i];
    if (IsVarAreaParamId(r.paramId) || !r.binder) continue;
    // The outputs are reset for every row, so a binder that leaves them alone yields a null slot
    // and the row is skipped, rather than reusing the previous row's pointers.
    uint16_t value = 0;
    uint8_t* dmField = nullptr;
    uint32_t dmSize = 0;
    uint16_t dmType = 0;
    uint8_t* slot = nullptr;
    uint32_t slotSize = 0;
    uint16_t slotType = 0;
    BinderRequest req{r.paramId, i, ctx, dmBytes, dmBytes, &value, &dmField, &dmSize, &dmType,
                      &slot, &slotSize, &slotType, 0};
    r.binder(&req);
    if (!slot) continue;
    switch (r.type) {
      case UIPARAM_OPTION_LIST:
        FillOptionListBounded(h, r.optionId, reinterpret_cast<OptionList*>(slot), value,
                              RoomItems(ctx, i, sizeof(OptionItem)));
        break;
      case UIPARAM_COMPACT_LIST:
        FillCompactOptionListBounded(h, r.optionId, reinterpret_cast<CompactOptionList*>(slot), value,
                                     RoomItems(ctx, i, sizeof(CompactOptionItem)));
        break;
      case UIPARAM_CHECK:
        FillCheckSlot(h, r.optionId, reinterpret_cast<CheckSlot*>(slot), value);
        break;
      case UIPARAM_NUMBER:
        FillNumberSlot(h, r.optionId, reinterpret_cast<NumberSlot*>(slot), value);
        break;
      case UIPARAM_TEXT:
      case UIPARAM_SCALAR:
      case UIPARAM_TEXT_BLOCK:
      case UIPARAM_PAGE_LIST:
        // Data slots have no header or choices; the field is copied with both sizes and types, and
        // a row without a DEVMODE field leaves its slot untouched.
        if (dmField) CopyTypedValueIn(slot, slotSize, dmField, dmSize, dmType, slotType);
        break;
      default:
        break;
    }
  }
}

void ResetInterSheetState(UiContext* ctx) {
  if (!ctx) return;
  ctx->InterSheetListData_PageListNum = 0;
  // Picks up the value already placed in the list, so the list must be filled first; without a
  // list it falls back to 0.
  ctx->InterSheetListData_nCurrent = ctx->lpInterSheetList ? ctx->lpInterSheetList->current : 0;
  if (ctx->insertWork) ImgPutU16(ctx->insertWork, kInsertWorkNoticeOffset, 0);
}

void InitTabIndexList(StrDllHandle h, UiContext* ctx, const DriverDevmode* dm) {
  if (!ctx) return;
  // This list and the next start at the option's default, not at a DEVMODE value.
  if (ctx->lpTabPaperSize)
    FillOptionListBounded(h, kOptTabPaperSize, ctx->lpTabPaperSize, OptWord(h, kOptTabPaperSize, OPTQ_DEFAULT_VALUE),
                          RoomItemsFor(ctx, 184, sizeof(OptionItem)));
  if (ctx->lpTabIndexNum)
    FillOptionListBounded(h, kOptTabIndexNum, ctx->lpTabIndexNum, OptWord(h, kOptTabIndexNum, OPTQ_DEFAULT_VALUE),
                          RoomItemsFor(ctx, 185, sizeof(OptionItem)));

  OptionList* list = ctx->lpPrnTabIndexNo;
  if (!list) return;
  uint16_t selected = dm ? ImgGetU8(dm, DM_OFFSET(ext.tabIndexNumber)) : 0;
  uint32_t highest = HighestOptionValue(h, kOptTabIndexNum);
  // One item more than the highest value, because position 0 stands for no tab index. A highest
  // value of 31 gives items 0 to 31, named "1/31" to "31/31" after the first, unless the slot has
  // less room.
  uint16_t count = Fit(highest + 1, RoomItemsFor(ctx, 186, sizeof(OptionItem)));
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < count; ++i) {
    OptionItem& it = items[i];
    it.value = i;
    it.listIndex = i;
    it.state = OPTSTATE_ALLOWED;
    if (i == 0) {
#if ZT735_KERNEL_MODE
      SetName(it.name, "");
#else
      SetName(it.name, StrGet(kStrTabIndexNone));
#endif
    } else {
      char text[24];
      std::snprintf(text, sizeof(text), "%u/%u", static_cast<unsigned>(i), static_cast<unsigned>(highest));
      SetName(it.name, text);
    }
    // A selected number beyond the last item still becomes the current value below, but
    // currentIndex is not updated.
    if (i == selected) list->currentIndex = i;
  }
  list->committed = list->current = selected;
  list->count = count;
  list->enabled = 1;
  // The items are built here rather than read from an option, so the default is set directly to
  // item 0.
  list->defaultValue = 0;
}

void InitWatermarkIndex(UiContext* ctx, const DriverDevmode* dm) {
  if (!ctx) return;
  uint8_t index = dm ? ImgGetU8(dm, DM_OFFSET(base.watermarkIndex)) : 0;
  ctx->bWatermarkCurrent = ctx->bWatermarkFixed = index;
  ctx->bWatermarkDefault = 0;
}

void InitMiscSlots(StrDllHandle h, UiContext* ctx, DriverDevmode* dm) {
  if (!ctx) return;
  // The destination's size sets the length copied; without a DEVMODE the array keeps its contents.
  if (dm) std::memcpy(ctx->p233, reinterpret_cast<const uint8_t*>(dm) + DM_OFFSET(ext.param233List), sizeof(ctx->p233));
  ResetInterSheetState(ctx);
  InitTabIndexList(h, ctx, dm);
  InitWatermarkIndex(ctx, dm);
  if (ctx->p100)
    FillCompactOptionListBounded(h, kOptViewSetting, ctx->p100, OptWord(h, kOptViewSetting, OPTQ_DEFAULT_VALUE),
                                 RoomItemsFor(ctx, 100, sizeof(CompactOptionItem)));
}
