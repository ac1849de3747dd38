/*
 * Checks the paper table and the lookups built on it: sizes, names, rotated pairs, user-paper
 * codes, centering and fax margins. Fixed papers are held in hundredths of a millimetre and user
 * papers in thousandths of an inch, so many expected values are conversions between the two. The
 * table is shared and writable, and some tests change its user rows; the fixture therefore resets
 * it before and after each test. The last tests fill those rows from a settings object, first
 * loading the sizes and then formatting their texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "settings/custom_size.h"
#include "settings/listgroup.h"
#include "settings/paper.h"
#include "settings/udpaper.h"
#include "settings/uicontext.h"

namespace {

class PaperTest : public ::testing::Test {
 protected:
  void SetUp() override { PaperTableReset(); }
  void TearDown() override { PaperTableReset(); }
  // Sizes are given in thousandths of an inch. A code without a row changes nothing.
  static void SetUserSize(int16_t code, uint32_t w, uint32_t l) {
    for (size_t i = 0; i < kPaperRowCount; ++i)
      if (PaperTable()[i].code == code) {
        PaperTable()[i].width = w;
        PaperTable()[i].length = l;
      }
  }
};

// The table's shape: every code once, family bits matching the code flags,
// and the fixed rows' sizes and texts where they belong.
TEST_F(PaperTest, TableIsConsistent) {
  std::set<int16_t> codes;
  for (size_t i = 0; i < kPaperRowCount; ++i) {
    const PaperEntry& e = kPaperTableStatic[i];
    EXPECT_TRUE(codes.insert(e.code).second) << "row " << i;
    EXPECT_EQ(e.name[0], 0) << "row " << i;
    // The first twelve rows have no size of their own. Their size text is 13 blanks, except in row
    // 1, where it is empty.
    if (i >= 12) {
      // Code 6153 is 0x1809, so it has the 0x1000 flag alone and belongs to family 1; a code with
      // both flags, such as 14342, belongs to family 3.
      int family = ((e.code & 0x1000) ? 1 : 0) | ((e.code & 0x2000) ? 2 : 0);
      EXPECT_EQ(e.family, family) << "row " << i;
      EXPECT_NE(e.width, 0u) << "row " << i;
      // Rows 12 to 57 carry a size text, and the rows after them have none.
      EXPECT_EQ(e.sizeText[0] != 0, i < 58) << "row " << i;
    } else {
      EXPECT_EQ(e.width, 0u);
      EXPECT_EQ(std::u16string(e.sizeText), i == 1 ? u"" : std::u16string(13, u' '));
    }
  }
  const PaperEntry& a4r = kPaperTableStatic[37];
  EXPECT_EQ(a4r.code, 6153);
  EXPECT_EQ(std::u16string(a4r.shortCode), u"A4R_F");
  EXPECT_EQ(std::u16string(a4r.baseName), u"A4");
  EXPECT_EQ(a4r.number1, 26);
  EXPECT_EQ(a4r.number2, 45);
  EXPECT_EQ(a4r.feed, 2);
  EXPECT_EQ(a4r.stringId, 21284u);
}

TEST_F(PaperTest, SizeLookups) {
  uint32_t w = 7, l = 7;
  PaperGetSize(12345, &w, &l);  // unknown code: untouched
  EXPECT_EQ(w, 7u);
  EXPECT_EQ(l, 7u);

  PaperGetSize(9, &w, &l);
  EXPECT_EQ(w, 21000u);
  EXPECT_EQ(l, 29700u);
  PaperGetSize(257, &w, &l);  // 0 x 0 rows never give a zero side
  EXPECT_EQ(w, 10000u);
  EXPECT_EQ(l, 10000u);

  // 8267 thousandths of an inch are 20998.18 hundredths of a millimetre. PaperGetSize rounds this
  // up to 21000, while PaperGetSizeExact drops the fraction and gives 20998.
  SetUserSize(513, 8267, 11000);
  PaperGetSize(513, &w, &l);  // rounded up to whole millimetres
  EXPECT_EQ(w, 21000u);
  EXPECT_EQ(l, 28000u);
  PaperGetSizeExact(513, &w, &l);
  EXPECT_EQ(w, 20998u);
  EXPECT_EQ(l, 27940u);
  // For display a user paper keeps its stored thousandths of an inch, but a fixed paper such as
  // code 5 comes in whole millimetres.
  PaperGetSizeForDisplay(513, &w, &l);
  EXPECT_EQ(w, 8267u);
  EXPECT_EQ(l, 11000u);
  PaperGetSizeForDisplay(5, &w, &l);
  EXPECT_EQ(w, 215u);
  EXPECT_EQ(l, 355u);
  PaperGetSizeForDisplay(514, &w, &l);  // unset user paper
  EXPECT_EQ(w, 100u);
  EXPECT_EQ(l, 100u);

  // Width and length are maxima taken separately: 297 mm is the width of A3, 431.8 mm the length
  // of 11x17 inch paper.
  PaperGetLargestSize(&w, &l);
  EXPECT_EQ(w, 29700u);
  EXPECT_EQ(l, 43180u);

  EXPECT_EQ(std::u16string(PaperGetSizeText(3)), u"(11x17inch)");
  EXPECT_EQ(PaperGetSizeText(4), nullptr);
  EXPECT_EQ(PaperGetName(4), nullptr);
  EXPECT_NE(PaperGetName(9), nullptr);
}

TEST_F(PaperTest, RotatedPairs) {
  EXPECT_TRUE(PaperIsRotated(2057));
  EXPECT_FALSE(PaperIsRotated(9));
  EXPECT_TRUE(PaperHasRotated(9));
  EXPECT_FALSE(PaperHasRotated(8));
  EXPECT_EQ(PaperGetUnrotated(2057), 9);
  // The rotated code is the plain one plus 2048. A paper without a partner in the direction asked
  // gives -1, so PaperGetUnrotated does not return a plain code unchanged.
  EXPECT_EQ(PaperGetRotated(9), 2057);
  EXPECT_EQ(PaperGetRotated(8), -1);
  EXPECT_EQ(PaperGetUnrotated(9), -1);
  EXPECT_EQ(PaperGetRotated(14342 - 2048), 14342);
  // Every pair names two papers of the table with the same size.
  for (const RotatedPaperPair& p : kRotatedPaperPairs) {
    // Entries whose rotated code is 0 name no pair.
    if (!p.rotated) continue;
    const PaperEntry* r = PaperFind(p.rotated);
    const PaperEntry* u = PaperFind(p.unrotated);
    ASSERT_TRUE(r && u) << p.rotated;
    // The sides are equal, not swapped: a rotated paper keeps the width and length of its partner.
    EXPECT_EQ(r->width, u->width);
    EXPECT_EQ(r->length, u->length);
  }
}

TEST_F(PaperTest, UserPaperCodes) {
  for (int i = 1; i <= 10; ++i) {
    int16_t code = GetUdPaperCode(i);
    EXPECT_TRUE(IsUdPaperCode(code));
    EXPECT_EQ(GetUdPaperIndex(code), i);
  }
  // The tenth code lies apart from the others, which start at 513. An index outside 1 to 10 falls
  // back to 513, so the result does not tell a caller that the index was bad.
  EXPECT_EQ(GetUdPaperCode(10), 256);
  EXPECT_EQ(GetUdPaperCode(0), 513);
  EXPECT_EQ(GetUdPaperCode(11), 513);
  for (int16_t code : {0, 9, 255, 257, 512, 522})
    EXPECT_FALSE(IsUdPaperCode(code)) << code;
  EXPECT_EQ(GetUdPaperIndex(512), 0);
}

TEST_F(PaperTest, CustomSizeLimitsAndCentering) {
  EXPECT_EQ(GetCustomSizeLimits(259, 3)->nameStringId, 21545);
  EXPECT_EQ(GetCustomSizeLimits(259, 2)->nameStringId, 21543);
  EXPECT_EQ(GetCustomSizeLimits(259, 1)->nameStringId, 21530);  // no match: row 0
  EXPECT_EQ(GetCustomSizeLimits(4, 9)->nameStringId, 21537);
  EXPECT_EQ(GetCustomSizeMargins(1, 0).left, 0);

  // The expected margins share out what exceeds 30300 by 45800. A width of 32001 is 1701 too wide
  // and splits into 851 and 850: the odd unit goes to the left, and for the length to the top.
  struct Case {
    LONG w, l, left, top, right, bottom;
  } cases[] = {
      {21000, 29700, 0, 0, 0, 0},      // fits the printable area
      {32000, 29700, 850, 0, 850, 0},  // 17 mm too wide, split evenly
      {32001, 46001, 851, 101, 850, 100},
  };
  for (const Case& c : cases) {
    // Starting at -1 proves that a margin of 0 was really written.
    LONG l = -1, t = -1, r = -1, b = -1;
    CalcCenteringMargins(7, 1, c.w, c.l, &l, &t, &r, &b);
    EXPECT_EQ(l, c.left) << c.w;
    EXPECT_EQ(t, c.top) << c.l;
    EXPECT_EQ(r, c.right) << c.w;
    EXPECT_EQ(b, c.bottom) << c.l;
  }
}

TEST_F(PaperTest, FaxPaperMargins) {
  RECT r{-1, -1, -1, -1};
  EXPECT_EQ(PaperMargins(2057, &r, 0), 0);
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(PaperMargins(9, &r, 5), 0);  // beyond the table
  EXPECT_EQ(PaperMargins(9, &r, -1), 0);
  ASSERT_EQ(PaperMargins(9, &r, 0), 1);
  EXPECT_EQ(r.left, 254);
  EXPECT_EQ(r.top, 254);
  // Right and bottom are positions measured from the left and top edges, not margin widths: 21000
  // - 254 = 20746 and 29700 - 254 = 29446.
  EXPECT_EQ(r.right, 20746);
  EXPECT_EQ(r.bottom, 29446);

  EXPECT_EQ(PaperMarginsDevice(300, 9, &r, 0), 0);
  EXPECT_EQ(PaperMarginsDevice(600, 70, &r, 5), 0);
  // The lower resolutions match the 600 dpi values scaled and rounded to nearest: 4900 * 400 / 600
  // = 3266.7 gives 3267, and 6956 / 3 = 2318.7 gives 2319. Converting 20746 directly would give
  // 4900.6 at 600 dpi, not the 4900 expected here.
  struct Case {
    int dpi;
    RECT want;
  } cases[] = {
      {600, {60, 60, 4900, 6956}},
      {400, {40, 40, 3267, 4637}},
      {200, {20, 20, 1633, 2319}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(PaperMarginsDevice(c.dpi, 9, &r, 0), 1) << c.dpi;
    EXPECT_EQ(r.left, c.want.left) << c.dpi;
    EXPECT_EQ(r.top, c.want.top) << c.dpi;
    EXPECT_EQ(r.right, c.want.right) << c.dpi;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.dpi;
  }
}

TEST(CustomSizeUnits, Conversions) {
  EXPECT_EQ(CustomSizeToDisplay(1, 8267), 210u);   // whole millimetres, rounded up
  // 11693 converts to 29700.22. The fraction must go before rounding up to millimetres, or the
  // result would be 298.
  EXPECT_EQ(CustomSizeToDisplay(1, 11693), 297u);
  EXPECT_EQ(CustomSizeToDisplay(1, 0), 0u);
  EXPECT_EQ(CustomSizeToDisplay(2, 8500), 8500u);
  EXPECT_EQ(ScaleSizeByUnit(1, 8267), 20998u);
  // Unit 2 takes whole millimetres here, whereas CustomSizeToDisplay leaves a unit 2 value in
  // thousandths of an inch.
  EXPECT_EQ(ScaleSizeByUnit(2, 210), 21000u);
}

// A settings object with a user-paper list: paper 1 in millimetres, paper 2
// and 10 in inches.
class UserPaperRows : public PaperTest {
 protected:
  // The base set-up must still run, as it resets the table. Papers not set here keep the zeros of
  // the empty list.
  void SetUp() override {
    PaperTest::SetUp();
    ctx = std::make_unique<UiContext>();
    ctx->listGroup = &group;
    group.udPaper = &list;
    Set(0, 8267, 11693, 1, u"Poster");
    Set(1, 8999, 11000, 2, u"Almost nine");
    Set(9, 8500, 11000, 2, u"Letter-ish");
  }
  // `i` counts from 0, so paper 10 is entry 9. Both units store thousandths of an inch; the unit
  // decides how the size is shown.
  void Set(int i, uint32_t w, uint32_t l, uint16_t unit, const char16_t* name) {
    list.entry[i].width = w;
    list.entry[i].length = l;
    list.entry[i].unit = unit;
    list.entry[i].name.Set(name);
  }
  UdPaperList list{};
  ListGroup group{};
  // Declared last, so it is destroyed before the list and the group it points to.
  std::unique_ptr<UiContext> ctx;
};

TEST_F(UserPaperRows, Accessors) {
  char16_t name[17] = {};
  // The result counts the terminator: six letters and one. The short buffer below gets three
  // letters and its terminator, so 4.
  EXPECT_EQ(CustomSizeGetName(ctx.get(), 0, name, 17), 7u);
  EXPECT_EQ(std::u16string(name), u"Poster");
  char16_t small[4] = {};
  EXPECT_EQ(CustomSizeGetName(ctx.get(), 0, small, 4), 4u);  // cut to fit
  EXPECT_EQ(std::u16string(small), u"Pos");
  EXPECT_EQ(CustomSizeGetValue(ctx.get(), 1, u"User Defined Width", 0), 8999u);
  EXPECT_EQ(CustomSizeGetValue(ctx.get(), 1, u"User Defined Length", 0), 11000u);
  // The value names are case-sensitive; an unknown one gives 0 here.
  EXPECT_EQ(CustomSizeGetValue(ctx.get(), 1, u"user defined width", 0), 0u);
  EXPECT_EQ(CustomSizeGetUnit(ctx.get(), 9), 2u);
  // Missing object, list or index.
  EXPECT_EQ(CustomSizeGetUnit(nullptr, 0), 0u);
  EXPECT_EQ(CustomSizeGetUnit(ctx.get(), 10), 0u);
  group.udPaper = nullptr;
  EXPECT_EQ(CustomSizeGetName(ctx.get(), 0, name, 17), 0u);
  EXPECT_EQ(CustomSizeGetValue(ctx.get(), 0, u"User Defined Width", 0), 0u);
}

TEST_F(UserPaperRows, FillTheTable) {
  LoadUserPaperSizes(ctx.get());
  FormatUserPaperSizes(ctx.get());
  EXPECT_EQ(std::u16string(PaperGetName(513)), u"Poster");
  EXPECT_EQ(std::u16string(PaperGetSizeText(513)), u"(210x297mm)");
  // Inch sizes are rounded to two decimals, so 8999 becomes 9.00, and they have no parentheses,
  // unlike the millimetre text.
  EXPECT_EQ(std::u16string(PaperGetSizeText(514)), u"9.00x11.00inch");
  EXPECT_EQ(std::u16string(PaperGetName(256)), u"Letter-ish");
  EXPECT_EQ(std::u16string(PaperGetSizeText(256)), u"8.50x11.00inch");
  uint32_t w = 0, l = 0;
  PaperGetSize(513, &w, &l);
  EXPECT_EQ(w, 21000u);
  EXPECT_EQ(l, 29700u);
  PaperGetSize(515, &w, &l);  // an empty user paper still has a size
  EXPECT_EQ(w, 10000u);
  // Without a settings object nothing changes.
  PaperTableReset();
  LoadUserPaperSizes(nullptr);
  FormatUserPaperSizes(nullptr);
  EXPECT_EQ(std::u16string(PaperGetSizeText(513)), std::u16string(13, u' '));
}

}  // namespace
