// Places the lists and blocks of a settings object: which slot goes where in
// the fixed part and the variable area, and the pointer cells that reach them.
#include "settings/option_engine.h"
#include "settings/param_ids.h"
#include "settings/uicontext.h"

namespace {

bool IsListType(uint32_t type) { return type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST; }

uint32_t ListSize(uint32_t type, uint32_t n) {
  return static_cast<uint32_t>(type == UIPARAM_OPTION_LIST ? OptionList::SizeFor(n) : CompactOptionList::SizeFor(n));
}

uint32_t VarBlockSize(uint16_t paramId) {
  switch (paramId) {
    case 204: return kPrinterNameBlockSize;
    case 205: return kInsertTableSize;
    case 206: return kInsertWorkSize;
    default: return 0;
  }
}

// Rows whose slot lies in the variable area.
bool InVarArea(const UiParamRt& r) {
  return IsVarAreaParamId(r.paramId) && (IsListType(r.type) || VarBlockSize(r.paramId) != 0);
}
bool InFixedLists(const UiParamRt& r) { return !IsVarAreaParamId(r.paramId) && IsListType(r.type); }

uint32_t Align4(uint32_t v) { return (v + 3u) & ~3u; }

// Items of a list row: the option's choices, or for the tab index list one
// item per number from 0 to the highest choice of its option.
uint32_t ListItems(StrDllHandle h, const UiParamRt& r) {
  if (!h) return 0;
  if (r.paramId == kParamIdPrnTabIndexNo) return HighestOptionValue(h, kOptTabIndexNum) + 1;
  return OptQuery(h, r.optionId, OPTQ_COUNT, nullptr, 0, 0);
}

}  // namespace

uint32_t UiContextFixedSize(StrDllHandle h, const DriverDevmode*, UiParamRt* rt, uint16_t rowCount) {
  uint32_t size = kUiContextLayoutSize;
  if (!rt) return size;
  for (uint16_t i = 0; i < rowCount; ++i) {
    if (!InFixedLists(rt[i])) continue;
    rt[i].slotOffset = size;
    size += ListSize(rt[i].type, ListItems(h, rt[i]));
  }
  return size;
}

uint32_t UiContextVarSize(StrDllHandle h, const DriverDevmode*, UiParamRt* rt, uint16_t rowCount) {
  uint32_t size = 0;
  if (!rt) return size;
  for (uint16_t i = 0; i < rowCount; ++i) {
    if (!InVarArea(rt[i])) continue;
    size = Align4(size);
    rt[i].slotOffset = size;
    size += IsListType(rt[i].type) ? ListSize(rt[i].type, ListItems(h, rt[i])) : VarBlockSize(rt[i].paramId);
  }
  return Align4(size);
}

void UiContextFixPointers(UiContext* ctx, DriverDevmode*) {
  if (!ctx || !ctx->paramRt) return;
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    const UiParamRt& r = ctx->paramRt[i];
    if (!r.binder) continue;
    BinderRequest req{};
    req.paramId = r.paramId;
    req.rowIndex = i;
    req.ctx = ctx;
    req.bind = 1;
    r.binder(&req);
  }
}

uint32_t UiContextSlotRoom(const UiContext* ctx, uint16_t rowIndex) {
  if (!ctx || !ctx->paramRt || rowIndex >= ctx->paramRtCount) return 0;
  const UiParamRt& me = ctx->paramRt[rowIndex];
  bool var = InVarArea(me);
  if (!var && !InFixedLists(me)) return 0;
  uint32_t end = var ? ctx->varSize : ctx->fixedSize;
  if (me.slotOffset >= end) return 0;
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    const UiParamRt& r = ctx->paramRt[i];
    if (i == rowIndex || (var ? !InVarArea(r) : !InFixedLists(r))) continue;
    if (r.slotOffset > me.slotOffset && r.slotOffset < end) end = r.slotOffset;
  }
  return end - me.slotOffset;
}

uint16_t UiContextFindRow(const UiContext* ctx, uint16_t paramId) {
  if (!ctx || !ctx->paramRt || paramId == 0) return kNoIndex;
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i)
    if (ctx->paramRt[i].paramId == paramId) return i;
  return kNoIndex;
}
