// The Finishing page's lists and their pictures, the state pictures of job
// control, the chapter page list of the chapter edit and the checks that keep the
// page when something needed is missing.
#include <iterator>
#include <string>

#include "settings/destlist.h"
#include "settings/pagelist.h"
#include "settings/strres.h"
#include "ui/ids/pages.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "ui/pages/finishing.h"
#include "ui/pages/layout_lists.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/pagelist_entry.h"
#include "win/kernel32.h"

namespace {

// Fills and paints the page's combos, paints the state pictures of job control, and moves the
// chapter page list between its edit and ctx->pagenumStr. Typed characters are screened one at a
// time by the subclass procedure; the whole text is checked again and stored when focus moves to
// another control. Pictures are loaded once into the FinishingBlock, looked up by resource id
// while drawing, and freed from the same block. The checks at the end test what a feature needs;
// on failure they go through ShowFinishingWarning, which switches the feature off and puts the
// focus on its check box.
constexpr int kLayoutFirst = 10000, kOrderFirst = 10020, kCombineFirst = 10660;
// Four units more than the 120 used for the stored text, so an edit text slightly over that limit
// is still read and judged rather than cut at 120 first.
constexpr int kChapterReadUnits = 124;
constexpr int kChapterTextUnits = 120;
constexpr int16_t kChapterDigits = 3;
constexpr uint8_t kFieldChapterCount = 2;  // the 30-page limit of the chapter list
constexpr uint8_t kFieldPages = 5;         // "pages" with three digits each
// Sizes the array that receives the repeated pages, and is passed to the collector as its limit,
// so the two stay equal.
constexpr int16_t kMaxDuplicatesShown = 14;
constexpr UINT kRefusedKeyBeep = 10;
constexpr uint32_t kCaptionFinishing = 20210;

FinishingBlock* Block(HWND page) { return GetPageBlock<FinishingBlock>(page); }
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
bool On(const CheckSlot& slot) { return slot.current == 1; }

// The order list has no case here and gives nullptr, because FillOrderCombo fills it and its items
// are drawn without text. Any other unknown control also gives nullptr.
OptionList* FinishingList(UiContext* ctx, uint16_t control) {
  switch (control) {
    case kIdcFinishingLayoutList: return ctx->lpLayout;
    case kIdcFinishingBorderList: return ctx->lpBorder2;
    case kIdcFinishingCombineList: return ctx->lpPOD_OnePerSheet;
    case kIdcFinishingDuplexList: return ctx->lpDuplex;
    case kIdcFinishingBookletList: return ctx->lpPOD_Booklet;
    case kIdcFinishingCenterFinishList: return ctx->lpCenterFinish;
    case kIdcFinishingStapleList: return ctx->lpStaple;
    case kIdcFinishingPunchList: return ctx->lpPunch;
    case kIdcFinishingTandemList: return ctx->lpTandemMode;
    case kIdcFinishingBindMarginList: return ctx->lpBindMargin;
    case kIdcFinishingIdentityList: return ctx->lpJobCombType;
  }
  return nullptr;
}

// Maps a resource id to the slot LoadFinishingPictures put it in: 10023 is orderBitmaps[3]. An id
// outside the three ranges gives nullptr, so a list without pictures can pass through the same
// drawing call. The ranges must match the array sizes in FinishingBlock.
HBITMAP BitmapById(FinishingBlock* b, int id) {
  if (id >= kLayoutFirst && id < kLayoutFirst + 12) return b->layoutBitmaps[id - kLayoutFirst];
  if (id >= kOrderFirst && id < kOrderFirst + 14) return b->orderBitmaps[id - kOrderFirst];
  if (id >= kCombineFirst && id < kCombineFirst + 4) return b->combineBitmaps[id - kCombineFirst];
  return nullptr;
}

// An item of the one-sheet combining list: the sheet follows the N-up
// layout, the overlay shows one page or several.
ComboPicture CombinePicture(const UiContext* ctx, uint16_t value) {
  const bool portrait = Current(ctx->lpOrientation) == 1;
  const uint16_t layout = Current(ctx->lpLayout);
  bool turned = false;
  // Layouts 5 and 8 turn the sheet against the page orientation; 6, 7 and 10 keep it. With N-up
  // on, any other layout has no picture.
  if (On(ctx->POD_Nup_Check)) {
    if (layout == 5 || layout == 8) turned = true;
    else if (layout != 6 && layout != 7 && layout != 10) return {};
  }
  // The sheet stands upright when exactly one of portrait and turned holds. Portrait with layout 5
  // under N-up gives upright false: background 10010 and, for value 1, overlay 10661. The same
  // value with N-up off gives 10011 and 10660.
  const bool upright = portrait != turned;
  ComboPicture p;
  p.background = kLayoutFirst + (upright ? 11 : 10);
  p.overlay = kCombineFirst + (value == 1 ? 0 : 2) + (upright ? 0 : 1);
  return p;
}

// The chapter list's text as stored.
std::u16string StoredChapterText(const UiContext* ctx) {
  uint8_t count = 0;
  int16_t pages[kPageListMaxPages] = {};
  PageBlockGet(&ctx->pagenumStr, PAGELIST_CHAPTERS, &count, pages);
  WCHAR text[kChapterTextUnits + 1] = {};
  // With no chapters stored the buffer stays zeroed, so the result is an empty string, which is
  // what IsChapterTextChanged compares with.
  if (count) PageListToText(pages, count, text, kChapterTextUnits);
  return text;
}

std::u16string EditText(HWND page, int id, int units) {
  // One unit is added for the terminator that GetDlgItemTextW writes; the resize then drops it
  // along with the unused tail. A missing control yields an empty string.
  std::u16string text(static_cast<size_t>(units) + 1, u'\0');
  const int n = GetDlgItemTextW(page, id, text.data(), units + 1);
  text.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return text;
}

// Tells the user why a feature of the page goes off (text 1, or text 1 and
// text 2 on two lines), switches it off and redisplays it.
void ShowFinishingWarning(HWND page, uint32_t caption, uint32_t text1, uint32_t text2, bool single,
                          uint16_t control, UiContext* ctx) {
  std::u16string text = StrGet(text1);
  // text2 is looked up only when single is false, which is why callers with one text can pass 0
  // for it.
  if (!single) text.append(u"\n").append(StrGet(text2));
  MessageBoxW(page, text.c_str(), StrGet(caption), MB_ICONINFORMATION);
  (control == kIdcFinishingImageSaveCheck ? ctx->JobComb_Check : ctx->Chapter_Check).current = 0;
  // The page is told about the change only while the control's own page is the active one. The
  // switch in ctx is already off by then, so the rules and the preview below work from the new
  // state.
  if (GetItemPage(control) == ctx->ActiveDialogId) FinishingPageMarkDirty(page, control, 0);
  if (ctx->ActiveDialogId == kFinishingPageId) {
    EvaluateEnableRules(page, ctx);
    ApplyEnableStates(page, ctx);
    PreviewInvalidateAll(page, ctx);
  }
  // Comes last, after the enable states are applied, and leaves the user at the check box that was
  // just switched off.
  SetFocus(GetDlgItem(page, control));
}

}  // namespace

void FillFinishingCombo(HWND page, uint16_t control) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  if (control == kIdcFinishingOrderList) {
    FillOrderCombo(page, ctx, kIdcFinishingOrderList);
    return;
  }
  // Only layout, border and combining are filled as picture lists; the others are plain text. The
  // border list counts as one although the drawing code has no picture case for it.
  ComboFill fill{control, FinishingList(ctx, control)};
  fill.pictures =
      control == kIdcFinishingLayoutList || control == kIdcFinishingBorderList || control == kIdcFinishingCombineList;
  FillOptionCombo(page, ctx, fill);
}

void DrawFinishingComboItem(HWND page, const DRAWITEMSTRUCT* item) {
  FinishingBlock* b = Block(page);
  if (!b || !item) return;
  UiContext* ctx = b->head.ctx;
  // The background goes first because the picture and the text are laid over it.
  DrawOwnerItemBackground(item, (item->itemState & ODS_FOCUS) != 0);
  const auto value = static_cast<uint16_t>(item->itemData);
  ComboPicture p;
  switch (item->CtlID) {
    case kIdcFinishingLayoutList: p = LayoutPicture(ctx, value); break;
    case kIdcFinishingOrderList: p = OrderPicture(ctx, value); break;
    case kIdcFinishingCombineList: p = CombinePicture(ctx, value); break;
  }
  DrawComboPicture(item, BitmapById(b, p.background), BitmapById(b, p.overlay), 3);
  if (item->CtlID == kIdcFinishingOrderList) return;  // the order list shows pictures only
  const uint16_t control = static_cast<uint16_t>(item->CtlID);
  // Text starts at 28 to clear the picture column. Border items have no picture and start at 2.
  DrawComboItemText(item, FinishingList(ctx, control), control == kIdcFinishingBorderList ? 2 : 28);
}

// Each call overwrites the handles in the block, so FreeFinishingPictures must run before a second
// load or the first set is lost. Pictures of one area share a mask, except chaptersOn, which has
// its own.
void LoadFinishingPictures(HWND page, FinishingBlock* b) {
  HMODULE res = StrDllModule();
  auto pict = [&](uint16_t area, uint32_t image, uint32_t mask) {
    return PictCreate(res, page, GetDlgItem(page, area), image, mask, 0, 0, 0, 0);
  };
  b->pauseOn = pict(kIdcFinishingPauseArea, 15801, 15804);
  b->pauseOff = pict(kIdcFinishingPauseArea, 15807, 15804);
  b->saveOn = pict(kIdcFinishingImageSaveArea, 15802, 15805);
  b->saveOff = pict(kIdcFinishingImageSaveArea, 15808, 15805);
  b->shiftOn = pict(kIdcFinishingImageShiftArea, 15820, 15821);
  b->shiftOff = pict(kIdcFinishingImageShiftArea, 15822, 15821);
  b->chaptersNone = pict(kIdcFinishingChapterArea, 15810, 15813);
  b->chaptersOff = pict(kIdcFinishingChapterArea, 15811, 15813);
  b->chaptersOn = pict(kIdcFinishingChapterArea, 15812, 15814);
  // Slot i holds id first + i, the rule BitmapById relies on. The counts 12, 14 and 4 also stand
  // there and in FinishingBlock; change them together.
  for (int i = 0; i < 12; ++i) b->layoutBitmaps[i] = LoadModuleBitmap(res, kLayoutFirst + i);
  for (int i = 0; i < 14; ++i) b->orderBitmaps[i] = LoadModuleBitmap(res, kOrderFirst + i);
  for (int i = 0; i < 4; ++i) b->combineBitmaps[i] = LoadModuleBitmap(res, kCombineFirst + i);
}

void FreeFinishingPictures(FinishingBlock* b) {
  DestroyPictures({&b->pauseOn, &b->pauseOff, &b->saveOn, &b->saveOff, &b->shiftOn, &b->shiftOff,
                   &b->chaptersNone, &b->chaptersOff, &b->chaptersOn});
  DeleteBitmaps(b->layoutBitmaps, std::size(b->layoutBitmaps));
  DeleteBitmaps(b->orderBitmaps, std::size(b->orderBitmaps));
  DeleteBitmaps(b->combineBitmaps, std::size(b->combineBitmaps));
}

// Paints straight from the switches in ctx, so it must be called again after one of them changes.
// A picture that could not be created is passed over.
void DrawFinishingStatePictures(HWND page, FinishingBlock* b) {
  UiContext* ctx = b->head.ctx;
  auto paint = [](HGLOBAL p) {
    if (p) PictPaint(p, nullptr);
  };
  ClearPictureArea(page, kIdcFinishingChapterArea);
  // With the main switch off, every area shows its off picture whatever its own switch says, and
  // chapters show the "none" picture.
  if (!On(ctx->POD_Check)) {
    for (HGLOBAL p : {b->pauseOff, b->shiftOff, b->saveOff, b->chaptersNone}) paint(p);
    return;
  }
  paint(On(ctx->WaitMode_Check) ? b->pauseOn : b->pauseOff);
  paint(On(ctx->ImageShift_Check) ? b->shiftOn : b->shiftOff);
  paint(On(ctx->JobComb_Check) ? b->saveOn : b->saveOff);
  // Chapters depend on duplex or booklet: with both off the "none" picture is shown even if
  // Chapter_Check is still 1.
  if (!On(ctx->POD_Duplex_Check) && !On(ctx->POD_Booklet_Check)) paint(b->chaptersNone);
  else paint(On(ctx->Chapter_Check) ? b->chaptersOn : b->chaptersOff);
}

// Checks run from form to content: allowed text, number of pages, open range, duplicates.
// pagenumStr is written only after all have passed, so a refused text leaves the stored list as it
// was. A page without the edit counts as success.
bool StoreChapterPageList(HWND page, UiContext* ctx) {
  if (!GetDlgItem(page, kIdcFinishingChapterEdit)) return true;
  const std::u16string text = EditText(page, kIdcFinishingChapterEdit, kChapterReadUnits);
  const auto length = static_cast<int16_t>(text.size());
  // Common exit for a bad text: beep, the given message, then focus back to the edit. It returns
  // false so that each check can return its result directly.
  auto refuse = [&](auto show) {
    MessageBeep(MB_ICONEXCLAMATION);
    show();
    RefocusInvalidEdit(page, kIdcFinishingChapterEdit);
    return false;
  };
  if (const uint8_t kind = ValidatePageList(text.c_str(), length, kChapterDigits))
    return refuse([&] { ShowPageListError(page, kCaptionFinishing, kind, kFieldPages); });
  int16_t pages[kPageListMaxPages] = {};
  // An empty text skips the parser and gives count 0, which stores an empty list. A negative count
  // means too many pages, as the message chosen below shows.
  const int count = length ? PageListFromText(text.c_str(), pages, kPageListMaxPages) : 0;
  if (count < 0)
    return refuse([&] { ShowPageListError(page, kCaptionFinishing, PAGELIST_OUT_OF_RANGE, kFieldChapterCount); });
  // A range left open ("3-") passes the keystroke check but is no list.
  if (length && count == 0)
    return refuse([&] { ShowPageListError(page, kCaptionFinishing, PAGELIST_BAD_RANGE, kFieldPages); });
  int16_t twice[kMaxDuplicatesShown] = {};
  const int16_t duplicates =
      CollectDuplicatePages(pages, static_cast<int16_t>(count), twice, kMaxDuplicatesShown);
  if (duplicates > 0)
    return refuse([&] { ShowDuplicatePagesMessage(page, kCaptionFinishing, twice, duplicates); });
  PageBlockSet(&ctx->pagenumStr, count, PAGELIST_CHAPTERS, pages);
  return true;
}

void ShowChapterPages(HWND page, UiContext* ctx) {
  SetDlgItemTextW(page, kIdcFinishingChapterEdit, StoredChapterText(ctx).c_str());
}

// Edit and stored list are emptied together; if only the edit were cleared, the next
// ShowChapterPages would bring the old pages back.
void ClearChapterPages(HWND page, UiContext* ctx) {
  SetDlgItemTextW(page, kIdcFinishingChapterEdit, u"");
  PageBlockClear(&ctx->pagenumStr, PAGELIST_CHAPTERS);
}

bool IsChapterTextChanged(HWND page, UiContext* ctx) {
  const std::u16string text = EditText(page, kIdcFinishingChapterEdit, kChapterTextUnits);
  // An empty edit does not count as changed, even when pages are stored. The texts are compared,
  // not the page numbers, so the same pages written differently do count.
  return !text.empty() && text != StoredChapterText(ctx);
}

LRESULT CALLBACK PageRangeEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(edit);
  FinishingBlock* b = Block(page);
  WNDPROC saved = b ? b->chapterProc : nullptr;
  if (message == WM_CHAR) {
    const auto ch = static_cast<WCHAR>(wParam);
    // Backspace and the clipboard keys (Ctrl+V, C, X, Z) always reach the edit.
    if (ch != 0x08 && ch != 0x16 && ch != 0x03 && ch != 0x18 && ch != 0x1A) {
      WCHAR text[kChapterTextUnits + 1] = {}, after[kChapterTextUnits + 1] = {};
      GetWindowTextW(edit, text, kChapterTextUnits + 1);
      DWORD start = 0, end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      // Builds the text as it would be once the character replaced the selection, and judges that
      // instead of the key alone. With "12" and the caret at the end, typing 3 tests "123". A
      // refused key returns 0 and never reaches the edit.
      const int16_t n = ReplaceSelectionWithChar(text, after, kChapterTextUnits, MAKELONG(start, end), ch);
      if (n == 0 || ValidatePageList(after, n, kChapterDigits) != PAGELIST_OK) {
        MessageBeep(kRefusedKeyBeep);
        return 0;
      }
    }
  } else if (message == WM_KILLFOCUS && b) {
    // Leaving for OK, Cancel or restore defaults skips the check.
    HWND next = reinterpret_cast<HWND>(wParam);
    const int id = next ? GetDlgCtrlID(next) : 0;
    // A null next window also skips the check, as when focus goes to another program. After a
    // refused list the message is swallowed, so the edit's own procedure does not process the loss
    // of focus.
    if (next && id != IDOK && id != IDCANCEL && id != kIdcFinishingDefaultsButton &&
        !StoreChapterPageList(page, b->head.ctx))
      return 0;
  }
  return saved ? CallWindowProcW(saved, edit, message, wParam, lParam) : DefWindowProcW(edit, message, wParam, lParam);
}

bool CheckChapterPages(HWND page, UiContext* ctx) {
  // Tests only that some text is present; whether it is a valid list is left to
  // StoreChapterPageList.
  if (!On(ctx->Chapter_Check) || !EditText(page, kIdcFinishingChapterEdit, kChapterTextUnits).empty()) return true;
  ShowFinishingWarning(page, kCaptionFinishing, 29002, 0, true, kIdcFinishingChapterCheck, ctx);
  return false;
}

bool CheckUserIdForImageSave(HWND page, UiContext* ctx) {
  if (ctx->userId[0]) return true;
  ShowFinishingWarning(page, 25408, 25409, 25406, false, kIdcFinishingImageSaveCheck, ctx);
  return false;
}

bool CheckJobIdPassword(HWND page, UiContext* ctx) {
  WCHAR password[12] = {};
  ScramblePassword(ctx->confidentialPassword, password);
  // The buffer has 12 units but is ended at index 10, so at most ten characters count.
  password[10] = u'\0';
  const bool hasJob = ctx->jobId[0] != u'\0', hasPassword = password[0] != u'\0';
  if (hasJob && hasPassword) return true;
  // Neither present gives text 25403, a job id alone 25402, a password alone 25404.
  const uint32_t text = !hasJob && !hasPassword ? 25403 : hasJob ? 25402 : 25404;
  ShowFinishingWarning(page, 25401, text, 0, true, kIdcFinishingImageSaveCheck, ctx);
  return false;
}
