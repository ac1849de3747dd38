// The intake of settings that come whole, and the end of every intake.
#include "ui/intake/intake.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/option_ids.h"
#include "settings/param_ids.h"
#include "settings/listgroup.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/entry/conform.h"
#include "ui/entry/sheets.h"
#include "ui/ids/dialogs.h"
#include "ui/intake/commit.h"
#include "ui/intake/named.h"
#include "ui/rules/changelists.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"
#include "ui/storage/lists.h"

namespace intake {

namespace {

// The value of every item of the item table, to see what a step changed.
std::vector<uint16_t> ItemValues(UiContext* ctx) {
  BindItems(ctx);
  std::vector<uint16_t> values(g_uiItemCount);
  for (size_t row = 0; row < g_uiItemCount; ++row) values[row] = GetItemValue(kUiItems[row].id);
  return values;
}

// A note for every value slot an item shows whose value differs from
// `before` (ItemValues of the same settings), each slot once.
void NoteChangedItems(UiContext* ctx, const std::vector<uint16_t>& before, std::vector<Note>& notes) {
  BindItems(ctx);
  std::vector<const void*> seen;
  for (size_t row = 0; row < g_uiItemCount && row < before.size(); ++row) {
    const UiItem& item = kUiItems[row];
    const void* slot = ItemRowStorage(row);
    if (!slot || std::find(seen.begin(), seen.end(), slot) != seen.end()) continue;
    seen.push_back(slot);
    const uint16_t now = GetItemValue(item.id);
    if (now != before[row]) notes.push_back({Note::AsTheSheetShows, item.param, item.id, before[row], now, {}});
  }
}

// What the pages do on their own with the settings they show, beyond the
// solver's rules: the image-shift dialog's back side follows the front while
// its check says so, a binding margin that reduces the page sets the zoom
// that fits, and the binding-margin dialog keeps both margins equal while
// its check says so.
void PagesOwnSteps(UiContext* ctx) {
  ImgShiftBackFollows(ctx, kIdcShiftBackAutoCheck);
  if (MarginLayoutInForce(ctx)) RecalcAutoZoom(nullptr, ctx);
  KeepBindMarginsEqual(ctx);
}

// What a road said of a user-defined output paper before the pages' steps:
// the size its zoom was fitted to (0.1 mm, its size fields) and that zoom.
struct SaidOutput {
  long width, length;
  uint16_t zoom;
};
SaidOutput Said(const UiContext* ctx) {
  return {ctx->UDMediaWidth.current, ctx->UDMediaLength.current, ctx->Zoom.current};
}

// A user-defined output paper prints at the size the printer keeps for its
// user paper, whatever the output paper's size fields that a road brought
// said (`said`): they take that size, told where they said another
// (OtherPaperSize; 0 x 0, as a sheet's DEVMODE holds them, says none), and
// so is a zoom fitted to the size said that was fitted again to the size
// kept (FitZoomToKeptUserPaper), in place of the zoom's change as the sheet
// shows it.
void TakeKeptOutputSize(UiContext* ctx, const SaidOutput& said, std::vector<Note>& notes) {
  const uint16_t code = Cur(ctx->lpOutputPaper);
  if (ctx->ZoomCheck.current == 0 || !IsUdPaperCode(static_cast<int16_t>(code))) return;
  const UserPaperSize kept = KeptUserPaper(ctx, code);
  const bool told = said.width != 0 || said.length != 0;
  if (told && OtherPaperSize(said.width, said.length, kept.width, kept.length)) {
    notes.push_back({Note::KeptUserPaper, kParamIdOutputPaper, kIdcSetupOutputPaperList, code, code,
                     {kept.width, kept.length, said.width, said.length}});
    if (ctx->Zoom.current != said.zoom) {
      std::erase_if(notes, [](const Note& n) { return n.param == kParamIdZoom; });
      notes.push_back({Note::ZoomFittedAgain, kParamIdZoom, kIdcSetupZoomEdit, said.zoom, ctx->Zoom.current,
                       {kept.width, kept.length, said.width, said.length}});
    }
  }
  ctx->UDMediaWidth.current = static_cast<uint16_t>(kept.width);
  ctx->UDMediaLength.current = static_cast<uint16_t>(kept.length);
}

// The pages' own steps and the printer's units on settings a road brought
// whole, with a note for each setting whose value differs from `before`
// (what the road brought, ItemValues) once the solver and they are done.
void JudgeWhole(UiContext* ctx, const std::vector<uint16_t>& before, const SaidOutput& said,
                std::vector<Note>& notes) {
  PagesOwnSteps(ctx);
  std::vector<UnshownChange> unshown;
  ConformToInstalledUnits(ctx, &unshown);
  NoteChangedItems(ctx, before, notes);
  TakeKeptOutputSize(ctx, said, notes);
  for (const UnshownChange& u : unshown)
    if (u.told && std::none_of(notes.begin(), notes.end(), [&](const Note& n) { return n.param == u.param; }))
      notes.push_back({Note::NoPageSetsIt, u.param, 0, u.from, u.to, {}});
}

// The form file the form mode of ctx uses: the file to create (mode 2) or
// the chosen one of the Form page's list (mode 3); empty for none.
bool FormFileNamed(const UiContext* ctx, uint16_t mode) {
  const FormListTable* forms = ctx->listGroup ? ctx->listGroup->form : nullptr;
  const WCHAR* field = nullptr;
  if (forms && mode == kOverlayCreate) field = forms->CreateFileName;
  if (forms && forms->names && mode == kOverlayPrint && ctx->bOverlayIndex < kFormNames)
    field = forms->names[ctx->bOverlayIndex];
  return field && field[0];
}

// A user-defined paper 10 of the document, or chosen for the output, beyond
// the custom-size limits of its paper source (0.1 mm). The document's has
// the size of its settings; the output's is the size the printer keeps for
// user paper 10, which the job prints.
Refusal PaperOutOfLimits(const UiContext* ctx) {
  const CustomSizeLimitRow* limits = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
  const auto paper = [&](const OptionListHeader* list, uint16_t param, long width, long length) {
    Refusal r(Refusal::PaperOutOfLimits);
    r.param = param;
    r.paper.width = width;
    r.paper.length = length;
    r.paper.widths = {10L * limits->minWidth, 10L * limits->maxWidth};
    r.paper.lengths = {10L * limits->minLength, 10L * limits->maxLength};
    const bool out = r.paper.width < r.paper.widths.lo || r.paper.width > r.paper.widths.hi ||
                     r.paper.length < r.paper.lengths.lo || r.paper.length > r.paper.lengths.hi;
    return Cur(list) == kUserPaper10 && out ? r : Refusal{};
  };
  if (Refusal r = paper(ctx->lpMediaSize, kParamIdMediaSize, ctx->UDPaperWidth.current, ctx->UDPaperLength.current))
    return r;
  const UserPaperSize kept = KeptUserPaper10(ctx);
  return paper(ctx->lpOutputPaper, kParamIdOutputPaper, kept.width, kept.length);
}

// The printer's user papers back into ctx after an entry brought its own:
// taking an entry stores none of them, and the job prints those the printer
// keeps, as do the zoom and the views.
void KeepPrintersUserPapers(UiContext* ctx) {
  if (ctx->listGroup && ctx->listGroup->udPaper && ctx->printer)
    UdPaperReadPrinterData(ctx->listGroup->udPaper, 0, ctx->printer);
  OpenUserPapersAsTheSheet(ctx);
}

}  // namespace

std::vector<Note> TakeOpened(UiContext* ctx) {
  std::vector<Note> notes;
  PrepareItems(ctx);
  const std::vector<uint16_t> before = ItemValues(ctx);
  const SaidOutput said = Said(ctx);
  OpenSettingsAsTheSheet(ctx, false);
  ShowPendingSolverMessage(nullptr, ctx);
  FreeDeferredChange(nullptr, ctx);
  JudgeWhole(ctx, before, said, notes);
  StrDllUnload();
  return notes;
}

bool TakeEntry(UiContext* ctx, UsetLibrary* lib, UsetEntry* entry, std::vector<Note>& notes) {
  UsetRecallItems* items = UsetRecallItemsNew();
  if (!items) return false;
  UsetRecallItemsSet(items, 0, 1);  // the whole entry, copies and paper size included
  PrepareItems(ctx);
  SnapshotUiItems(ctx);
  const bool ok = UsetApplyEntrySettings(lib, entry, ctx, items) != 0;
  if (ok) {
    KeepPrintersUserPapers(ctx);
    const std::vector<uint16_t> before = ItemValues(ctx);
    const SaidOutput said = Said(ctx);
    BuildRecallChangeList(ctx);
    ResolveAfterRecall(nullptr, ctx);
    FitZoomToKeptUserPaper(ctx);
    JudgeWhole(ctx, before, said, notes);
  }
  FreeRecallChangeList(ctx);
  UsetRecallItemsFree(items);
  StrDllUnload();
  return ok;
}

std::vector<Note> TakeStored(UiContext* ctx, const DEVMODEW* made) {
  std::vector<Note> notes;
  if (!ZoomFittedToOtherUserPaper(made, ctx->printer)) return notes;
  // The driver fitted the zoom again as it made ctx of them
  // (FitDevmodeZoomToKeptUserPaper): told with the size and zoom they say.
  const auto* dm = reinterpret_cast<const DriverDevmode*>(made);
  if (dm->base.lpOutputPaper == Cur(ctx->lpOutputPaper))
    TakeKeptOutputSize(ctx, {dm->ext.UDMediaWidth, dm->ext.UDMediaLength, dm->base.Zoom}, notes);
  return notes;
}

UserPaperSize KeptUserPaper(const UiContext* ctx, uint16_t code) {
  UserPaperSize kept;
  KeptUserPaperSize(ctx ? ctx->printer : nullptr, code, &kept.width, &kept.length);
  return kept;
}

Refusal CheckWhatPrints(const UiContext* ctx) {
  auto refusal = [](Refusal::Kind kind, uint16_t param, uint16_t value = 0) {
    Refusal r(kind);
    r.param = param;
    r.value = value;
    return r;
  };
  if (Cur(ctx->Password_Check) == 1 && StoredPasswordEmpty(ctx)) return refusal(Refusal::NoPassword, kParamIdPasswordCheck);
  if (Cur(ctx->JobComb_Check) == 1 && StoredPasswordEmpty(ctx)) return refusal(Refusal::NoPassword, kParamIdJobCombCheck);
  if (Cur(ctx->Watermark_Use) == 1 && !WatermarkChosen(ctx))
    return refusal(Refusal::NoWatermarkChosen, kParamIdWatermarkUse);
  const uint16_t mode = ctx->lpOverlay ? ctx->lpOverlay->current : 0;
  if ((mode == kOverlayCreate || mode == kOverlayPrint) && !FormFileNamed(ctx, mode))
    return refusal(Refusal::FormNeedsFile, 0, mode);
  return PaperOutOfLimits(ctx);
}

Refusal Finish(UiContext* ctx) {
  Refusal r = CheckWhatPrints(ctx);
  if (!r) ApplyAsTheSheet(ctx);
  return r;
}

}  // namespace intake
