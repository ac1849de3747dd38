// The layout and order picture lists shared by the Setup and Finishing pages.
#include "ui/pages/layout_lists.h"

#include <algorithm>
#include <utility>

#include "ui/library/pict.h"
#include "ui/pages/pagekit.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"

namespace {

uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
bool Portrait(const UiContext* ctx) { return Current(ctx->lpOrientation) == 1; }

// Bases of the picture ids; the two picture functions below add a small offset for the background
// and the overlay.
constexpr int kLayout = 10000, kOrder = 10020;

// Here i is a position in the order list, not an order value. For layout 8 with orientation 1,
// positions 0 and 1 keep their state and 2 to 7 are prohibited. For layouts 5, 6, 7 and 10,
// positions 0 to 3 are prohibited. Other cases keep the state passed in.
uint16_t OrderRule(UiContext* ctx, const OptionList*, uint16_t i, uint16_t state) {
  const uint16_t layout = Current(ctx->lpLayout);
  const uint16_t orientation = Current(ctx->lpOrientation);
  if (i <= 3) {
    if (layout == 1 || layout == 8) {
      if ((i <= 1 && orientation == 2) || (i >= 2 && orientation == 1)) return OPTSTATE_PROHIBITED;
    } else if (layout == 5 || layout == 6 || layout == 7 || layout == 10) {
      return OPTSTATE_PROHIBITED;
    }
  } else if (i <= 7 && LayoutOneOrEight(ctx)) {
    return OPTSTATE_PROHIBITED;
  }
  return state;
}

}  // namespace

ComboPicture LayoutPicture(const UiContext* ctx, uint16_t value) {
  struct Row {
    uint16_t value;
    int portrait, landscape;
  };
  static constexpr Row kRows[] = {{5, 4, 5}, {6, 6, 7}, {7, 8, 9}, {8, 0, 1}, {10, 2, 3}};
  const bool portrait = Portrait(ctx);
  // Layouts 5 and 8 stand on the other sheet.
  const bool turned = value == 5 || value == 8;
  ComboPicture p;
  // The comparison acts as an exclusive or: layout 6 in portrait gives background 10010, layout 5
  // in portrait gives 10011. A value missing from the table gets a background but no overlay here.
  p.background = kLayout + (portrait != turned ? 10 : 11);
  for (const Row& r : kRows)
    if (r.value == value) p.overlay = kLayout + (portrait ? r.portrait : r.landscape);
  return p;
}

ComboPicture OrderPicture(const UiContext* ctx, uint16_t value) {
  const bool portrait = Portrait(ctx);
  ComboPicture p;
  // Orders 1 and 2 depend on the orientation alone: order 2 in portrait gives background 10033 and
  // overlay 10021.
  if (value == 1 || value == 2) {
    p.background = kOrder + (portrait ? 13 : 12);
    p.overlay = kOrder + (portrait ? 0 : 2) + (value - 1);
  } else if (value >= 3 && value <= 6) {
    // Layout 5 reverses the choice. Order 4 in portrait gives background 10032 and overlay 10025,
    // but with layout 5 it gives 10033 and 10029.
    const bool first = portrait != (Current(ctx->lpLayout) == 5);
    p.background = kOrder + (first ? 12 : 13);
    p.overlay = kOrder + (first ? 4 : 8) + (value - 3);
  }
  return p;
}

bool LayoutOneOrEight(const UiContext* ctx) {
  const uint16_t layout = Current(ctx->lpLayout);
  return layout == 1 || layout == 8;
}

void FillOrderCombo(HWND page, UiContext* ctx, uint16_t control) {
  OptionList* list = ctx ? ctx->lpOrder : nullptr;
  if (!list) return;
  // Kept because the fill may replace the current order; if the combo still offers the earlier
  // one, nothing more is needed.
  const uint16_t before = list->current;
  // The plain fill with the order rule; its default fallback is replaced below.
  FillOptionCombo(page, ctx, ComboFill{control, list, true, OrderRule});
  if (FindComboIndex(list, static_cast<int16_t>(before)) >= 0) return;
  uint16_t position;
  if (LayoutOneOrEight(ctx)) {
    list->current = list->defaultValue;
    // These are the first positions that OrderRule leaves open for layouts 1 and 8 in each
    // orientation; the other layouts fall back to order 3 at position 4.
    position = Portrait(ctx) ? 0 : 2;
  } else {
    list->current = 3;
    position = 4;
  }
  list->currentIndex = position;
  // The combo holds only the allowed orders: select the place where the
  // fallback order stands among them.
  uint16_t shown = 0;
  // With layout 5, positions 0 to 3 are prohibited, so position 4 becomes combo index 0. If all
  // four were allowed, it would be index 4.
  for (uint16_t i = 0; i < position && i < list->count; ++i)
    if (list->Items()[i].state == OPTSTATE_ALLOWED) ++shown;
  SendDlgItemMessageW(page, control, CB_SETCURSEL, shown, 0);
}

void DrawComboPicture(const DRAWITEMSTRUCT* item, HBITMAP background, HBITMAP overlay, int dx) {
  if (!item || (!background && !overlay)) return;
  HDC mem = CreateCompatibleDC(item->hDC);
  if (!mem) return;
  const RECT& r = item->rcItem;
  HGDIOBJ old = nullptr;
  int x = r.left + dx, y = r.top;
  bool placed = false;
  // The order matters: the background is combined with AND first, then the overlay is applied with
  // XOR on that result. Either bitmap may be missing.
  for (auto [bitmap, rop] : {std::pair{background, SRCAND}, std::pair{overlay, SRCINVERT}}) {
    if (!bitmap) continue;
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    if (!placed) {
      // The first bitmap present sets the vertical centre for both, so they stay aligned: a height
      // of 16 in a 20 pixel item starts 2 pixels down.
      y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
      placed = true;
    }
    HGDIOBJ previous = SelectObject(mem, bitmap);
    // Remembers the bitmap the memory context started with, so that it can be put back before the
    // context is deleted and the callers' bitmaps are released from it.
    if (!old) old = previous;
    BitBlt(item->hDC, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, rop);
  }
  if (old) SelectObject(mem, old);
  DeleteDC(mem);
}

void DrawComboItemText(const DRAWITEMSTRUCT* item, const OptionList* list, int dx) {
  if (!item || !list || list->count == 0) return;
  const OptionItem* option = AllowedOptionAt(list, static_cast<int>(item->itemID));
  // When no allowed option matches the item, the first entry of the list is drawn; the count check
  // above guarantees that it exists.
  if (!option) option = &list->Items()[0];
  // The extra unit keeps the text terminated even when the name fills all kOptionNameUnits.
  WCHAR text[kOptionNameUnits + 1] = {};
  std::copy(option->name, option->name + kOptionNameUnits, text);
  const bool focus = (item->itemState & ODS_FOCUS) != 0;
  // Disabled wins over focus. Just the text is drawn here, so the highlight background must
  // already be painted.
  const int colour = (item->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : focus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
  SetTextColor(item->hDC, GetSysColor(colour));
  TEXTMETRICW tm{};
  GetTextMetricsW(item->hDC, &tm);
  const RECT& r = item->rcItem;
  SetBkMode(item->hDC, TRANSPARENT);
  ExtTextOutW(item->hDC, r.left + dx, r.top + (r.bottom - r.top - tm.tmHeight) / 2, ETO_CLIPPED, &r, text,
              static_cast<UINT>(lstrlenW(text)), nullptr);
}

// Takes the addresses of the handles so that each can be set to null, which makes a second call do
// nothing. The addresses themselves must not be null.
void DestroyPictures(std::initializer_list<HGLOBAL*> pictures) {
  for (HGLOBAL* p : pictures) {
    if (*p) PictDestroy(*p);
    *p = nullptr;
  }
}

void DeleteBitmaps(HBITMAP* first, size_t count) {
  // Null slots are skipped and freed ones set to null, so a partly loaded array can be passed and
  // the call can be repeated.
  for (size_t i = 0; i < count; ++i)
    if (first[i]) {
      DeleteObject(first[i]);
      first[i] = nullptr;
    }
}
