// The Image and Font pages in a real document sheet, driven as a user does:
// sliders moved by keys and the mouse, the halftone buttons and their list,
// the font-substitution table edited row by row, and what the user then gets
// (the DEVMODE, the stored substitution list).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page_sheet_fixture.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"
#include "win/wingdi.h"

namespace {

constexpr int kImagePage = 5, kFontPage = 6;

class ImagePage : public zttest::PageSheetTest {
 protected:
  static int Pos(HWND sheet, int slider) { return static_cast<int>(SendMessageW(Control(sheet, slider), TBM_GETPOS, 0, 0)); }
  static std::vector<std::u16string> HalftoneRows(HWND sheet) {
    HWND list = Control(sheet, 616);
    std::vector<std::u16string> rows;
    for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      WCHAR row[8] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
      rows.push_back(row);
    }
    return rows;
  }
  static int Chosen(HWND sheet) { return static_cast<int>(SendMessageW(Control(sheet, 616), LB_GETCURSEL, 0, 0)); }
  // A pixel of a halftone button as last drawn, in its own coordinates
  // (negative: from the right or bottom edge).
  static COLORREF Pixel(HWND sheet, int id, int x, int y) {
    HWND button = Control(sheet, id);
    RECT rc;
    GetClientRect(button, &rc);
    HDC dc = GetDC(button);
    const COLORREF c = GetPixel(dc, x < 0 ? rc.right + x : x, y < 0 ? rc.bottom + y : y);
    ReleaseDC(button, dc);
    return c;
  }
  // The chosen button is drawn sunken: black inside its light frame at the
  // top left, light at the bottom right; the other the reverse.
  static void ExpectSunken(HWND sheet, int sunken, int raised) {
    PlatUiPaint(Page(sheet));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), black = RGB(0, 0, 0);
    EXPECT_EQ(Pixel(sheet, sunken, 0, 0), black);
    EXPECT_EQ(Pixel(sheet, sunken, -1, -1), light);
    EXPECT_EQ(Pixel(sheet, raised, 0, 0), light);
    EXPECT_EQ(Pixel(sheet, raised, -1, -1), black);
  }
  // Whether the focus rectangle runs along the button's top, 3 pixels in.
  static bool HasFocusRect(HWND sheet, int id) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int x = 3; x < 12; ++x)
      if (Pixel(sheet, id, x, 3) != face) return true;
    return false;
  }
};

TEST_F(ImagePage, SlidersAndListsReachTheDevmodeOnOk) {
  DriverDevmode out{};
  const LONG r = RunDocument(
      [](HWND sheet) {
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kImagePage));
        HWND density = Control(sheet, 630), intensity = Control(sheet, 608);
        ASSERT_NE(intensity, nullptr);
        EXPECT_EQ(Pos(sheet, 630), 0);
        EXPECT_EQ(Pos(sheet, 608), 0);
        // Density by keys: one step lighter, and no further than its range.
        ASSERT_TRUE(PlatUiKey(density, VK_LEFT));
        EXPECT_EQ(Pos(sheet, 630), -1);
        EXPECT_TRUE(PlatUiSheetChanged(sheet));
        ASSERT_TRUE(PlatUiKey(density, VK_RIGHT));
        ASSERT_TRUE(PlatUiKey(density, VK_RIGHT));
        EXPECT_EQ(Pos(sheet, 630), 0);
        ASSERT_TRUE(PlatUiKey(density, VK_LEFT));
        // Intensity by dragging the thumb to the left end.
        RECT rc;
        GetClientRect(intensity, &rc);
        const LONG y = rc.bottom / 2;
        ASSERT_TRUE(PlatUiDrag(intensity, POINT{rc.right / 2, y}, POINT{0, y}));
        EXPECT_EQ(Pos(sheet, 608), -2);
        // The coarse pattern, then error diffusion, which takes no pattern.
        ASSERT_TRUE(PlatUiClick(Control(sheet, 607)));
        ASSERT_TRUE(PlatUiClick(Control(sheet, 604)));
        EXPECT_FALSE(IsWindowEnabled(Control(sheet, 607)));
        // Toner saving and a smoothing type.
        ASSERT_TRUE(PlatUiClick(Control(sheet, 602)));
        HWND smoothing = Control(sheet, 614);
        ASSERT_GE(SendMessageW(smoothing, CB_GETCOUNT, 0, 0), 2);
        ASSERT_TRUE(PlatUiSelect(smoothing, 1));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_EQ(static_cast<int16_t>(static_cast<uint16_t>(out.ext.Density)), -1);
  EXPECT_EQ(static_cast<int16_t>(static_cast<uint16_t>(out.ext.Intensity)), -2);
  EXPECT_EQ(out.ext.lpDitherType, 1);
  EXPECT_EQ(out.ext.lpDither, 4);
  EXPECT_EQ(out.ext.SaveToner, 1);
  EXPECT_EQ(out.ext.lpSmoothing, 2);
  EXPECT_EQ(PlatUiWindowCount(), 0u);
}

TEST_F(ImagePage, HalftoneButtonsActAsOneChoiceWithTheListCarryingTheFocus) {
  RunDocument([](HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kImagePage));
    EXPECT_EQ(HalftoneRows(sheet), (std::vector<std::u16string>{u"D", u"E"}));
    EXPECT_EQ(Chosen(sheet), 0);
    ExpectSunken(sheet, 603, 604);
    // The page opens at its first stop, the halftone buttons: the chosen one shows the focus.
    EXPECT_EQ(GetFocus(), Control(sheet, 616));
    EXPECT_TRUE(HasFocusRect(sheet, 603));
    ASSERT_TRUE(PlatUiFocus(Control(sheet, 602)));
    PlatUiPaint(Page(sheet));
    EXPECT_FALSE(HasFocusRect(sheet, 603));
    // The chosen button again: nothing changes, the focus goes to the list,
    // which shows it on that button.
    ASSERT_TRUE(PlatUiClick(Control(sheet, 603)));
    EXPECT_FALSE(PlatUiSheetChanged(sheet));
    EXPECT_EQ(GetFocus(), Control(sheet, 616));
    PlatUiPaint(Page(sheet));
    EXPECT_TRUE(HasFocusRect(sheet, 603));
    EXPECT_FALSE(HasFocusRect(sheet, 604));
    ASSERT_TRUE(PlatUiClick(Control(sheet, 604)));
    EXPECT_EQ(Chosen(sheet), 1);
    EXPECT_TRUE(PlatUiSheetChanged(sheet));
    ExpectSunken(sheet, 604, 603);
    // The list's own choice switches back.
    ASSERT_TRUE(PlatUiSelect(Control(sheet, 616), 0));
    EXPECT_EQ(Chosen(sheet), 0);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

TEST_F(ImagePage, RasterModeOffersDitherOnlyAndParksTheIntensitySlider) {
  DriverDevmode out{};
  RunDocument(
      [](HWND sheet) {
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kImagePage));
        ASSERT_TRUE(PlatUiKey(Control(sheet, 608), VK_RIGHT));
        EXPECT_EQ(Pos(sheet, 608), 1);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 612)));
        EXPECT_EQ(HalftoneRows(sheet), (std::vector<std::u16string>{u"D"}));
        EXPECT_EQ(Pos(sheet, 608), 0);
        // Leaving and coming back shows the same.
        ASSERT_TRUE(PlatUiSheetSelect(sheet, 0));
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kImagePage));
        EXPECT_EQ(HalftoneRows(sheet), (std::vector<std::u16string>{u"D"}));
        EXPECT_EQ(Pos(sheet, 608), 0);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 611)));
        EXPECT_EQ(HalftoneRows(sheet).size(), 2u);
        EXPECT_EQ(Pos(sheet, 608), 1) << "the intensity is kept";
        ASSERT_TRUE(PlatUiClick(Control(sheet, 612)));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.lpGraphicsMode, 1);
}

// ---- Font page ----

class FontPage : public zttest::PageSheetTest {
 protected:
  static std::vector<std::u16string> Rows(HWND sheet) {
    HWND list = Control(sheet, 705);
    std::vector<std::u16string> rows;
    for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      WCHAR row[80] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
      rows.push_back(row);
    }
    return rows;
  }
  static int RowOf(HWND sheet, const std::u16string& face) {
    const std::vector<std::u16string> rows = Rows(sheet);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].substr(0, rows[i].find(u'\t')) == face) return static_cast<int>(i);
    return -1;
  }
  // Chooses the printer font of a face's row as the user does: the row, then the font.
  static void Substitute(HWND sheet, const std::u16string& face, const char16_t* printer) {
    const int row = RowOf(sheet, face);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(PlatUiSelect(Control(sheet, 705), row));
    EXPECT_EQ(Text(Control(sheet, 710)), face);
    HWND fonts = Control(sheet, 709);
    const LRESULT i = SendMessageW(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(printer));
    ASSERT_GE(i, 0) << std::string(printer, printer + 1);
    ASSERT_TRUE(PlatUiSelect(fonts, static_cast<int>(i)));
    EXPECT_EQ(Rows(sheet)[static_cast<size_t>(row)], face + u"\t" + printer);
  }
  // The user's stored substitution pairs.
  std::vector<std::pair<std::u16string, std::u16string>> Stored() {
    SchemaSlice slice{};
    FontSubSchemaCreate(&slice);
    FontSubTable* t = FontSubCreate();
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    if (t && FontSubRegRead(t, &slice, name) == 1)
      for (int i = 0; i < t->count; ++i) pairs.emplace_back(t->pairs[i].TTFaceName.Str(), t->pairs[i].DevFaceName.Str());
    FontSubFree(&t);
    FontSubSchemaFree(&slice.rows);
    return pairs;
  }
  static constexpr const char16_t* kNone = u"(置換しない)";
};

TEST_F(FontPage, EveryHorizontalFaceIsListedWithItsPrinterFont) {
  RunDocument([](HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kFontPage));
    const std::vector<std::u16string> rows = Rows(sheet);
    ASSERT_FALSE(rows.empty());
    for (const std::u16string& row : rows) {
      EXPECT_NE(row[0], u'@') << "vertical faces stay out";
      EXPECT_NE(row.find(u'\t'), std::u16string::npos);
    }
    const int gothic = RowOf(sheet, u"ＭＳ ゴシック");
    ASSERT_GE(gothic, 0);
    EXPECT_EQ(rows[static_cast<size_t>(gothic)], u"ＭＳ ゴシック\tHGゴシックB");
    // A face without a pair in the table is not substituted.
    const int hg = RowOf(sheet, u"HG明朝L");
    ASSERT_GE(hg, 0);
    EXPECT_EQ(rows[static_cast<size_t>(hg)], std::u16string(u"HG明朝L\t") + kNone);
    EXPECT_EQ(SendMessageW(Control(sheet, 705), LB_GETCURSEL, 0, 0), 0);
    // The printer fonts offered: none first, then the factory table's.
    HWND fonts = Control(sheet, 709);
    EXPECT_EQ(SendMessageW(fonts, CB_GETCOUNT, 0, 0), FontSubCountDefaults() + 1);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

TEST_F(FontPage, ChosenPrinterFontsAreStoredOnApplyAndDefaultsComeFromTheFactoryTable) {
  RunDocument([&](HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kFontPage));
    Substitute(sheet, u"ＭＳ ゴシック", u"HG明朝L");
    Substitute(sheet, u"ＭＳ 明朝", kNone);
    Substitute(sheet, u"HGPゴシックB", u"HGPゴシックB");
    EXPECT_TRUE(PlatUiSheetChanged(sheet));
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
  });
  const auto stored = Stored();
  auto has = [&](const std::u16string& face, const std::u16string& printerFont) {
    for (const auto& p : stored)
      if (p.first == face) return p.second == printerFont;
    return false;
  };
  EXPECT_TRUE(has(u"ＭＳ ゴシック", u"HG明朝L"));
  EXPECT_TRUE(has(u"HGPゴシックB", u"HGPゴシックB"));
  EXPECT_TRUE(has(u"ＭＳ Ｐ明朝", u"HGP明朝L")) << "untouched rows stay";
  for (const auto& p : stored) {
    EXPECT_NE(p.first, u"ＭＳ 明朝") << "a row without a printer font is not stored";
    EXPECT_NE(p.second, kNone);
  }

  // The next sheet shows the stored pairs; restoring the defaults brings back
  // the factory's, which Cancel does not store.
  RunDocument([](HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kFontPage));
    EXPECT_EQ(Rows(sheet)[static_cast<size_t>(RowOf(sheet, u"ＭＳ ゴシック"))], u"ＭＳ ゴシック\tHG明朝L");
    ASSERT_TRUE(PlatUiClick(Control(sheet, 711)));
    EXPECT_EQ(Rows(sheet)[static_cast<size_t>(RowOf(sheet, u"ＭＳ ゴシック"))], u"ＭＳ ゴシック\tHGゴシックB");
    EXPECT_EQ(Rows(sheet)[static_cast<size_t>(RowOf(sheet, u"ＭＳ 明朝"))], u"ＭＳ 明朝\tHG明朝L");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
  EXPECT_EQ(Stored(), stored);
}

TEST_F(FontPage, TheSwitchAndRasterGraphicsDisableTheTable) {
  DriverDevmode out{};
  RunDocument(
      [](HWND sheet) {
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kFontPage));
        HWND use = Control(sheet, 701), table = Control(sheet, 705);
        EXPECT_EQ(SendMessageW(use, BM_GETCHECK, 0, 0), BST_CHECKED);
        ASSERT_TRUE(PlatUiClick(use));
        EXPECT_FALSE(IsWindowEnabled(table));
        EXPECT_FALSE(IsWindowEnabled(Control(sheet, 709)));
        EXPECT_EQ(SendMessageW(table, LB_GETCURSEL, 0, 0), LB_ERR);
        ASSERT_TRUE(PlatUiClick(use));
        EXPECT_TRUE(IsWindowEnabled(table));
        // Raster graphics: everything off and the switch shown unchecked.
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kImagePage));
        ASSERT_TRUE(PlatUiClick(Control(sheet, 612)));
        ASSERT_TRUE(PlatUiSheetSelect(sheet, kFontPage));
        EXPECT_FALSE(IsWindowEnabled(use));
        EXPECT_FALSE(IsWindowEnabled(table));
        EXPECT_EQ(SendMessageW(use, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.lpGraphicsMode, 1);
  EXPECT_EQ(out.base.FontUseFlg, 1) << "raster mode leaves the switch's value";
}

TEST_F(FontPage, WithoutPermissionBothPagesShowEveryInputDisabled) {
  const struct {
    int page;
    std::vector<int> ids;
  } pages[] = {
      {kImagePage, {602, 603, 604, 605, 606, 607, 608, 611, 612, 614, 615, 625, 630, 637, 640, 648, 163}},
      {kFontPage, {701, 705, 709, 711}},
  };
  DriverDevmode out{};
  const LONG r = RunDocument(
      [&](HWND sheet) {
        for (const auto& p : pages) {
          ASSERT_TRUE(PlatUiSheetSelect(sheet, p.page));
          for (int id : p.ids) {
            HWND c = Control(sheet, id);
            ASSERT_NE(c, nullptr) << id;
            EXPECT_FALSE(IsWindowEnabled(c)) << id;
          }
        }
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out, DM_COPY | DM_PROMPT | DM_NOPERMISSION);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_EQ(out.base.FontUseFlg, 1);
}

}  // namespace
