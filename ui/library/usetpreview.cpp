// The pictures of the library dialogs. Without settings (an empty library)
// both controls show an empty sunken frame.
#include "ui/library/usetpreview.h"

#include "win/wingdi.h"

void DrawSunkenFrame(HDC dc, RECT r) {
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  auto frame = [&](RECT f, int color) {
    HBRUSH b = CreateSolidBrush(GetSysColor(color));
    FrameRect(dc, &f, b);
    DeleteObject(b);
  };
  frame(r, COLOR_BTNHIGHLIGHT);
  frame(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
  frame(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNFACE);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT left{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2};
  RECT top{r.left + 1, r.top + 1, r.right - 2, r.top + 2};
  FillRect(dc, &left, black);
  FillRect(dc, &top, black);
}

void UsetDrawEmptyPreview(const DRAWITEMSTRUCT* item) {
  if (item && item->hDC) DrawSunkenFrame(item->hDC, item->rcItem);
}

void UsetDrawLayoutPreview(HWND, const DRAWITEMSTRUCT* item, UiContext*, BOOL) { UsetDrawEmptyPreview(item); }

void UsetDrawMachinePreview(HWND, const DRAWITEMSTRUCT* item, UiContext*) { UsetDrawEmptyPreview(item); }

const DWORD* UsetHelpIds(void) { return nullptr; }
