// The Watermark page: watermark printing on or off, the watermark of the
// job from the user's list, overwrite or transparent, first page only, the
// watermark editor, and a picture of the chosen watermark on the job's paper.
#include "ui/ids/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/pages/watermark.h"

#include <iterator>

#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "ui/library/wmpreview.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/pages/setup.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "settings/listgroup.h"
#include "ui/storage/lists.h"

namespace {

// Runs the Watermark page between its controls and the settings in the UiContext. A command
// changes the settings, directly or through ResolveAfterChange, and marks the sheet changed.
// WatermarkPageMarkDirty turns a control id into bits of the page's refresh mask, and Refresh uses
// up those bits to bring the controls in line with the settings. Paint draws the paper and the
// chosen text from the same settings. The page works on the current values; Apply copies them to
// the committed ones. The editor works on a copy of the context, which replaces the sheet's only
// on OK.
constexpr uint32_t kHelpContext = 2006;
constexpr uint32_t kStrNoWatermark = 20403;

// Disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {kIdcWatermarkCheck,
                                       kIdcWatermarkList,
                                       kIdcWatermarkEditButton,
                                       kIdcWatermarkOverwrite,
                                       kIdcWatermarkTransparent,
                                       kIdcWatermarkFirstPageCheck,
                                       kIdcWatermarkPictureArea,
                                       kIdcWatermarkOrderGroup,
                                       kIdcWatermarkPictureGroup,
                                       kIdcWatermarkRecallButton,
                                       kIdcViewPaper,
                                       kIdcViewMachine,
                                       kIdcPreviewFrame,
                                       kIdcLayoutPreview,
                                       kIdcMachinePreview,
                                       kIdcViewLabel};

// Links a control to the part of the page that Refresh must show anew when it changes.
struct DirtyBit {
  uint16_t control;
  uint32_t bit;
};
// Both radios of a pair share one bit, because a single CheckRadioButton call sets the pair.
constexpr DirtyBit kDirtyBits[] = {{kIdcViewPaper, kWatermarkRefreshView},
                                   {kIdcViewMachine, kWatermarkRefreshView},
                                   {kIdcWatermarkCheck, kWatermarkRefreshUse},
                                   {kIdcWatermarkList, kWatermarkRefreshList},
                                   {kIdcWatermarkOverwrite, kWatermarkRefreshOrder},
                                   {kIdcWatermarkTransparent, kWatermarkRefreshOrder},
                                   {kIdcWatermarkFirstPageCheck, kWatermarkRefreshFirstPage}};

struct WatermarkBlock {
  PageBlockHead head;       // while the editor is open: its working copy
  // Measured in Init and again in Paint; InvalidatePaper relies on it in between.
  WmPaperGeometry geometry;  // of the last paint
  // The order is the index that PaintState computes and Init fills, so the three must change
  // together.
  HGLOBAL states[3];        // off, overwrite, transparent
};

WatermarkBlock* Block(HWND page) { return GetPageBlock<WatermarkBlock>(page); }
// Returned by reference, so that callers set and clear bits in the context itself.
uint32_t& Mask(UiContext* ctx) { return ctx->pageRefresh[kWatermarkRefreshSlot]; }
// A missing list reads as 0, which is neither option 1 nor option 2.
uint16_t Cur(const OptionListHeader* list) { return list ? list->current : 0; }
uint16_t ViewOf(const UiContext* ctx) { return Cur(ctx->p100); }

// Gathers the null tests for the context, the list group, the table and its entries, so callers
// need test only the result.
WmListTable* Watermarks(UiContext* ctx) {
  WmListTable* t = ctx && ctx->listGroup ? ctx->listGroup->watermark : nullptr;
  return t && t->entries ? t : nullptr;
}

// The chosen watermark; null when the index lies outside the list.
const WmItem* Chosen(UiContext* ctx) {
  WmListTable* t = Watermarks(ctx);
  // Index 0 passes when the list has entries: "no watermark" is entry 0, not null. The second
  // limit guards the array should count exceed it.
  if (!t || ctx->bWatermarkCurrent >= t->count || ctx->bWatermarkCurrent >= kWmEntries) return nullptr;
  return &t->entries[ctx->bWatermarkCurrent];
}

// The background is not erased, which avoids a flash before Paint draws the area again.
void InvalidatePaper(HWND page, WatermarkBlock* b) { InvalidateRect(page, &b->geometry.inset, FALSE); }

// Called from Refresh, Paint and DrawItem, since the picture is painted on the page and no control
// of its own redraws it.
void PaintState(HWND page, WatermarkBlock* b) {
  UiContext* ctx = b->head.ctx;
  // Off wins over the order. With the watermark on, order 1 gives picture 1 and anything else, a
  // missing list included, gives picture 2.
  const int which = ctx->Watermark_Use.current != 1 ? 0 : Cur(ctx->lpWatermarkOrder) == 1 ? 1 : 2;
  if (!b->states[which]) return;
  // The area is cleared only once a picture is known to exist, so a failed load leaves it as it
  // was.
  ClearPictureArea(page, kIdcWatermarkOrderArea);
  PictPaint(b->states[which], nullptr);
}

// The combo shows the "no watermark" text at position 0 and the names of the
// watermarks 1 to count - 1 after it, so a position is an entry index. An
// index the list no longer holds becomes 0.
void FillWatermarkCombo(HWND page, UiContext* ctx, WmListTable* t) {
  HWND combo = GetDlgItem(page, kIdcWatermarkList);
  if (!combo) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  // The table's own count is not relied on beyond the size of the array.
  const int count = t->count > kWmEntries ? kWmEntries : t->count;
  for (int i = 1; i < count; ++i) {
    WCHAR name[34] = {};
    t->entries[i].text.Get(name, 34);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  // Inserted last, this text pushes the names down by one: with a count of 3, names 1 and 2 go in
  // at positions 0 and 1 and end at 1 and 2. A sorted combo would break the match.
  SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(StrGet(kStrNoWatermark)));
  // Corrects the setting itself and not just the display. CB_SETCURSEL sends no CBN_SELCHANGE, so
  // Command is not entered from here.
  if (ctx->bWatermarkCurrent >= count) ctx->bWatermarkCurrent = 0;
  SendMessageW(combo, CB_SETCURSEL, ctx->bWatermarkCurrent, 0);
}

// Shows the parts whose bits are set and clears those bits. If the block or the watermark table is
// missing it returns before touching the mask, so the bits wait for a later call.
void Refresh(HWND page) {
  WatermarkBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  WmListTable* t = Watermarks(ctx);
  if (!t) return;
  uint32_t& mask = Mask(ctx);
  // Tests and clears in one step, so a part is redone once per request.
  auto take = [&](uint32_t bit) {
    const bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  };
  PaintState(page, b);
  if (take(kWatermarkRefreshUse)) {
    // Setting the mark from code sends no click, so this does not come back as a command.
    CheckDlgButton(page, kIdcWatermarkCheck, ctx->Watermark_Use.current == 1 ? BST_CHECKED : BST_UNCHECKED);
    PaintState(page, b);
  }
  if (take(kWatermarkRefreshList)) FillWatermarkCombo(page, ctx, t);
  if (take(kWatermarkRefreshOrder)) {
    // Clears the marks of all ids from the first to the last, so the two radio ids must be
    // neighbours.
    CheckRadioButton(page, kIdcWatermarkOverwrite, kIdcWatermarkTransparent,
                     Cur(ctx->lpWatermarkOrder) == 1 ? kIdcWatermarkOverwrite : kIdcWatermarkTransparent);
    PaintState(page, b);
  }
  if (take(kWatermarkRefreshFirstPage))
    CheckDlgButton(page, kIdcWatermarkFirstPageCheck, ctx->FirstPageOnly.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (take(kWatermarkRefreshView))
    CheckRadioButton(page, kIdcViewPaper, kIdcViewMachine, ViewOf(ctx) == 1 ? kIdcViewPaper : kIdcViewMachine);
  PreviewInvalidateAll(page, ctx);
}

// Prepares the page in a fixed order: block and pictures, full mask, bound items, enable rules,
// then the first Refresh. When no block can be had, the dialog procedure finds none later and
// answers FALSE.
void Init(HWND page, UiContext* ctx) {
  WatermarkBlock* b = ctx ? AllocPageBlock<WatermarkBlock>(page, ctx) : nullptr;
  if (!b) return;
  const HMODULE res = StrDllModule();
  HWND place = GetDlgItem(page, kIdcWatermarkOrderArea);
  const UINT kImages[3][2] = {{15850, 15853}, {15851, 15854}, {15852, 15855}};
  for (int i = 0; i < 3; ++i) b->states[i] = PictCreate(res, page, place, kImages[i][0], kImages[i][1], 0, 0, 0, 0);
  SetMarkDirtyRoutine(kWatermarkPageId, WatermarkPageMarkDirty);
  CheckSheetTitle(page, ctx);
  // All bits are set so that the first Refresh fills the combo and sets every mark.
  Mask(ctx) = kWatermarkRefreshAll;
  // Provisional: Refresh replaces these two marks with the current values, and the committed ones
  // stay only if there is no watermark table.
  CheckDlgButton(page, kIdcWatermarkCheck, ctx->Watermark_Use.committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, kIdcWatermarkFirstPageCheck, ctx->FirstPageOnly.committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  BindItems(ctx);
  ctx->ActiveDialogId = kWatermarkPageId;
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  Refresh(page);
  if (HWND combo = GetDlgItem(page, kIdcWatermarkList)) {
    const LRESULT h = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    // Makes the list rows two pixels higher, 14 becoming 16 for instance; the test above keeps out
    // CB_ERR, which is -1.
    if (h > 0) SendMessageW(combo, CB_SETITEMHEIGHT, 0, h + 2);
  }
  // Done before the first paint, so that an early InvalidatePaper already has a rectangle.
  WmMeasurePaper(page, kIdcWatermarkPictureArea, ctx, &b->geometry);
  // Comes after ApplyEnableStates, which could otherwise switch controls on again.
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
}

// The pictures go before the block, because their handles are stored in it.
void Destroy(HWND page) {
  WatermarkBlock* b = Block(page);
  if (!b) return;
  for (HGLOBAL& p : b->states) {
    PictDestroy(p);
    p = nullptr;
  }
  FreePageBlock(page);
}

// Measures the paper anew on each paint, then draws the state picture, the outline, the text and
// the centre mark. EndPaint stands outside the test because BeginPaint needs its partner even when
// nothing is drawn.
void Paint(HWND page, WatermarkBlock* b) {
  UiContext* ctx = b->head.ctx;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(page, &ps);
  const WmItem* w = Chosen(ctx);
  WmPaperGeometry& g = b->geometry;
  if (dc && Watermarks(ctx) && WmMeasurePaper(page, kIdcWatermarkPictureArea, ctx, &g)) {
    PaintState(page, b);
    FrameRect(dc, &g.paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const bool use = ctx->Watermark_Use.current == 1;
    WCHAR text[34] = {};
    LOGFONTW lf{};
    int32_t angle = 0;
    POINT at = g.centre;
    uint8_t grey = 255;
    if (w) {
      w->text.Get(text, 34);
      const uint32_t size = w->size & 0xFFFF;
      // Scales the size by 40/300 in whole numbers: 72 gives 2880 / 300 = 9. Below 8 the result
      // would be 0, which Windows takes as a default height, so 1 is used instead.
      lf.lfHeight = size >= 8 ? static_cast<LONG>(size * 40 / 300) : 1;
      angle = w->angle;
      // Windows counts this in tenths of a degree, so 450 is a slope of 45 degrees.
      lf.lfEscapement = angle;
      const uint32_t style = w->style;
      // Style 2 is bold, 3 italic and 4 both; any other value is plain.
      lf.lfWeight = style == 2 || style == 4 ? FW_BOLD : FW_NORMAL;
      lf.lfItalic = style == 3 || style == 4 ? 1 : 0;
      // The low byte alone serves as the grey of all three channels: 0xC0C0C0 gives 192, 192, 192.
      grey = static_cast<uint8_t>(static_cast<uint32_t>(w->color) & 0xFF);
      // The stored offsets are scaled from the paper's units to the drawn paper and added to its
      // centre, where the text stands by default.
      at.x += WmOffsetToPixels(static_cast<int32_t>(static_cast<uint32_t>(w->centerX)), g.paper.right - g.paper.left,
                               g.width);
      at.y += WmOffsetToPixels(static_cast<int32_t>(static_cast<uint32_t>(w->centerY)), g.paper.bottom - g.paper.top,
                               g.length);
    }
    WCHAR face[LF_FACESIZE] = {};
    if (w) w->font.Get(face, LF_FACESIZE);
    WmResolveFace(dc, &lf, face);
    // A watermark that is switched off is drawn in white, 255, instead of its own grey.
    const uint8_t shown = use ? grey : 255;
    WmDrawText(dc, lf, RGB(shown, shown, shown), g.inset, WmTextAnchor(at, lf.lfHeight, angle), text);
    if (text[0] && use) WmDrawCentreMark(dc, g.inset, at);
  }
  EndPaint(page, &ps);
}

// Runs the editor on a copy of the settings; only OK keeps what it did.
void Edit(HWND page, WatermarkBlock* b) {
  UiContext* sheet = b->head.ctx;
  UiContext* copy = UiContextClone(sheet);
  if (!copy) return;
  // The page stays alive under the editor and still gets messages; those that look up the context
  // now find the copy.
  b->head.ctx = copy;
  const INT_PTR r = OpenFeatureDialog(page, kDlgWatermarkEdit, reinterpret_cast<LPARAM>(copy));
  if (r == IDOK) UiContextCopy(sheet, copy);
  // Put back before the copy is freed, or the block would point at released memory. This happens
  // on Cancel too.
  b->head.ctx = sheet;
  sheet->ActiveDialogId = kWatermarkPageId;
  UiContextFree(&copy);
  if (r != IDOK) return;
  // The editor may have changed names, count or choice, so the combo is filled again; this needs
  // the sheet's context back in the block.
  WatermarkPageMarkDirty(page, kIdcWatermarkList, sheet->bWatermarkCurrent);
  MarkSheetChanged(page);
  InvalidatePaper(page, b);
}

// Shared by the controls whose new value is worked out by the solver and not written here.
void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

INT_PTR Command(HWND page, WatermarkBlock* b, WPARAM wParam) {
  UiContext* ctx = b->head.ctx;
  const uint16_t id = LOWORD(wParam);
  switch (id) {
    case kIdcWatermarkCheck:
      // The paper is repainted too, since the text changes between its grey and white.
      Resolve(page, ctx, id);
      InvalidatePaper(page, b);
      return TRUE;
    case kIdcWatermarkList: {
      if (HIWORD(wParam) != CBN_SELCHANGE) return TRUE;  // opening or focusing the list changes nothing
      // A position that names no entry (nothing selected) changes nothing.
      const LRESULT pos = SendDlgItemMessageW(page, kIdcWatermarkList, CB_GETCURSEL, 0, 0);
      WmListTable* t = Watermarks(ctx);
      // The position is the entry index. CB_ERR, -1, fails the first test, and the limits are
      // those of Chosen.
      if (pos >= 0 && t && pos < t->count && pos < kWmEntries) ctx->bWatermarkCurrent = static_cast<uint8_t>(pos);
      MarkSheetChanged(page);
      InvalidatePaper(page, b);
      return TRUE;
    }
    case kIdcWatermarkEditButton:
      Edit(page, b);
      return TRUE;
    case kIdcWatermarkOverwrite: case kIdcWatermarkTransparent:
      // Selecting the option already in force is passed over, so it neither runs the solver nor
      // marks the sheet changed.
      if (IsDlgButtonChecked(page, id) == BST_CHECKED &&
          Cur(ctx->lpWatermarkOrder) != (id == kIdcWatermarkOverwrite ? 1 : 2))
        Resolve(page, ctx, id);
      return TRUE;
    case kIdcWatermarkFirstPageCheck:
      Resolve(page, ctx, id);
      return TRUE;
    // The shared view radios get this page's mark routine, so their change comes back through its
    // refresh mask.
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, WatermarkPageMarkDirty);
    case kIdcWatermarkRecallButton:
      ShowRecallMenu(page, ctx, static_cast<int>(wParam));
      return TRUE;
  }
  return FALSE;
}

// The commits of Apply; false when the lists or user papers were not stored.
bool Apply(UiContext* ctx) {
  ctx->Watermark_Use.committed = ctx->Watermark_Use.current;
  ctx->FirstPageOnly.committed = ctx->FirstPageOnly.current;
  ctx->bWatermarkFixed = ctx->bWatermarkCurrent;
  if (ctx->lpWatermarkOrder) ctx->lpWatermarkOrder->committed = ctx->lpWatermarkOrder->current;
  if (ctx->p100) ctx->p100->committed = ctx->p100->current;
  // The values copied above stay committed even when this returns false; nothing here takes them
  // back.
  return RunCommonApplySteps(ctx, true);
}

INT_PTR Notify(HWND page, WatermarkBlock* b, const NMHDR* hdr) {
  UiContext* ctx = b->head.ctx;
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kWatermarkPageId;
      BindItems(ctx);
      // Without permission to change settings this is skipped, so the controls that Init disabled
      // are not enabled again.
      if (ctx->mayChange) {
        Mask(ctx) = kWatermarkRefreshAll;
        Refresh(page);
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
      }
      return SetPageResult(page, 0);
  }
  // Activation is the one notification handled here; the others get the shared answers, with Apply
  // passed in for this page's commits.
  return AnswerPlainPageNotify(page, ctx, hdr->code, kHelpContext, [ctx] { return Apply(ctx); });
}

INT_PTR DrawItem(HWND page, WatermarkBlock* b, DRAWITEMSTRUCT* item) {
  PaintState(page, b);
  return DrawPreviewPageItem(page, b->head.ctx, item, kIdcWatermarkMessageTrigger);
}

}  // namespace

// The third argument is ignored, so the index passed by Edit has no effect. A control without a
// row sets no bit, yet Refresh still runs and repaints the state picture and the previews.
void WatermarkPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  for (const DirtyBit& row : kDirtyBits)
    if (row.control == control) Mask(ctx) |= row.bit;
  Refresh(page);
}

// The order of the first tests matters: the menu click tracker sees each message before any
// return, WM_INITDIALOG comes before the block exists, and the menu handler may answer before the
// switch.
INT_PTR CALLBACK WatermarkPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) return InitPreviewPage(page, lParam, Init);
  WatermarkBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND: {
      ctx->ActiveDialogId = kWatermarkPageId;
      // A recall shows every control of the page anew.
      const uint32_t before = Mask(ctx);
      // Set before the call, so that whatever a recall refreshes is shown in full.
      Mask(ctx) = kWatermarkRefreshAll;
      if (HandleQuickMenuCommand(page, ctx, LOWORD(wParam))) {
        Refresh(page);
        // The whole square is erased, because a recall can change the paper and the old outline
        // may lie outside the new one.
        InvalidateRect(page, &b->geometry.square, TRUE);
        InvalidatePaper(page, b);
        return TRUE;
      }
      // Not a recall after all: only the bits that were already waiting are kept, and the command
      // goes on to the page.
      Mask(ctx) = before;
      return Command(page, b, wParam);
    }
    case WM_NOTIFY:
      return Notify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      Paint(page, b);
      return TRUE;
    case WM_DRAWITEM:
      return DrawItem(page, b, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      Destroy(page);
      return TRUE;
  }
  return FALSE;
}
