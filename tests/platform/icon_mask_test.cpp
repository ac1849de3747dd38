// Icons of the resource module carry their mask: drawn directly or from an
// image list, they leave the background around the figure.
#include <gtest/gtest.h>

#include "support/driverdir.h"
#include "support/machine.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/user32.h"
#include "win/wingdi.h"

namespace {

TEST(MaskedIcons, DrawnDirectlyAndFromAnImageListKeepTheBackground) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  HMODULE m = LoadLibraryW(u"ZT735SR1.DLL");
  ASSERT_NE(m, nullptr);
  HICON icon = LoadIconW(m, MAKEINTRESOURCEW(14000));
  ASSERT_NE(icon, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(80, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 80, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(dc, &all, green);

  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  HIMAGELIST list = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
  ASSERT_TRUE(ImageList_Draw(list, 0, dc, 40, 0, ILD_NORMAL));
  for (int x : {0, 40}) {
    // The icon of an inserted sheet: a cyan sheet framed in black, clear
    // around it.
    EXPECT_EQ(GetPixel(dc, x + 0, 0), RGB(0, 160, 0)) << x;
    EXPECT_EQ(GetPixel(dc, x + 31, 31), RGB(0, 160, 0)) << x;
    int frame = 0, sheet = 0;
    for (int py = 0; py < 32; ++py)
      for (int px = 0; px < 32; ++px) {
        frame += GetPixel(dc, x + px, py) == RGB(0, 0, 0);
        sheet += GetPixel(dc, x + px, py) == RGB(0, 255, 255);
      }
    EXPECT_GT(frame, 0) << x;
    EXPECT_GT(sheet, 0) << x;
  }
  EXPECT_EQ(GetPixel(dc, 8, 8), GetPixel(dc, 48, 8));
  ImageList_Destroy(list);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteObject(green);
  DeleteDC(dc);
  FreeLibrary(m);
}

}  // namespace
