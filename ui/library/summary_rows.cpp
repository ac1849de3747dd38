// The handler rows of the settings summary: settings that need more than one
// generic line (a check box with its lists, a feature dialog's values, a
// paper with its size, a list setting).
#include <cstring>
#include <string>

#include "settings/custom_size.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/listgroup.h"
#include "settings/listrecords.h"
#include "settings/pagelist.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/library/summary.h"
#include "ui/rules/items.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/zoom.h"
#include "ui/storage/lists.h"

namespace {

using Text = std::u16string;

// Cur returns this for a null list. No ValueText map here holds 65535, so Pick turns it into "--";
// read as a signed 16-bit number it is -1.
constexpr uint16_t kNoValue = 0xFFFF;
// Counts the terminating zero, so Pad keeps at most 63 units of text.
constexpr size_t kFormatUnits = 64;
constexpr size_t kValueUnits = 256;

// Never returns null, so the result can go straight into a %s argument; an id without text prints
// as nothing.
const WCHAR* S(DWORD id) {
  const WCHAR* s = StrGet(id);
  return s ? s : u"";
}

// A + pad(n) + B, cut to the 64 units of a built format.
Text Pad(const WCHAR* a, uint16_t pad, const WCHAR* b) {
  // The result is itself a format string, so a and b may hold conversions such as %s, and the
  // caller must pass arguments for those of both parts in that order.
  Text t = Text(a) + SumTextLookupLabel(pad) + b;
  // A 70-unit format would lose its last 7 units, including any conversion there, so keep the
  // parts short.
  if (t.size() > kFormatUnits - 1) t.resize(kFormatUnits - 1);
  return t;
}

// The buffer starts zeroed, so the text is empty if nothing gets written. Callers use c_str() on
// the returned temporary, which lives until the end of the full expression and so outlasts the
// SumWrite call.
Text OnOff(uint16_t item) {
  WCHAR t[kValueUnits] = {};
  SumTextOnOff(item, t, kValueUnits);
  return t;
}

Text ValueName(uint16_t item) {
  WCHAR t[kValueUnits] = {};
  SumTextValueName(item, t, kValueUnits);
  return t;
}

// Only the value 1 counts as on; every other value makes the callers leave out their detail lines.
bool IsOn(uint16_t item) { return GetItemValue(item) == 1; }

// Maps a null list to kNoValue, so callers can compare or Pick the result without their own null
// check.
uint16_t Cur(const OptionListHeader* list) { return list ? list->current : kNoValue; }

// The text of the string id that a value maps to, "--" for any other value.
struct ValueText {
  int value;
  DWORD text;
};
// Takes the map by reference to array so that its length is deduced. The first match wins, and
// values are compared as int, so a map with negative keys needs a sign-extended value (see
// SumWriteDensity).
template <size_t N>
const WCHAR* Pick(int value, const ValueText (&map)[N]) {
  for (const ValueText& m : map)
    if (m.value == value) return S(m.text);
  return u"--";
}

// The line break comes first and none follows, so the next text must bring its own. The 67 dashes
// are built once, on the first call.
uint32_t DashLine(WCHAR* b, uint32_t pos) {
  static const Text kDashes(67, u'-');
  return SumWrite(b, pos, u"\r\n%s", kDashes.c_str());
}

// "ON/OFF, then the sub-item's caption on the same line when on".
uint32_t CheckWithChoice(WCHAR* b, uint32_t pos, uint16_t item, DWORD label, uint16_t subItem) {
  pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%s").c_str(), S(label), OnOff(item).c_str());
  if (IsOn(item)) pos = SumWrite(b, pos, u"\t%s", ValueName(subItem).c_str());
  return pos;
}

// The paper line of the document or output size.
uint32_t PaperLine(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item, DWORD label, const OptionListHeader* paper,
                   int style) {
  // Paper codes are tested as signed 16-bit numbers. A null list becomes -1 here, which is why the
  // next test also asks for the list itself.
  const int16_t code = static_cast<int16_t>(Cur(paper));
  if (paper && IsUdPaperCode(code)) {
    // Only label and tab are written here; FormatUserPaperSummary continues the same line with
    // name and size. That works because the styles passed in are 2 and 3: style 1 would start a
    // new line.
    pos = SumWrite(b, pos, u"\r\n%s\t", S(label));
    return FormatUserPaperSummary(b, ctx, pos, code, style);
  }
  const WCHAR* size = PaperGetSizeText(code);
  return SumWrite(b, pos, u"\r\n%s\t%s  %s", S(label), ValueName(item).c_str(), size ? size : u"");
}

// A page list of the settings object as list text.
Text PageListText(UiContext* ctx, int slot, int maxPages, size_t maxChars) {
  int16_t pages[kPageListMaxPages] = {};
  uint8_t count = 0;
  PageBlockGet(&ctx->pagenumStr, slot, &count, pages, maxPages);
  WCHAR text[kValueUnits] = {};
  if (count > 0) PageListToText(pages, count, text, maxChars + 1);
  return text;
}

// Null when any step of the chain is missing, so callers must test the result before indexing it.
ISNamedList* InsertLists(UiContext* ctx) {
  if (!ctx->listGroup || !ctx->listGroup->interSheet) return nullptr;
  return ctx->listGroup->interSheet->lists;
}

}  // namespace

// Appends one user paper as name and size, and returns pos unchanged for a code that is not a user
// paper. Style 1 writes an indented line of its own; other styles continue the current line. Style
// 2 also replaces the stored size of kUserPaper10 by its print size.
uint32_t FormatUserPaperSummary(WCHAR* b, UiContext* ctx, uint32_t pos, int16_t code, int style) {
  if (!b || !ctx || !IsUdPaperCode(code)) return pos;
  // GetUdPaperIndex counts from 1 here, while the CustomSize calls below take the index less one.
  const int index = GetUdPaperIndex(code) - 1;
  WCHAR name[17] = {};
  CustomSizeGetName(ctx, index, name, 17);
  const uint32_t unit = CustomSizeGetUnit(ctx, index);
  uint32_t w = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, index, u"User Defined Width", 0));
  uint32_t l = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, index, u"User Defined Length", 0));
  if (style == 2 && code == kUserPaper10) {
    // The document size of user paper 10 is the settings' own, as it prints
    // (0.01 mm here, to thousandths of an inch as the user papers keep sizes).
    UserPaperPrintSize(ctx, true, kUserPaper10, &w, &l);
    // Converts 0.01 mm to thousandths of an inch, as 2540 hundredths make 1000 thousandths. Adding
    // 127, half of 254, rounds to nearest: 21000 (210 mm) gives 2100127 / 254 = 8268, or 8.268
    // inch. The product is 32-bit unsigned, so it wraps for sizes above about 42.9 million.
    w = CustomSizeToDisplay(unit, (w * 100u + 127u) / 254u);
    l = CustomSizeToDisplay(unit, (l * 100u + 127u) / 254u);
  }
  const bool own = style == 1;
  // Unit 1 prints whole millimetres. Otherwise the value is in thousandths of an inch and is split
  // by hand: 8050 gives 8 and 50, and %03ld keeps the zero, so it reads 8.050. The casts to long
  // match %ld.
  if (unit == 1)
    return SumWrite(b, pos, own ? u"\r\n  %s\t(%ld x %ldmm)" : u"%s (%ld x %ldmm)", name, static_cast<long>(w),
                    static_cast<long>(l));
  return SumWrite(b, pos, own ? u"\r\n  %s\t(%ld.%03ld x %ld.%03ldinch)" : u"%s (%ld.%03ld x %ld.%03ldinch)", name,
                  static_cast<long>(w / 1000), static_cast<long>(w % 1000), static_cast<long>(l / 1000),
                  static_cast<long>(l % 1000));
}

// Writes no leading line break, because it is the first row of its tab. The item argument is
// unused; the value comes from item 106 directly.
uint32_t SumWriteOrientation(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  return SumWrite(b, pos, u"%s\t%s", S(20000), ValueName(106).c_str());
}

// Style 2 makes user paper 10 appear with its print size; SumWriteOutputSize passes 3 and so shows
// the stored size.
uint32_t SumWriteOriginalSize(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  return PaperLine(b, pos, ctx, 111, 20007, ctx->lpMediaSize, 2);
}

uint32_t SumWriteOutputSize(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  return PaperLine(b, pos, ctx, 114, 20008, ctx->lpOutputPaper, 3);
}

// The line appears in three cases: the output code has bit 0x2000, the output is a user paper, or
// the output follows a document that is a user paper. Otherwise pos comes back unchanged.
uint32_t SumWritePrintPosition(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  const uint16_t output = Cur(ctx->lpOutputPaper);
  const uint16_t document = Cur(ctx->lpMediaSize);
  // kNoValue has bit 0x2000 set as well, so without the first test a missing output list would
  // pass as a match.
  const bool shown = (output != kNoValue && (output & 0x2000)) || IsUdPaperCode(static_cast<int16_t>(output)) ||
                     (IsUdPaperCode(static_cast<int16_t>(document)) && output == kFollowDocumentPaper);
  if (!shown) return pos;
  return SumWrite(b, pos, u"\r\n  %s\t%s", S(20024), ValueName(2357).c_str());
}

uint32_t SumWritePaperType(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"\r\n%s\t%s", S(20010), ValueName(122).c_str());
  // Media type 127 alone adds two indented lines, the interleave type and the tray. Without an
  // interleave list the first of them shows "--".
  if (Cur(ctx->lpMediaType) == 127) {
    static constexpr ValueText kInterleave[] = {{0, 26400}, {1, 26401}};
    pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(26402), Pick(Cur(ctx->lpOhpIntlvType), kInterleave));
    pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(20009), ValueName(2024).c_str());
  }
  return pos;
}

uint32_t SumWriteSimpleFinishing(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  return SumWrite(b, pos, u"\r\n%s\t%s", S(20012), OnOff(123).c_str());
}

// Serves two rows, items 155 and 342. Only the check box depends on item; the detail lines read
// the same items 2304, 2315, 2306, 2310 and 2301 for both.
uint32_t SumWriteBindingMargin(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(21480), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(21481), ValueName(2304).c_str());
  pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(21485), OnOff(2315).c_str());
  pos = SumWrite(b, pos, u"\r\n    %s\t%dmm", S(21112), static_cast<int>(GetItemValue(2306)));
  pos = SumWrite(b, pos, u"\r\n    %s\t%dmm", S(21113), static_cast<int>(GetItemValue(2310)));
  return SumWrite(b, pos, u"\r\n    %s\t%s", S(21484), ValueName(2301).c_str());
}

// Lists the user papers below a dashed line, each on its own line through style 1. Code 256 lies
// outside the run 513 to 521 and is written last by a separate call.
uint32_t SumWriteSetupTail(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  pos = DashLine(b, pos);
  pos = SumWrite(b, pos, u"\r\n%s", S(26404));
  for (int16_t code = 513; code <= 521; ++code) pos = FormatUserPaperSummary(b, ctx, pos, code, 1);
  return FormatUserPaperSummary(b, ctx, pos, 256, 1);
}

namespace {
constexpr ValueText kCoverModes[] = {{2, 20102}, {3, 20103}};

// Shared by both covers. The caller's lead decides whether a line break comes first: the front
// cover opens its tab and has none, the back cover needs one. Mode and tray are written only when
// the cover is on.
uint32_t Cover(WCHAR* b, uint32_t pos, uint16_t item, const WCHAR* lead, DWORD label, const OptionListHeader* mode,
               uint16_t trayItem) {
  pos = SumWrite(b, pos, Pad(lead, 1, u"\t%s").c_str(), S(label), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  pos = SumWrite(b, pos, u"\t%s", Pick(Cur(mode), kCoverModes));
  return SumWrite(b, pos, u"\r\n  %s\t%s", S(20009), ValueName(trayItem).c_str());
}
}  // namespace

uint32_t SumWriteFrontCover(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  return Cover(b, pos, item, u"%s", 20100, ctx->lpFrontCover, 212);
}

uint32_t SumWriteBackCover(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  return Cover(b, pos, item, u"\r\n%s", 20101, ctx->lpBackCover, 214);
}

uint32_t SumWriteBypassPaperType(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  return SumWrite(b, pos, u"\r\n%s\t%s", S(20010), ValueName(231).c_str());
}

uint32_t SumWriteCoverInsert(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"\r\n%s\t%s", S(20165), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  pos = SumWrite(b, pos, u"\t%s", ValueName(2802).c_str());
  // Reads at most 28 pages and 112 characters, four per page. With its terminator the text takes
  // 113 units and fits the buffer of PageListText.
  return SumWrite(b, pos, u"\r\n  %s\t%s", S(21001), PageListText(ctx, PAGELIST_COVER_INSERTS, 28, 112).c_str());
}

// The list of names is written whether or not sheets are inserted. The current list before it and
// the rows after it appear only when InterSheet_Check is 1.
uint32_t SumWriteInsertSheets(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, Pad(u"\r\n%s", 1, u"\t%s").c_str(), S(20156), OnOff(item).c_str());
  // The list number counts from 1, and 65535 stands for a missing list. The functions that index
  // with it check the range first.
  const int n = Cur(ctx->lpInterSheetList);
  if (ctx->InterSheet_Check.current == 1) {
    pos = SumWriteCurrentInsertList(b, ctx, pos, n);
    pos = SumWriteInsertListNames(b, ctx, pos, n);
    return SumWriteInsertListRows(b, ctx, pos, n);
  }
  return SumWriteInsertListNames(b, ctx, pos, n);
}

uint32_t SumWriteCurrentInsertList(WCHAR* b, UiContext* ctx, uint32_t pos, int n) {
  if (!b || !ctx || !IsFeatureOn(FEATURE_INSERT_LISTS)) return pos;
  ISNamedList* lists = InsertLists(ctx);
  // Valid numbers run from 1 to kISListCount; the entry used is n - 1, so 0 must be rejected
  // before the subtraction.
  if (!lists || n < 1 || n > kISListCount) return pos;
  return SumWrite(b, pos, u"\r\n%s\t%s", S(26424), lists[n - 1].name);
}

// The list number is ignored, since this part names the lists in order rather than one of them.
uint32_t SumWriteInsertListNames(WCHAR* b, UiContext* ctx, uint32_t pos, int) {
  if (!b || !ctx || !IsFeatureOn(FEATURE_INSERT_LISTS)) return pos;
  ISNamedList* lists = InsertLists(ctx);
  if (!lists) return pos;
  pos = DashLine(b, pos);
  pos = SumWrite(b, pos, u"\r\n%s", S(26425));
  for (int i = 0; i < kISListCount; ++i) {
    const ISNamedList& l = lists[i];
    // A page count beyond kISPageRows ends the whole loop, so the lists after it are not named
    // either.
    if (l.pageCount > kISPageRows) break;
    const bool shortName = std::char_traits<char16_t>::length(l.name) < 6;
    // Names of up to 5 units get a padded format, longer ones do not, so that the next column can
    // line up. The temporary from Pad lives until the call ends, which keeps its c_str() valid.
    pos = SumWrite(b, pos, shortName ? Pad(u"\r\n  %s", 1, u"").c_str() : u"\r\n  %s", l.name);
    pos = SumWrite(b, pos, u"\t%s", S(l.pageCount > 0 ? 26427 : 26426));
  }
  return pos;
}

uint32_t SumWriteInsertListRows(WCHAR* b, UiContext* ctx, uint32_t pos, int n) {
  if (!b || !ctx || !IsFeatureOn(FEATURE_INSERT_LISTS)) return pos;
  ISNamedList* lists = InsertLists(ctx);
  if (!lists || n < 1 || n > kISListCount) return pos;
  const ISNamedList& l = lists[n - 1];
  pos = DashLine(b, pos);
  pos = SumWrite(b, pos, u"\r\n%s%s", l.name, S(26428));
  // The heading is already written at this point, so a list without rows still shows its name.
  if (l.pageCount > kISPageRows || !l.rows) return pos;
  static constexpr ValueText kTypes[] = {{0, 20122}, {1, 20126}, {2, 20123}, {3, 20124},
                                         {4, 20103}, {5, 20210}, {6, 20125}};
  static constexpr ValueText kBindings[] = {{1, 21540}, {2, 21452}, {3, 21453}};
  static constexpr ValueText kTrays[] = {{1, 21531},   {2, 21532},   {4, 21537},  {258, 21533},
                                         {259, 21534}, {260, 21535}, {4096, 21540}};
  // At most 20 rows are written. With 23 pages the loop writes 20 and the line after it tells that
  // there are more.
  const int shown = l.pageCount < 20 ? l.pageCount : 20;
  bool anyTab = false;
  for (int r = 0; r < shown; ++r) {
    const InsertEntry& e = l.rows[r];
    const Text page = e.Page.Str();
    const uint16_t type = e.Type;
    pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%s").c_str(), S(21002), page.c_str());
    pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(20154), Pick(type, kTypes));
    // The binding belongs to type 3 alone, and type 5 has no tray line.
    if (type == 3) pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(26529), Pick(static_cast<uint16_t>(e.Binding), kBindings));
    if (type != 5) pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(20009), Pick(static_cast<uint16_t>(e.Tray), kTrays));
    if (e.PrnTabIndex == 1) {
      anyTab = true;
      Text tab = e.TabText.Str();
      // Texts of 20 units or more are cut to 19 and get the string 21580 appended; a text of 19
      // stays whole.
      if (tab.size() >= 20) tab = tab.substr(0, 19) + S(21580);
      pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(20155), tab.c_str());
      const int indexNum = l.tabSetting ? l.tabSetting->TabIndexNum : 0;
      // The star marks automatic numbering. Index 3 of 5 prints as " 3/5*" with it and " 3/5"
      // without. A list without tab settings shows 0 as its total.
      pos = SumWrite(b, pos, e.TabIndexAutoNo == 1 ? u"\r\n    %s\t%2d/%d*" : u"\r\n    %s\t%2d/%d", S(26530),
                     static_cast<int>(static_cast<int16_t>(e.PrnTabIndexNo)), indexNum);
    }
  }
  if (l.pageCount > shown) {
    pos = SumWrite(b, pos, u"\r\n      %s", S(26531));
    pos = SumWrite(b, pos, u"\r\n");
  }
  // Paper size and index count are shared by all tabs, so they follow once after the rows, and
  // only if at least one written row had a tab.
  if (anyTab) {
    static constexpr ValueText kTabPapers[] = {{1025, 26534}, {1033, 26533}};
    pos = SumWrite(b, pos, u"\r\n  %s", S(26532));
    pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(21119), Pick(Cur(ctx->lpTabPaperSize), kTabPapers));
    pos = SumWrite(b, pos, u"\r\n    %s\t%d", S(26535), static_cast<int>(Cur(ctx->lpTabIndexNum)));
  }
  return pos;
}

// When on, the first value continues the check box's line and the two others get deeper indented
// lines of their own.
uint32_t SumWriteLayout(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(21420), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  pos = SumWrite(b, pos, u"\t%s", ValueName(303).c_str());
  pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(21426), ValueName(304).c_str());
  return SumWrite(b, pos, u"\r\n    %s\t%s", S(21435), ValueName(306).c_str());
}

uint32_t SumWriteDuplex(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  return CheckWithChoice(b, pos, item, 21450, 311);
}

uint32_t SumWriteStaple(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  return CheckWithChoice(b, pos, item, 21440, 320);
}

uint32_t SumWritePunch(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  return CheckWithChoice(b, pos, item, 21470, 322);
}

uint32_t SumWriteChapters(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%s").c_str(), S(20210), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  // The limits keep the same four characters per page as the cover inserts: 30 pages, 120
  // characters.
  return SumWrite(b, pos, u"\r\n    %s\t%s", S(21001), PageListText(ctx, PAGELIST_CHAPTERS, 30, 120).c_str());
}

namespace {
// Writes three lines for one side of the sheet: left/right shift, up/down shift and page interval.
// The slots hold tenths of a millimetre, so 125 prints as 12.5mm. Only the first line names the
// side; the others start with a tab in its place.
uint32_t ShiftSide(WCHAR* b, uint32_t pos, DWORD side, uint16_t lrItem, const NumberSlot& lr, uint16_t udItem,
                   const NumberSlot& ud, const NumberSlot& interval) {
  pos = SumWrite(b, pos, u"\r\n    %s\t%s\t\t%d.%dmm", S(side), ValueName(lrItem).c_str(), lr.current / 10,
                 lr.current % 10);
  pos = SumWrite(b, pos, Pad(u"\r\n\t", 1, u"%s\t\t%d.%dmm").c_str(), ValueName(udItem).c_str(), ud.current / 10,
                 ud.current % 10);
  // The inner Pad builds the part after the label and becomes the tail of the outer one. The
  // finished format takes a string and two ints, in that order.
  return SumWrite(b, pos, Pad(u"\r\n\t", 1, Pad(u"%s", 3, u"%d.%dmm").c_str()).c_str(), S(21114),
                  interval.current / 10, interval.current % 10);
}
}  // namespace

uint32_t SumWriteImageShift(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(20231), OnOff(item).c_str());
  if (!IsOn(item)) return pos;
  pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(20232), ValueName(2350).c_str());
  // Shift values follow only in mode 0. A missing mode list gives 65535 and stops here too.
  if (Cur(ctx->lpImgShiftMode) != 0) return pos;
  pos = ShiftSide(b, pos, 21112, 2321, ctx->ImgShiftValueLRF, 2325, ctx->ImgShiftValueUDF, ctx->ImgShiftPageIntervalF);
  pos = SumWrite(b, pos, u"\r\n    %s\t%s", S(20245), OnOff(2354).c_str());
  // The back side's own values are left out when they are set automatically, that is when the
  // check is 1.
  if (ctx->ImgShiftBackAuto_Check.current != 1)
    pos = ShiftSide(b, pos, 21113, 2332, ctx->ImgShiftValueLRB, 2336, ctx->ImgShiftValueUDB, ctx->ImgShiftPageIntervalB);
  return pos;
}

uint32_t SumWriteForm(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"%s", S(26411));
  pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%s").c_str(), S(20304), OnOff(405).c_str());
  return SumWrite(b, pos, u"\r\n  %s\t%s", S(20303), OnOff(404).c_str());
}

uint32_t SumWriteFormTail(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx || !ctx->listGroup || !ctx->listGroup->form) return pos;
  const FormListTable* forms = ctx->listGroup->form;
  pos = DashLine(b, pos);
  pos = SumWrite(b, pos, u"\r\n%s", S(26412));
  const int count = forms->names ? (forms->FormListNum < kFormNames ? forms->FormListNum : kFormNames) : 0;
  for (int i = 0; i < count; ++i) pos = SumWrite(b, pos, u"\r\n  %s", forms->names[i]);
  if (count == 0) pos = SumWrite(b, pos, u"\r\n  %s", S(21202));
  return pos;
}

// Writes nothing at all without a watermark table, not even the check box line. Otherwise the
// current watermark's details come first, if on, and then the names of the list.
uint32_t SumWriteWatermark(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t item) {
  if (!b || !ctx || !ctx->listGroup || !ctx->listGroup->watermark || !ctx->listGroup->watermark->entries) return pos;
  const WmListTable* wm = ctx->listGroup->watermark;
  const int count = wm->count < kWmEntries ? wm->count : kWmEntries;
  pos = SumWrite(b, pos, u"%s\t%s", S(20400), OnOff(item).c_str());
  // The current index is checked against the table size before it is used to pick the entry.
  if (IsOn(item) && ctx->bWatermarkCurrent < kWmEntries) {
    const WmItem& w = wm->entries[ctx->bWatermarkCurrent];
    static constexpr ValueText kOrders[] = {{1, 26415}, {2, 26416}};
    static constexpr ValueText kStyles[] = {{1, 21115}, {2, 21116}, {3, 21117}, {4, 21118}};
    const Text pad1 = Pad(u"\r\n  %s", 1, u"\t%s");
    pos = SumWrite(b, pos, pad1.c_str(), S(26414), w.text.Str().c_str());
    pos = SumWrite(b, pos, pad1.c_str(), S(20401), Pick(Cur(ctx->lpWatermarkOrder), kOrders));
    pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(20402), OnOff(506).c_str());
    pos = SumWrite(b, pos, u"\r\n  %s\t%s", S(26417), w.font.Str().c_str());
    pos = SumWrite(b, pos, pad1.c_str(), S(20153), Pick(static_cast<int>(static_cast<uint32_t>(w.style)), kStyles));
    // Only the low 16 bits of size are printed.
    pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%d %s").c_str(), S(21119),
                   static_cast<int>(static_cast<uint32_t>(w.size) & 0xFFFF), S(26418));
    // The angle is held in tenths of a degree, so 450 prints as 45. The cast to a signed type
    // keeps negative angles negative.
    pos = SumWrite(b, pos, u"\r\n  %s\t%d %s", S(26419), static_cast<int>(static_cast<int32_t>(w.angle)) / 10, S(26420));
    // Takes the low byte of the color as the grey and turns it into a darkness percentage: 0 gives
    // 100, 255 gives 0, and 192 gives 63 * 100 / 255 = 24, rounded down.
    const int grey = static_cast<int>(static_cast<uint32_t>(w.color) & 0xFF);
    pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t%d %s").c_str(), S(26421), (255 - grey) * 100 / 255, S(26422));
    // The centre is held in tenths, and the sign of y is flipped for display: centerX 100 and
    // centerY -250 print as (10, 25).
    pos = SumWrite(b, pos, Pad(u"\r\n  %s", 1, u"\t(%d, %d)").c_str(), S(20152),
                   static_cast<int32_t>(static_cast<uint32_t>(w.centerX)) / 10,
                   -static_cast<int32_t>(static_cast<uint32_t>(w.centerY)) / 10);
  }
  pos = DashLine(b, pos);
  pos = SumWrite(b, pos, u"\r\n%s", S(26423));
  // Starts at 1, so entry 0 does not appear among the names although it can be the current one.
  for (int i = 1; i < count; ++i) pos = SumWrite(b, pos, u"\r\n  %s", wm->entries[i].text.Str().c_str());
  return pos;
}

// Shown only while item 603 has the value 0.
uint32_t SumWritePattern(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx || GetItemValue(603) != 0) return pos;
  return SumWrite(b, pos, u"\r\n%s\t%s", S(20510), ValueName(606).c_str());
}

uint32_t SumWriteDensity(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  static constexpr ValueText kDensity[] = {{0, 20516}, {-1, 20520}, {-2, 20519}};
  // The cast makes a 16-bit 0xFFFF read as -1 and 0xFFFE as -2, which the keys of the map need in
  // order to match.
  return SumWrite(b, pos, u"\r\n%s\t%s", S(20513), Pick(static_cast<int16_t>(ctx->Density.current), kDensity));
}

uint32_t SumWriteSmoothing(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  static constexpr ValueText kSmoothing[] = {{1, 20533}, {2, 26405}, {3, 26406}, {4, 26407}};
  return SumWrite(b, pos, u"\r\n%s\t%s", S(20532), Pick(Cur(ctx->lpSmoothing), kSmoothing));
}

uint32_t SumWriteFontPage(WCHAR* b, uint32_t pos, UiContext* ctx, uint16_t) {
  if (!b || !ctx) return pos;
  pos = SumWrite(b, pos, u"%s", S(26408));
  // Both conditions are needed: with the flag set but a graphics mode other than 2, the line shows
  // the same text as with the flag off.
  const bool on = ctx->FontUseFlg.current == 1 && Cur(ctx->lpGraphicsMode) == 2;
  pos = SumWrite(b, pos, Pad(u"\r\n  %s", 6, u"%s").c_str(), S(26409), S(on ? 21110 : 21111));
  // Ends with a heading; the caption rows that follow in the font tab are indented beneath it.
  return SumWrite(b, pos, u"\r\n%s", S(26410));
}
