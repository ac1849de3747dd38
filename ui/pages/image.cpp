// The Image page: toner saving, halftoning (the two halftone buttons with the
// list box that carries their focus), print intensity and density on
// sliders, graphics mode, smoothing and resolution, printing in black, and a
// picture of the chosen image processing.
#include "ui/ids/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/pages/image.h"

#include <algorithm>
#include <iterator>

#include "settings/locked_block.h"
#include "settings/strres.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

constexpr uint32_t kImageHelpContext = 2008;
constexpr UINT kPictureFirst = 11202;  // plain, CAD text and graphics, CAD all
constexpr UINT kStrDitherCaption = 30500, kStrDiffusionCaption = 30501;

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {
    kIdcImagePictureArea, kIdcImageSaveTonerCheck, kIdcImageDitherButton, kIdcImageDiffusionButton, kIdcImageDitherFine,
    kIdcImageDitherDense, kIdcImageDitherCoarse, kIdcImageIntensitySlider, kIdcImageIntensityLight,
    kIdcImageIntensityDark, kIdcImageVectorMode, kIdcImageRasterMode, kIdcImageSmoothingLabel, kIdcImageSmoothingList,
    kIdcImageDefaultsButton, kIdcImageHalftoneFocus, kIdcImagePictureGroup, kIdcImageHalftoneGroup,
    kIdcImageDitherGroup, kIdcImageIntensityGroup, kIdcImageGraphicsGroup, kIdcImageSmoothingGroup,
    kIdcImageResolutionLabel, kIdcImageResolutionList, kIdcImageDiffusionMode2, kIdcImageDiffusionMode1,
    kIdcImageDiffusionMode0, kIdcImageDensitySlider, kIdcImageDensityLight, kIdcImageDensityStandard,
    kIdcImageDensityGroup, kIdcImageEngineSaveTonerCheck, kIdcImagePrintBlackCheck, kIdcImageBlackTextGraphics,
    kIdcImageBlackAll, kIdcImageWindowsDitherCheck, kIdcImageOption240Value1, kIdcImageOption240Value2,
    kIdcImageOption240Value3, kIdcImageOption242List, kIdcImageSwitch241Check, kIdcImageRecallButton, kIdcViewPaper,
    kIdcViewMachine, kIdcPreviewFrame, kIdcLayoutPreview, kIdcMachinePreview, kIdcViewLabel,
};

// A change of the graphics mode also redisplays the halftone list and the
// intensity slider, which both depend on it.
struct DirtyBit {
  uint16_t first, last;
  uint32_t bit;
};
constexpr DirtyBit kDirtyBits[] = {
    {kIdcImageSaveTonerCheck, kIdcImageSaveTonerCheck, kImageRefreshSaveToner},
    {kIdcImageDitherButton, kIdcImageDitherCoarse, kImageRefreshHalftone},
    {kIdcImageDiffusionMode2, kIdcImageDiffusionMode0, kImageRefreshHalftone},
    {kIdcImageIntensitySlider, kIdcImageIntensitySlider, kImageRefreshIntensity},
    {kIdcImageVectorMode, kIdcImageRasterMode,
     kImageRefreshHalftone | kImageRefreshIntensity | kImageRefreshGraphicsMode},
    {kIdcImageSmoothingList, kIdcImageSmoothingList, kImageRefreshSmoothing},
    {kIdcImageResolutionList, kIdcImageResolutionList, kImageRefreshResolution},
    {kIdcImageDensitySlider, kIdcImageDensitySlider, kImageRefreshDensity},
    {kIdcImageEngineSaveTonerCheck, kIdcImageEngineSaveTonerCheck, kImageRefreshEngineSaveToner},
    {kIdcImagePrintBlackCheck, kIdcImagePrintBlackCheck, kImageRefreshPrintBlack},
    {kIdcImageBlackTextGraphics, kIdcImageBlackAll, kImageRefreshPrintBlackMode},
    {kIdcImageWindowsDitherCheck, kIdcImageWindowsDitherCheck, kImageRefreshWindowsDither},
    {kIdcImageOption240Value1, kIdcImageOption240Value3, kImageRefreshOption240},
    {kIdcImageOption242List, kIdcImageOption242List, kImageRefreshOption242},
    {kIdcImageSwitch241Check, kIdcImageSwitch241Check, kImageRefreshSwitch241},
    {kIdcViewPaper, kIdcViewMachine, kImageRefreshView},
};

struct ImageBlock {
  PageBlockHead head;
  uint16_t* maps;                  // one value per option of the three lists
  uint16_t* smoothingMap;          // combo position -> option value
  uint16_t* resolutionMap;
  uint16_t* option242Map;
  uint32_t listFocus;              // 1 while the halftone focus list box has the focus
  uint32_t reserved[2];
  HGLOBAL pictures[3];             // bitmaps 11202, 11203, 11204
};

ImageBlock* Block(HWND page) { return GetPageBlock<ImageBlock>(page); }
uint32_t& Mask(UiContext* ctx) { return ctx->pageRefresh[kImageRefreshSlot]; }

uint16_t Cur(const OptionListHeader* list) { return list ? list->current : 0; }
void Commit(OptionListHeader* list) {
  if (list) list->committed = list->current;
}
void Commit(CheckSlot& s) { s.committed = s.current; }
void Commit(NumberSlot& s) { s.committed = s.current; }
int16_t Signed(const NumberSlot& s) { return static_cast<int16_t>(s.current); }
void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool IsItem(uint16_t id) { return GetItemType(id) != 65535; }

// The choice settings that the page's radio buttons stand for.
enum class Setting { kDither, kGraphicsMode, kErrDiffMode, kPrintCadMode, kParam240 };
OptionListHeader* ListOf(UiContext* ctx, Setting s) {
  switch (s) {
    case Setting::kDither: return ctx->lpDither;
    case Setting::kGraphicsMode: return ctx->lpGraphicsMode;
    case Setting::kErrDiffMode: return ctx->lpErrDiffMode;
    case Setting::kPrintCadMode: return ctx->lpPrintCADMode;
    case Setting::kParam240: return ctx->p240;
  }
  return nullptr;
}

// The radio buttons of the page: the setting each stands for and its value.
struct RadioRow {
  uint16_t id;
  Setting setting;
  uint16_t value;
};
constexpr RadioRow kRadios[] = {
    {kIdcImageDitherFine, Setting::kDither, 2}, {kIdcImageDitherDense, Setting::kDither, 3},
    {kIdcImageDitherCoarse, Setting::kDither, 4}, {kIdcImageVectorMode, Setting::kGraphicsMode, 2},
    {kIdcImageRasterMode, Setting::kGraphicsMode, 1}, {kIdcImageDiffusionMode2, Setting::kErrDiffMode, 2},
    {kIdcImageDiffusionMode1, Setting::kErrDiffMode, 1}, {kIdcImageDiffusionMode0, Setting::kErrDiffMode, 0},
    {kIdcImageBlackTextGraphics, Setting::kPrintCadMode, 1}, {kIdcImageBlackAll, Setting::kPrintCadMode, 2},
    {kIdcImageOption240Value1, Setting::kParam240, 1}, {kIdcImageOption240Value2, Setting::kParam240, 2},
    {kIdcImageOption240Value3, Setting::kParam240, 3},
};
const RadioRow* FindRadio(uint16_t id) {
  for (const RadioRow& r : kRadios)
    if (r.id == id) return &r;
  return nullptr;
}
// Checks the radio whose value the setting holds and clears the others of the setting.
void CheckRadios(HWND page, UiContext* ctx, Setting setting) {
  for (const RadioRow& r : kRadios)
    if (r.setting == setting) Check(page, r.id, Cur(ListOf(ctx, setting)) == r.value);
}

// ---- Smoothing, resolution and option-242 lists: every option, whatever the rules say ----

OptionList* ComboList(UiContext* ctx, uint16_t control) {
  switch (control) {
    case kIdcImageSmoothingList: return ctx->lpSmoothing;
    case kIdcImageResolutionList: return ctx->lpResolution;
    case kIdcImageOption242List: return ctx->p242;
  }
  return nullptr;
}
uint16_t* ComboMap(ImageBlock* b, uint16_t control) {
  return control == kIdcImageSmoothingList    ? b->smoothingMap
         : control == kIdcImageResolutionList ? b->resolutionMap
                                              : b->option242Map;
}

void FillAllOptions(HWND page, ImageBlock* b, uint16_t control) {
  UiContext* ctx = b->head.ctx;
  OptionList* list = ComboList(ctx, control);
  uint16_t* map = ComboMap(b, control);
  HWND combo = GetDlgItem(page, control);
  if (!list) return;
  if (combo) SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    items[i].state = OPTSTATE_ALLOWED;
    items[i].listIndex = i;
    if (map) map[i] = items[i].value;
    WCHAR name[kOptionNameUnits + 1] = {};
    std::copy(items[i].name, items[i].name + kOptionNameUnits, name);
    if (!combo) continue;
    SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    SendMessageW(combo, CB_SETITEMDATA, i, items[i].value);
  }
  int16_t position = FindComboIndex(list, static_cast<int16_t>(list->current));
  if (position < 0 && control == kIdcImageResolutionList) {
    // A resolution the device does not offer falls back to its default.
    list->current = list->defaultValue;
    position = FindComboIndex(list, static_cast<int16_t>(list->defaultValue));
    list->currentIndex = position < 0 ? kOptionItemHidden : static_cast<uint16_t>(position);
  }
  if (combo) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position < 0 ? -1 : position), 0);
}

// ---- The two halftone buttons and the list box that carries their focus ----

int HalftoneSelection(HWND page) {
  return static_cast<int>(SendDlgItemMessageW(page, kIdcImageHalftoneFocus, LB_GETCURSEL, 0, 0));
}

void FillHalftoneList(HWND page, UiContext* ctx) {
  if (HWND list = GetDlgItem(page, kIdcImageHalftoneFocus)) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"D"));
    // Error diffusion is offered in vector mode only.
    if (Cur(ctx->lpGraphicsMode) == 2) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"E"));
    SendMessageW(list, LB_SETCURSEL, Cur(ctx->lpDitherType), 0);
  }
  CheckRadios(page, ctx, Setting::kDither);
  for (int id : {kIdcImageDitherButton, kIdcImageDiffusionButton})
    if (HWND button = GetDlgItem(page, id)) InvalidateRect(button, nullptr, TRUE);
}

void Frame(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
  const RECT rc{l, t, r, b};
  FrameRect(dc, &rc, brush);
}
void Fill(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
  const RECT rc{l, t, r, b};
  FillRect(dc, &rc, brush);
}

// The button face, raised or sunken, with its 3-D frame.
void DrawButtonFace(HDC dc, const RECT& rc, bool sunken) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE), light = GetSysColorBrush(COLOR_BTNHIGHLIGHT),
         shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  FillRect(dc, &rc, face);
  Frame(dc, l, t, r, b, sunken ? light : black);
  Frame(dc, l, t, r - 1, b - 1, sunken ? black : light);
  Frame(dc, l + 1, t + 1, r - 1, b - 1, sunken ? face : shadow);
  HBRUSH inner = sunken ? shadow : face;
  Fill(dc, l + 1, t + 1, l + 2, b - 2, inner);
  Fill(dc, l + 1, t + 1, r - 2, t + 2, inner);
}

void DrawHalftoneButton(HWND page, ImageBlock* b, const DRAWITEMSTRUCT* item) {
  const bool dither = item->CtlID == kIdcImageDitherButton;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool chosen = HalftoneSelection(page) == (dither ? 0 : 1);
  const bool sunken = chosen && !(disabled && !dither);
  HDC dc = item->hDC;
  RECT rc = item->rcItem;
  DrawButtonFace(dc, rc, sunken);
  const WCHAR* caption = StrGet(dither ? kStrDitherCaption : kStrDiffusionCaption);
  if (caption) {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(page, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int x = rc.left + (dither ? 31 : 20) + (sunken ? 1 : 0), y = rc.top + 5 + (sunken ? 1 : 0);
    const UINT length = static_cast<UINT>(lstrlenW(caption));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (disabled && !dither) {
      // Engraved: a light copy one pixel down and right under the grey text.
      const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      ExtTextOutW(dc, x + 1, y + 1, ETO_CLIPPED, &rc, caption, length, nullptr);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &rc, caption, length, nullptr);
      SetTextColor(dc, oldColour);
    } else {
      const COLORREF oldColour = SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &rc, caption, length, nullptr);
      SetTextColor(dc, oldColour);
    }
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
  }
  InflateRect(&rc, -3, -3);
  if (b->listFocus && chosen) DrawFocusRect(dc, &rc);
}

// ---- The image picture ----

void ShowImagePicture(HWND, ImageBlock* b) {
  UiContext* ctx = b->head.ctx;
  int which = 0;
  if (ctx->PrintCAD_Check.current == 1) which = Cur(ctx->lpPrintCADMode) != 1 ? 2 : 1;
  const uint16_t dither = Cur(ctx->lpDither);
  PictToneParams params{};
  params.toneLevel = Signed(ctx->Density);
  params.halftoneKind = Cur(ctx->lpDitherType) == 0 ? 1 : 2;
  params.ditherMatrix = dither == 2 ? 1 : dither == 3 ? 2 : dither == 4 ? 3 : 0;
  params.screen = ctx->SaveToner.current == 1 ? 1 : 0;
  PictComposeDib(b->pictures[which], nullptr, &params, kPictureFirst + which);
}

// Places a picture in the middle of its control.
void CentrePicture(HGLOBAL pict) {
  auto* p = pict ? static_cast<PictControl*>(GlobalLock(pict)) : nullptr;
  if (!p) return;
  BITMAP bm{};
  if (p->image && GetObjectW(p->image, sizeof bm, &bm)) {
    p->xOffset = std::max(0, (p->right - p->left - bm.bmWidth) / 2);
    p->yOffset = std::max(0, (p->bottom - p->top - bm.bmHeight) / 2);
  }
  GlobalUnlock(pict);
}

// ---- Refresh ----

void ImagePageRefresh(HWND page) {
  ImageBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  uint32_t& mask = Mask(ctx);
  auto take = [&](uint32_t bit) {
    const bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  };
  auto slider = [&](int id, int16_t pos) { SendDlgItemMessageW(page, id, TBM_SETPOS, TRUE, pos); };
  if (take(kImageRefreshSaveToner)) Check(page, kIdcImageSaveTonerCheck, ctx->SaveToner.current == 1);
  if (take(kImageRefreshHalftone)) FillHalftoneList(page, ctx);
  if (take(kImageRefreshIntensity))
    slider(kIdcImageIntensitySlider, Cur(ctx->lpGraphicsMode) == 1 ? 0 : Signed(ctx->Intensity));
  if (take(kImageRefreshGraphicsMode)) {
    Check(page, kIdcImageRasterMode, Cur(ctx->lpGraphicsMode) == 1);
    Check(page, kIdcImageVectorMode, Cur(ctx->lpGraphicsMode) != 1);
    ctx->pageRefresh[kFormRefreshSlot] |= kFormRefreshLanguage;
  }
  if (take(kImageRefreshSmoothing)) FillAllOptions(page, b, kIdcImageSmoothingList);
  take(kImageRefreshReserved);
  if (take(kImageRefreshResolution)) FillAllOptions(page, b, kIdcImageResolutionList);
  if (take(kImageRefreshDensity)) slider(kIdcImageDensitySlider, Signed(ctx->Density));
  if (take(kImageRefreshEngineSaveToner))
    Check(page, kIdcImageEngineSaveTonerCheck, ctx->EngSaveToner_Check.current == 1);
  if (take(kImageRefreshPrintBlack)) Check(page, kIdcImagePrintBlackCheck, ctx->PrintCAD_Check.current == 1);
  if (take(kImageRefreshPrintBlackMode)) CheckRadios(page, ctx, Setting::kPrintCadMode);
  if (take(kImageRefreshWindowsDither)) Check(page, kIdcImageWindowsDitherCheck, ctx->f1Plane1Bit_Check.current == 1);
  if (take(kImageRefreshOption240)) CheckRadios(page, ctx, Setting::kParam240);
  if (take(kImageRefreshOption242)) FillAllOptions(page, b, kIdcImageOption242List);
  if (take(kImageRefreshSwitch241)) Check(page, kIdcImageSwitch241Check, ctx->p241.current == 1);
  if (take(kImageRefreshView)) {
    Check(page, kIdcViewPaper, Cur(ctx->p100) == 1);
    Check(page, kIdcViewMachine, Cur(ctx->p100) == 2);
  }
}

// ---- Set-up and teardown ----

void ImagePageInit(HWND page, UiContext* ctx) {
  ImageBlock* b = ctx ? AllocPageBlock<ImageBlock>(page, ctx) : nullptr;
  if (!b) return;
  const size_t smoothingCount = ctx->lpSmoothing ? ctx->lpSmoothing->count : 0;
  const size_t resolutionCount = ctx->lpResolution ? ctx->lpResolution->count : 0;
  const size_t option242Count = ctx->p242 ? ctx->p242->count : 0;
  // Without the map block the lists are still filled; only the maps are missing.
  b->maps = static_cast<uint16_t*>(
      AllocLockedBlock(sizeof(uint16_t) * std::max<size_t>(1, smoothingCount + resolutionCount + option242Count)));
  if (b->maps) {
    b->smoothingMap = b->maps;
    b->resolutionMap = b->maps + smoothingCount;
    b->option242Map = b->maps + smoothingCount + resolutionCount;
  }
  auto setUpSlider = [&](int id, int low, int high) {
    HWND bar = GetDlgItem(page, id);
    if (!bar) return;
    SendMessageW(bar, TBM_SETPAGESIZE, 0, 1);
    SendMessageW(bar, TBM_SETLINESIZE, 0, 1);
    SendMessageW(bar, TBM_SETTICFREQ, 1, 0);
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
  };
  setUpSlider(kIdcImageIntensitySlider, -2, 2);
  setUpSlider(kIdcImageDensitySlider, -2, 0);
  HMODULE res = StrDllModule();
  HWND place = GetDlgItem(page, kIdcImagePictureArea);
  for (int i = 0; i < 3; ++i) {
    b->pictures[i] = PictCreate(res, page, place, kPictureFirst + i, 0, 0, 0, 0, 0);
    CentrePicture(b->pictures[i]);
  }
  SetMarkDirtyRoutine(kImagePageId, ImagePageMarkDirty);
  CheckSheetTitle(page, ctx);
  Mask(ctx) = kImageRefreshAll;
  Check(page, kIdcImageSaveTonerCheck, ctx->SaveToner.committed == 1);
  Check(page, kIdcImageEngineSaveTonerCheck, ctx->EngSaveToner_Check.committed == 1);
  Check(page, kIdcImagePrintBlackCheck, ctx->PrintCAD_Check.committed == 1);
  Check(page, kIdcImageWindowsDitherCheck, ctx->f1Plane1Bit_Check.committed == 1);
  Check(page, kIdcImageSwitch241Check, ctx->p241.committed == 1);
  BindItems(ctx);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  ImagePageRefresh(page);
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
}

void ImagePageFree(HWND page) {
  ImageBlock* b = Block(page);
  if (!b) return;
  for (HGLOBAL& p : b->pictures) {
    PictDestroy(p);
    p = nullptr;
  }
  FreeLockedBlock(b->maps);
  FreePageBlock(page);
}

// ---- Changes ----

void Changed(HWND page, ImageBlock* b, bool picture = true) {
  if (picture) ShowImagePicture(page, b);
  MarkSheetChanged(page);
}

// A control's change through the solver; the few controls that no rule
// knows write their setting themselves.
void Resolve(HWND page, UiContext* ctx, uint16_t id, OptionListHeader* list = nullptr, uint16_t value = 0) {
  if (IsItem(id)) {
    ResolveAfterChange(page, ctx, id);
    return;
  }
  if (list) {
    list->current = value;
  } else if (id == kIdcImageSwitch241Check) {
    ctx->p241.current = IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
  }
  ImagePageMarkDirty(page, id, value);
}

void HalftoneClicked(HWND page, ImageBlock* b, uint16_t id) {
  UiContext* ctx = b->head.ctx;
  const uint16_t value = id == kIdcImageDitherButton ? 0 : 1;
  if (Cur(ctx->lpDitherType) != value) {
    SendDlgItemMessageW(page, kIdcImageHalftoneFocus, LB_SETCURSEL, value, 0);
    ResolveAfterChange(page, ctx, id);
    Changed(page, b);
  }
  if (HWND list = GetDlgItem(page, kIdcImageHalftoneFocus)) SetFocus(list);
}

void HalftoneListNotified(HWND page, ImageBlock* b, uint16_t code) {
  UiContext* ctx = b->head.ctx;
  if (code == LBN_SELCHANGE) {
    const int sel = HalftoneSelection(page);
    const uint16_t dither = Cur(ctx->lpDitherType);
    if ((sel == 0 && dither != 0) || (sel == 1 && dither != 1)) {
      ResolveAfterChange(page, ctx, sel == 0 ? kIdcImageDitherButton : kIdcImageDiffusionButton);
      Changed(page, b);
    }
  } else if (code == LBN_SETFOCUS) {
    b->listFocus = 1;
  } else if (code == LBN_KILLFOCUS) {
    b->listFocus = 0;
  } else {
    return;
  }
  ImagePageMarkDirty(page, kIdcImageDitherButton, 0);
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
}

INT_PTR ImageCommand(HWND page, ImageBlock* b, WPARAM wParam) {
  UiContext* ctx = b->head.ctx;
  const uint16_t id = LOWORD(wParam), code = HIWORD(wParam);
  if (const RadioRow* radio = FindRadio(id)) {
    OptionListHeader* list = ListOf(ctx, radio->setting);
    if (IsDlgButtonChecked(page, id) == BST_CHECKED && list && list->current != radio->value) {
      Resolve(page, ctx, id, list, radio->value);
      Changed(page, b, id < kIdcImageOption240Value1);
    }
    return TRUE;
  }
  switch (id) {
    case kIdcImageSaveTonerCheck: case kIdcImageEngineSaveTonerCheck: case kIdcImagePrintBlackCheck:
    case kIdcImageWindowsDitherCheck: case kIdcImageSwitch241Check:
      Resolve(page, ctx, id);
      Changed(page, b);
      return TRUE;
    case kIdcImageDefaultsButton:
      SetFocus(page);
      ResolveAfterChange(page, ctx, id);
      if (HWND button = GetDlgItem(page, id)) SetFocus(button);
      Changed(page, b);
      return TRUE;
    case kIdcImageSmoothingList: case kIdcImageResolutionList: case kIdcImageOption242List:
      if (code != CBN_SELCHANGE) return TRUE;
      if (id == kIdcImageOption242List) {
        const auto pos = static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
        if (ctx->p242 && b->option242Map && pos >= 0 && pos < ctx->p242->count)
          Resolve(page, ctx, id, ctx->p242, b->option242Map[pos]);
      } else {
        ResolveAfterChange(page, ctx, id);
      }
      Changed(page, b);
      return TRUE;
    case kIdcImageDitherButton: case kIdcImageDiffusionButton:
      HalftoneClicked(page, b, id);
      return TRUE;
    case kIdcImageHalftoneFocus:
      HalftoneListNotified(page, b, code);
      return TRUE;
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, ImagePageMarkDirty);
    case kIdcImageRecallButton:
      ShowRecallMenu(page, ctx, static_cast<int>(wParam));
      return TRUE;
  }
  return FALSE;
}

bool ImagePageApply(UiContext* ctx) {
  OptionListHeader* lists[] = {ctx->lpDitherType, ctx->lpDither,       ctx->lpGraphicsMode,
                               ctx->lpSmoothing,  ctx->lpResolution,   ctx->lpErrDiffMode,
                               ctx->lpPrintCADMode, ctx->p240,          ctx->p100};
  for (OptionListHeader* l : lists) Commit(l);
  for (CheckSlot* c : {&ctx->SaveToner, &ctx->EngSaveToner_Check, &ctx->PrintCAD_Check, &ctx->f1Plane1Bit_Check}) Commit(*c);
  Commit(ctx->Intensity);
  Commit(ctx->Density);
  const bool stored = RunCommonApplySteps(ctx, true);
  Mask(ctx) = kImageRefreshAll;
  return stored;
}

INT_PTR ImageNotify(HWND page, ImageBlock* b, const NMHDR* hdr) {
  UiContext* ctx = b->head.ctx;
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kImagePageId;
      BindItems(ctx);
      if (ctx->mayChange) {
        Mask(ctx) = kImageRefreshAll;
        ImagePageRefresh(page);
        ShowImagePicture(page, b);
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
        PreviewInvalidateAll(page, ctx);
      }
      return SetPageResult(page, 0);
  }
  return AnswerPlainPageNotify(page, ctx, hdr->code, kImageHelpContext, [ctx] { return ImagePageApply(ctx); });
}

INT_PTR ImageDrawItem(HWND page, ImageBlock* b, DRAWITEMSTRUCT* item) {
  UiContext* ctx = b->head.ctx;
  switch (item->CtlID) {
    case kIdcImageDitherButton: case kIdcImageDiffusionButton: DrawHalftoneButton(page, b, item); return TRUE;
  }
  return DrawPreviewPageItem(page, ctx, item, kIdcImageMessageTrigger);
}

}  // namespace

void ImagePageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  for (const DirtyBit& row : kDirtyBits)
    if (control >= row.first && control <= row.last) Mask(ctx) |= row.bit;
  ImagePageRefresh(page);
}

INT_PTR CALLBACK ImagePageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) return InitPreviewPage(page, lParam, ImagePageInit);
  ImageBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kImagePageId;
      if (HandleQuickMenuCommand(page, ctx, LOWORD(wParam))) {
        ShowImagePicture(page, b);
        return TRUE;
      }
      return ImageCommand(page, b, wParam);
    case WM_HSCROLL: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id != kIdcImageIntensitySlider && id != kIdcImageDensitySlider) return FALSE;
      const auto pos = static_cast<int16_t>(SendMessageW(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0));
      (id == kIdcImageIntensitySlider ? ctx->Intensity : ctx->Density).current = static_cast<uint16_t>(pos);
      Changed(page, b);
      return TRUE;
    }
    case WM_NOTIFY:
      return ImageNotify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(page, &ps);
      EndPaint(page, &ps);
      ShowImagePicture(page, b);
      return TRUE;
    }
    case WM_DRAWITEM:
      return ImageDrawItem(page, b, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      ImagePageFree(page);
      return TRUE;
  }
  return FALSE;
}
