// The OHP interleave (2020), punch (2790) and booklet (2760) dialogs: each
// edits its values in place, puts them back on Cancel, and enables only the
// choices that keep the output paper allowed.
#include "settings/paper.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/tplkit.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"
#include "win/wingdi.h"

using namespace tpl;

namespace {

const PLAT_DLGITEM kOhpItems[] = {
    Radio(kIdcOhpBlank, u"白紙合紙を挿入", 10, 10, 100, true), Radio(kIdcOhpPrinted, u"印刷合紙を挿入", 10, 26, 100),
    Label(kIdcOhpTrayLabel, u"合紙給紙ﾄﾚｲ(&T)", 10, 46, 70), Combo(kIdcOhpTrayList, 10, 58, 110),
    Hidden(kIdcOhpPicture, 130, 8, 70, 64), Ok(94, 82), Cancel(150, 82),
};
const PLAT_DLGITEM kPunchItems[] = {
    Group(kIdcPunchGroup, u"穴の数", 7, 5, 120, 60), Radio(kIdcPunch2Holes, u"2穴", 16, 20, 60, true),
    Radio(kIdcPunch3Holes, u"3穴", 16, 34, 60), Radio(kIdcPunch4Holes, u"4穴", 16, 48, 60), Ok(20, 72), Cancel(76, 72),
};
const PLAT_DLGITEM kBookletItems[] = {
    Radio(kIdcBookletDoubleSize, u"2倍の用紙に印刷(&2)", 10, 10, 88, true),
    Radio(kIdcBookletOutputSize, u"出力用紙に印刷(&1)", 10, 24, 88), Hidden(kIdcBookletPicture, 100, 8, 110, 60),
    Label(kIdcBookletDoubleSizeNote, u"※  ［出力用紙］を2倍した用紙に印刷します。", 10, 74, 200),
    Label(kIdcBookletOutputSizeNote, u"※  ［出力用紙］で指定した用紙に印刷します。", 10, 74, 200), Ok(104, 92), Cancel(160, 92),
};


struct OhpState {
  DlgHead head;
  uint16_t savedType, savedTray;
};
struct PunchState {
  DlgHead head;
  uint16_t savedHoles;
};
struct BookletValues {
  uint16_t mode, booklet, booklet2, engBooklet, engBooklet2;
};
struct BookletState {
  DlgHead head;
  BookletValues saved;
};

BookletValues ReadBooklet(const UiContext* ctx) {
  return {Cur(ctx->lpBookletMode), Cur(ctx->Booklet_Check), Cur(ctx->lpBooklet2), Cur(ctx->EngBooklet_Check),
          Cur(ctx->lpEngBooklet)};
}
void WriteBooklet(UiContext* ctx, const BookletValues& v) {
  SetCur(ctx->lpBookletMode, v.mode);
  ctx->Booklet_Check.current = v.booklet;
  SetCur(ctx->lpBooklet2, v.booklet2);
  ctx->EngBooklet_Check.current = v.engBooklet;
  SetCur(ctx->lpEngBooklet, v.engBooklet2);
}
// The switch of the booklet settings that goes with a mode change.
void TransferBooklet(UiContext* ctx, uint16_t toMode) {
  if (toMode == 1) {
    ctx->EngBooklet_Check.current = ctx->Booklet_Check.current;
    SetCur(ctx->lpEngBooklet, Cur(ctx->lpBooklet2));
    ctx->Booklet_Check.current = 0;
  } else {
    ctx->Booklet_Check.current = ctx->EngBooklet_Check.current;
    SetCur(ctx->lpBooklet2, Cur(ctx->lpEngBooklet));
    ctx->EngBooklet_Check.current = 0;
  }
  SetCur(ctx->lpBookletMode, toMode);
}

// Whether the output paper stays allowed after `change` (which the caller
// undoes in `restore`): the rules are evaluated for the changed settings and
// again after the restore.
template <class Change, class Restore>
bool OutputPaperStaysAllowed(UiContext* ctx, Change change, Restore restore) {
  const uint16_t out = Cur(ctx->lpOutputPaper);
  const uint16_t tested = out == kFollowDocumentPaper ? Cur(ctx->lpMediaSize) : out;
  SetCur(ctx->lpOutputPaper, tested);
  change();
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  UpdateItemAvailability(ctx, kIdcSetupOutputPaperList);
  bool allowed = true;
  if (OptionList* list = ctx->lpOutputPaper) {
    const int16_t i = FindOptionIndex(list, static_cast<int16_t>(tested));
    allowed = i < 0 || list->Items()[i].state != OPTSTATE_PROHIBITED;
  }
  restore();
  SetCur(ctx->lpOutputPaper, out);
  EvaluateEnableRules(nullptr, ctx);
  UpdateItemAvailability(ctx, kIdcSetupOutputPaperList);
  return allowed;
}

void PaintOhp(HWND dlg, HDC hdc, UiContext* ctx) {
  const RECT r = ControlRect(dlg, kIdcOhpPicture);
  PreviewBlitAt(hdc, r.left + 20, r.top + 11, Cur(ctx->lpOhpIntlvType) == 1 ? 10214 : 10215, SRCCOPY);
  PreviewBlitAt(hdc, r.left + 11, r.top + 17, 10213, SRCAND);
}

// A mask-and-image pair of the booklet preview.
void DrawPair(HDC hdc, UINT mask, UINT image, int x, int y) {
  PreviewBlitAt(hdc, x, y, mask, SRCAND);
  PreviewBlitAt(hdc, x, y, image, SRCPAINT);
}

bool BookletTurned(const UiContext* ctx) {
  int count = Cur(ctx->lpOrientation) == 2 ? 1 : 0;
  const uint16_t layout = Cur(ctx->lpLayout);
  const bool layout58 = layout == 5 || layout == 8;
  if (Cur(ctx->Layout_Check2) == 1) {
    count += Cur(ctx->Nup_Check) == 1 && layout58;
  } else if (Cur(ctx->POD_Check) == 1) {
    count += Cur(ctx->POD_Nup_Check) == 1 && layout58;
    count += Cur(ctx->POD_OnePerSheet_Check) == 1;
  }
  return count % 2 == 1;
}

void PaintBooklet(HWND dlg, HDC hdc, UiContext* ctx) {
  RECT r = ControlRect(dlg, kIdcBookletPicture);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int cx = r.left + w / 2 - 37, cy = r.top + h / 2 - 40;
  const bool turned = BookletTurned(ctx);
  const uint16_t mode = Cur(ctx->lpBookletMode);
  if (turned) DrawPair(hdc, 15930, 15931, r.left + 22, cy + 10);
  else DrawPair(hdc, 15920, 15921, r.left + 32, cy);
  DrawPair(hdc, 15936, 15937, cx, cy);
  if (turned) {
    const int y = mode == 2 ? cy + 1 : cy + 10;
    if (mode == 1) DrawPair(hdc, 15934, 15935, cx + 70, y);
    else DrawPair(hdc, 15932, 15933, cx + 70, y);
  } else if (mode == 1) {
    if (Cur(ctx->lpEngBooklet) != 0) DrawPair(hdc, 15926, 15927, cx + 82, cy);
    else DrawPair(hdc, 15928, 15929, cx + 82, cy);
  } else {
    if (Cur(ctx->lpBooklet2) != 0) DrawPair(hdc, 15922, 15923, cx + 82, cy);
    else DrawPair(hdc, 15924, 15925, cx + 82, cy);
  }
}

void InvalidateControl(HWND dlg, int id) {
  const RECT r = ControlRect(dlg, id);
  InvalidateRect(dlg, &r, TRUE);
}

template <class State>
State* Begin(HWND dlg, UINT msg, LPARAM lp) {
  return msg == WM_INITDIALOG ? AllocDlgState<State>(dlg, reinterpret_cast<UiContext*>(lp)) : DlgState<State>(dlg);
}

void EndAndFree(HWND dlg, int result) {
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

}  // namespace

const PLAT_DLGTEMPLATE kTplOhpInterleave = Dialog(u"OHP合紙設定", 210, 104, kOhpItems);
const PLAT_DLGTEMPLATE kTplPunch = Dialog(u"ﾊﾟﾝﾁ設定", 134, 94, kPunchItems);
const PLAT_DLGTEMPLATE kTplBooklet = Dialog(u"小冊子設定", 220, 114, kBookletItems);

// ---- OHP interleave ---------------------------------------------------------------

void OhpInterleaveRefresh(HWND dlg, UiContext* ctx) {
  OhpState* s = DlgState<OhpState>(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshOhp);
  if (word & 0x01) {
    CheckRadioButton(dlg, kIdcOhpBlank, kIdcOhpPrinted, Cur(ctx->lpOhpIntlvType) == 1 ? kIdcOhpPrinted : kIdcOhpBlank);
    InvalidateControl(dlg, kIdcOhpPicture);
  }
  if (word & 0x02) FillOptionCombo(dlg, kIdcOhpTrayList, ctx, kIdcOhpTrayList, ctx->lpOIPaperTray);
  word = 0;
}

void OhpInterleaveMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  OhpState* s = DlgState<OhpState>(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshOhp);
  word = 0;
  if (control == kIdcOhpBlank || control == kIdcOhpPrinted) word |= 0x01;
  if (control == kIdcOhpTrayList) word |= 0x02;
  OhpInterleaveRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK OhpInterleaveDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  OhpState* s = Begin<OhpState>(dlg, msg, lp);
  UiContext* ctx = s ? s->head.ctx : nullptr;
  if (msg == WM_INITDIALOG) {
    InstallFeatureDialogRoutines();
    if (!s) return TRUE;
    s->savedType = Cur(ctx->lpOhpIntlvType);
    s->savedTray = Cur(ctx->lpOIPaperTray);
    RefreshWord(ctx, kRefreshOhp) = 0x03;
    OhpInterleaveRefresh(dlg, ctx);
    return TRUE;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    if (s) PaintOhp(dlg, hdc, ctx);
    EndPaint(dlg, &ps);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wp);
  if (id == IDOK || id == IDCANCEL) {
    if (s && id == IDCANCEL) {
      SetCur(ctx->lpOhpIntlvType, s->savedType);
      SetCur(ctx->lpOIPaperTray, s->savedTray);
    }
    EndAndFree(dlg, id);
    return TRUE;
  }
  if (!s) return TRUE;
  ctx->ActiveDialogId = kDlgOhpInterleave;
  if (id == kIdcOhpBlank || id == kIdcOhpPrinted) {
    const uint16_t type = id == kIdcOhpPrinted ? 1 : 0;
    if (Cur(ctx->lpOhpIntlvType) != type) {
      SetCur(ctx->lpOhpIntlvType, type);
      OhpInterleaveMarkDirty(dlg, static_cast<uint16_t>(id), type);
    }
  } else if (id == kIdcOhpTrayList && HIWORD(wp) == CBN_SELCHANGE) {
    uint16_t tray = 0;
    if (ComboChosenValue(dlg, kIdcOhpTrayList, ctx->lpOIPaperTray, &tray)) SetCur(ctx->lpOIPaperTray, tray);
    OhpInterleaveMarkDirty(dlg, kIdcOhpTrayList, tray);
  }
  return TRUE;
}

// ---- Punch ------------------------------------------------------------------------

void PunchRefresh(HWND dlg, UiContext* ctx) {
  PunchState* s = DlgState<PunchState>(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshPunch);
  const uint16_t holes = Cur(ctx->lpPunchHoles);
  if (word & 0x01) {
    for (int id : {kIdcPunch2Holes, kIdcPunch3Holes, kIdcPunch4Holes})
      CheckDlgButton(dlg, id, holes == static_cast<uint16_t>(id - kDlgPunch) ? BST_CHECKED : BST_UNCHECKED);
  }
  word = 0;
  if (holes != 2 && holes != 3) return;
  const uint16_t other = holes == 2 ? 3 : 2;
  const bool possible = OutputPaperStaysAllowed(
      ctx, [&] { SetCur(ctx->lpPunchHoles, other); }, [&] { SetCur(ctx->lpPunchHoles, holes); });
  EnableWindow(GetDlgItem(dlg, kDlgPunch + holes), TRUE);
  EnableWindow(GetDlgItem(dlg, kDlgPunch + other), possible);
}

void PunchMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  PunchState* s = DlgState<PunchState>(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshPunch);
  word = 0;
  if (control == kIdcPunch2Holes || control == kIdcPunch3Holes) {
    word |= 0x01;
    PunchRefresh(dlg, s->head.ctx);
  }
}

INT_PTR CALLBACK PunchDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  PunchState* s = Begin<PunchState>(dlg, msg, lp);
  UiContext* ctx = s ? s->head.ctx : nullptr;
  if (msg == WM_INITDIALOG) {
    if (!s) return TRUE;
    s->savedHoles = Cur(ctx->lpPunchHoles);
    RefreshWord(ctx, kRefreshPunch) = 0x03;
    PunchRefresh(dlg, ctx);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wp);
  if (id == IDOK || id == IDCANCEL) {
    if (s && id == IDCANCEL) SetCur(ctx->lpPunchHoles, s->savedHoles);
    EndAndFree(dlg, id);
    return TRUE;
  }
  if (!s || id < kIdcPunch2Holes || id > kIdcPunch4Holes) return TRUE;
  ctx->ActiveDialogId = kDlgPunch;
  const uint16_t holes = static_cast<uint16_t>(id - kDlgPunch);
  if (Cur(ctx->lpPunchHoles) != holes) {
    SetCur(ctx->lpPunchHoles, holes);
    PunchMarkDirty(dlg, static_cast<uint16_t>(id), holes);
  }
  return TRUE;
}

// ---- Booklet ----------------------------------------------------------------------

void BookletRefresh(HWND dlg, UiContext* ctx) {
  BookletState* s = DlgState<BookletState>(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshBooklet);
  const uint16_t mode = Cur(ctx->lpBookletMode);
  if (word & 0x01) {
    CheckDlgButton(dlg, kIdcBookletDoubleSize, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kIdcBookletOutputSize, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
    InvalidateControl(dlg, kIdcBookletPicture);
  }
  word = 0;
  const BookletValues now = ReadBooklet(ctx);
  const bool stays = OutputPaperStaysAllowed(
      ctx, [&] { TransferBooklet(ctx, mode == 1 ? 2 : 1); }, [&] { WriteBooklet(ctx, now); });
  if (mode == 1) {
    EnableWindow(GetDlgItem(dlg, kIdcBookletDoubleSize), TRUE);
    EnableWindow(GetDlgItem(dlg, kIdcBookletOutputSize),
                 stays && Cur(ctx->Nup_Check) != 1 && Cur(ctx->BindMargin_Check) != 1 && Cur(ctx->lpGraphicsMode) != 1);
  } else if (mode == 2) {
    EnableWindow(GetDlgItem(dlg, kIdcBookletOutputSize), TRUE);
    EnableWindow(GetDlgItem(dlg, kIdcBookletDoubleSize), stays);
  }
  ShowWindow(GetDlgItem(dlg, kIdcBookletDoubleSizeNote), mode == 1 ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, kIdcBookletOutputSizeNote), mode == 2 ? SW_SHOW : SW_HIDE);
}

void BookletMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  BookletState* s = DlgState<BookletState>(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshBooklet);
  word = 0;
  if (control == kIdcBookletDoubleSize || control == kIdcBookletOutputSize) word |= 0x01;
  BookletRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK BookletDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  BookletState* s = Begin<BookletState>(dlg, msg, lp);
  UiContext* ctx = s ? s->head.ctx : nullptr;
  if (msg == WM_INITDIALOG) {
    if (!s) return TRUE;
    s->saved = ReadBooklet(ctx);
    RefreshWord(ctx, kRefreshBooklet) = 0x03;
    BookletRefresh(dlg, ctx);
    return TRUE;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    if (s) PaintBooklet(dlg, hdc, ctx);
    EndPaint(dlg, &ps);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wp);
  if (id == IDCANCEL) {
    if (s) WriteBooklet(ctx, s->saved);
    EndAndFree(dlg, IDCANCEL);
    return TRUE;
  }
  if (id == IDOK) {
    if (s && Cur(ctx->lpBookletMode) != s->saved.mode) {
      BindItems(ctx);
      if (Cur(ctx->lpBookletMode) == 2) UpdateAutoZoom(dlg, ctx, kIdcSetupBookletCheck);
      SyncLayoutFlags(ctx);
      EvaluateEnableRules(dlg, ctx);
    }
    EndAndFree(dlg, IDOK);
    return TRUE;
  }
  if (!s || (id != kIdcBookletDoubleSize && id != kIdcBookletOutputSize)) return TRUE;
  ctx->ActiveDialogId = kDlgBooklet;
  const uint16_t mode = id == kIdcBookletDoubleSize ? 1 : 2;
  if (Cur(ctx->lpBookletMode) != mode) {
    TransferBooklet(ctx, mode);
    BookletMarkDirty(dlg, static_cast<uint16_t>(id), mode);
  }
  return TRUE;
}
