// Module resources: strings, bitmaps, icons and cursors from a module's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/gdiobj.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/resource.h"
#include "win/user32.h"

namespace {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zttest::InstallModule("ZTTESTRES.DLL", u"ZTTESTRES.DLL"));
    module_ = LoadLibraryW((zttest::DriverDirWin() + u"ZTTESTRES.DLL").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  zttest::TempMachine machine_;
  HMODULE module_ = nullptr;
};

TEST_F(ResourceTest, LoadStringCopiesCutsAndPointsIntoTheModule) {
  WCHAR buf[8];
  EXPECT_EQ(LoadStringW(module_, 20000, buf, 8), 5);
  EXPECT_EQ(std::u16string(buf), u"first");
  EXPECT_EQ(LoadStringW(module_, 20000, buf, 4), 3);  // cut to the buffer, terminated
  EXPECT_EQ(std::u16string(buf), u"fir");
  buf[0] = u'x';
  EXPECT_EQ(LoadStringW(module_, 12345, buf, 8), 0);  // missing
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(LoadStringW(nullptr, 20000, buf, 8), 0);

  const WCHAR* direct = nullptr;
  EXPECT_EQ(LoadStringW(module_, 64000, reinterpret_cast<LPWSTR>(&direct), 0), 4);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(std::u16string(direct, 4), u"last");
}

TEST_F(ResourceTest, BitmapsAreNewObjectsAndDamagedOnesAreRefused) {
  HBITMAP a = LoadBitmapW(module_, MAKEINTRESOURCEW(100));
  HBITMAP b = LoadBitmapW(module_, MAKEINTRESOURCEW(100));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  auto* bm = plat::GdiFindAs<plat::BitmapObject>(a, plat::GdiKind::Bitmap);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(bm->picture.width, 2);
  EXPECT_EQ(bm->picture.height, 2);
  EXPECT_EQ(bm->picture.Pixel(0, 0), 0xFF0000u);  // bottom-up rows: the top-left is red
  EXPECT_EQ(bm->picture.Pixel(1, 1), 0xFFFFFFu);

  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(101)), nullptr);  // more pixels than bytes
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(102)), nullptr);  // no header
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(LoadBitmapW(module_, u"NAMED"), nullptr);
  plat::GdiRemove(a);
  plat::GdiRemove(b);
}

// A row whose bytes the module makes when first asked for is asked of the
// module as it is loaded; one it cannot make is refused as out of memory.
TEST_F(ResourceTest, APictureMadeWhenFirstAskedForComesFromTheModule) {
  auto makes = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module_, "TestResMakes")));
  ASSERT_NE(makes, nullptr);
  const int before = makes();
  HBITMAP a = LoadBitmapW(module_, MAKEINTRESOURCEW(103));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(makes(), before + 1);
  auto* bm = plat::GdiFindAs<plat::BitmapObject>(a, plat::GdiKind::Bitmap);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(bm->picture.Pixel(0, 0), 0xFF0000u);
  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(104)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  plat::GdiRemove(a);
}

TEST_F(ResourceTest, IconsAndCursorsAreShared) {
  HICON i1 = LoadIconW(module_, MAKEINTRESOURCEW(100));
  ASSERT_NE(i1, nullptr);
  EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(100)), i1);
  EXPECT_TRUE(DestroyIcon(i1));  // a shared icon stays
  EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(100)), i1);
  EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(101)), nullptr);
  EXPECT_EQ(LoadCursorW(module_, MAKEINTRESOURCEW(100)), nullptr);  // an icon is no cursor

  HICON sys = LoadIconW(nullptr, IDI_EXCLAMATION);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, IDI_WARNING), sys);
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(5)), nullptr);
}

TEST(ResourceModule, TheResourceModuleCarriesItsTextsAndPictures) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  HMODULE m = LoadLibraryW(u"ZT735SR1.DLL");  // by name, from the driver directory
  ASSERT_NE(m, nullptr);
  WCHAR buf[64];
  EXPECT_GT(LoadStringW(m, 21110, buf, 64), 0);
  HBITMAP bmp = LoadBitmapW(m, MAKEINTRESOURCEW(10000));
  ASSERT_NE(bmp, nullptr);
  auto* obj = plat::GdiFindAs<plat::BitmapObject>(bmp, plat::GdiKind::Bitmap);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->picture.height, 24);  // fits a 25-pixel list item
  plat::GdiRemove(bmp);
  EXPECT_NE(LoadIconW(m, MAKEINTRESOURCEW(14000)), nullptr);

  // Every text is one the driver can show (an id it asks for, shorter than
  // 1000 units, no id twice) and every picture is a sound DIB of the size its
  // row gives (pictures are drawn when first asked for).
  auto table = reinterpret_cast<PLAT_RESOURCE_TABLE_PROC>(
      reinterpret_cast<void (*)()>(GetProcAddress(m, PLAT_RESOURCE_TABLE_EXPORT)));
  ASSERT_NE(table, nullptr);
  DWORD count = 0;
  const PLAT_RESOURCE* rows = table(&count);
  std::set<std::pair<DWORD, DWORD>> seen;
  for (DWORD i = 0; i < count; ++i) {
    EXPECT_TRUE(seen.insert({rows[i].type, rows[i].id}).second) << rows[i].id;
    const PLAT_RESOURCE* r = PlatFindResource(m, rows[i].type, rows[i].id);
    ASSERT_NE(r, nullptr) << rows[i].id;
    ASSERT_NE(r->data, nullptr) << rows[i].id;
    EXPECT_EQ(r->size, rows[i].size) << rows[i].id;
    if (rows[i].type == PLAT_RT_STRING) {
      EXPECT_GE(rows[i].id, 20000u);
      EXPECT_LE(rows[i].id, 64000u);
      EXPECT_GT(rows[i].size, 0u) << rows[i].id;
      EXPECT_LT(rows[i].size / 2, 1000u) << rows[i].id;
    } else if (rows[i].type == PLAT_RT_ICON || rows[i].type == PLAT_RT_CURSOR) {
      // An icon or a cursor is a DIB of twice its height: the picture, then its mask.
      std::vector<uint8_t> copy(static_cast<const uint8_t*>(r->data), static_cast<const uint8_t*>(r->data) + r->size);
      int32_t h = 0;
      std::memcpy(&h, copy.data() + 8, 4);
      h /= 2;
      std::memcpy(copy.data() + 8, &h, 4);
      plat::DibPicture pic;
      EXPECT_TRUE(pic.Parse(copy.data(), copy.size())) << rows[i].id;
    } else {
      plat::DibPicture pic;
      EXPECT_TRUE(pic.Parse(r->data, r->size)) << rows[i].id;
    }
  }
  EXPECT_NE(LoadCursorW(m, MAKEINTRESOURCEW(11000)), nullptr);
  FreeLibrary(m);
}

// A picture is flat when it is one colour, or when it is in colour and what
// stands out from its field (the colour of its top left corner, or where an
// icon is clear) is a box of one colour, framed or not, over half its canvas
// or more: a filled rectangle says nothing. A picture of black and white
// alone is a mask, the silhouette of its image, which for a sheet is a box.
bool IsFlatFill(const std::vector<uint32_t>& px, const std::vector<bool>& clear, int w, int h) {
  const uint32_t field = px[0];
  auto out = [&](int x, int y) { return !clear[y * w + x] && px[y * w + x] != field; };
  int left = w, top = h, right = -1, bottom = -1;
  std::set<uint32_t> colours;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (clear[y * w + x]) continue;
      colours.insert(px[y * w + x]);
      if (!out(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (colours.size() < 2 || right < 0) return true;
  const bool mask = std::all_of(colours.begin(), colours.end(),
                                [](uint32_t c) { return (c & 0xFFFFFF) == 0 || (c & 0xFFFFFF) == 0xFFFFFF; });
  if (mask || 2 * (right - left + 1) * (bottom - top + 1) < w * h) return false;
  std::set<uint32_t> frame, inner;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (!out(x, y)) return false;  // a shape, not a box
      const bool edge = x == left || x == right || y == top || y == bottom;
      (edge ? frame : inner).insert(px[y * w + x]);
    }
  return frame.size() <= 1 && inner.size() <= 1;
}

// No picture of the resource module is a flat fill standing in for a
// drawing: each bitmap, icon and cursor draws what its place shows. (The
// border images are black throughout on purpose: drawn over their masks they
// leave the masks' lines black and add nothing.)
TEST(ResourceModule, EveryPictureIsADrawingNotAFlatFill) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  HMODULE m = LoadLibraryW(u"ZT735SR1.DLL");
  ASSERT_NE(m, nullptr);
  auto table = reinterpret_cast<PLAT_RESOURCE_TABLE_PROC>(
      reinterpret_cast<void (*)()>(GetProcAddress(m, PLAT_RESOURCE_TABLE_EXPORT)));
  ASSERT_NE(table, nullptr);
  DWORD count = 0;
  const PLAT_RESOURCE* rows = table(&count);
  const std::set<DWORD> kBlackOverMasks = {15240, 15241, 15242, 15243};
  int pictures = 0;
  for (DWORD i = 0; i < count; ++i) {
    if (rows[i].type == PLAT_RT_STRING || kBlackOverMasks.count(rows[i].id)) continue;
    const PLAT_RESOURCE* r = PlatFindResource(m, rows[i].type, rows[i].id);
    ASSERT_NE(r, nullptr) << rows[i].id;
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(r->data), static_cast<const uint8_t*>(r->data) + r->size);
    const bool masked = rows[i].type != PLAT_RT_BITMAP;
    int32_t h = 0;
    std::memcpy(&h, copy.data() + 8, 4);
    if (masked) h /= 2, std::memcpy(copy.data() + 8, &h, 4);
    plat::DibPicture pic;
    ASSERT_TRUE(pic.Parse(copy.data(), copy.size())) << rows[i].id;
    const int w = pic.width;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    std::vector<bool> clear(px.size(), false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * w + x] = pic.Pixel(x, y);
    if (masked) {  // the AND mask after the picture: 1 where the icon is clear
      const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4, start = r->size - stride * h;
      const auto* bits = static_cast<const uint8_t*>(r->data) + start;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) clear[y * w + x] = bits[(h - 1 - y) * stride + x / 8] & (0x80 >> (x % 8));
    }
    EXPECT_FALSE(IsFlatFill(px, clear, w, h)) << "picture " << rows[i].id << " (" << w << " x " << h << ")";
    ++pictures;
  }
  EXPECT_GT(pictures, 400);
  FreeLibrary(m);
}

}  // namespace
