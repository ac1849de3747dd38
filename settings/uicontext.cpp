// Creation, cloning, copying and release of the settings object, and its
// default area.
#include <algorithm>
#include <cstring>

#include "settings/destlist.h"
#include "settings/devmode.h"
#include "settings/listgroup.h"
#include "settings/locked_block.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uicontext_services.h"
#include "win/kernel32.h"

namespace {

UiContextServices g_services{};

// The printer name and driver version of the public part into the mirror.
void FillMirrorIdentity(DriverDevmode* dm) {
  uint8_t* b = reinterpret_cast<uint8_t*>(dm);
  // 62 bytes are 31 UTF-16 units; the 32nd is set to zero, so the mirror's name is terminated even
  // when the public one fills all 32.
  std::memcpy(b + DM_OFFSET(base.mirror.dmDeviceName), b + DM_OFFSET(pub.dmDeviceName), 62);
  ImgPutU16(b, DM_OFFSET(base.mirror.dmDeviceName) + 62, 0);
  ImgPutU16(b, DM_OFFSET(base.mirror.dmDriverVersion), ImgGetU16(b, DM_OFFSET(pub.dmDriverVersion)));
}

// The driver directory, the job's fax destinations and the printer name.
void LoadDestListFile(StrDllHandle h, UiContext* ctx, DriverDevmode* dm) {
  if (LPWSTR dir = GetDriverDir(ctx->printer)) {
    size_t n = 0;
    while (n < kDriverDirUnits && dir[n]) ++n;
    // Hands over one unit less than the text's length; the test on n keeps an empty text from
    // wrapping n - 1 round to a huge count.
    CopyText16(ctx->driverDir, kDriverDirUnits, dir, n ? n - 1 : 0);
    GlobalFree(dir);
  }

  uint32_t id = dm->ext.destListId;
  DestListFile* file = id ? static_cast<DestListFile*>(GlobalAlloc(GPTR, sizeof(DestListFile))) : nullptr;
  if (file && ReadDestListFile(id, file)) {
    uint32_t count = std::min<uint32_t>(file->count, kMaxDestinations);
    ctx->destCount = ctx->destCountLoaded = count;
    static constexpr uint16_t kOptions[kDestOptionCount] = {69, 70, 183};
    for (uint32_t i = 0; i < count; ++i) {
      const DestRecord& r = file->records[i];
      for (size_t t = 0; t < kDestTextCount; ++t) DestRecordText(r, t, ctx->destText[t][i], kDestTextUnits);
      for (size_t k = 0; k < kDestOptionCount; ++k) FillCheckSlot(h, kOptions[k], &ctx->destOption[k][i], r.option[k]);
    }
  } else {
    // With no id, no memory or an unreadable file, the devmode's list id and count are cleared as
    // well, so that the job does not name destinations the object does not hold.
    ctx->destCount = ctx->destCountLoaded = 0;
    dm->ext.destinationCount = 0;
    dm->ext.destListId = 0;
  }
  if (file) GlobalFree(file);

  if (ctx->printerName) {
    // The 33rd unit stays zero and ends the name when all 32 units of the device name are in use.
    WCHAR name[33] = {};
    for (size_t i = 0; i < 32; ++i) name[i] = static_cast<WCHAR>(ImgGetU16(dm->pub.dmDeviceName, 2 * i));
    WCHAR fitted[kFittedNameUnits] = {};
    FitPrinterName(name, fitted);
    size_t n = 0;
    while (n < kFittedNameUnits && fitted[n]) ++n;
    CopyText16(ctx->printerName, kPrinterNameBlockSize / sizeof(WCHAR), fitted, n);
  }
}

void ClearStartWords(UiContext* ctx) {
  std::memset(ctx->pageRefresh, 0, sizeof ctx->pageRefresh);
  std::memset(ctx->pageApply, 0, sizeof ctx->pageApply);
  std::memset(ctx->dialogRefresh, 0, sizeof ctx->dialogRefresh);
  std::memset(ctx->libraryRefresh, 0, sizeof ctx->libraryRefresh);
}

// These slot types carry a default word themselves. SlotDefaultWord relies on this test: it reads
// any type other than the two lists as a CheckSlot.
bool IsValueSlot(uint32_t type) {
  return type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST || type == UIPARAM_CHECK ||
         type == UIPARAM_NUMBER;
}

// Decimal text with an optional sign; stops at the first other character.
int32_t ParseDefault(const WCHAR* s) {
  bool neg = false;
  if (*s == u'-' || *s == u'+') neg = *s++ == u'-';
  int64_t v = 0;
  // The 64-bit value may pass INT32_MAX by one digit before the loop stops, and the cast keeps its
  // low 32 bits: "4294967295" gives -1, which is stored as 0xFFFFFFFF in a 4-byte field.
  for (; *s >= u'0' && *s <= u'9' && v < INT32_MAX; ++s) v = v * 10 + (*s - u'0');
  return static_cast<int32_t>(neg ? -v : v);
}

// The default word of a value slot: the fourth header word of a list, the
// third word of a check or number slot.
uint16_t SlotDefaultWord(uint32_t type, const uint8_t* slot) {
  return type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST
             ? reinterpret_cast<const OptionListHeader*>(slot)->defaultValue
             : reinterpret_cast<const CheckSlot*>(slot)->defaultValue;
}

}  // namespace

const UiContextServices& GetUiContextServices(void) { return g_services; }
void SetUiContextServices(const UiContextServices& services) { g_services = services; }

// Works in three passes: the first gives each row with a default its offset, the second fills the
// area, the third checks the value slots. The rows' hasDefault and defaultOffset link the passes
// and later serve GetParamDefaultSlot. Returns a block for FreeParamDefaults, or null.
uint8_t* BuildParamDefaults(UiContext* ctx) {
  if (!ctx || !ctx->paramRt) return nullptr;
  UiParamRt* rt = ctx->paramRt;
  uint32_t total = 0;
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    UiParamRt& r = rt[i];
    r.defaultOffset = 0;
    r.hasDefault = 0;
    uint8_t* slot = nullptr;
    uint32_t size = 0;
    uint16_t type = 0;
    if (!r.binder) continue;
    CallParamBinder(r.paramId, i, ctx, &slot, &size, &type);
    if (!slot) continue;
    if (r.optionId != kNoOption && IsValueSlot(r.type)) {
      // Defaults are packed without padding, with 2 bytes for a value slot whatever size the
      // binder gave: such a slot followed by a 4-byte field gives offsets 0 and 2 and a total of
      // 6.
      size = 2;
    } else if (!FindParamDefault(r.paramId) || size == 0) {
      continue;
    }
    r.defaultOffset = total;
    r.hasDefault = 1;
    total += size;
  }
  // At least 1 byte, so that null means only a failed allocation. The zeroed memory is also the
  // default of a row that gets no value below.
  auto* area = static_cast<uint8_t*>(GlobalAlloc(GPTR, total ? total : 1));
  if (!area) return nullptr;

  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    const UiParamRt& r = rt[i];
    if (!r.hasDefault) continue;
    uint8_t* slot = nullptr;
    uint32_t size = 0;
    uint16_t type = 0;
    CallParamBinder(r.paramId, i, ctx, &slot, &size, &type);
    uint8_t* at = area + r.defaultOffset;
    if (r.optionId != kNoOption && IsValueSlot(r.type)) {
      ImgPutU16(at, 0, SlotDefaultWord(r.type, slot));
      continue;
    }
    // Not null here: the first pass set hasDefault for such a row only after FindParamDefault had
    // found an entry.
    const WCHAR* text = FindParamDefault(r.paramId)->text;
    if (!text) continue;
    if (type == FT_TEXT) {
      size_t units = size / sizeof(WCHAR);
      // Stops one unit early to keep the terminator: a 34-byte field has 17 units and takes at
      // most 16.
      for (size_t k = 0; k + 1 < units && text[k]; ++k) ImgPutU16(at, 2 * k, text[k]);
    } else if (size_t w = FieldTypeWidth(type); w && w <= size) {
      int32_t v = ParseDefault(text);
      if (w == 1) ImgPutU8(at, 0, static_cast<uint8_t>(v));
      else if (w == 2) ImgPutU16(at, 0, static_cast<uint16_t>(v));
      else ImgPutU32(at, 0, static_cast<uint32_t>(v));
    }
  }

  // Every copied default must read back as the slot's default.
  for (uint16_t i = 0; i < ctx->paramRtCount; ++i) {
    const UiParamRt& r = rt[i];
    if (!r.hasDefault || r.optionId == kNoOption || !IsValueSlot(r.type)) continue;
    uint16_t v = 0;
    uint32_t cell = sizeof v;
    if (ParamGetValue(r.paramId, &v, &cell, FT_U16, nullptr, nullptr, nullptr, ctx, kParamDefault) != 0 ||
        v != ImgGetU16(area, r.defaultOffset)) {
      // One bad default discards the whole area. UiContextCreate then stores null and still
      // succeeds.
      GlobalFree(area);
      return nullptr;
    }
  }
  return area;
}

void FreeParamDefaults(uint8_t** area) {
  if (!area || !*area) return;
  GlobalFree(*area);
  *area = nullptr;
}

int GetParamDefaultSlot(const UiParamRt* rt, uint16_t row, ParamDefaultSlot* out, uint8_t* area) {
  if (!rt || !out || !area) return 0;
  // A row without a default still gives 1, with a null address, so callers look at hasDefault
  // first. The row must lie inside rt.
  out->hasDefault = rt[row].hasDefault;
  out->address = rt[row].hasDefault ? area + rt[row].defaultOffset : nullptr;
  return 1;
}

int UiContextCreate(StrDllHandle h, UiContext** cell, DriverDevmode* dm, ULONG_PTR, HANDLE printer) {
  if (!cell) return 0;
  *cell = nullptr;
  if (!dm) return 0;
  const UiContextServices& s = g_services;
  StrDllLoad();
  FillMirrorIdentity(dm);
  if (s.prepareUserRegistry) s.prepareUserRegistry(dm);

  UiParamRt* rt = nullptr;
  uint16_t rows = 0;
  RegSchemaSet schema{};
  UsetKeyRt* keys = nullptr;
  uint16_t keyRows = 0;
  BuildRuntimeTables(&rt, &rows, &schema, &keys, &keyRows);
  // Both sizes are computed from the run-time rows, so the tables have to exist first.
  uint32_t fixedSize = UiContextFixedSize(h, dm, rt, rows);
  uint32_t varSize = UiContextVarSize(h, dm, rt, rows);

  auto* ctx = static_cast<UiContext*>(AllocLockedBlock(fixedSize));
  auto* var = static_cast<uint8_t*>(AllocLockedBlock(varSize ? varSize : 4));
  if (!ctx || !var) {
    StrDllUnload();
    FreeLockedBlock(ctx);
    FreeLockedBlock(var);
    FreeRuntimeTables(&rt, &schema, &keys);
    return 0;
  }
  *cell = ctx;
  ctx->varArea = var;
  ctx->fixedSize = fixedSize;
  ctx->varSize = varSize;
  ctx->totalSize = fixedSize + varSize;
  ctx->schemaSet = schema;
  ctx->paramRt = rt;
  ctx->paramRtCount = rows;
  ctx->keyRt = keys;
  ctx->keyRtCount = keyRows;
  ctx->printer = printer;

  // varArea and the tables are set before this call; LoadDestListFile after it writes through
  // ctx->printerName.
  UiContextFixPointers(ctx, dm);
  if (s.isListResetWork) s.isListResetWork(ctx);
  LoadDestListFile(h, ctx, dm);
  InitOptionLists(h, ctx, dm);
  InitMiscSlots(h, ctx, dm);
  ClearStartWords(ctx);

  if (s.listGroupCreate) ctx->listGroup = s.listGroupCreate();
  if (ctx->listGroup && s.listGroupRegRead) s.listGroupRegRead(ctx);
  if (ctx->listGroup && ctx->listGroup->interSheet && ctx->lpInterSheetList && s.setTabSettings)
    s.setTabSettings(ctx, ctx->lpInterSheetList->current - 1);
  // This empties the text cache, so whatever the steps above took from StrGet must have been
  // copied by now.
  StrDllUnload();

  if (s.countStaticTables) s.countStaticTables();
  if (s.buildRuleIndexes) s.buildRuleIndexes(ctx);
  // Reads default words out of the bound slots, so it runs after InitOptionLists and
  // InitMiscSlots.
  ctx->paramDefaults = BuildParamDefaults(ctx);
  if (s.listDefaultsBuild) ctx->listDefaults = s.listDefaultsBuild(ctx->listGroup, &schema);
  return 1;
}

// Releases an object made by UiContextCreate with everything it owns. A clone must go to
// UiContextFree instead, because it shares the tables, defaults and rule index with its source and
// they would be freed twice.
void UiContextDestroy(UiContext** cell) {
  if (!cell || !*cell) return;
  UiContext* ctx = *cell;
  const UiContextServices& s = g_services;
  // The layout is packed to 4 bytes: its pointer cells are handed on through
  // aligned copies.
  ListGroup* group = ctx->listGroup;
  if (group && s.listGroupFree) s.listGroupFree(&group);
  UiParamRt* rt = ctx->paramRt;
  RegSchemaSet schema = ctx->schemaSet;
  UsetKeyRt* keys = ctx->keyRt;
  FreeRuntimeTables(&rt, &schema, &keys);
  if (ctx->ruleIndex && s.freeRuleIndexes) s.freeRuleIndexes(ctx);
  uint8_t* defaults = ctx->paramDefaults;
  FreeParamDefaults(&defaults);
  uint8_t* listDefaults = ctx->listDefaults;
  if (listDefaults && s.listDefaultsFree) s.listDefaultsFree(&listDefaults);
  FreeLockedBlock(ctx->varArea);
  FreeLockedBlock(ctx);
  *cell = nullptr;
}

// Makes a second object with its own fixed block, variable area and list group. The table,
// defaults and rule index pointers are plain copies of the source's, so the clone must not be used
// after the source is destroyed.
UiContext* UiContextClone(UiContext* src) {
  if (!src) return nullptr;
  const UiContextServices& s = g_services;
  auto* ctx = static_cast<UiContext*>(AllocLockedBlock(src->fixedSize));
  auto* var = static_cast<uint8_t*>(AllocLockedBlock(src->varSize ? src->varSize : 4));
  ListGroup* group = src->listGroup && s.listGroupCreate ? s.listGroupCreate() : nullptr;
  bool groupOk = !src->listGroup || group;
  if (!ctx || !var || !groupOk) {
    if (group && s.listGroupFree) s.listGroupFree(&group);
    FreeLockedBlock(var);
    FreeLockedBlock(ctx);
    return nullptr;
  }
  // Also brings over the source's varArea and listGroup pointers, which are replaced below before
  // UiContextFixPointers runs.
  std::memcpy(ctx, src, src->fixedSize);
  if (src->varArea) std::memcpy(var, src->varArea, src->varSize);
  if (group && s.listGroupCopy) s.listGroupCopy(group, src->listGroup);
  ctx->varArea = var;
  ctx->listGroup = group;
  UiContextFixPointers(ctx, nullptr);
  return ctx;
}

// Refreshes an existing clone without allocating its blocks anew. dst takes over src's table,
// defaults and rule index pointers, so it must not be an object that owns such tables;
// UiContextCopy serves that case.
int UiContextCloneInto(UiContext* dst, const UiContext* src) {
  if (!dst || !src || dst == src) return 0;
  if (dst->fixedSize != src->fixedSize || dst->varSize != src->varSize) return 0;
  // Both objects must have a list group or neither. All tests come before the first write, so a
  // result of 0 leaves dst unchanged.
  if (!dst->listGroup != !src->listGroup || (src->listGroup && !g_services.listGroupCopy)) return 0;
  uint8_t* var = dst->varArea;
  ListGroup* group = dst->listGroup;
  std::memcpy(dst, src, src->fixedSize);
  if (src->varArea) std::memcpy(var, src->varArea, src->varSize);
  if (group) g_services.listGroupCopy(group, src->listGroup);
  dst->varArea = var;
  dst->listGroup = group;
  UiContextFixPointers(dst, nullptr);
  return 1;
}

// Counterpart of UiContextClone: frees the group, variable area and fixed block, and leaves the
// shared tables to the source object.
void UiContextFree(UiContext** cell) {
  if (!cell || !*cell) return;
  UiContext* ctx = *cell;
  ListGroup* group = ctx->listGroup;
  if (group && g_services.listGroupFree) g_services.listGroupFree(&group);
  FreeLockedBlock(ctx->varArea);
  FreeLockedBlock(ctx);
  *cell = nullptr;
}

int UiContextCopy(UiContext* dst, const UiContext* src) {
  if (!dst || !src || dst == src) return 0;
  if (dst->fixedSize != src->fixedSize || dst->varSize != src->varSize) return 0;
  // What the destination owns stays its own.
  uint8_t* var = dst->varArea;
  ListGroup* group = dst->listGroup;
  UiParamRt* rt = dst->paramRt;
  RegSchemaSet schema = dst->schemaSet;
  UsetKeyRt* keys = dst->keyRt;
  uint8_t* defaults = dst->paramDefaults;
  uint8_t* listDefaults = dst->listDefaults;
  RuleIndex* ruleIndex = dst->ruleIndex;

  std::memcpy(dst, src, src->fixedSize);
  if (var && src->varArea) std::memcpy(var, src->varArea, src->varSize);
  // Unlike in UiContextCloneInto, a list group missing on one side does not stop the copy; dst's
  // group then keeps its content.
  if (group && src->listGroup && g_services.listGroupCopy) g_services.listGroupCopy(group, src->listGroup);

  dst->varArea = var;
  dst->listGroup = group;
  dst->paramRt = rt;
  dst->schemaSet = schema;
  dst->keyRt = keys;
  dst->paramDefaults = defaults;
  dst->listDefaults = listDefaults;
  dst->ruleIndex = ruleIndex;
  UiContextFixPointers(dst, nullptr);
  return 1;
}
