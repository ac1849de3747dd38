// Text alignment of the DC and the enumeration of installed font families.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "win/wingdi.h"

namespace {

// The box of the non-white pixels of a memory DC.
RECT InkBox(HDC dc, int w, int h) {
  // The box starts inside out, with left and top at the far edges and right and bottom at -1, so a
  // blank bitmap gives left > right. Callers test left < right to learn whether anything was
  // drawn.
  RECT r{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        // Right and bottom lie one past the last ink pixel: a single dark pixel at (10, 20) gives
        // the box 10, 20, 11, 21.
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// Draws the same four letters at the point (150, 100) under three alignments, and judges each by
// where the ink lies relative to that point. The tolerances leave room for the blank space a glyph
// carries beside its strokes.
TEST(GdiText, AlignmentMovesTheTextAroundItsPoint) {
  constexpr int W = 300, H = 120;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), W, H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  SelectObject(dc, bm);
  // A negative height asks for a character height of 40 pixels rather than a cell height.
  HFONT font = CreateFontW(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
  SIZE ext{};
  ASSERT_TRUE(GetTextExtentPointW(dc, u"HHHH", 4, &ext));

  struct Case {
    UINT align;
    bool centred, above;
  } cases[] = {{TA_LEFT | TA_TOP, false, false}, {TA_CENTER | TA_BOTTOM, true, true}, {TA_RIGHT | TA_BOTTOM, false, true}};
  for (const Case& c : cases) {
    // Each case needs a white bitmap, since InkBox would otherwise include the ink of the case
    // before.
    PatBlt(dc, 0, 0, W, H, WHITENESS);
    SetTextAlign(dc, c.align);
    ASSERT_TRUE(TextOutW(dc, 150, 100, u"HHHH", 4));
    RECT ink = InkBox(dc, W, H);
    ASSERT_LT(ink.left, ink.right) << c.align;
    // The centred case has to be tested first: TA_CENTER is 6 and TA_RIGHT is 2, so the mask test
    // in the next branch is true for centred text as well.
    if (c.centred) {
      EXPECT_NEAR((ink.left + ink.right) / 2, 150, 3);
    } else if (c.align & TA_RIGHT) {
      // Since ink.right is exclusive, 151 lets the ink reach column 150 at most, while the lower
      // bound of 144 stops the text from drifting left.
      EXPECT_LE(ink.right, 151);
      EXPECT_GE(ink.right, 150 - 6);
    } else {
      EXPECT_GE(ink.left, 150);
    }
    if (c.above)
      EXPECT_LE(ink.bottom, 101) << c.align;
    else
      EXPECT_GE(ink.top, 100) << c.align;
  }
  EXPECT_EQ(SetTextAlign(nullptr, TA_LEFT), static_cast<UINT>(GDI_ERROR));
  // The DC goes first, because a bitmap cannot be deleted while it is still selected into one.
  DeleteDC(dc);
  DeleteObject(bm);
  DeleteObject(font);
}

// Japanese text in a face without Japanese glyphs borrows each glyph from an
// installed face that has it: the ink of "日本" in a Latin face is the ink
// the Japanese face draws, not two missing-glyph boxes; Latin letters stay
// the Latin face's own.
TEST(GdiText, GlyphsAFaceLacksComeFromAFaceThatHasThem) {
  constexpr int W = 400, H = 120;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), W, H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  SelectObject(dc, bm);
  SetBkMode(dc, TRANSPARENT);
  // The ink box of `text` drawn in `face` at the left of the bitmap.
  auto ink = [&](const char16_t* face, const char16_t* text, int n, SIZE* extent) {
    // Each call makes and removes its own font, so the two faces are compared under equal
    // settings. The extent has to be taken before the old font is selected back.
    HFONT font = CreateFontW(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    PatBlt(dc, 0, 0, W, H, WHITENESS);
    EXPECT_TRUE(TextOutW(dc, 10, 10, text, n));
    if (extent) GetTextExtentPointW(dc, text, n, extent);
    SelectObject(dc, old);
    DeleteObject(font);
    return InkBox(dc, W, H);
  };
  SIZE lentExtent{}, ownExtent{};
  const RECT lent = ink(u"DejaVu Sans", u"日本", 2, &lentExtent);
  const RECT own = ink(u"IPAGothic", u"日本", 2, &ownExtent);
  ASSERT_LT(own.left, own.right) << "the Japanese face draws the text";
  ASSERT_LT(lent.left, lent.right);
  // Sizes are compared rather than positions, with one pixel of slack. Two missing-glyph boxes
  // would be unlikely to match the Japanese face in width, height and advance together.
  EXPECT_NEAR(lent.right - lent.left, own.right - own.left, 1);
  EXPECT_NEAR(lent.bottom - lent.top, own.bottom - own.top, 1);
  EXPECT_NEAR(lentExtent.cx, ownExtent.cx, 1) << "the advance is the lending face's";
  // Mixed text: the Latin letters keep the Latin face's width.
  SIZE latin{}, mixed{};
  ink(u"DejaVu Sans", u"Ab", 2, &latin);
  ink(u"DejaVu Sans", u"Ab日本", 4, &mixed);
  // The advances must add up: "Ab" in its own face plus the two borrowed glyphs. Moving the whole
  // string to the lending face would change the Latin share of the sum.
  EXPECT_NEAR(mixed.cx, latin.cx + lentExtent.cx, 2);
  DeleteDC(dc);
  DeleteObject(bm);
}

TEST(GdiText, FontFamiliesAreEnumeratedAsTrueTypeFaces) {
  struct Seen {
    int calls = 0;
    bool dejavu = false;
    DWORD type = 0;
  } all, one, stop;
  // A lambda without captures converts to the plain function pointer the call takes, so its
  // results travel through the LPARAM as a pointer to Seen.
  auto proc = [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM ctx) -> int {
    auto* s = reinterpret_cast<Seen*>(ctx);
    ++s->calls;
    if (std::u16string(lf->lfFaceName) == u"DejaVu Sans") {
      s->dejavu = true;
      s->type = type;
      EXPECT_EQ(tm->tmCharSet, lf->lfCharSet);
    }
    return 1;
  };
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, proc, reinterpret_cast<LPARAM>(&all)), 1);
  EXPECT_TRUE(all.dejavu);
  EXPECT_EQ(all.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  // The name is given in lower case and still finds "DejaVu Sans", so family names match without
  // regard to case.
  EXPECT_EQ(EnumFontFamiliesW(nullptr, u"dejavu sans", proc, reinterpret_cast<LPARAM>(&one)), 1);
  EXPECT_EQ(one.calls, 1) << "a name gives that family only";
  // An unknown family is no failure: the call still answers 1 and the callback does not run, which
  // is why the reused counter stays at 1.
  EXPECT_EQ(EnumFontFamiliesW(nullptr, u"No Such Face", proc, reinterpret_cast<LPARAM>(&one)), 1);
  EXPECT_EQ(one.calls, 1);
  auto first = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM ctx) -> int {
    ++reinterpret_cast<Seen*>(ctx)->calls;
    return 0;
  };
  // The enumeration returns the callback's last answer, here 0 from the first family.
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, first, reinterpret_cast<LPARAM>(&stop)), 0);
  EXPECT_EQ(stop.calls, 1) << "a zero answer stops the enumeration";
}

}  // namespace
