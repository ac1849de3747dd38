// The settings summary: tab set-up, the table walker with its generic rows,
// and the preview repaint that goes with every change of the shown settings.
#include "ui/library/summary.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

// Turns a settings object into the text of one summary tab and repaints the two previews beside
// it. ShowSummary supplies a buffer, BuildSummaryText evaluates the enable rules for the object
// shown, and SumTextWalkTable lets each enabled row write at the running position and pass on the
// next one. The enable tables are shared with the open page, so they are saved before a build and
// put back after it. Items are read without naming a settings object, so BindItems must come
// before the rows.
constexpr size_t kLineUnits = 256;
constexpr int kDeviceTab = 6;

// Appends src to out (capacity units, terminator included), cutting it.
void Append(WCHAR* out, size_t capacity, const WCHAR* src) {
  if (!src) return;
  size_t n = 0;
  while (n < capacity && out[n]) ++n;
  // Keeps one unit for the terminator: a capacity of 256 holds at most 255 characters.
  for (size_t i = 0; src[i] && n + 1 < capacity; ++i) out[n++] = src[i];
  if (n < capacity) out[n] = 0;
}

void CopyText(WCHAR* out, size_t capacity, const WCHAR* src) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  Append(out, capacity, src);
}

// Gives the system number used by the padding table. An unlisted system gets 0 and so matches only
// the rows that serve every system.
uint32_t OsClassNumber() {
  switch (GetOsClass()) {
    case kOsWin95:
    case kOsWin98: return 1;
    case kOsNt4: return 2;
    case kOsWin2000: return 3;
    case kOsWinXp: return 4;
    default: return 0;
  }
}

// The enable tables as they were, put back when the build ends.
class EnableStatesKept {
 public:
  EnableStatesKept() { SaveEnableStates(&rules_, &device_, &aux_); }
  ~EnableStatesKept() {
    RestoreEnableStates(rules_, device_, aux_);
    FreeEnableStates(rules_, device_, aux_);
  }
  // A copy would restore and free the same snapshots a second time.
  EnableStatesKept(const EnableStatesKept&) = delete;
  EnableStatesKept& operator=(const EnableStatesKept&) = delete;

 private:
  EnableSnapshot* rules_ = nullptr;
  EnableSnapshot* device_ = nullptr;
  EnableSnapshot* aux_ = nullptr;
};

}  // namespace

uint32_t SumWrite(WCHAR* buffer, uint32_t pos, const WCHAR* format, ...) {
  if (!buffer || !format) return pos;
  va_list ap;
  va_start(ap, format);
  // The position keeps counting while the write place wraps: 64600 writes at 88. The 1024 units
  // beyond the wrap hold a line begun just before it: from 64511, 1024 units end at 65534 and the
  // terminator takes 65535.
  int n = wvsprintfW(buffer + pos % kSummaryWrap, format, ap);
  va_end(ap);
  return pos + static_cast<uint32_t>(n > 0 ? n : 0);
}

// The first row that fits id and system wins. With no match the end row's empty text is returned,
// so the result is never null.
const WCHAR* SumTextLookupLabel(uint16_t paddingId) {
  const uint32_t os = OsClassNumber();
  size_t i = 0;
  for (; kTabPaddings[i].osClass != 0xFFFFFFFFu; ++i) {
    const TabPadding& p = kTabPaddings[i];
    if (p.id == paddingId && (p.osClass == 0 || p.osClass == os)) return p.text;
  }
  return kTabPaddings[i].text;
}

BOOL IsSumItemEnabled(uint16_t item) { return IsItemEnabled(item) == 1; }

BOOL SumTextValue(uint16_t item, uint16_t* value) {
  uint16_t v = GetItemValue(item);
  // 65535 stands for "no value"; the caller's variable is then left as it was.
  if (v == 65535) return FALSE;
  if (value) *value = v;
  return TRUE;
}

BOOL SumTextOnOff(uint16_t item, WCHAR* out, size_t capacity) {
  uint16_t v = 0;
  if (!SumTextValue(item, &v)) return FALSE;
  CopyText(out, capacity, StrGet(v == 1 ? 21110 : 21111));
  return TRUE;
}

// On FALSE, for a missing value or caption, out is not touched.
BOOL SumTextValueName(uint16_t item, WCHAR* out, size_t capacity) {
  uint16_t v = 0;
  if (!SumTextValue(item, &v)) return FALSE;
  const WCHAR* caption = GetValueCaption(item, v);
  if (!caption) return FALSE;
  CopyText(out, capacity, caption);
  return TRUE;
}

// Joins prefix, item caption, padding and value format. SumWrite uses the result as its format, so
// the one placeholder must come from the row's format and the other parts must contain none.
BOOL SumTextBuildLineFormat(const SummaryRow* table, size_t row, WCHAR* out) {
  if (!table || !out) return FALSE;
  const SummaryRow& r = table[row];
  out[0] = 0;
  if (r.prefix) {
    Append(out, kLineUnits, r.prefix);
    Append(out, kLineUnits, GetItemCaption(r.item));
  }
  if (r.padding) Append(out, kLineUnits, SumTextLookupLabel(r.padding));
  Append(out, kLineUnits, r.format);
  return TRUE;
}

uint32_t SumTextAppendItem(WCHAR* buffer, uint32_t pos, size_t row, const SummaryRow* table) {
  WCHAR format[kLineUnits];
  if (!SumTextBuildLineFormat(table, row, format)) return pos;
  const SummaryRow& r = table[row];
  // Starts empty, so an item without a value still gets its line, with nothing in the value's
  // place.
  WCHAR text[kLineUnits] = {};
  switch (r.kind) {
    case kSumOnOff: SumTextOnOff(r.item, text, kLineUnits); break;
    case kSumCaption:
    case kSumRadio: SumTextValueName(r.item, text, kLineUnits); break;
    case kSumNumber: {
      uint16_t v = 0;
      SumTextValue(r.item, &v);
      // Number rows need an integer placeholder in their format; the other kinds pass a string.
      return SumWrite(buffer, pos, format, static_cast<int>(v));
    }
    default: return pos;
  }
  return SumWrite(buffer, pos, format, text);
}

BOOL SumTextWalkTable(WCHAR* buffer, UiContext* ctx, const SummaryRow* table) {
  if (!buffer || !ctx || !table) return FALSE;
  BindItems(ctx);
  uint32_t pos = 0;
  // The end row stops the walk; the tab's rowCount is not consulted.
  for (size_t i = 0; table[i].kind != kSumEnd; ++i) {
    const SummaryRow& r = table[i];
    if (IsItemEnabled(r.item) != 1) continue;
    if (r.kind == kSumHandler)
      pos = r.handler ? r.handler(buffer, pos, ctx, r.item) : pos;
    else
      pos = SumTextAppendItem(buffer, pos, i, table);
  }
  return TRUE;
}

BOOL BuildSummaryText(WCHAR* buffer, UiContext* ctx, int tab) {
  if (!buffer || !ctx || tab < 0 || tab >= kSummaryTabCount) return FALSE;
  // Declared before the rules run, so it holds the page's own states; its destructor puts them
  // back after the walk has finished.
  EnableStatesKept kept;
  EvaluateEnableRules(nullptr, ctx);
  return SumTextWalkTable(buffer, ctx, kSummaryTabs[tab].rows);
}

BOOL ShowSummary(HWND dialog, int tabControl, UiContext* shown, int tab) {
  // Zeroed, so a null settings object or a tab out of range empties the edit instead of leaving
  // the old text.
  std::unique_ptr<WCHAR[]> buffer(new (std::nothrow) WCHAR[kSummaryBufferUnits]());
  if (!buffer) return FALSE;
  if (shown) BuildSummaryText(buffer.get(), shown, tab);
  HWND edit = GetDlgItem(dialog, SummaryEditOf(tabControl));
  INT stops[3] = {71, 91, 111};
  // Set before the text, because changing tab stops does not redraw text already shown.
  SendMessageW(edit, EM_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer.get()));
  return TRUE;
}

BOOL InitSummaryTabs(HWND dialog, int tabControl, UiContext* shown) {
  HWND tabs = GetDlgItem(dialog, tabControl);
  for (int i = 0; i < kSummaryTabCount; ++i) {
    WCHAR caption[65] = {};
    CopyText(caption, 65, StrGet(kSummaryTabs[i].caption));
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = caption;
    item.iImage = -1;
    // One failed insert gives up the whole tab control rather than showing some of the tabs.
    if (SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) < 0) {
      DestroyWindow(tabs);
      return FALSE;
    }
  }
  int current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
  return ShowSummary(dialog, tabControl, shown, current < 0 ? 0 : current);
}

BOOL RefreshSummaryTab(HWND dialog, int tabControl, UiContext* shown) {
  // Without settings the old text stays, whereas InitSummaryTabs passes null on and gets an empty
  // edit.
  if (!shown) return FALSE;
  int current = static_cast<int>(SendDlgItemMessageW(dialog, tabControl, TCM_GETCURSEL, 0, 0));
  return ShowSummary(dialog, tabControl, shown, current < 0 ? 0 : current);
}

BOOL UsetIsTabSelected(HWND dialog, int tabControl) {
  return SendDlgItemMessageW(dialog, tabControl, TCM_GETCURSEL, 0, 0) == kDeviceTab;
}

// Fills in by hand the structure that an owner-draw message would bring. The rectangle is
// converted to the dialog's client coordinates because the DC is the dialog's, not the control's.
void UsetDrawPreviewFrame(HWND dialog, int control) {
  HWND w = GetDlgItem(dialog, control);
  if (!w) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(control);
  item.hwndItem = w;
  GetWindowRect(w, &item.rcItem);
  ScreenRectToClient(dialog, &item.rcItem);
  item.hDC = GetDC(dialog);
  if (!item.hDC) return;
  PreviewDrawBackground(&item);
  ReleaseDC(dialog, item.hDC);
}

BOOL PaintSummaryPreviews(HWND dialog, UiContext* shown) {
  // With nothing to show, only the backgrounds are painted and FALSE is returned.
  if (!shown) {
    UsetDrawPreviewFrame(dialog, kIdcLayoutPreview);
    UsetDrawPreviewFrame(dialog, kIdcMachinePreview);
    return FALSE;
  }
  LoadUserPaperSizes(shown);
  InvalidateLayoutPreviewParts(dialog, kIdcLayoutPreview, shown);
  InvalidatePaperPreview(dialog, kIdcLayoutPreview, shown);
  InvalidateMachinePreview(dialog, kIdcMachinePreview, shown);
  return TRUE;
}
