/*
 * Checks the conversion of page lists to text such as "1-3,5" and back, and the block that keeps
 * sorted page lists in numbered slots. The text tests take each direction alone and then join them
 * in a round trip. The block tests store lists, read them back and turn the whole block into
 * labelled text, where "/C" stands before the chapters and "/P" before the cover inserts. The
 * helpers return vectors and strings, so that a test compares whole lists at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "settings/pagelist.h"

namespace {

std::u16string ToText(const std::vector<int16_t>& pages, size_t cch = 256) {
  std::vector<WCHAR> buf(cch, u'#');
  const int r = PageListToText(pages.data(), static_cast<int>(pages.size()), buf.data(), cch);
  std::u16string s(buf.data());
  // A result other than 0 counts the terminator too, so "1-3" must give 4.
  EXPECT_EQ(r, r == 0 ? 0 : static_cast<int>(s.size()) + 1);
  return s;
}

// The pages of a text, or {result} when the text was refused.
std::vector<int16_t> FromText(const std::u16string& text, int max = 30) {
  // `max` is both the size of the buffer and the limit passed to the parser. A refusal comes back
  // as a one-element list holding 0 or -1, which no accepted text can give because pages start at
  // 1.
  std::vector<int16_t> pages(max, 0);
  const int n = PageListFromText(text.c_str(), pages.data(), max);
  if (n <= 0) return {static_cast<int16_t>(n)};
  pages.resize(n);
  return pages;
}

// The count starts at 99, so a call that left it unset would not pass for an empty slot.
std::vector<int16_t> Slot(const PageListBlock& b, int slot) {
  int16_t pages[30];
  uint8_t n = 99;
  PageBlockGet(&b, slot, &n, pages);
  return std::vector<int16_t>(pages, pages + n);
}

TEST(PageListText, RunsAndSeparators) {
  EXPECT_EQ(ToText({1, 2, 3, 5, 7, 8}), u"1-3,5,7-8");
  EXPECT_EQ(ToText({4}), u"4");
  EXPECT_EQ(ToText({1, 2}), u"1-2");
  // A repeated page ends the run before it: the first 3 stands alone and the second starts 3-4.
  // Input order is kept as well, so the 1 after 9999 below is written last.
  EXPECT_EQ(ToText({3, 3, 4}), u"3,3-4");
  EXPECT_EQ(ToText({9998, 9999, 1}), u"9998-9999,1");
  EXPECT_EQ(ToText({}), u"");
  // A buffer too small for the whole text gets the empty text, not a cut one.
  EXPECT_EQ(ToText({1, 3, 5}, 5), u"");
  // Five characters and the terminator need exactly 6 units, which is why 5 was too few above.
  EXPECT_EQ(ToText({1, 3, 5}, 6), u"1,3,5");
}

TEST(PageListText, ReadsListsAndRanges) {
  using V = std::vector<int16_t>;
  // A range typed backwards is read upwards, but separate pages keep their typed order, as 5,2
  // shows.
  EXPECT_EQ(FromText(u"3-1"), (V{1, 2, 3}));
  EXPECT_EQ(FromText(u"5,2"), (V{5, 2}));
  EXPECT_EQ(FromText(u"2,4,6-10"), (V{2, 4, 6, 7, 8, 9, 10}));
  // One comma at the end is accepted; two, as in "2,,", are refused below.
  EXPECT_EQ(FromText(u"2,"), (V{2}));
  EXPECT_EQ(FromText(u"07,9999"), (V{7, 9999}));
}

TEST(PageListText, RefusesMalformedAndOverlongLists) {
  using V = std::vector<int16_t>;
  // Each text breaks one rule of the syntax: an empty field, an open or double range, a fifth
  // digit, a letter, a space or page 0. The result is 0 for them.
  for (const char16_t* bad : {u"", u"1,,3", u",1", u"-2", u"1-", u"1-2-3", u"1-,2", u"12345", u"2a", u"1, 2",
                              u"0", u"1,0", u",", u"2,,"}) {
    EXPECT_EQ(FromText(bad), (V{0})) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
  // A well-formed text with too many pages gives -1 instead of 0: 1-31 names 31 pages for 30
  // places.
  EXPECT_EQ(FromText(u"1-31"), (V{-1}));
  EXPECT_EQ(FromText(u"1-30"), FromText(u"30-1"));
  EXPECT_EQ(FromText(u"1,2,3", 2), (V{-1}));
  // The 5 takes one of the two places, so the range of two pages no longer fits.
  EXPECT_EQ(FromText(u"5,1-2", 2), (V{-1}));
  EXPECT_EQ(PageListFromText(nullptr, nullptr, 3), 0);
}

TEST(PageListText, RoundTripsSortedLists) {
  // The fixed seed repeats the same lists in each run. A round draws at most 30 pages, which stays
  // within the default limit of FromText.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<int16_t> pages;
    for (int i = 0; i < 30; ++i)
      if (rng() % 3 == 0) pages.push_back(static_cast<int16_t>(1 + rng() % 60));
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // An empty list cannot make the trip: its text is empty, and the parser refuses that with 0.
    if (pages.empty()) continue;
    EXPECT_EQ(FromText(ToText(pages)), pages);
  }
}

TEST(ParseNumberList, CommaSeparatedNumbers) {
  int16_t out[4] = {};
  // Empty fields are skipped here, while PageListFromText refuses them. Ranges are not accepted,
  // and too many numbers give 0, not -1.
  EXPECT_EQ(ParseNumberList(u"12,3,,4567", out, 4), 3);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(out[2], 4567);
  for (const char16_t* bad : {u"123456", u"1,x", u"1-2", u"1,2,3,4,5"}) EXPECT_EQ(ParseNumberList(bad, out, 4), 0);
  EXPECT_EQ(ParseNumberList(u"1", out, 0), 0);
  EXPECT_EQ(ParseNumberList(u"", out, 4), 0);
}

TEST(PageBlock, SlotsSortClampAndIgnoreBadSlots) {
  // The block sits at an odd offset, as it does in the DEVMODE.
  alignas(8) uint8_t raw[1 + sizeof(PageListBlock)] = {};
  auto* b = reinterpret_cast<PageListBlock*>(raw + 1);

  int16_t pages[32];
  // These are the 32 pages from 40 down to 9. The expected 9 and 38 show that the whole list is
  // sorted before it is cut to 30; cutting first would leave 11 to 40.
  for (int i = 0; i < 32; ++i) pages[i] = static_cast<int16_t>(40 - i);
  EXPECT_EQ(PageBlockSet(b, 32, PAGELIST_CHAPTERS, pages), 1);
  EXPECT_EQ(PageBlockCount(b, PAGELIST_CHAPTERS), 30);
  EXPECT_EQ(Slot(*b, PAGELIST_CHAPTERS).front(), 9);
  EXPECT_EQ(Slot(*b, PAGELIST_CHAPTERS).back(), 38);

  int16_t three[] = {9, 2, 5};
  EXPECT_EQ(PageBlockSet(b, 3, PAGELIST_CHAPTERS, three), 1);
  EXPECT_EQ(Slot(*b, PAGELIST_CHAPTERS), (std::vector<int16_t>{2, 5, 9}));
  // The cast makes a copy. EXPECT_EQ takes its arguments by reference, and a reference into this
  // oddly placed block would be misaligned.
  EXPECT_EQ(static_cast<uint16_t>(b->pages[1][3]), 0);  // the rest of the slot is cleared

  // Reading a full slot into a shorter list takes only what fits.
  EXPECT_EQ(PageBlockSet(b, 30, PAGELIST_COVER_INSERTS, pages), 1);
  int16_t out[28];
  uint8_t n = 0;
  PageBlockGet(b, PAGELIST_COVER_INSERTS, &n, out, 28);
  EXPECT_EQ(n, 28);

  PageListBlock before;
  std::memcpy(&before, b, sizeof before);
  // Slot numbers outside the block are reported as success, yet they read as empty and leave the
  // block's bytes as they were.
  for (int slot : {0, 9, -1}) {
    EXPECT_EQ(PageBlockSet(b, 3, slot, three), 1);
    EXPECT_EQ(PageBlockCount(b, slot), 0);
  }
  EXPECT_EQ(std::memcmp(&before, b, sizeof before), 0);

  // A refused list (-1) empties the slot and reports it.
  EXPECT_EQ(PageBlockSet(b, -1, PAGELIST_CHAPTERS, three), 0);
  EXPECT_EQ(PageBlockCount(b, PAGELIST_CHAPTERS), 0);
  EXPECT_EQ(PageBlockClear(b, PAGELIST_COVER_INSERTS), 1);
  EXPECT_EQ(PageBlockCount(b, PAGELIST_COVER_INSERTS), 0);

  // A damaged count is read as at most 30.
  b->count[1] = 200;
  // Slot numbers start at 1, so count[1] belongs to slot 2.
  EXPECT_EQ(PageBlockCount(b, 2), 30);
}

TEST(PageBlock, LabelledText) {
  PageListBlock b{};
  int16_t c[] = {1, 2, 3}, p[] = {4, 2};
  PageBlockSet(&b, 3, PAGELIST_CHAPTERS, c);
  std::vector<WCHAR> buf(PageBlockTextSize() / sizeof(WCHAR));
  // "/C1-3" has five characters, and the terminator makes 6.
  EXPECT_EQ(PageBlockToText(&b, buf.data(), buf.size()), 6);
  EXPECT_EQ(std::u16string(buf.data()), u"/C1-3");
  PageBlockSet(&b, 2, PAGELIST_COVER_INSERTS, p);
  PageBlockToText(&b, buf.data(), buf.size());
  EXPECT_EQ(std::u16string(buf.data()), u"/C1-3/P2,4");

  PageListBlock r{};
  std::u16string text = u"/P2,4/C1-3";
  EXPECT_EQ(PageBlockFromText(&r, text.data()), 1);
  // The order of the labels does not matter. The byte comparison also needs the unused entries to
  // be zero in both blocks.
  EXPECT_EQ(std::memcmp(&r, &b, sizeof b), 0);

  // The unlabelled head is read last and replaces a "/C" part; absent labels
  // empty their slots.
  text = u"9/C1";
  EXPECT_EQ(PageBlockFromText(&r, text.data()), 1);
  EXPECT_EQ(Slot(r, PAGELIST_CHAPTERS), (std::vector<int16_t>{9}));
  EXPECT_EQ(PageBlockCount(&r, PAGELIST_COVER_INSERTS), 0);
  text = u"2,1";
  PageBlockFromText(&r, text.data());
  EXPECT_EQ(Slot(r, PAGELIST_CHAPTERS), (std::vector<int16_t>{1, 2}));
  text = u"";
  EXPECT_EQ(PageBlockFromText(&r, text.data()), 1);
  EXPECT_EQ(PageBlockCount(&r, PAGELIST_CHAPTERS), 0);

  // A refused part empties its slot; the others are still read.
  text = u"/C1,,2/P3/X4";
  EXPECT_EQ(PageBlockFromText(&r, text.data()), 0);
  EXPECT_EQ(PageBlockCount(&r, PAGELIST_CHAPTERS), 0);
  EXPECT_EQ(Slot(r, PAGELIST_COVER_INSERTS), (std::vector<int16_t>{3}));
  // Twenty-nine pages are fewer than the 30 a slot can hold, but too many for cover inserts read
  // from text.
  text = u"/P1-29";
  EXPECT_EQ(PageBlockFromText(&r, text.data()), 0);
  EXPECT_EQ(PageBlockCount(&r, PAGELIST_COVER_INSERTS), 0);
}

TEST(PageBlock, TextSizeHoldsTheLongestBlock) {
  // Thirty and twenty-eight separate pages of the most characters each.
  PageListBlock b{};
  int16_t c[30], p[28];
  // Numbers from -32768 up to -32710 take six characters each with the sign. The step of 2 keeps
  // them from joining into runs, which would shorten the text.
  for (int i = 0; i < 30; ++i) c[i] = static_cast<int16_t>(-32768 + 2 * i);
  for (int i = 0; i < 28; ++i) p[i] = static_cast<int16_t>(-32768 + 2 * i);
  PageBlockSet(&b, 30, PAGELIST_CHAPTERS, c);
  PageBlockSet(&b, 28, PAGELIST_COVER_INSERTS, p);
  const size_t cch = PageBlockTextSize() / sizeof(WCHAR);
  std::vector<WCHAR> buf(cch);
  const int n = PageBlockToText(&b, buf.data(), cch);
  // For each list: two label characters, six per page and the commas between pages; then one
  // terminator. That makes 409, and one unit less must give the empty text.
  EXPECT_EQ(n, 2 + 30 * 6 + 29 + 2 + 28 * 6 + 27 + 1);
  EXPECT_EQ(PageBlockToText(&b, buf.data(), n - 1), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST(PageBlock, CountDigits) {
  // The minus sign is not counted. -32768 is the edge case, as its positive value does not fit
  // into int16_t.
  const std::pair<int16_t, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {999, 3}, {9999, 4}, {-5, 1}, {-32768, 5}};
  for (auto [v, d] : cases) EXPECT_EQ(CountDigits(v), d) << v;
}

}  // namespace
