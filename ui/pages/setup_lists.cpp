// The Setup page's lists with rules of their own, its picture lists and the
// state pictures beside its check boxes.
#include <iterator>

#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/library/pict.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_seams.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

constexpr uint16_t kCustomSize = 512;
constexpr uint32_t kStrNoPaperType = 21520;
constexpr int kLayoutFirst = 10000, kOrderFirst = 10020, kMethodFirst = 10240;

SetupBlock* Block(HWND page) { return GetPageBlock<SetupBlock>(page); }
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }

// A user paper's entry shows the user paper's own name.
bool UserPaperName(UiContext* ctx, OptionItem& option) {
  const auto code = static_cast<int16_t>(option.value);
  if (!IsUdPaperCode(code)) return false;
  const int index = GetUdPaperIndex(code);
  if (index == 0) return false;
  WCHAR name[kOptionNameUnits + 1] = {};
  if (!CustomSizeFormatName(ctx, static_cast<uint16_t>(index), name, kOptionNameUnits, 1) || !name[0]) return false;
  std::copy(name, name + kOptionNameUnits, option.name);
  return true;
}

uint16_t DocumentSizeRule(UiContext*, const OptionList* list, uint16_t i, uint16_t state) {
  const uint16_t v = list->Items()[i].value;
  if (v == kCustomSize) return OPTSTATE_ALLOWED;
  if (PaperIsRotated(static_cast<int16_t>(v)) || (v & 0x2000) || ((v & 0x400) && !(v & 0x1000)))
    return OPTSTATE_PROHIBITED;
  return state;
}

uint16_t OutputPaperRule(UiContext* ctx, const OptionList* list, uint16_t i, uint16_t state) {
  if (list->Items()[i].value == kCustomSize && Current(ctx->lpGraphicsMode) != 1) return OPTSTATE_ALLOWED;
  return state;
}

bool LayoutOneOrEight(const UiContext* ctx) {
  const uint16_t layout = Current(ctx->lpLayout);
  return layout == 1 || layout == 8;
}

uint16_t PageOrderRule(UiContext* ctx, const OptionList*, uint16_t i, uint16_t state) {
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

OptionList* SetupList(UiContext* ctx, uint16_t control) {
  switch (control) {
    case 111: return ctx->lpMediaSize;
    case 114: return ctx->lpOutputPaper;
    case 120: return ctx->lpMediaSource;
    case 122: return ctx->lpMediaType;
    case 125: return ctx->lpLayout;
    case 127: return ctx->lpOrder;
    case 129: return ctx->lpBorder2;
    case 131: return ctx->lpStaple;
    case 133: return ctx->lpDuplex;
    case 135: return ctx->lpBooklet2;
    case 137: return ctx->lpPunch;
    case 139: return ctx->lpOutputTray;
    case 141: return ctx->lpOutputOrder;
    case 156: return ctx->lpBindMargin;
    case 160: return ctx->lpEngBooklet;
    case 162: return ctx->lpCenterFinish;
    case 172: return ctx->lpOutputMethod;
  }
  return nullptr;
}

HBITMAP LayoutBitmap(SetupBlock* b, int id) { return b->layoutBitmaps[id - kLayoutFirst]; }
HBITMAP OrderBitmap(SetupBlock* b, int id) { return b->orderBitmaps[id - kOrderFirst]; }
HBITMAP MethodBitmap(SetupBlock* b, int id) { return b->methodBitmaps[id - kMethodFirst]; }

// The picture and mask bitmap ids of one item of 125, 127 or 172 (0: none).
struct PictureIds {
  int picture = 0, mask = 0;
};
PictureIds PictureOf(const UiContext* ctx, uint16_t control, uint16_t value) {
  const bool portrait = Current(ctx->lpOrientation) == 1;
  PictureIds ids;
  if (control == 125) {
    struct Row {
      uint16_t value;
      int portrait, landscape, maskPortrait, maskLandscape;
    };
    static constexpr Row kRows[] = {{5, 10004, 10005, 10011, 10010},
                                    {6, 10006, 10007, 10010, 10011},
                                    {7, 10008, 10009, 10010, 10011},
                                    {8, 10000, 10001, 10011, 10010},
                                    {10, 10002, 10003, 10010, 10011}};
    ids.mask = portrait ? 10010 : 10011;
    for (const Row& r : kRows)
      if (r.value == value) ids = {portrait ? r.portrait : r.landscape, portrait ? r.maskPortrait : r.maskLandscape};
  } else if (control == 127) {
    if (value == 1 || value == 2) {
      ids.picture = (portrait ? 10020 : 10022) + (value - 1);
      ids.mask = portrait ? 10033 : 10032;
    } else if (value >= 3 && value <= 6) {
      const int k = value - 3;
      const bool layout5 = Current(ctx->lpLayout) == 5;
      const bool first = portrait != layout5;
      ids.picture = (first ? 10024 : 10028) + k;
      ids.mask = first ? 10032 : 10033;
    }
  } else if (control == 172 && value >= 1 && value <= 5) {
    ids = {10239 + value, 10244 + value};
  }
  return ids;
}

HBITMAP BitmapById(SetupBlock* b, int id) {
  if (id >= kLayoutFirst && id < kLayoutFirst + 12) return LayoutBitmap(b, id);
  if (id >= kOrderFirst && id < kOrderFirst + 14) return OrderBitmap(b, id);
  if (id >= kMethodFirst && id < kMethodFirst + 10) return MethodBitmap(b, id);
  return nullptr;
}

}  // namespace

void FillSetupCombo(HWND page, uint16_t control) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  ComboFill fill{control, SetupList(ctx, control)};
  fill.pictures = control == 125 || control == 129 || control == 172;
  FillOptionCombo(page, ctx, fill);
}

void FillOptionCombo111(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  FillOptionCombo(page, ctx, ComboFill{111, ctx->lpMediaSize, false, DocumentSizeRule, UserPaperName});
}

void FillOptionCombo114(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  FillOptionCombo(page, ctx, ComboFill{114, ctx->lpOutputPaper, false, OutputPaperRule, UserPaperName});
}

void FillOptionCombo122(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  FillOptionCombo(page, ctx, ComboFill{122, ctx->lpMediaType});
  if (IsItemEnabled(122)) return;
  // A paper type the tray does not let the user choose: one line saying so.
  if (HWND combo = GetDlgItem(page, 122)) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StrGet(kStrNoPaperType)));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
}

void FillOptionCombo127(HWND page) {
  UiContext* ctx = PageContext(page);
  OptionList* list = ctx ? ctx->lpOrder : nullptr;
  if (!list) return;
  const uint16_t before = list->current;
  // The plain fill with the order rule; its default fallback is replaced below.
  FillOptionCombo(page, ctx, ComboFill{127, list, true, PageOrderRule});
  if (FindComboIndex(list, static_cast<int16_t>(before)) >= 0) return;
  uint16_t position;
  if (LayoutOneOrEight(ctx)) {
    list->current = list->defaultValue;
    position = Current(ctx->lpOrientation) == 1 ? 0 : 2;
  } else {
    list->current = 3;
    position = 4;
  }
  list->currentIndex = position;
  SendDlgItemMessageW(page, 127, CB_SETCURSEL, position, 0);
}

void ClearPictureArea(HWND page, uint16_t staticId) {
  HWND area = GetDlgItem(page, staticId);
  if (!area) return;
  RECT r;
  GetWindowRect(area, &r);
  ScreenRectToClient(page, &r);
  HDC dc = GetDC(page);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  ReleaseDC(page, dc);
}

void LoadSetupPictures(HWND page, SetupBlock* b) {
  HMODULE res = StrDllModule();
  auto pict = [&](uint16_t area, uint32_t image, uint32_t mask) {
    return PictCreate(res, page, GetDlgItem(page, area), image, mask, 0, 0, 0, 0);
  };
  b->portrait = pict(108, 10200, 10201);
  b->landscape = pict(108, 10202, 10203);
  b->sortOn = pict(146, 10204, 10206);
  b->sortOff = pict(146, 10205, 10206);
  b->groupOn = pict(147, 10207, 10208);
  b->groupOff = pict(147, 10209, 10210);
  b->blankOn = pict(158, 10220, 10222);
  b->blankOff = pict(158, 10221, 10222);
  b->groupOther = pict(147, 10211, 10212);
  b->confidentialOn = pict(2362, 15800, 15803);
  b->confidentialOff = pict(2362, 15806, 15803);
  for (int i = 0; i < 12; ++i) b->layoutBitmaps[i] = LoadModuleBitmap(res, kLayoutFirst + i);
  for (int i = 0; i < 14; ++i) b->orderBitmaps[i] = LoadModuleBitmap(res, kOrderFirst + i);
  for (int i = 0; i < 10; ++i) b->methodBitmaps[i] = LoadModuleBitmap(res, kMethodFirst + i);
}

void FreeSetupPictures(SetupBlock* b) {
  for (HGLOBAL* p : {&b->portrait, &b->landscape, &b->sortOn, &b->sortOff, &b->groupOn, &b->groupOff, &b->blankOn,
                     &b->blankOff, &b->groupOther, &b->confidentialOn, &b->confidentialOff}) {
    if (*p) PictDestroy(*p);
    *p = nullptr;
  }
  auto drop = [](HBITMAP* first, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (first[i]) {
        DeleteObject(first[i]);
        first[i] = nullptr;
      }
  };
  drop(b->layoutBitmaps, std::size(b->layoutBitmaps));
  drop(b->orderBitmaps, std::size(b->orderBitmaps));
  drop(b->methodBitmaps, std::size(b->methodBitmaps));
}

void DrawSetupStatePictures(HWND, SetupBlock* b, uint32_t groups) {
  UiContext* ctx = SetupContext(b);
  auto paint = [](HGLOBAL p) {
    if (p) PictPaint(p, nullptr);
  };
  if (groups & 0x1) paint(Current(ctx->lpOrientation) == 1 ? b->portrait : b->landscape);
  if (groups & 0x8) paint(ctx->Sort_Check.current == 1 ? b->sortOn : b->sortOff);
  if (groups & 0x10) {
    const uint16_t unit = Current(ctx->lpOutputUnit);
    if (ctx->Collate_Check.current != 1) paint(b->groupOff);
    else paint(unit == 1 || (unit & 0x80) ? b->groupOn : b->groupOther);
  }
  if (groups & 0x20) paint(ctx->PaperLess_Check.current == 1 ? b->blankOn : b->blankOff);
  paint(ctx->Password_Check.current == 1 ? b->confidentialOn : b->confidentialOff);
}

void DrawPictureComboItem(HWND page, DRAWITEMSTRUCT* item, UiContext* ctx) {
  SetupBlock* b = Block(page);
  if (!b || !item || !ctx) return;
  const bool focus = (item->itemState & ODS_FOCUS) != 0;
  DrawOwnerItemBackground(item, focus);
  const RECT& r = item->rcItem;
  const uint16_t control = static_cast<uint16_t>(item->CtlID);
  if (control == 125 || control == 127 || control == 172) {
    const PictureIds ids = PictureOf(ctx, control, static_cast<uint16_t>(item->itemData));
    HBITMAP mask = BitmapById(b, ids.mask);
    HDC mem = mask ? CreateCompatibleDC(item->hDC) : nullptr;
    if (mem) {
      BITMAP bm{};
      GetObjectW(mask, sizeof bm, &bm);
      const int x = r.left + (control == 172 ? 1 : 3);
      const int y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
      HGDIOBJ old = SelectObject(mem, mask);
      BitBlt(item->hDC, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
      if (HBITMAP picture = BitmapById(b, ids.picture)) {
        BITMAP pm{};
        GetObjectW(picture, sizeof pm, &pm);
        SelectObject(mem, picture);
        BitBlt(item->hDC, x, y, pm.bmWidth, pm.bmHeight, mem, 0, 0, SRCINVERT);
      }
      SelectObject(mem, old);
      DeleteDC(mem);
    }
  }
  if (control == 127) return;  // the order list shows pictures only
  const OptionList* list = control == 125 ? ctx->lpLayout : control == 129 ? ctx->lpBorder2 : ctx->lpOutputMethod;
  if (!list || list->count == 0) return;
  const OptionItem* option = AllowedOptionAt(list, static_cast<int>(item->itemID));
  if (!option) option = &list->Items()[0];
  WCHAR text[kOptionNameUnits + 1] = {};
  std::copy(option->name, option->name + kOptionNameUnits, text);
  const int colour = (item->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : focus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
  SetTextColor(item->hDC, GetSysColor(colour));
  TEXTMETRICW tm{};
  GetTextMetricsW(item->hDC, &tm);
  const int x = r.left + (control == 125 ? 28 : control == 129 ? 2 : 24);
  const int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  SetBkMode(item->hDC, TRANSPARENT);
  ExtTextOutW(item->hDC, x, y, ETO_CLIPPED, &r, text, static_cast<UINT>(lstrlenW(text)), nullptr);
}
