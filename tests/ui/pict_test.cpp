// Bitmap pictures over static controls: placement, clipping to an update
// rectangle, masks and overlays; and the grey-level processing of the
// image-quality picture.
#include <gtest/gtest.h>

#include <vector>

#include "settings/strres.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "win/kernel32.h"
#include "win/platdraw.h"
#include "win/platui.h"

namespace zttest {
namespace {

class PictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    ASSERT_TRUE(InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
    module = StrDllLoad();
    ASSERT_NE(module, nullptr);
    parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    control = CreateWindowExW(0, u"Static", u"", WS_CHILD, 20, 10, 40, 40, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent && control);
  }
  void TearDown() override {
    DestroyWindow(parent);
    StrDllUnload();
  }
  template <typename Fn>
  std::vector<PLAT_DRAWOP> Blits(Fn draw) {
    PlatDrawTraceStart();
    draw();
    PlatDrawTraceStop();
    std::vector<PLAT_DRAWOP> out;
    for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
      PLAT_DRAWOP op{};
      PlatDrawTraceEntry(i, &op);
      if (op.kind == PLAT_DRAW_BLIT) out.push_back(op);
    }
    return out;
  }

  TempMachine machine;
  HMODULE module = nullptr;
  HWND parent = nullptr, control = nullptr;
};

TEST_F(PictTest, PaintsAtTheControlThroughTheMaskAndOverlay) {
  HGLOBAL pict = PictCreate(module, parent, control, 15010, 15014, 15014, RGB(255, 0, 0), 3, -2);
  ASSERT_NE(pict, nullptr);
  auto* p = static_cast<PictControl*>(GlobalLock(pict));
  EXPECT_EQ(p->left, 23);
  EXPECT_EQ(p->top, 8);
  GlobalUnlock(pict);
  const std::vector<PLAT_DRAWOP> blits = Blits([&] { PictPaint(pict, nullptr); });
  ASSERT_EQ(blits.size(), 3u);
  EXPECT_EQ(blits[0].rop, static_cast<DWORD>(SRCAND));
  EXPECT_EQ(blits[0].bitmapId, 15014u);
  EXPECT_EQ(blits[1].rop, static_cast<DWORD>(SRCPAINT));
  EXPECT_EQ(blits[1].bitmapId, 15010u);
  EXPECT_EQ(blits[2].rop, 0xE20746u);
  EXPECT_EQ(blits[1].rect.left, 23);
  EXPECT_EQ(blits[1].rect.top, 8);
  PictDestroy(pict);
  EXPECT_EQ(PictCreate(module, parent, control, 0, 15014, 0, 0, 0, 0), nullptr);
}

TEST_F(PictTest, ClipsToTheUpdateRectangle) {
  HGLOBAL pict = PictCreate(module, parent, control, 15010, 0, 0, 0, 0, 0);  // 16 x 16 at (20, 10)
  ASSERT_NE(pict, nullptr);
  struct Case {
    RECT update;
    bool drawn;
    LONG left, width;
  } cases[] = {
      {{28, 0, 200, 100}, true, 28, 8},   // half out on the left: from source column 8
      {{0, 0, 30, 100}, true, 20, 10},    // cut on the right
      {{22, 0, 30, 100}, true, 22, 8},    // inside on both sides
      {{40, 0, 200, 100}, false, 0, 0},   // wholly to the right of it
      {{0, 0, 200, 5}, false, 0, 0},      // wholly below it
  };
  for (const Case& c : cases) {
    const std::vector<PLAT_DRAWOP> blits = Blits([&] { PictPaint(pict, &c.update); });
    ASSERT_EQ(blits.size(), c.drawn ? 1u : 0u) << c.update.left;
    if (!c.drawn) continue;
    EXPECT_EQ(blits[0].rop, static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(blits[0].rect.left, c.left);
    EXPECT_EQ(blits[0].rect.right - blits[0].rect.left, c.width);
  }
  PictDestroy(pict);
}

TEST_F(PictTest, MaskedBlitLeavesTheBackground) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateBitmap(40, 40, 1, 32, nullptr);
  SelectObject(dc, target);
  RECT all{0, 0, 40, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(dc, &all, green);
  PreviewBlitMasked(dc, 4, 4, 15051, 15050);  // a punch hole, 7 x 7
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 128, 0)) << "the corner outside the round hole";
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(128, 128, 128)) << "the hole itself";
  DeleteObject(green);
  DeleteDC(dc);
  DeleteObject(target);
  ReleaseDC(nullptr, screen);
}

TEST_F(PictTest, ComposeReplacesThePicturesAndDrawsThemGrey) {
  HGLOBAL pict = PictCreate(module, parent, control, 11202, 0, 0, 0, 0, 0);
  ASSERT_NE(pict, nullptr);
  const PictToneParams unchanged{0, 0, 0, 0};
  const std::vector<PLAT_DRAWOP> blits = Blits([&] { PictComposeDib(pict, nullptr, &unchanged, 11204); });
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].rect.left, 20);
  EXPECT_EQ(blits[0].rect.top, 10);
  auto* p = static_cast<PictControl*>(GlobalLock(pict));
  EXPECT_EQ(PlatBitmapResourceId(p->image), 11204u);
  EXPECT_EQ(PlatBitmapResourceId(p->mask), 11205u);
  BITMAP sample{};
  GetObjectW(p->image, sizeof sample, &sample);
  GlobalUnlock(pict);
  EXPECT_EQ(blits[0].rect.right - blits[0].rect.left, sample.bmWidth);
  // Without a tone, a halftone or a screen the sample keeps its greys: its
  // grey frame, the white sky and the land printed all in black.
  HDC dc = GetDC(parent);
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(dc, 30, 14), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 30, 75), RGB(0, 0, 0));
  ReleaseDC(parent, dc);
  PictComposeDib(pict, nullptr, nullptr, 11204);  // no parameters: nothing happens
  PictDestroy(pict);
}

TEST(PictGrey, ToneTablesAndHalftones) {
  // The tone tables run through their fixed points; level 0 has none.
  EXPECT_EQ(PictToneTable(0), nullptr);
  EXPECT_EQ(PictToneTable(3), nullptr);
  const struct {
    int level;
    uint8_t at0, at64, at128, at192;
  } tones[] = {{-2, 75, 123, 168, 204}, {-1, 45, 98, 152, 201}, {1, 0, 37, 102, 183}, {2, 0, 18, 73, 166}};
  for (const auto& t : tones) {
    const uint8_t* table = PictToneTable(t.level);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], t.at0);
    EXPECT_EQ(table[64], t.at64);
    EXPECT_EQ(table[128], t.at128);
    EXPECT_EQ(table[192], t.at192);
    EXPECT_EQ(table[255], 255);
  }

  // The screen lightens the cells of a checkerboard by 100, at most to 255.
  std::vector<uint8_t> g(16, 200);
  PictScreen(g.data(), 4, 4);
  EXPECT_EQ(g[0], 255);
  EXPECT_EQ(g[1], 200);
  EXPECT_EQ(g[4], 200);
  EXPECT_EQ(g[5], 255);

  // Ordered dither: each value becomes its darker or its lighter neighbour.
  std::vector<uint8_t> d(16, 128);
  PictOrderedDither(d.data(), 4, 4, 3);
  // t = 16 x 128 / 255 = 8: darker below entries 15, 11, 9, 12, 10, 14, 16, 13.
  const uint8_t kDark = (7 * 128 + 5) / 10, kLight = (13 * 128 + 5) / 10;
  const uint8_t expected[16] = {kDark, kDark, kLight, kLight, kLight, kDark, kLight, kDark,
                                kLight, kDark, kLight, kDark, kDark, kLight, kDark, kLight};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d[i], expected[i]) << i;

  // Error diffusion keeps the mean: a flat grey gives both neighbours, and no
  // error leaves the picture's edges.
  std::vector<uint8_t> e(64, 128);
  ASSERT_TRUE(PictErrorDiffuse(e.data(), 8, 8));
  int dark = 0;
  for (uint8_t v : e) {
    EXPECT_TRUE(v == kDark || v == kLight) << int(v);
    dark += v == kDark;
  }
  EXPECT_GT(dark, 8);
  EXPECT_LT(dark, 56);
  EXPECT_EQ(e[0], kDark) << "128 + 0 is at most 128";
}

}  // namespace
}  // namespace zttest
