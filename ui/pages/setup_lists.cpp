// The Setup page's lists with rules of their own, its picture lists and the
// state pictures beside its check boxes.
#include <iterator>

#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/pict.h"
#include "ui/pages/layout_lists.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

// Fills the Setup page's combo boxes from the option lists in its UiContext and paints the
// pictures beside and inside them. Except for the order lists, a fill describes its work in a
// ComboFill, whose rule can change an option's state and whose name function can replace its text,
// and hands it to FillOptionCombo. MarkShownOptions uses the same rules with a null page, so the
// result can be had without a window. The pictures live in the SetupBlock: LoadSetupPictures has
// to run before the draw functions have anything to show, and FreeSetupPictures gives them up.
constexpr uint16_t kCustomSize = 512;
constexpr uint32_t kStrNoPaperType = 21520;
constexpr int kLayoutFirst = 10000, kOrderFirst = 10020, kMethodFirst = 10240;

SetupBlock* Block(HWND page) { return GetPageBlock<SetupBlock>(page); }
// A missing list reads as 0, so the comparisons with 1 in this unit simply fail for it.
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }

// A user paper's entry shows the user paper's own name.
bool UserPaperName(UiContext* ctx, OptionItem& option) {
  const auto code = static_cast<int16_t>(option.value);
  if (!IsUdPaperCode(code)) return false;
  const int index = GetUdPaperIndex(code);
  if (index == 0) return false;
  WCHAR name[kOptionNameUnits + 1] = {};
  if (!CustomSizeFormatName(ctx, static_cast<uint16_t>(index), name, kOptionNameUnits, 1) || !name[0]) return false;
  // Copies the whole zero-filled buffer, not just the text, so no tail of a longer old name stays
  // behind. On the false returns above, the option keeps its name.
  std::copy(name, name + kOptionNameUnits, option.name);
  return true;
}

// Custom size is allowed whatever state came in. Rotated papers, values with bit 0x2000, and
// values with 0x400 but not 0x1000 are kept out: 0x0400 is prohibited, while 0x1400 passes the bit
// tests and, if not rotated, keeps its incoming state.
uint16_t DocumentSizeRule(UiContext*, const OptionList* list, uint16_t i, uint16_t state) {
  const uint16_t v = list->Items()[i].value;
  if (v == kCustomSize) return OPTSTATE_ALLOWED;
  if (PaperIsRotated(static_cast<int16_t>(v)) || (v & 0x2000) || ((v & 0x400) && !(v & 0x1000)))
    return OPTSTATE_PROHIBITED;
  return state;
}

// Forces custom size on unless the graphics mode is 1; in mode 1 it keeps the state it came with,
// like the other papers. A missing graphics mode list counts as 0, so custom size is then allowed.
uint16_t OutputPaperRule(UiContext* ctx, const OptionList* list, uint16_t i, uint16_t state) {
  if (list->Items()[i].value == kCustomSize && Current(ctx->lpGraphicsMode) != 1) return OPTSTATE_ALLOWED;
  return state;
}

OptionList* SetupList(UiContext* ctx, uint16_t control) {
  switch (control) {
    case kIdcSetupDocumentSizeList: return ctx->lpMediaSize;
    case kIdcSetupOutputPaperList: return ctx->lpOutputPaper;
    case kIdcSetupPaperTrayList: return ctx->lpMediaSource;
    case kIdcSetupPaperTypeList: return ctx->lpMediaType;
    case kIdcSetupLayoutList: return ctx->lpLayout;
    case kIdcSetupOrderList: return ctx->lpOrder;
    case kIdcSetupBorderList: return ctx->lpBorder2;
    case kIdcSetupStapleList: return ctx->lpStaple;
    case kIdcSetupDuplexList: return ctx->lpDuplex;
    case kIdcSetupBookletList: return ctx->lpBooklet2;
    case kIdcSetupPunchList: return ctx->lpPunch;
    case kIdcSetupOutputTrayList: return ctx->lpOutputTray;
    case kIdcSetupOutputModeList: return ctx->lpOutputOrder;
    case kIdcSetupBindMarginList: return ctx->lpBindMargin;
    case kIdcSetupEngBookletList: return ctx->lpEngBooklet;
    case kIdcSetupCenterFinishList: return ctx->lpCenterFinish;
    case kIdcSetupOutputMethodList: return ctx->lpOutputMethod;
  }
  return nullptr;
}

// These three do no range check; BitmapById tests the id first. Id 10003 is layoutBitmaps[3].
HBITMAP LayoutBitmap(SetupBlock* b, int id) { return b->layoutBitmaps[id - kLayoutFirst]; }
HBITMAP OrderBitmap(SetupBlock* b, int id) { return b->orderBitmaps[id - kOrderFirst]; }
HBITMAP MethodBitmap(SetupBlock* b, int id) { return b->methodBitmaps[id - kMethodFirst]; }

// The pictures of one item of the layout, order or output-method list.
ComboPicture PictureOf(const UiContext* ctx, uint16_t control, uint16_t value) {
  if (control == kIdcSetupLayoutList) return LayoutPicture(ctx, value);
  if (control == kIdcSetupOrderList) return OrderPicture(ctx, value);
  ComboPicture p;
  // Values 1 to 5 give the pairs 10245/10240 up to 10249/10244, which together cover the ten
  // method bitmaps. Another value must not get through, as its ids would fall outside that range
  // or pair wrongly.
  if (control == kIdcSetupOutputMethodList && value >= 1 && value <= 5) p = {10244 + value, 10239 + value};
  return p;
}

// Ids in the gaps between the ranges, such as 10012 to 10019, give null, which the caller takes as
// no picture. The counts 12, 14 and 10 must match the array sizes in SetupBlock.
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
  fill.pictures =
      control == kIdcSetupLayoutList || control == kIdcSetupBorderList || control == kIdcSetupOutputMethodList;
  FillOptionCombo(page, ctx, fill);
}

void FillDocumentSizeCombo(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  FillOptionCombo(page, ctx,
                  ComboFill{kIdcSetupDocumentSizeList, ctx->lpMediaSize, false, DocumentSizeRule, UserPaperName});
}

void FillOutputPaperCombo(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  FillOptionCombo(page, ctx,
                  ComboFill{kIdcSetupOutputPaperList, ctx->lpOutputPaper, false, OutputPaperRule, UserPaperName});
}

void FillPaperTypeCombo(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  // The normal fill runs even when the item is disabled; only afterwards is the combo's content
  // replaced, so what the fill does to the settings happens either way.
  FillOptionCombo(page, ctx, ComboFill{kIdcSetupPaperTypeList, ctx->lpMediaType});
  if (IsItemEnabled(kIdcSetupPaperTypeList)) return;
  // A paper type the tray does not let the user choose: one line saying so.
  if (HWND combo = GetDlgItem(page, kIdcSetupPaperTypeList)) {
    // Without the reset, the notice would be added to the papers just listed. These messages touch
    // only the combo box, not lpMediaType.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StrGet(kStrNoPaperType)));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
}

void FillSetupOrderCombo(HWND page) { FillOrderCombo(page, PageContext(page), kIdcSetupOrderList); }

bool MarkShownOptions(UiContext* ctx, uint16_t control) {
  const int row = FindItemRow(control);
  if (!ctx || row < 0 || kUiItems[row].kind != kItemList) return false;
  const uint16_t param = UiContextFindRow(ctx, kUiItems[row].param);
  const ItemOptions options = GetItemOptions(control);
  if (param == kNoIndex || ctx->paramRt[param].type != UIPARAM_OPTION_LIST || !options) return false;
  auto* list = static_cast<OptionList*>(options.header());
  // The order lists are filled by FillOrderCombo and not through a ComboFill, so they branch off
  // here, also with a null page.
  if (control == kIdcSetupOrderList || control == kIdcFinishingOrderList) {
    FillOrderCombo(nullptr, ctx, control);
    return true;
  }
  ComboFill fill{control, list};
  // These must be the rules that the window fills use, or the options marked here would differ
  // from those the page shows. UserPaperName is left out because it changes only the text.
  if (control == kIdcSetupDocumentSizeList) fill.rule = DocumentSizeRule;
  if (control == kIdcSetupOutputPaperList) fill.rule = OutputPaperRule;
  FillOptionCombo(nullptr, ctx, fill);
  return true;
}

void ClearPictureArea(HWND page, uint16_t staticId) {
  HWND area = GetDlgItem(page, staticId);
  if (!area) return;
  RECT r;
  // The rectangle comes in screen coordinates and is converted to the page's, because the fill
  // goes to the page's own DC. The system colour brush belongs to Windows and is not deleted.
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
  b->portrait = pict(kIdcSetupOrientationArea, 10200, 10201);
  b->landscape = pict(kIdcSetupOrientationArea, 10202, 10203);
  // The on and off pictures of sort share one mask, as do those of blank page and confidential;
  // the group and orientation pictures have a mask each.
  b->sortOn = pict(kIdcSetupSortArea, 10204, 10206);
  b->sortOff = pict(kIdcSetupSortArea, 10205, 10206);
  b->groupOn = pict(kIdcSetupGroupArea, 10207, 10208);
  b->groupOff = pict(kIdcSetupGroupArea, 10209, 10210);
  b->blankOn = pict(kIdcSetupBlankPageArea, 10220, 10222);
  b->blankOff = pict(kIdcSetupBlankPageArea, 10221, 10222);
  b->groupOther = pict(kIdcSetupGroupArea, 10211, 10212);
  b->confidentialOn = pict(kIdcSetupConfidentialArea, 15800, 15803);
  b->confidentialOff = pict(kIdcSetupConfidentialArea, 15806, 15803);
  for (int i = 0; i < 12; ++i) b->layoutBitmaps[i] = LoadModuleBitmap(res, kLayoutFirst + i);
  for (int i = 0; i < 14; ++i) b->orderBitmaps[i] = LoadModuleBitmap(res, kOrderFirst + i);
  for (int i = 0; i < 10; ++i) b->methodBitmaps[i] = LoadModuleBitmap(res, kMethodFirst + i);
}

void FreeSetupPictures(SetupBlock* b) {
  // Every handle that LoadSetupPictures creates must be named here; a picture added there needs
  // its entry in this list too.
  DestroyPictures({&b->portrait, &b->landscape, &b->sortOn, &b->sortOff, &b->groupOn, &b->groupOff, &b->blankOn,
                   &b->blankOff, &b->groupOther, &b->confidentialOn, &b->confidentialOff});
  DeleteBitmaps(b->layoutBitmaps, std::size(b->layoutBitmaps));
  DeleteBitmaps(b->orderBitmaps, std::size(b->orderBitmaps));
  DeleteBitmaps(b->methodBitmaps, std::size(b->methodBitmaps));
}

void DrawSetupStatePictures(HWND, SetupBlock* b, uint32_t groups) {
  // Reads the context through the block, so while the custom-size dialog is open the pictures
  // follow its working copy.
  UiContext* ctx = SetupContext(b);
  auto paint = [](HGLOBAL p) {
    if (p) PictPaint(p, nullptr);
  };
  if (groups & kSetupPictureOrientation) paint(Current(ctx->lpOrientation) == 1 ? b->portrait : b->landscape);
  if (groups & kSetupPictureSort) paint(ctx->Sort_Check.current == 1 ? b->sortOn : b->sortOff);
  if (groups & kSetupPictureGroup) {
    const uint16_t unit = Current(ctx->lpOutputUnit);
    // Without collating, the output unit does not matter. With it, unit 1 or any unit with bit
    // 0x80, such as 0x82, gets groupOn; unit 2, or a missing list, gets groupOther.
    if (ctx->Collate_Check.current != 1) paint(b->groupOff);
    else paint(unit == 1 || (unit & 0x80) ? b->groupOn : b->groupOther);
  }
  if (groups & kSetupPictureBlankPage) paint(ctx->PaperLess_Check.current == 1 ? b->blankOn : b->blankOff);
  paint(ctx->Password_Check.current == 1 ? b->confidentialOn : b->confidentialOff);
}

void DrawPictureComboItem(HWND page, DRAWITEMSTRUCT* item, UiContext* ctx) {
  SetupBlock* b = Block(page);
  if (!b || !item || !ctx) return;
  // The background goes first, since the picture and text are drawn over it.
  DrawOwnerItemBackground(item, (item->itemState & ODS_FOCUS) != 0);
  const uint16_t control = static_cast<uint16_t>(item->CtlID);
  if (control == kIdcSetupLayoutList || control == kIdcSetupOrderList || control == kIdcSetupOutputMethodList) {
    const ComboPicture ids = PictureOf(ctx, control, static_cast<uint16_t>(item->itemData));
    // A picture is drawn only over its mask.
    if (HBITMAP mask = BitmapById(b, ids.background))
      DrawComboPicture(item, mask, BitmapById(b, ids.overlay), control == kIdcSetupOutputMethodList ? 1 : 3);
  }
  if (control == kIdcSetupOrderList) return;  // the order list shows pictures only
  // Border items have no entry in PictureOf and come straight to this text step. A control that is
  // neither layout nor border is taken as the output method, so another list would need its own
  // case.
  const OptionList* list = control == kIdcSetupLayoutList   ? ctx->lpLayout
                           : control == kIdcSetupBorderList ? ctx->lpBorder2
                                                            : ctx->lpOutputMethod;
  DrawComboItemText(item, list, control == kIdcSetupLayoutList ? 28 : control == kIdcSetupBorderList ? 2 : 24);
}
