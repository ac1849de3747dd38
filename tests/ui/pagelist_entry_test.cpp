// Page-number list entry: validation, duplicates, formatting and the
// keystroke helper.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/text.h"
#include "settings/strres.h"
#include "ui/rules/pagelist_entry.h"
#include "uictx_sheet_fixture.h"

namespace zttest {
namespace {

// Passes the length explicitly, so the validator gets the text's own size; `digits` is the longest
// number allowed, four unless a case says otherwise.
uint8_t Validate(const std::u16string& text, int16_t digits = 4) {
  return ValidatePageList(text.c_str(), static_cast<int16_t>(text.size()), digits);
}

TEST(PageListEntry, ValidationKinds) {
  struct Case {
    // The expected kind depends on where the fault lies: an empty item between or before commas
    // gives 2, yet a trailing comma as in "2," passes. A leading zero gives 3, also after a dash
    // as in "1,2-0". A number over the digit limit shares kind 1 with a bad character.
    const char16_t* text;
    uint8_t kind;
  } cases[] = {
      {u"2,4,6-10", 0}, {u"", 0},  {u"2,,4", 2},    {u",2", 2},      {u"02", 3},    {u"2,05", 3},
      {u"-2", 4},       {u"2,-4", 4}, {u"2-4-6", 4}, {u"2-4,6-8", 0}, {u"12345", 1}, {u"2a", 1},
      {u"2,", 0},       {u"9999", 0}, {u"1-,3", 2},  {u"1,2-0", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Validate(c.text), c.kind) << plat::ToUtf8(c.text);
  EXPECT_EQ(Validate(u"1234", 3), 1);
  // A null list counts as valid even with a nonzero length.
  EXPECT_EQ(ValidatePageList(nullptr, 5, 4), 0);
}

TEST(PageListEntry, DuplicatesInOrderOfFirstOccurrence) {
  const int16_t pages[] = {3, 5, 3, 5, 3, 7, 2, 7};
  int16_t dup[8] = {};
  // 3 occurs three times but is reported once, and 2 is left out because it occurs once.
  ASSERT_EQ(CollectDuplicatePages(pages, 8, dup, 8), 3);
  EXPECT_EQ(dup[0], 3);
  EXPECT_EQ(dup[1], 5);
  EXPECT_EQ(dup[2], 7);
  // With room for two, the count returned is what was stored, not the three duplicates found
  // above.
  EXPECT_EQ(CollectDuplicatePages(pages, 8, dup, 2), 2);
  EXPECT_EQ(CollectDuplicatePages(nullptr, 8, dup, 8), 0);
}

TEST(PageListEntry, FormatShowsFiveAndTheEllipsis) {
  // The strings must be loaded before StrGet(21580) supplies the expected ellipsis.
  StrDllLoad();
  const int16_t pages[] = {1, 2, 3, 4, 5, 6, 7};
  WCHAR text[64] = {};
  ASSERT_EQ(FormatPageList(pages, 3, text, 64), 1u);
  EXPECT_EQ(std::u16string(text), u"1,2,3");
  text[0] = 0;
  FormatPageList(pages, 7, text, 64);
  EXPECT_EQ(std::u16string(text), u"1,2,3,4,5," + std::u16string(StrGet(21580)));
  text[0] = 0;
  FormatPageList(pages, 3, text, 4);  // "1," fits, "2," would reach the maximum
  EXPECT_EQ(std::u16string(text), u"1,");
  StrDllUnload();
}

TEST(PageListEntry, ReplaceSelectionChecksTheResultFits) {
  // The selection packs its start in the low 16 bits and its exclusive end in the high 16: 2 and 4
  // cover indices 2 and 3, the "34".
  WCHAR out[8] = {};
  // "12345" with "34" selected, typing 9: "1295".
  ASSERT_EQ(ReplaceSelectionWithChar(u"12345", out, 8, 2 | 4u << 16, u'9'), 4);
  // Compared by the returned count, since a result that fills all eight places leaves no room for
  // a terminator.
  EXPECT_EQ(std::u16string(out, 4), u"1295");
  EXPECT_EQ(ReplaceSelectionWithChar(u"1234567", out, 8, 7 | 7u << 16, u'8'), 8);  // exactly fills
  EXPECT_EQ(ReplaceSelectionWithChar(u"12345678", out, 8, 8 | 8u << 16, u'9'), 0);  // one too many
  EXPECT_EQ(ReplaceSelectionWithChar(u"12", out, 8, 1 | 9u << 16, u'9'), 0);       // beyond the size
  EXPECT_EQ(ReplaceSelectionWithChar(u"12", out, 0, 0, u'9'), 0);
}

TEST(PageListEntry, NonZeroDigit) {
  EXPECT_EQ(HasNonZeroDigit(u"000"), 0u);
  EXPECT_EQ(HasNonZeroDigit(u"010"), 1u);
  EXPECT_EQ(HasNonZeroDigit(nullptr), 0u);
}

using PageListMessageTest = SheetContextTest;

TEST_F(PageListMessageTest, ErrorAndDuplicateMessages) {
  ShowPageListError(nullptr, 20210, PAGELIST_EMPTY_ITEM, 1);
  ShowPageListError(nullptr, 20210, PAGELIST_BAD_CHAR, 1);
  // Given in descending order so that the sorting shows in both the message and the array.
  int16_t pages[] = {9, 4};
  ShowDuplicatePagesMessage(nullptr, 20210, pages, 2);
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  WCHAR expect[512];
  wsprintfW(expect, StrGet(28512), StrGet(21003));
  EXPECT_EQ(boxes[0].text, std::u16string(expect) + StrGet(28513));
  EXPECT_EQ(boxes[0].caption, StrGet(20210));
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  wsprintfW(expect, StrGet(28514), StrGet(21002), 4);
  EXPECT_EQ(boxes[1].text, expect);
  EXPECT_EQ(boxes[2].text, std::u16string(StrGet(28502)) + StrGet(28503) + u"4,9");
  EXPECT_EQ(pages[0], 4);  // sorted in place
}

}  // namespace
}  // namespace zttest
