// The Version page: the driver's version and model, and the maker's logo. It
// changes no setting and reports nothing to the sheet.
#include "settings/locked_block.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "ui/ids/pages.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/rules/changelists.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

// Fills the Version page's two empty text rows at start and paints its logo and message trigger
// whenever Windows asks for them. The dialog procedure leads all of this: WM_INITDIALOG attaches
// the page block that holds the context, WM_DRAWITEM looks that context up again, and WM_DESTROY
// frees the block. Help is the only notification acted on.
constexpr uint32_t kVersionHelpContext = 2011;
constexpr uint32_t kLogo = 12000, kLogoMask = 12001;

// Without a page block it returns early, and both rows stay empty.
void InitVersionPage(HWND page, UiContext* ctx) {
  if (!AllocPageBlock<PageBlockHead>(page, ctx)) return;
  SetDlgItemTextW(page, kIdcVersionNumber, u"Version : 03.00");
  WCHAR model[128] = {};
  // Takes at most 95 characters and a null; the suffix adds 24, so 120 of the 128 places are the
  // most used.
  lstrcpynW(model, GetModelName(), 96);
  lstrcatW(model, u" series Print Controller");
  SetDlgItemTextW(page, kIdcVersionModel, model);
}

}  // namespace

void DrawLogoBitmap(HWND, const DRAWITEMSTRUCT* item) {
  HMODULE res = StrDllModule();
  HDC mem = CreateCompatibleDC(item->hDC);
  HBITMAP logo = LoadModuleBitmap(res, kLogo);
  HBITMAP mask = LoadModuleBitmap(res, kLogoMask);
  // Any of the three may be missing, so only what was obtained is released and nothing is drawn.
  if (!mem || !logo || !mask) {
    if (logo) DeleteObject(logo);
    if (mask) DeleteObject(mask);
    if (mem) DeleteDC(mem);
    return;
  }
  BITMAP bm{};
  GetObjectW(logo, sizeof bm, &bm);
  // The frame at the place of control 1006, drawn on the control's own DC:
  // the control lies over the page, so what is drawn beneath it would not show.
  HDC dc = item->hDC;
  FillRect(dc, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  // Two pixels of frame on each side make the box 4 larger than the bitmap.
  RECT r{item->rcItem.left, item->rcItem.top, item->rcItem.left + bm.bmWidth + 4, item->rcItem.top + bm.bmHeight + 4};
  RECT inner = r;
  FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  // One pixel short at the right and bottom, so the highlight drawn before survives on those two
  // edges.
  RECT shadow{r.left, r.top, r.right - 1, r.bottom - 1};
  FrameRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
  InflateRect(&inner, -1, -1);
  // Covers the shadow's right and bottom lines again, which leaves the shadow at the left and top:
  // a sunken edge.
  FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
  RECT left{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2};
  RECT top{r.left + 1, r.top + 1, r.right - 2, r.top + 2};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &left, black);
  FillRect(dc, &top, black);
  HGDIOBJ old = SelectObject(mem, mask);
  // The order of the two copies matters. OR turns the picture's place white where the mask is
  // white, and AND then puts the logo's colours there, as white AND a colour gives that colour.
  BitBlt(dc, r.left + 2, r.top + 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCPAINT);
  SelectObject(mem, logo);
  BitBlt(dc, r.left + 2, r.top + 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
  // A bitmap cannot be deleted while a DC holds it, so the first one goes back in before the
  // deletes.
  SelectObject(mem, old);
  DeleteObject(logo);
  DeleteObject(mask);
  DeleteDC(mem);
}

INT_PTR CALLBACK VersionPageDlgProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitVersionPage(page, PageContextFromInit(lParam));
      return TRUE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      UiContext* ctx = PageContext(page);
      if (!item || !ctx) return FALSE;
      // Painting is the event here: drawing the one-unit trigger shows a waiting message.
      if (item->CtlID == kIdcVersionLogo) DrawLogoBitmap(page, item);
      else if (item->CtlID == kIdcVersionMessageTrigger) ShowPendingSolverMessage(page, ctx);
      else return FALSE;
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->code == PSN_HELP) ShowPageHelp(page, kVersionHelpContext);
      // Apply, activation and reset change nothing here.
      return SetPageResult(page, 0);
    }
    // TRUE marks these as handled, so the dialog manager does nothing more with them.
    case WM_HELP:
    case WM_CONTEXTMENU:
    case WM_COMMAND:
      return TRUE;
    case WM_DESTROY:
      FreePageBlock(page);
      return TRUE;
  }
  return FALSE;
}
