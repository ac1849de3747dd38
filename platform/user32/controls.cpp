// The standard controls: button, edit, static, list box and combo box. Each
// keeps its state and tells its parent what Windows tells it: a user action
// (or a message that stands for one, such as WM_SETTEXT on an edit) sends a
// notification; a programmatic change of a selection or a check does not.
#include <algorithm>

#include "platform/user32/ctlimpl.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

// ---- Button ----------------------------------------------------------------

struct ButtonData : ControlData {
  UINT check = BST_UNCHECKED;
  // Either 0 or BST_PUSHED, so that BM_GETSTATE can combine it with the check and focus bits.
  UINT state = 0;
  // Borrowed: BM_SETIMAGE hands the previous handle back to the caller, and nothing here deletes
  // it.
  HANDLE image = nullptr;
};

DWORD ButtonType(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK; }

// Unchecks the other automatic radio buttons of the group (WS_GROUP to WS_GROUP).
void UncheckGroup(HWND button) {
  HWND parent = GetParent(button);
  WindowPtr p = Find(parent);
  if (!p) return;
  auto& kids = p->children;
  auto pos = std::find(kids.begin(), kids.end(), button);
  if (pos == kids.end()) return;
  // Walks back to the nearest child with WS_GROUP, the button itself included, or to the first
  // child when there is none.
  auto start = pos;
  while (start != kids.begin()) {
    WindowPtr w = Find(*start);
    if (w && (w->style & WS_GROUP)) break;
    --start;
  }
  for (auto it = start; it != kids.end(); ++it) {
    WindowPtr w = Find(*it);
    if (!w) continue;
    // The first child may carry WS_GROUP itself; only a later one starts the next group. With A
    // (WS_GROUP), B, C, D (WS_GROUP) and B clicked, the walk covers A to C and stops at D.
    if (it != start && (w->style & WS_GROUP)) break;
    // Other kinds of control may stand within the group and are passed over. The message used
    // sends no notification, so the parent hears only of the button that was clicked.
    if (*it != button && IsClass(*it, u"Button") && (w->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
      SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The classic look of each kind of button, then its text.
void PaintButton(HWND h, ButtonData* d, HDC dc, RECT rc) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  DWORD type = style & BS_TYPEMASK;
  bool enabled = IsWindowEnabled(h);
  UINT inactive = enabled ? 0 : DFCS_INACTIVE;
  // DrawText centres vertically only together with DT_SINGLELINE, so multiline text starts at the
  // top.
  UINT wrap = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  if (type == BS_GROUPBOX) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Lowered by half a text line so that the top edge runs through the middle of the caption: a
    // height of 16 lowers it by 8.
    RECT frame{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    WindowPtr w = Find(h);
    if (w && !w->text.empty()) {
      RECT t{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
      // DT_CALCRECT draws nothing; it fits t to the text. The fill below then breaks the frame
      // line just behind the caption.
      DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &t, DT_CALCRECT | DT_SINGLELINE);
      t.bottom += 2;  // room for the access key's underline under the baseline
      t.left -= 2;
      t.right += 2;
      FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
      // Takes back the widening on the left, so the text starts where it was measured.
      t.left += 2;
      PaintText(h, dc, t, enabled, DT_LEFT | DT_SINGLELINE);
    }
    return;
  }
  bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  // With BS_PUSHLIKE a check box or radio button goes on to the push button drawing below.
  if ((check || radio) && !(style & BS_PUSHLIKE)) {
    // The mark takes 13 pixels and the text starts at 17, which leaves a gap of 4.
    RECT mark{rc.left, rc.top, rc.left + 13, rc.bottom};
    DrawFrameControl(dc, &mark, DFC_BUTTON,
                     (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | inactive | (d->check ? DFCS_CHECKED : 0));
    RECT text{rc.left + 17, rc.top, rc.right, rc.bottom};
    PaintText(h, dc, text, enabled, DT_LEFT | wrap);
    // The focus rectangle goes round the text, a pixel clear of it.
    WindowPtr w = Find(h);
    if (GetFocus() == h && w && !w->text.empty()) {
      RECT f = text;
      DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &f, DT_CALCRECT | DT_LEFT | (wrap & ~DT_VCENTER));
      // The measured rectangle starts at the top, while single-line text is drawn centred, so the
      // offset is worked out here: a 20-pixel area and 14-pixel text give 3.
      const LONG shift = (style & BS_MULTILINE) ? 0 : ((text.bottom - text.top) - (f.bottom - f.top)) / 2;
      OffsetRect(&f, 0, shift);
      InflateRect(&f, 1, 1);
      f.right = std::min(f.right + 1, rc.right);
      // The enlarged rectangle may reach past the control and is cut back to it.
      IntersectRect(&f, &f, &rc);
      DrawFocusRect(dc, &f);
    }
    return;
  }
  // A push-like button stays down while it is checked, not only while it is pressed.
  bool pushed = d->state || ((style & BS_PUSHLIKE) && d->check);
  RECT face = rc;
  if (type == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The black frame of the default button takes the outer pixel, so the face is drawn one pixel
    // further in.
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | inactive | (pushed ? DFCS_PUSHED : 0));
  InflateRect(&face, -2, -2);
  PaintText(h, dc, face, enabled, DT_CENTER | wrap);
  if (GetFocus() == h) {
    InflateRect(&face, -1, -1);
    DrawFocusRect(dc, &face);
  }
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<ButtonData>(h);
  // Without its ButtonData the window has no state to work on, so its messages get the default
  // handling.
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK: {
      DWORD t = ButtonType(h);
      // These kinds have no check mark, so the message changes nothing.
      if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_GROUPBOX || t == BS_OWNERDRAW) return 0;
      UINT v = static_cast<UINT>(wp);
      // A button with two states cannot show the third one, so the request counts as checked.
      if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
      d->check = v & 3;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case BM_GETSTATE: return d->check | d->state | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      d->state = wp ? BST_PUSHED : 0;
      return 0;
    case BM_SETSTYLE:
      // Only the low 16 bits, which hold the button styles, are replaced; the WS_ bits above them
      // stay.
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((GetWindowLongW(h, GWL_STYLE) & ~0xFFFF) | (wp & 0xFFFF)));
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = d->image;
      d->image = reinterpret_cast<HANDLE>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(d->image);
    case BM_CLICK: {
      if (!IsWindowEnabled(h) || !IsWindowVisible(h)) return 0;
      DWORD t = ButtonType(h);
      if (t == BS_GROUPBOX) return 0;
      if (t == BS_AUTOCHECKBOX) SendMessageW(h, BM_SETCHECK, d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      // Steps through unchecked, checked and indeterminate: 0, 1, 2 and back to 0.
      if (t == BS_AUTO3STATE) SendMessageW(h, BM_SETCHECK, (d->check + 1) % 3, 0);
      if (t == BS_AUTORADIOBUTTON) {
        // The button is checked and its group cleared before the parent is told, so a BN_CLICKED
        // handler that reads the group finds the new choice.
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(h);
      }
      // Kinds without automatic checking get here with their check unchanged; setting it is left
      // to the parent.
      NotifyCommand(h, BN_CLICKED);
      return 0;
    }
    case WM_SETFOCUS:
      // Focus changes are reported only with BS_NOTIFY, while BN_CLICKED needs no such style.
      if (GetWindowLongW(h, GWL_STYLE) & BS_NOTIFY) NotifyCommand(h, BN_SETFOCUS);
      // A radio button that gets the focus by keyboard is clicked; a click does that itself.
      return 0;
    case WM_KILLFOCUS:
      if (GetWindowLongW(h, GWL_STYLE) & BS_NOTIFY) NotifyCommand(h, BN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      // The space bar goes through BM_CLICK, so it follows the same rules for disabled buttons,
      // checks and groups.
      if (wp == u' ') SendMessageW(h, BM_CLICK, 0, 0);
      return 0;
    case WM_GETDLGCODE:
      switch (ButtonType(h)) {
        // The dialog manager uses these codes to find the default button and to move the default
        // mark between push buttons.
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (ButtonType(h) == BS_OWNERDRAW) {
        // What lies under the control shows until its owner draws (an owner
        // that draws nothing leaves an empty control).
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        UINT state = (d->state ? ODS_SELECTED : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED) |
                     (GetFocus() == h ? ODS_FOCUS : 0);
        DrawOwnerItem(h, ODT_BUTTON, 0, state, dc, ps.rcPaint, 0);
      } else if (ButtonType(h) == BS_GROUPBOX) {
        // Inside its frame a group box leaves the parent's drawing visible.
        HBRUSH clear = CreateSolidBrush(kSeeThrough);
        FillRect(dc, &ps.rcPaint, clear);
        DeleteObject(clear);
        PaintButton(h, d, dc, ps.rcPaint);
      } else {
        HBRUSH br = ControlColor(h, dc, WM_CTLCOLORBTN);
        // Without a brush from ControlColor the button face colour is used. The brush is not
        // deleted here.
        FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(COLOR_BTNFACE));
        PaintButton(h, d, dc, ps.rcPaint);
      }
      EndPaint(h, &ps);
      return 0;
    }
    // Claims the erasing as done, because WM_PAINT fills the background itself; erasing here too
    // would only cause flicker.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// ---- Static ----------------------------------------------------------------

struct StaticData : ControlData {
  HANDLE image = nullptr;
};

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<StaticData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  DWORD type = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & SS_TYPEMASK;
  switch (msg) {
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = d->image;
      // The two messages carry the handle in different parameters: STM_SETICON in wParam,
      // STM_SETIMAGE in lParam.
      d->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : lp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(d->image);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (type == SS_OWNERDRAW) {
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        DrawOwnerItem(h, ODT_STATIC, 0, IsWindowEnabled(h) ? 0 : ODS_DISABLED, dc, ps.rcPaint, 0);
      } else {
        HBRUSH br = ControlColor(h, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(COLOR_BTNFACE));
        // An icon or bitmap control without an image matches none of the branches and shows only
        // its background.
        if (type == SS_ICON && d->image) {
          DrawIcon(dc, 0, 0, static_cast<HICON>(d->image));
        } else if (type == SS_BITMAP && d->image) {
          HDC src = CreateCompatibleDC(dc);
          BITMAP bm{};
          // Asks the bitmap for its size, since it is copied unscaled to the top left corner.
          GetObjectW(d->image, sizeof bm, &bm);
          HGDIOBJ old = SelectObject(src, d->image);
          BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
          // The old bitmap goes back before the DC is deleted, so the control's own bitmap is not
          // left selected and can be used again.
          SelectObject(src, old);
          DeleteDC(src);
        } else if (type == SS_ETCHEDFRAME) {
          RECT r = ps.rcPaint;
          DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        } else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
          RECT r{};
          GetClientRect(h, &r);
          int color = type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                                                        : COLOR_BTNHIGHLIGHT;
          FrameRect(dc, &r, GetSysColorBrush(color));
        } else if (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
          DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
          UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
          format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
          if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
          // Vertical centring needs a single line, so word wrapping is dropped even for the kinds
          // that normally wrap.
          if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
          // Returns the area inside the border, so the sunken edge and the text do not draw over
          // it.
          RECT r = PaintBorder(h, dc, ps.rcPaint);
          if (style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
          PaintText(h, dc, r, IsWindowEnabled(h), format);
        }
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

bool IsGroupBox(HWND h) { return IsClass(h, u"Button") && ButtonType(h) == BS_GROUPBOX; }

// ---- Shared helpers --------------------------------------------------------

void DrawOwnerItem(HWND control, UINT ctlType, UINT itemId, UINT state, HDC dc, RECT rc, ULONG_PTR data) {
  // Lives on the stack, which is enough because SendMessageW returns only after the parent has
  // handled it; the parent must not keep the pointer.
  DRAWITEMSTRUCT dis{ctlType, static_cast<UINT>(GetDlgCtrlID(control)), itemId, ODA_DRAWENTIRE, state, control, dc,
                     rc, data};
  HWND parent = GetParent(control);
  if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void PaintText(HWND h, HDC dc, RECT rc, bool enabled, UINT format) {
  WindowPtr w = Find(h);
  if (!w || w->text.empty()) return;
  // Keeps the background the caller has already painted visible between the letters.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &rc, format);
}

RECT PaintBorder(HWND h, HDC dc, RECT rc) {
  WindowPtr w = Find(h);
  if (w && ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE)))
    DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // BF_ADJUST has shrunk this copy to the inside of the edge; without a border it comes back
  // unchanged.
  return rc;
}

void RegisterStandardControls() {
  // The function given here makes a fresh ButtonData, so no two buttons share their check or
  // image.
  RegisterBuiltin(u"Button", ButtonProc, [] { return std::unique_ptr<ControlData>(new ButtonData); });
  RegisterBuiltin(u"Static", StaticProc, [] { return std::unique_ptr<ControlData>(new StaticData); });
  // The dialog class has no control data, hence no function to make it.
  RegisterBuiltin(u"#32770", DefDlgProcW, nullptr);
  RegisterEdit();
  RegisterLists();
  RegisterScrollBar();
}

}  // namespace plat::ui
