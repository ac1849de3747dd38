// The Setup page: paper, quick finishing and output of the job, with the
// previews, the restore-defaults button and the Save/Recall menu.
#include "ui/pages/setup.h"

#include <iterator>

#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/library/preview.h"
#include "ui/pages/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/rules/apply.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/kernel32.h"

namespace {

constexpr uint32_t kSetupHelpContext = 2002;
constexpr uint32_t kStrRangeText = 21017;
constexpr uint32_t kStrZoomName = 21016;

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {
    101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146,
    147, 148, 150, 151, 155, 156, 157, 158, 163, 164, 165, 166, 167, 168, 170, 171, 172,
};
constexpr uint16_t kZoomControls[] = {115, 116, 117, 118};

// The mark-dirty table: control id -> bits.
struct DirtyBits {
  uint16_t control;
  uint32_t bits;
};
constexpr DirtyBits kDirtyBits[] = {
    {103, 0x1},        {106, 0x2},        {107, 0x2},        {111, 0x4},        {114, 0x8},
    {116, 0x10},       {120, 0x20},       {123, 0x40},       {125, 0x200100},   {127, 0x220000},
    {129, 0x210000},   {130, 0x400},      {131, 0x400},      {132, 0x800},      {133, 0x800},
    {139, 0x1000},     {142, 0x2000},     {143, 0x4000},     {144, 0x8000},     {122, 0x100000},
    {124, 0x200000},   {134, 0x400000},   {135, 0x400000},   {136, 0x800000},   {137, 0x800000},
    {141, 0x1000000},  {157, 0x2000000},  {155, 0x4000000},  {156, 0x4000000},  {159, 0x8000000},
    {160, 0x8000000},  {161, 0x10000000}, {162, 0x10000000}, {163, 0x40000000}, {164, 0x40000000},
    {172, 0x80000000},
};

SetupBlock* Block(HWND page) { return GetPageBlock<SetupBlock>(page); }

uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
void SetCurrent(OptionListHeader* list, uint16_t value) {
  if (list) list->current = value;
}
void SetCheck(HWND page, int id, uint16_t value) {
  if (HWND c = GetDlgItem(page, id)) SendMessageW(c, BM_SETCHECK, value, 0);
}
uint16_t ViewOf(const UiContext* ctx) { return Current(ctx->p100); }

void Commit(CheckSlot& s) { s.committed = s.current; }
void Commit(NumberSlot& s) { s.committed = s.current; }
void Commit(OptionListHeader* l) {
  if (l) l->committed = l->current;
}


// The layout pair (Layout_Check, lpLayout_Select) that follows the N-up and
// booklet choices.
void SetLayoutPair(UiContext* ctx, uint16_t check, uint16_t select) {
  ctx->Layout_Check.current = check;
  SetCurrent(ctx->lpLayout_Select, select);
}

LRESULT CALLBACK CopiesEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  SetupBlock* b = Block(GetParent(edit));
  return FilterNumericEdit(edit, message, wParam, lParam, b ? b->copiesProc : nullptr);
}

LRESULT CALLBACK ZoomEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(edit);
  SetupBlock* b = Block(page);
  if (message == WM_KILLFOCUS && b) {
    // Leaving for Cancel (2), the help button (5) or restore defaults (151) skips the check.
    HWND next = reinterpret_cast<HWND>(wParam);
    int id = next ? GetDlgCtrlID(next) : 0;
    if (next && id != IDCANCEL && id != 5 && id != 151) {
      b->zoomRefused = CheckZoomRange(page, b);
      if (b->zoomRefused) return 0;  // the check put the focus back
    }
  }
  return FilterNumericEdit(edit, message, wParam, lParam, b ? b->zoomProc : nullptr);
}

SetupBlock* SetupPageAllocState(HWND page, UiContext* ctx) {
  SetupBlock* b = AllocPageBlock<SetupBlock>(page, ctx);
  if (!b) return nullptr;
  auto buddy = [&](int updown, int edit, const NumberSlot& slot, int digits) {
    if (HWND ud = GetDlgItem(page, updown)) {
      SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, edit)), 0);
      SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(slot.maximum, slot.minimum));
    }
    SendDlgItemMessageW(page, edit, EM_LIMITTEXT, digits, 0);
  };
  buddy(104, 103, ctx->Copies, 4);
  buddy(117, 116, ctx->Zoom, 3);
  LoadSetupPictures(page, b);
  return b;
}

void SetupPageInit(HWND page, UiContext* ctx) {
  SetupBlock* b = ctx ? SetupPageAllocState(page, ctx) : nullptr;
  if (!b) return;
  SetMarkDirtyRoutine(kSetupPageId, SetupPageMarkDirty);
  CheckSheetTitle(page, ctx);
  SetupMask(ctx) = kSetupMaskInit;
  b->guard = 1;
  BindItems(ctx);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  SetupPageRefresh(page);
  b->guard = 0;
  auto subclass = [&](int id, WNDPROC proc) -> WNDPROC {
    HWND edit = GetDlgItem(page, id);
    return edit ? reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)))
                : nullptr;
  };
  b->copiesProc = subclass(103, CopiesEditSubclassProc);
  b->zoomProc = subclass(116, ZoomEditSubclassProc);
  ApplyZoomRule(page, ctx, false);
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
}

void SetupPageFreeState(HWND page) {
  SetupBlock* b = Block(page);
  if (!b) return;
  auto restore = [&](int id, WNDPROC proc) {
    HWND edit = GetDlgItem(page, id);
    if (edit && proc) SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  };
  restore(103, b->copiesProc);
  restore(116, b->zoomProc);
  FreeSetupPictures(b);
  FreePageBlock(page);
}

// A new number typed into the copies (103) or zoom (116) edit.
void NumberEdited(HWND page, UiContext* ctx, int id) {
  NumberSlot& slot = id == 103 ? ctx->Copies : ctx->Zoom;
  const auto n = static_cast<uint16_t>(GetDlgItemInt(page, id, nullptr, FALSE));
  const bool changed = n != slot.current;
  if (changed) slot.current = n;
  if (id == 103) {
    if (changed) MarkSheetChanged(page);
    ClampCopies(page, ctx, 1);
    if (changed) PreviewInvalidateAll(page, ctx);
  } else {
    ClampZoom(page, 1);
    if (changed) {
      PreviewInvalidateAll(page, ctx);
      MarkSheetChanged(page);
    }
  }
}

void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

// The list that shows a control of the page.
OptionList* ListOf(UiContext* ctx, uint16_t control) {
  switch (control) {
    case 111: return ctx->lpMediaSize;
    case 114: return ctx->lpOutputPaper;
    case 122: return ctx->lpMediaType;
    case 135: return ctx->lpBooklet2;
    case 137: return ctx->lpPunch;
    case 156: return ctx->lpBindMargin;
    case 160: return ctx->lpEngBooklet;
  }
  return nullptr;
}

// The value of the option a list shows now (its item data); 65535 when none.
uint16_t Chosen(HWND page, uint16_t control) {
  const OptionList* list = ListOf(PageContext(page), control);
  const uint16_t i = FindOptionByComboItem(GetDlgItem(page, control), list);
  return list && i < list->count ? list->Items()[i].value : 65535;
}

// What the feature steps need of the page.
const SetupStepHooks kSetupHooks = {
    [](HWND page, UiContext* ctx, uint32_t mask) {
      SetupMask(ctx) = mask;
      SetupPageRefresh(page);
    },
    SetupPageMarkDirty,
    ApplyEnableStates,
    [](HWND page, UiContext*) { FillSetupCombo(page, 156); },
    PreviewInvalidateAll,
    [](HWND page, UiContext* ctx) { ApplyZoomRule(page, ctx, true); },
};

INT_PTR SetupCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  const uint16_t code = HIWORD(wParam);
  const bool selChange = code == CBN_SELCHANGE;
  switch (id) {
    case 103:
    case 116:
      if (code == EN_CHANGE) NumberEdited(page, ctx, id);
      return TRUE;
    case 106:
    case 107: {
      const uint16_t value = id == 106 ? 1 : 2;
      if (IsDlgButtonChecked(page, id) == BST_CHECKED && Current(ctx->lpOrientation) != value) Resolve(page, ctx, id);
      return TRUE;
    }
    case 123: case 124: case 130: case 132: case 134: case 136: case 142: case 143: case 155: case 157:
    case 159: case 161:
      Resolve(page, ctx, id);
      return TRUE;
    case 125: case 127: case 129: case 131: case 133: case 139: case 141: case 162:
      if (selChange) Resolve(page, ctx, id);
      return TRUE;
    case 120:
      if (selChange) {
        ResolveAfterChange(page, ctx, 120);
        CustomSizeCheckLimits(page, ctx);
        MarkSheetChanged(page);
      }
      return TRUE;
    case 111:
    case 114:
      if (selChange) SetupPaperStep(page, &SetupContext(Block(page)), id, Chosen(page, id), kSetupHooks);
      return TRUE;
    case 122:
      if (selChange) SetupPaperTypeStep(page, ctx, Chosen(page, id), kSetupHooks);
      return TRUE;
    case 135:
    case 137:
    case 160:
      if (selChange) SetupBookletPunchStep(page, ctx, id, Chosen(page, id), kSetupHooks);
      return TRUE;
    case 156:
      if (selChange) SetupBindMarginStep(page, ctx, Chosen(page, id), kSetupHooks);
      return TRUE;
    case 172:
      if (selChange)
        SetupOutputMethodStep(page, ctx, static_cast<int>(SendDlgItemMessageW(page, 172, CB_GETCURSEL, 0, 0)),
                              kSetupHooks);
      return TRUE;
    case 144: SetupConfidentialStep(page, ctx, kSetupHooks); return TRUE;
    case 145: SetupUserSettingsStep(page, ctx, kSetupHooks); return TRUE;
    case 163:
    case 164: {
      const uint16_t view = id == 163 ? 1 : 2;
      if (ViewOf(ctx) != view && ctx->p100) {
        PreviewInvalidateAll(page, ctx);
        ctx->p100->current = view;
        SetupPageMarkDirty(page, id, 0);
      }
      return TRUE;
    }
    case 151:
      SetFocus(page);
      ResolveAfterChange(page, ctx, 151);
      if (HWND button = GetDlgItem(page, 151)) SetFocus(button);
      MarkSheetChanged(page);
      return TRUE;
    case 170:
      ShowRecallMenu(page, ctx, wParam);
      return TRUE;
  }
  return FALSE;
}

INT_PTR SetupNotify(HWND page, SetupBlock* b, const NMHDR* hdr) {
  UiContext* ctx = SetupContext(b);
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kSetupPageId;
      BindItems(ctx);
      if (!ctx->mayChange) return SetPageResult(page, 0);
      ClampCopies(page, ctx, 1);
      ClampZoom(page, TRUE);
      SetupMask(ctx) = kSetupMaskActivate;
      SetupPageRefresh(page);
      EvaluateEnableRules(page, ctx);
      ApplyEnableStates(page, ctx);
      ApplyZoomRule(page, ctx, true);
      PreviewInvalidateAll(page, ctx);
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
      ClampCopies(page, ctx, 1);
      ClampZoom(page, TRUE);
      b->guard = 0;
      b->zoomRefused = CheckZoomRange(page, b);
      return SetPageResult(page, b->zoomRefused ? TRUE : FALSE);
    case PSN_APPLY:
      SetupPageApply(ctx, page);
      ReportPageApplied(ctx);
      b->guard = 1;
      return SetPageResult(page, PSNRET_NOERROR);
    case PSN_RESET:
      b->guard = 1;
      return TRUE;
    case PSN_HELP:
      ShowPageHelp(page, kSetupHelpContext);
      return TRUE;
  }
  return FALSE;
}

INT_PTR SetupDrawItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item) {
  switch (item->CtlID) {
    case 0: return UsetDrawMenuItem(item);
    case 125: case 127: case 129: case 172: DrawPictureComboItem(page, item, ctx); return TRUE;
    case 154: ShowPendingSolverMessage(page, ctx); return TRUE;
    case 166: PreviewDrawPaperOrDevice(page, item, ctx); return TRUE;
    case 167: PreviewDrawMachine(page, item, ctx); return TRUE;
  }
  return FALSE;
}

}  // namespace

void ApplyZoomRule(HWND page, UiContext* ctx, bool withBindMargin) {
  auto on = [](const CheckSlot& s) { return s.current == 1; };
  bool enabled = ctx->ZoomCheck.current != 0 && !(on(ctx->Layout_Check2) && on(ctx->Nup_Check)) &&
                 !(on(ctx->Layout_Check2) && on(ctx->Booklet_Check)) && !(on(ctx->POD_Check) && on(ctx->POD_Nup_Check));
  if (withBindMargin && Current(ctx->lpMarginMode) == 2 &&
      ((on(ctx->BindMargin_Check) && on(ctx->Layout_Check2)) || (on(ctx->POD_BindMargin_Check) && on(ctx->POD_Check))))
    enabled = false;
  EnablePageControls(page, kZoomControls, std::size(kZoomControls), enabled);
}

void ShowReset(HWND page, int id, uint16_t value) {
  SetDlgItemInt(page, id, value, FALSE);
  if (HWND edit = GetDlgItem(page, id)) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 8);
  }
}

void ClampZoom(HWND page, BOOL force) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  NumberSlot& zoom = ctx->Zoom;
  bool reset = false;
  if (zoom.current == 0 && force) {
    zoom.current = 1;
    reset = true;
  } else if (zoom.current > zoom.maximum) {
    zoom.current = zoom.maximum;
    reset = true;
  }
  if (reset) ShowReset(page, 116, zoom.current);
}

uint32_t CheckZoomRange(HWND page, SetupBlock* b) {
  UiContext* ctx = SetupContext(b);
  if (!GetDlgItem(page, 116)) return 0;  // a page without the zoom field has nothing to check
  const int n = static_cast<int>(GetDlgItemInt(page, 116, nullptr, TRUE));
  if (n >= ctx->Zoom.minimum && n <= ctx->Zoom.maximum) return 0;
  if (b->guard == 1) return 1;
  b->guard = 1;
  WCHAR name[256] = {}, text[1024] = {};
  lstrcpynW(name, StrGet(kStrZoomName), 256);
  wsprintfW(text, StrGet(kStrRangeText), name, static_cast<int>(ctx->Zoom.minimum), static_cast<int>(ctx->Zoom.maximum));
  MessageBoxW(page, text, name, MB_ICONEXCLAMATION);
  if (HWND edit = GetDlgItem(page, 116)) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
  }
  b->guard = 0;
  return 1;
}

void SetupPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  SetupMask(ctx) = 0;
  for (const DirtyBits& row : kDirtyBits)
    if (row.control == control) SetupMask(ctx) |= row.bits;
  SetupPageRefresh(page);
}

void SetupPageRefresh(HWND page) {
  SetupBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = SetupContext(b);
  uint32_t& mask = SetupMask(ctx);
  auto take = [&](uint32_t bit) {
    bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  };
  auto stateCheck = [&](int id, const CheckSlot& slot, uint16_t area, uint32_t group) {
    CheckDlgButton(page, id, slot.current == 1 ? BST_CHECKED : BST_UNCHECKED);
    ClearPictureArea(page, area);
    DrawSetupStatePictures(page, b, group);
  };
  DrawSetupStatePictures(page, b, 0);
  if (take(0x1)) {
    NumberSlot& c = ctx->Copies;
    if (c.current < c.minimum) c.current = c.minimum;
    if (c.current > c.maximum) c.current = c.maximum;
    SetDlgItemInt(page, 103, c.current, FALSE);
  }
  if (take(0x2)) {
    const bool portrait = Current(ctx->lpOrientation) == 1;
    CheckDlgButton(page, 106, portrait ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, 107, portrait ? BST_UNCHECKED : BST_CHECKED);
    ClearPictureArea(page, 108);
    DrawSetupStatePictures(page, b, 0x1);
  }
  if (take(0x4)) FillOptionCombo111(page);
  if (take(0x8)) {
    FillOptionCombo114(page);
    if (HWND ud = GetDlgItem(page, 117)) SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(ctx->Zoom.maximum, ctx->Zoom.minimum));
  }
  if (take(0x10)) {
    NumberSlot& z = ctx->Zoom;
    if (z.current < z.minimum) z.current = z.minimum;
    if (z.current > z.maximum) z.current = z.maximum;
    SetDlgItemInt(page, 116, z.current, FALSE);
  }
  if (take(0x20)) FillSetupCombo(page, 120);
  if (take(0x1000)) FillSetupCombo(page, 139);
  if (take(0x1000000)) FillSetupCombo(page, 141);
  if (take(0x2000)) stateCheck(142, ctx->Sort_Check, 146, 0x8);
  if (take(0x4000)) stateCheck(143, ctx->Collate_Check, 147, 0x10);
  if (take(0x2000000)) stateCheck(157, ctx->PaperLess_Check, 158, 0x20);
  if (take(0x80000000)) FillSetupCombo(page, 172);
  if (take(0x8000)) {
    CheckDlgButton(page, 144, ctx->Password_Check.current == 1 ? BST_CHECKED : BST_UNCHECKED);
    DrawSetupStatePictures(page, b, 0);
    InvalidateMachinePreview(page, 167, ctx);
  }
  if (take(0x100000)) FillOptionCombo122(page);
  if (take(0x400000)) {
    SetCheck(page, 134, ctx->Booklet_Check.current);
    if (ctx->Booklet_Check.current == 1) SetLayoutPair(ctx, 1, 2);
    else if (ctx->Nup_Check.current == 0) SetLayoutPair(ctx, 0, 0);
    else SetLayoutPair(ctx, 1, 1);
    FillSetupCombo(page, 135);
    SetCurrent(ctx->lpBooklet, Current(ctx->lpBooklet2));
  }
  if (take(0x8000000)) {
    SetCheck(page, 159, ctx->EngBooklet_Check.current);
    FillSetupCombo(page, 160);
  }
  if (take(0x10000000)) {
    SetCheck(page, 161, ctx->Set_CenterFinish_Check.current);
    FillSetupCombo(page, 162);
  }
  if (take(0x400)) {
    SetCheck(page, 130, ctx->Staple_Check.current);
    FillSetupCombo(page, 131);
  }
  if (take(0x800)) {
    SetCheck(page, 132, ctx->Duplex_Check.current);
    FillSetupCombo(page, 133);
  }
  if (take(0x800000)) {
    SetCheck(page, 136, ctx->Punch_Check.current);
    FillSetupCombo(page, 137);
  }
  if (take(0x4000000)) {
    SetCheck(page, 155, ctx->BindMargin_Check.current);
    FillSetupCombo(page, 156);
  }
  if (take(0x200000)) {
    SetCheck(page, 124, ctx->Nup_Check.current);
    if (ctx->Nup_Check.current == 1) SetLayoutPair(ctx, 1, 1);
    else if (ctx->Booklet_Check.current == 0) SetLayoutPair(ctx, 0, 0);
    else SetLayoutPair(ctx, 1, 2);
    if (take(0x100)) FillSetupCombo(page, 125);
    if (take(0x20000)) FillOptionCombo127(page);
    if (take(0x10000)) {
      FillSetupCombo(page, 129);
      SetCurrent(ctx->lpBorder, Current(ctx->lpBorder2));
    }
  }
  if (take(0x40)) {
    if (ctx->Layout_Check2.current == 1) {
      if (ctx->Nup_Check.current == 1) SetLayoutPair(ctx, 1, 1);
      else if (ctx->Booklet_Check.current == 1) SetLayoutPair(ctx, 1, 2);
      else SetLayoutPair(ctx, 0, 0);
    } else {
      SetLayoutPair(ctx, 0, 0);
    }
    CheckDlgButton(page, 123, ctx->Layout_Check2.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  if (take(0x40000000)) CheckRadioButton(page, 163, 164, ViewOf(ctx) == 1 ? 163 : 164);
}

void SetupPageApply(UiContext* ctx, HWND) {
  if (!ctx) return;
  Commit(ctx->Copies);
  Commit(ctx->lpOrientation);
  Commit(ctx->lpMediaSize);
  Commit(ctx->ZoomCheck);
  Commit(ctx->Zoom);
  // What the next sheet of this DEVMODE puts back: the zoom switch and the
  // output paper the user chose.
  ctx->zoomOnSaved = static_cast<uint8_t>(ctx->ZoomCheck.current & 0xFF);
  ctx->ZTOutputPaperSize = Current(ctx->lpOutputPaper);
  if (ctx->lpOutputPaper) {
    const uint16_t media = Current(ctx->lpMediaSize);
    uint16_t out = media;
    if (ctx->ZoomCheck.committed != 0) out = ctx->lpOutputPaper->current == 257 ? media : ctx->lpOutputPaper->current;
    if (ctx->lpMediaSize && (ctx->lpMediaSize->committed & 0x1000)) out |= 0x1000;
    ctx->lpOutputPaper->committed = out;
  }
  OptionListHeader* lists[] = {
      ctx->lpMediaSource, ctx->lpLayout_Select, ctx->lpLayout,      ctx->lpBorder,       ctx->lpOrder,
      ctx->lpBooklet,     ctx->lpStaple,        ctx->lpDuplex,      ctx->lpOutputTray,   ctx->lpOutputOrder,
      ctx->lpOutputMethod, ctx->lpMediaType,    ctx->lpBorder2,     ctx->lpBooklet2,     ctx->lpPunch,
      ctx->lpPunchHoles,  ctx->lpBindMargin,    ctx->lpEngBooklet,  ctx->lpBookletMode,  ctx->lpCenterFinish,
      ctx->lpOhpIntlvType, ctx->lpOIPaperTray,  ctx->lpUDPaperType, ctx->lpUDPaperUnit,  ctx->lpUDMediaType,
      ctx->lpUDMediaUnit, ctx->lpWidePaperPos,  ctx->p100,
  };
  for (OptionListHeader* l : lists) Commit(l);
  CheckSlot* checks[] = {
      &ctx->Layout_Check,  &ctx->Sort_Check,     &ctx->Collate_Check,   &ctx->PaperLess_Check,
      &ctx->Password_Check, &ctx->UnDisplayPassword_Check, &ctx->Layout_Check2, &ctx->Booklet_Check,
      &ctx->Staple_Check,  &ctx->Duplex_Check,   &ctx->Nup_Check,       &ctx->Punch_Check,
      &ctx->BindMargin_Check, &ctx->EngBooklet_Check, &ctx->Set_CenterFinish_Check,
  };
  for (CheckSlot* c : checks) Commit(*c);
  NumberSlot* numbers[] = {&ctx->p148, &ctx->p149, &ctx->fMargin, &ctx->bMargin, &ctx->UDPaperWidth,
                           &ctx->UDPaperLength, &ctx->UDMediaWidth, &ctx->UDMediaLength};
  for (NumberSlot* n : numbers) Commit(*n);
  RunCommonApplySteps(ctx, true);
}

INT_PTR CALLBACK SetupPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) return InitPreviewPage(page, lParam, SetupPageInit);
  SetupBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = SetupContext(b);
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kSetupPageId;
      if (HandleQuickMenuCommand(page, ctx, LOWORD(wParam))) return TRUE;
      return SetupCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return SetupNotify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      return PaintPage(page, [&] { DrawSetupStatePictures(page, b, 0x39); });
    case WM_DRAWITEM:
      return SetupDrawItem(page, ctx, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(page, 117)) PreviewInvalidateAll(page, ctx);
      return TRUE;
    case WM_DESTROY:
      SetupPageFreeState(page);
      return TRUE;
  }
  return FALSE;
}

