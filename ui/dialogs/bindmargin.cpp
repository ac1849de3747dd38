// The binding margin dialog (2300): binding position, front and back margin
// within the range that still leaves room for the page, the same-value box
// and the shift mode, with a picture of the sheet.
#include <algorithm>
#include <cstring>

#include "settings/option_engine.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/tplkit.h"
#include "ui/ids/dialogs.h"
#include "ui/library/preview.h"
#include "ui/rules/bindmargin_range.h"
#include "ui/rules/items.h"
#include "ui/rules/messages.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

using namespace tpl;

namespace {

const PLAT_DLGITEM kItems[] = {
    Label(kIdcBindPositionLabel, u"とじ位置(&P)", 10, 10, 60), Combo(kIdcBindPositionList, 10, 22, 120),
    Label(kIdcBindFrontLabel, u"ｵﾓﾃ面(&F)", 10, 44, 40), Edit(kIdcBindFrontEdit, 52, 42, 26),
    Spin(kIdcBindFrontSpin, 78, 42), Label(kIdcBindFrontRange, u"", 92, 44, 50),
    Label(kIdcBindBackLabel, u"ｳﾗ面(&B)", 10, 62, 40), Edit(kIdcBindBackEdit, 52, 60, 26),
    Spin(kIdcBindBackSpin, 78, 60), Label(kIdcBindBackRange, u"", 92, 62, 50),
    Check(kIdcBindSameCheck, u"ｵﾓﾃ面とｳﾗ面を同じ値にする(&D)", 10, 78, 140), Group(kIdcBindModeGroup, u"ｼﾌﾄﾓｰﾄﾞ", 7, 94, 140, 40),
    Radio(kIdcBindShift, u"平行移動(&M)", 16, 106, 100, true), Radio(kIdcBindReduce, u"自動縮小(&A)", 16, 120, 100),
    Hidden(kIdcBindPicture, 150, 18, 80, 100),
    {kIdcBindMessageTrigger, u"Button", nullptr, BS_OWNERDRAW | WS_VISIBLE, 0, 0, 0, 1, 1}, Ok(124, 142),
    Cancel(180, 142),
};

constexpr uint16_t kDialogEntry = 10;  // the binding-position option that opens this dialog

struct BindState {
  DlgHead head;
  int16_t frontMax, frontMin, backMax, backMin;
  uint32_t frontAdjusted, backAdjusted, modeForced;
  uint8_t savedMode;
  uint16_t savedPosition;
  uint8_t savedEqual;
  uint16_t savedFront, savedBack;
};

BindState* StateOf(HWND dlg) { return DlgState<BindState>(dlg); }

void SetBindMarginRangeLabels(HWND dlg, const BindState* s) {
  WCHAR text[32];
  wsprintfW(text, u"(%d-%dmm)", s->frontMin, s->frontMax);
  SetDlgItemTextW(dlg, kIdcBindFrontRange, text);
  SendDlgItemMessageW(dlg, kIdcBindFrontSpin, UDM_SETRANGE, 0, MAKELPARAM(s->frontMax, s->frontMin));
  wsprintfW(text, u"(%d-%dmm)", s->backMin, s->backMax);
  SetDlgItemTextW(dlg, kIdcBindBackRange, text);
  SendDlgItemMessageW(dlg, kIdcBindBackSpin, UDM_SETRANGE, 0, MAKELPARAM(s->backMax, s->backMin));
}

void ApplyBindMarginRange(HWND dlg, UiContext* ctx, int mode) {
  BindState* s = StateOf(dlg);
  if (!s) return;
  s->frontAdjusted = s->backAdjusted = s->modeForced = 0;
  int16_t front = 0, back = 0;
  const uint32_t flags = ComputeBindMarginRange(ctx, &s->frontMax, &s->frontMin, &s->backMax, &s->backMin, &front, &back);
  if (flags & (BINDRANGE_FRONT_NO_ROOM | BINDRANGE_BACK_NO_ROOM)) {
    s->modeForced = 1;
    SetCur(ctx->lpMarginMode, 1);
    s->frontMax = static_cast<int16_t>(ctx->fMargin.maximum);
    s->frontMin = static_cast<int16_t>(ctx->fMargin.minimum);
    s->backMax = static_cast<int16_t>(ctx->bMargin.maximum);
    s->backMin = static_cast<int16_t>(ctx->bMargin.minimum);
    EnableWindow(GetDlgItem(dlg, kIdcBindReduce), FALSE);
  } else {
    if (flags & BINDRANGE_FRONT_ADJUSTED) {
      ctx->fMargin.current = static_cast<uint16_t>(front);
      s->frontAdjusted = 1;
    }
    if (flags & (BINDRANGE_BACK_ADJUSTED | BINDRANGE_BACK_EQUALISED)) {
      ctx->bMargin.current = static_cast<uint16_t>(back);
      s->backAdjusted = 1;
    }
  }
  SetBindMarginRangeLabels(dlg, s);
  SetDlgItemInt(dlg, kIdcBindFrontEdit, ctx->fMargin.current, FALSE);
  SetDlgItemInt(dlg, kIdcBindBackEdit, ctx->bMargin.current, FALSE);
  if (mode == 2) {
    WCHAR text[3072] = {};
    if (BuildBindMarginAdjustText(dlg, ctx, text, 3072)) MessageBoxW(dlg, text, StrGet(21019), MB_ICONINFORMATION);
  }
}

// ---- Picture --------------------------------------------------------------

struct PreviewDesc {
  uint8_t turn, layout, binding, mode, position, booklet, kind;
};

PreviewDesc BuildBindMarginPreviewDesc(const UiContext* ctx) {
  PreviewDesc d{};
  const bool layout2 = Cur(ctx->Layout_Check2) == 1, pod = Cur(ctx->POD_Check) == 1;
  const bool nup = (Cur(ctx->Nup_Check) == 1 && layout2) || (Cur(ctx->POD_Nup_Check) == 1 && pod);
  const bool onePerSheet = Cur(ctx->POD_OnePerSheet_Check) == 1;
  int count = Cur(ctx->lpOrientation) == 2 ? 1 : 0;
  if (nup) {
    switch (Cur(ctx->lpLayout)) {
      case 5: d.layout = 3; break;
      case 6: d.layout = 4; break;
      case 7: d.layout = 5; break;
      case 8: d.layout = 1; break;
      case 10: d.layout = 2; break;
      default: break;
    }
  }
  if (d.layout == 3 || d.layout == 1) ++count;
  if (onePerSheet) {
    d.layout = static_cast<uint8_t>(d.layout + 8);
    ++count;
  }
  d.turn = count % 2;
  d.binding = (Cur(ctx->BindMargin_Check) == 1 && layout2) || (Cur(ctx->POD_BindMargin_Check) == 1 && pod);
  d.mode = d.binding ? static_cast<uint8_t>(Cur(ctx->lpMarginMode)) : 1;
  d.position = d.binding ? static_cast<uint8_t>(Cur(ctx->lpBindMargin)) : 0;
  bool booklet = false;
  uint16_t kind = 1;
  if (layout2) {
    const bool plain = !nup && Cur(ctx->Booklet_Check) == 1, eng = Cur(ctx->EngBooklet_Check) == 1;
    booklet = plain || eng;
    if (plain) kind = Cur(ctx->lpBooklet);
    if (eng) kind = Cur(ctx->lpEngBooklet);
  } else if (pod && !onePerSheet && Cur(ctx->POD_Booklet_Check) == 1) {
    booklet = true;
    kind = Cur(ctx->lpPOD_Booklet);
  }
  d.booklet = booklet;
  if (d.turn && kind <= 1) kind = 2;
  else if (!d.turn && kind == 2) kind = 1;
  d.kind = static_cast<uint8_t>(kind);
  return d;
}

HBITMAP LoadResBitmap(UINT id) {
  StrDllHandle cell = StrDllOpen();
  HBITMAP bmp = cell && *cell ? LoadModuleBitmap(*cell, id) : nullptr;
  if (cell) StrDllClose(cell);
  return bmp;
}

UINT ByKind(const PreviewDesc& d, UINT base, UINT plain) {
  if (d.booklet == 1) return d.kind == 0 ? base + 3 : d.kind == 1 ? base + 2 : base + 4;
  return plain + d.turn;
}

void BindMarginDrawPreview(HWND dlg, HDC hdc, const UiContext* ctx) {
  const PreviewDesc d = BuildBindMarginPreviewDesc(ctx);
  const int t = d.turn, s = d.booklet ? 1 : 0;
  const int p = d.position >= 1 && d.position <= 4 ? d.position : 0;
  HBITMAP canvas = LoadResBitmap(t ? 15281 : 15280);
  if (!canvas) return;
  BITMAP info{};
  GetObjectW(canvas, sizeof info, &info);
  HDC canvasDc = CreateCompatibleDC(hdc);
  HGDIOBJ oldCanvas = SelectObject(canvasDc, canvas);
  RECT all{0, 0, info.bmWidth, info.bmHeight};
  FillRect(canvasDc, &all, GetSysColorBrush(COLOR_BTNFACE));

  HBITMAP layer = LoadResBitmap(ByKind(d, 15300, 15300));
  HDC layerDc = CreateCompatibleDC(hdc);
  HGDIOBJ oldLayer = layer ? SelectObject(layerDc, layer) : nullptr;
  auto at = [&](UINT id, int x, int y, DWORD rop) { PreviewBlitAt(layerDc, x, y, id, rop); };
  const UINT strip = 15310 + 4 * s + 2 * (d.mode - 1) + t;
  const bool booklet = d.booklet == 1;
  if (layer && p) {
    if (d.mode == 1) {
      const int xs[4][2] = {{12, 11}, {4, 3}, {8, 7}, {8, 7}}, ys[4][2] = {{7, 8}, {7, 8}, {11, 12}, {3, 4}};
      at(strip, xs[p - 1][t], ys[p - 1][t], SRCCOPY);
    } else if (d.mode == 2) {
      const POINT arrow[4] = {{6, 0}, {-6, 0}, {0, 6}, {0, -6}}, mark[4] = {{6, 4}, {2, 4}, {4, 6}, {4, 2}};
      const int xs[4][2] = {{12, 11}, {8, 7}, {10, 9}, {10, 9}}, ys[4][2] = {{9, 10}, {9, 10}, {11, 12}, {7, 8}};
      at(ByKind(d, 15380, 15380), arrow[p - 1].x, arrow[p - 1].y, SRCAND);
      at(15370 + 2 * s + t, mark[p - 1].x, mark[p - 1].y, SRCCOPY);
      at(strip, xs[p - 1][t], ys[p - 1][t], SRCCOPY);
    }
    const int edge = booklet ? 65 : 72;
    const POINT turned[4] = {{0, 1}, {edge, 1}, {0, 0}, {0, 52}}, upright[4] = {{0, 0}, {52, 0}, {1, 0}, {1, edge}};
    const POINT e = t ? turned[p - 1] : upright[p - 1];
    at(15320 + 2 * (p - 1) + t, e.x, e.y, SRCAND);
  }
  const int sx = t ? 4 : 7, sy = t ? 7 : 4;
  PreviewBlitAt(canvasDc, sx, sy, ByKind(d, 15390, 15390), SRCAND);
  HBITMAP sheet = LoadResBitmap(ByKind(d, 15290, 15290));
  if (sheet) {
    BITMAP si{};
    GetObjectW(sheet, sizeof si, &si);
    HDC sheetDc = CreateCompatibleDC(hdc);
    HGDIOBJ oldSheet = SelectObject(sheetDc, sheet);
    if (layer) BitBlt(sheetDc, 0, 0, si.bmWidth, si.bmHeight, layerDc, 0, 0, SRCCOPY);
    BitBlt(canvasDc, sx, sy, si.bmWidth, si.bmHeight, sheetDc, 0, 0, SRCINVERT);
    SelectObject(sheetDc, oldSheet);
    DeleteDC(sheetDc);
    DeleteObject(sheet);
  }
  if (d.mode == 2 && p) {
    PreviewBlitAt(canvasDc, 0, 0, 15330 + 20 * s + 2 * (p - 1) + t, SRCAND);
    PreviewBlitAt(canvasDc, 0, 0, 15340 + 20 * s + 2 * (p - 1) + t, SRCPAINT);
  }
  const RECT place = ControlRect(dlg, kIdcBindPicture);
  BitBlt(hdc, place.left + (t ? 0 : 7), place.top + (t ? 7 : 0), info.bmWidth, info.bmHeight, canvasDc, 0, 0, SRCCOPY);
  if (layer) {
    SelectObject(layerDc, oldLayer);
    DeleteObject(layer);
  }
  DeleteDC(layerDc);
  SelectObject(canvasDc, oldCanvas);
  DeleteDC(canvasDc);
  DeleteObject(canvas);
}

void RepaintPicture(HWND dlg) {
  RECT r = ControlRect(dlg, kIdcBindPicture);
  InflateRect(&r, 12, 12);
  InvalidateRect(dlg, &r, TRUE);
}

// ---- Field checks ---------------------------------------------------------

bool CheckMarginField(HWND dlg, int edit) {
  BindState* s = StateOf(dlg);
  if (!s) return true;
  const bool front = edit == kIdcBindFrontEdit;
  const int maximum = front ? s->frontMax : s->backMax, minimum = front ? s->frontMin : s->backMin;
  const std::u16string text = DlgItemText(dlg, edit, 4);
  int show = -1;
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigitUnit)) show = minimum;
  else if (std::stoi(std::string(text.begin(), text.end())) > maximum) show = maximum;
  if (show < 0) {
    (front ? s->head.ctx->fMargin : s->head.ctx->bMargin).current =
        static_cast<uint16_t>(std::stoi(std::string(text.begin(), text.end())));
    return true;
  }
  MessageBeep(MB_ICONEXCLAMATION);
  ShowRangeErrorBox(dlg, 21480, minimum, maximum, 21009, false);
  SetDlgItemInt(dlg, edit, static_cast<UINT>(show), FALSE);
  RefocusInvalidEdit(dlg, static_cast<uint32_t>(edit));
  return false;
}

LRESULT CALLBACK BindEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && !IsPassingControlChar(wp) && !IsDigitUnit(static_cast<WCHAR>(wp))) return RefuseKey();
  if (msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !CheckMarginField(GetParent(edit), GetDlgCtrlID(edit)))
    return 0;
  return CallSavedEditProc(edit, msg, wp, lp);
}

void OnMarginEdit(HWND dlg, BindState* s, int edit, int code) {
  UiContext* ctx = s->head.ctx;
  const bool front = edit == kIdcBindFrontEdit;
  if (front && Cur(ctx->MarginEqual_Check) == 1) {
    const std::u16string text = DlgItemText(dlg, kIdcBindFrontEdit, 4);
    if (DlgItemText(dlg, kIdcBindBackEdit, 4) != text) SetDlgItemTextW(dlg, kIdcBindBackEdit, text.c_str());
    ctx->bMargin.current = static_cast<uint16_t>(GetDlgItemInt(dlg, kIdcBindBackEdit, nullptr, FALSE));
  }
  if (code != EN_CHANGE) return;
  const UINT n = GetDlgItemInt(dlg, edit, nullptr, FALSE);
  if (n == 0) return;
  const int maximum = front ? s->frontMax : s->backMax;
  if (static_cast<int>(n) > maximum) {
    SetDlgItemInt(dlg, edit, static_cast<UINT>(maximum), FALSE);
    RefocusInvalidEdit(dlg, static_cast<uint32_t>(edit));
  }
  (front ? ctx->fMargin : ctx->bMargin).current = static_cast<uint16_t>(GetDlgItemInt(dlg, edit, nullptr, FALSE));
  BindMarginMarkDirty(dlg, static_cast<uint16_t>(edit), 0);
}

void EndBindDialog(HWND dlg, UiContext* ctx, int result) {
  if (ctx) UpdateBindPositionCaptions(dlg, ctx, 1);
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

void OnCommand(HWND dlg, BindState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  switch (id) {
    case kIdcBindFrontEdit:
    case kIdcBindBackEdit:
      OnMarginEdit(dlg, s, id, code);
      break;
    case kIdcBindSameCheck:
      if (Cur(ctx->MarginEqual_Check) != 1) {
        SetDlgItemTextW(dlg, kIdcBindBackEdit, DlgItemText(dlg, kIdcBindFrontEdit, 4).c_str());
        ctx->bMargin.current = static_cast<uint16_t>(GetDlgItemInt(dlg, kIdcBindBackEdit, nullptr, FALSE));
        ctx->MarginEqual_Check.current = 1;
      } else {
        ctx->MarginEqual_Check.current = 0;
      }
      BindMarginMarkDirty(dlg, kIdcBindSameCheck, ctx->MarginEqual_Check.current);
      break;
    case kIdcBindPositionList:
      if (code == CBN_SELCHANGE) {
        uint16_t value = 0;
        if (ComboChosenValue(dlg, kIdcBindPositionList, ctx->lpBindMargin, &value)) SetCur(ctx->lpBindMargin, value);
        BindMarginMarkDirty(dlg, kIdcBindPositionList, value);
      }
      break;
    case kIdcBindShift:
    case kIdcBindReduce: {
      const uint16_t mode = id == kIdcBindShift ? 1 : 2;
      if (Cur(ctx->lpMarginMode) == mode) break;
      SetCur(ctx->lpMarginMode, mode);
      BindMarginMarkDirty(dlg, static_cast<uint16_t>(id), mode);
      ApplyBindMarginRange(dlg, ctx, 2);
      break;
    }
    case IDOK:
      if (!RunBusy(dlg, [&] { return CheckMarginField(dlg, kIdcBindFrontEdit); })) break;
      if (!RunBusy(dlg, [&] { return CheckMarginField(dlg, kIdcBindBackEdit); })) break;
      EndBindDialog(dlg, ctx, IDOK);
      break;
    case IDCANCEL:
      SetCur(ctx->lpBindMargin, s->savedPosition);
      SetCur(ctx->lpMarginMode, s->savedMode);
      ctx->MarginEqual_Check.current = s->savedEqual;
      ctx->fMargin.current = s->savedFront;
      ctx->bMargin.current = s->savedBack;
      EndBindDialog(dlg, ctx, IDCANCEL);
      break;
    default:
      break;
  }
}

void BindMarginInitDialog(HWND dlg, UiContext* ctx) {
  InstallFeatureDialogRoutines();
  BindState* s = AllocDlgState<BindState>(dlg, ctx);
  if (!s) return;
  RefreshWord(ctx, kRefreshBindMargin) = 0;
  s->savedFront = ctx->fMargin.current;
  s->savedBack = ctx->bMargin.current;
  s->savedPosition = Cur(ctx->lpBindMargin);
  s->savedMode = static_cast<uint8_t>(Cur(ctx->lpMarginMode));
  s->savedEqual = static_cast<uint8_t>(Cur(ctx->MarginEqual_Check));
  SendDlgItemMessageW(dlg, kIdcBindFrontSpin, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dlg, kIdcBindFrontEdit)), 0);
  SendDlgItemMessageW(dlg, kIdcBindBackSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kIdcBindBackEdit)),
                      0);
  SendDlgItemMessageW(dlg, kIdcBindFrontEdit, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessageW(dlg, kIdcBindBackEdit, EM_LIMITTEXT, 2, 0);
  ApplyBindMarginRange(dlg, ctx, 1);
  UpdateBindPositionCaptions(dlg, ctx, 2);
  RefreshWord(ctx, kRefreshBindMargin) = 0x3F;
  BindMarginRefresh(dlg, ctx);
  CheckDlgButton(dlg, kIdcBindSameCheck, Cur(ctx->MarginEqual_Check) == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (Cur(ctx->MarginEqual_Check) == 1)
    for (int id : {kIdcBindBackLabel, kIdcBindBackEdit, kIdcBindBackSpin, kIdcBindBackRange})
      EnableWindow(GetDlgItem(dlg, id), FALSE);
  SubclassDlgEdit(dlg, kIdcBindFrontEdit, BindEditProc);
  SubclassDlgEdit(dlg, kIdcBindBackEdit, BindEditProc);
  ctx->pendingNotice = 1;
}

}  // namespace

const PLAT_DLGTEMPLATE kTplBindMargin = Dialog(u"とじしろ設定", 240, 164, kItems);

void BindMarginRefresh(HWND dlg, UiContext* ctx) {
  BindState* s = StateOf(dlg);
  if (!dlg || !s) return;
  if (!ctx) ctx = s->head.ctx;
  uint32_t& word = RefreshWord(ctx, kRefreshBindMargin);
  if (word & 0x01)
    CheckRadioButton(dlg, kIdcBindShift, kIdcBindReduce, Cur(ctx->lpMarginMode) == 2 ? kIdcBindReduce : kIdcBindShift);
  if (word & 0x02)
    FillOptionCombo(dlg, kIdcBindPositionList, ctx, kIdcBindPositionList, ctx->lpBindMargin, kDialogEntry);
  if (word & 0x10) {
    const bool equal = Cur(ctx->MarginEqual_Check) == 1;
    for (int id : {kIdcBindBackLabel, kIdcBindBackEdit, kIdcBindBackSpin, kIdcBindBackRange})
      EnableWindow(GetDlgItem(dlg, id), !equal);
    CheckDlgButton(dlg, kIdcBindSameCheck, equal ? BST_CHECKED : BST_UNCHECKED);
  }
  if (word & 0x0F) RepaintPicture(dlg);
  word = 0;
}

void BindMarginMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  BindState* s = StateOf(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshBindMargin);
  word = 0;
  switch (control) {
    case kIdcBindShift: case kIdcBindReduce: word |= 0x01; break;
    case kIdcBindPositionList: word |= 0x02; break;
    case kIdcBindFrontEdit: word |= 0x04; break;
    case kIdcBindBackEdit: word |= 0x08; break;
    case kIdcBindSameCheck: word |= 0x10; break;
    default: return;
  }
  BindMarginRefresh(dlg, s->head.ctx);
}

INT_PTR CALLBACK BindMarginDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    BindMarginInitDialog(dlg, reinterpret_cast<UiContext*>(lp));
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  BindState* s = StateOf(dlg);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(dlg, &ps);
      if (s) BindMarginDrawPreview(dlg, hdc, s->head.ctx);
      EndPaint(dlg, &ps);
      return TRUE;
    }
    case WM_DRAWITEM:
      if (s && wp == kIdcBindMessageTrigger) ShowBindingMarginNotice(dlg, s->head.ctx);
      return TRUE;
    case WM_COMMAND:
      if (!s) {
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndBindDialog(dlg, nullptr, LOWORD(wp));
        return TRUE;
      }
      s->head.ctx->ActiveDialogId = kDlgBindMargin;
      OnCommand(dlg, s, LOWORD(wp), HIWORD(wp));
      return TRUE;
    default:
      return FALSE;
  }
}

uint32_t BuildBindMarginAdjustText(HWND window, UiContext* ctx, WCHAR* text, size_t units) {
  BindState* s = StateOf(window);
  if (!s || !ctx || !text || units == 0) return 0;
  std::u16string out(text, std::find(text, text + units, u'\0'));
  if (s->modeForced) out += StrGet(25501);
  uint32_t result = 0;
  if (s->frontAdjusted || s->backAdjusted) {
    out += StrGet(25502);
    if (s->frontAdjusted) {
      const WCHAR* caption = GetItemCaption(kIdcBindFrontEdit);
      out += FormatStr(22311, caption ? caption : u"", ctx->fMargin.current);
      result = 1;
    }
    if (s->backAdjusted) {
      const WCHAR* caption = GetItemCaption(kIdcBindBackEdit);
      out += FormatStr(22311, caption ? caption : u"", ctx->bMargin.current);
      result = 2;
    }
  }
  const size_t n = std::min(out.size(), units - 1);
  std::copy_n(out.data(), n, text);
  text[n] = u'\0';
  return result;
}
