// The rows of the seven summary tabs and the padding texts.
#include <iterator>

#include "ui/library/summary.h"

namespace {

// Prefixes start a line at indent 0, 2 or 4. Among the R rows below, u"" marks a tab's first row,
// which needs no break, while nullptr stands only on a row directly after an on/off row.
constexpr const WCHAR* kNl = u"\r\n";
constexpr const WCHAR* kNl2 = u"\r\n  ";
constexpr const WCHAR* kNl4 = u"\r\n    ";
constexpr const WCHAR* kEmpty = u"";
constexpr const WCHAR* kTabS = u"\t%s";

// Handler rows carry no prefix, padding or format, because the handler writes its own line breaks
// and labels.
constexpr SummaryRow H(uint16_t item, SumHandler h) { return {kSumHandler, item, nullptr, 0, nullptr, h}; }
constexpr SummaryRow R(int16_t kind, uint16_t item, const WCHAR* prefix, uint16_t pad, const WCHAR* format) {
  return {kind, item, prefix, pad, format, nullptr};
}
// Closes each row array. Tab leaves it out of the count it stores.
constexpr SummaryRow kEndRow{kSumEnd, 0, nullptr, 0, nullptr, nullptr};

// SumWriteOrientation must stay first, as it writes no line break, and the rows after it rely on
// that. Item 114 stands twice: the closing SumWriteSetupTail ignores its item and adds the user
// paper list. In the format of item 116, %% prints one percent sign.
constexpr SummaryRow kSetupRows[] = {
    H(106, SumWriteOrientation),
    H(111, SumWriteOriginalSize),
    H(114, SumWriteOutputSize),
    H(2357, SumWritePrintPosition),
    R(kSumNumber, 116, kNl, 1, u"\t%d  %%"),
    R(kSumCaption, 120, kNl, 0, kTabS),
    H(122, SumWritePaperType),
    H(123, SumWriteSimpleFinishing),
    R(kSumOnOff, 124, kNl2, 0, kTabS),
    R(kSumCaption, 125, nullptr, 0, kTabS),
    R(kSumCaption, 127, kNl4, 0, kTabS),
    R(kSumCaption, 129, kNl4, 0, kTabS),
    R(kSumOnOff, 132, kNl2, 1, kTabS),
    R(kSumCaption, 133, nullptr, 0, kTabS),
    R(kSumOnOff, 130, kNl2, 1, kTabS),
    R(kSumCaption, 131, nullptr, 0, kTabS),
    R(kSumOnOff, 136, kNl2, 1, kTabS),
    R(kSumCaption, 137, nullptr, 0, kTabS),
    H(155, SumWriteBindingMargin),
    R(kSumNumber, 103, kNl, 1, u"\t%d"),
    R(kSumCaption, 139, kNl, 1, kTabS),
    R(kSumCaption, 141, kNl, 0, kTabS),
    R(kSumOnOff, 142, kNl, 1, kTabS),
    R(kSumOnOff, 143, kNl, 1, kTabS),
    R(kSumOnOff, 157, kNl, 0, kTabS),
    H(114, SumWriteSetupTail),
    kEndRow,
};

// The front cover opens the tab without a line break, so another row placed before it would run
// into it.
constexpr SummaryRow kCoverRows[] = {
    H(201, SumWriteFrontCover),
    H(205, SumWriteBackCover),
    R(kSumOnOff, 233, kNl, 0, kTabS),
    R(kSumCaption, 234, nullptr, 0, kTabS),
    R(kSumOnOff, 235, kNl, 0, kTabS),
    R(kSumCaption, 236, nullptr, 0, kTabS),
    H(231, SumWriteBypassPaperType),
    H(240, SumWriteCoverInsert),
    H(215, SumWriteInsertSheets),
    kEndRow,
};

// Item 342 reuses SumWriteBindingMargin, which reads its on/off state from the item given and the
// details from fixed items.
constexpr SummaryRow kFinishingRows[] = {
    R(kSumOnOff, 301, kEmpty, 0, kTabS),
    H(302, SumWriteLayout),
    R(kSumOnOff, 308, kNl2, 1, kTabS),
    R(kSumCaption, 309, nullptr, 0, kTabS),
    H(310, SumWriteDuplex),
    R(kSumOnOff, 312, kNl2, 0, kTabS),
    R(kSumCaption, 313, nullptr, 0, kTabS),
    H(314, SumWriteChapters),
    H(342, SumWriteBindingMargin),
    R(kSumOnOff, 317, kNl2, 0, kTabS),
    R(kSumCaption, 318, nullptr, 0, kTabS),
    H(319, SumWriteStaple),
    H(321, SumWritePunch),
    R(kSumOnOff, 323, kNl2, 1, kTabS),
    R(kSumRadio, 324, nullptr, 0, kTabS),
    H(328, SumWriteImageShift),
    R(kSumOnOff, 329, kNl2, 0, kTabS),
    kEndRow,
};

// Both handlers ignore their item, so the shared 401 does not affect what they write. The tail
// begins with a dashed line and belongs after the form settings.
constexpr SummaryRow kFormRows[] = {H(401, SumWriteForm), H(401, SumWriteFormTail), kEndRow};

constexpr SummaryRow kWatermarkRows[] = {H(501, SumWriteWatermark), kEndRow};

// The row for 606 depends on the one before it: SumWritePattern writes nothing unless item 603 is
// 0.
constexpr SummaryRow kImageRows[] = {
    R(kSumRadio, 603, kEmpty, 0, kTabS),
    H(606, SumWritePattern),
    H(630, SumWriteDensity),
    R(kSumOnOff, 640, kNl, 0, kTabS),
    R(kSumOnOff, 602, kNl, 0, kTabS),
    R(kSumOnOff, 637, kNl, 0, kTabS),
    R(kSumRadio, 638, nullptr, 0, kTabS),
    R(kSumCaption, 625, kNl, 1, kTabS),
    H(614, SumWriteSmoothing),
    R(kSumRadio, 611, kNl, 1, kTabS),
    kEndRow,
};

// SumWriteFontPage ends with the heading for the caption rows, so it has to come before them.
constexpr SummaryRow kFontOptionRows[] = {
    H(701, SumWriteFontPage),
    R(kSumCaption, 802, kNl2, 5, kTabS),
    R(kSumCaption, 804, kNl2, 5, kTabS),
    R(kSumCaption, 824, kNl2, 5, kTabS),
    R(kSumCaption, 826, kNl2, 5, kTabS),
    R(kSumCaption, 828, kNl2, 5, kTabS),
    R(kSumCaption, 830, kNl2, 5, kTabS),
    kEndRow,
};

// N is deduced from the array and includes kEndRow, so kFormRows with 3 elements is stored with a
// count of 2. The tab keeps a pointer to the rows, which live as long as the program.
template <size_t N>
constexpr SummaryTab Tab(uint32_t caption, const SummaryRow (&rows)[N]) {
  return {caption, rows, N - 1};
}

}  // namespace

const SummaryTab kSummaryTabs[kSummaryTabCount] = {
    Tab(21138, kSetupRows),  Tab(21139, kCoverRows), Tab(21141, kFinishingRows),   Tab(21142, kFormRows),
    Tab(21143, kWatermarkRows), Tab(21144, kImageRows), Tab(21146, kFontOptionRows),
};

// Each number is the count of real rows, with 1 added for kEndRow. Adding or removing a row stops
// the build until its number is changed too.
static_assert(std::size(kSetupRows) == 26 + 1);
static_assert(std::size(kCoverRows) == 9 + 1);
static_assert(std::size(kFinishingRows) == 17 + 1);
static_assert(std::size(kFormRows) == 2 + 1);
static_assert(std::size(kWatermarkRows) == 1 + 1);
static_assert(std::size(kImageRows) == 10 + 1);
static_assert(std::size(kFontOptionRows) == 7 + 1);

// The second number of each entry runs from 1 to 6, and the entry with 0xFFFFFFFF closes the
// table. Padding 0, used by many rows above, has no entry of its own.
const TabPadding kTabPaddings[kTabPaddingRows + 1] = {
    {0, 1, u""}, {0, 2, u"\t\t"}, {0, 3, u"\t"}, {0, 4, u""}, {0, 5, u""}, {0, 6, u"\t"}, {0xFFFFFFFFu, 0, u""},
};
