// The view radios of the pages with the preview pictures: a click turns the
// picture from the paper to the machine and back and checks the radio, every
// page shows the view the last one chose, and the DEVMODE keeps it.
#include <gtest/gtest.h>

#include <string>

#include "page_sheet_fixture.h"
#include "ui/ids/pages.h"
#include "win/wingdi.h"

namespace {

class ViewRadios : public zttest::PageSheetTest {
 protected:
  // The layout picture of the current page as last drawn, once the page
  // painted what was invalidated (with `all`, everything).
  static std::string Picture(HWND sheet, bool all) {
    HWND preview = Control(sheet, kIdcLayoutPreview);
    if (all) PlatUiPaint(Page(sheet));
    else UpdateWindow(preview);
    RECT rc{};
    GetClientRect(preview, &rc);
    HDC dc = GetDC(preview);
    std::string pixels;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        pixels.append(reinterpret_cast<const char*>(&c), sizeof c);
      }
    ReleaseDC(preview, dc);
    return pixels;
  }
};

TEST_F(ViewRadios, EveryPreviewPageTurnsTheViewForAllOfThem) {
  // Setup, Cover, Finishing, Form, Watermark and Image, then Setup again.
  constexpr int kPages[] = {0, 1, 2, 3, 4, 5, 0};
  int view = kIdcViewPaper;
  DriverDevmode out{};
  const LONG r = RunDocument(
      [&](HWND sheet) {
        for (int page : kPages) {
          SCOPED_TRACE(testing::Message() << "page " << page);
          if (PlatUiSheetCurrentPage(sheet) != page) {
            ASSERT_TRUE(PlatUiSheetSelect(sheet, page));
          }
          EXPECT_TRUE(Checked(sheet, view)) << "the page does not show the view chosen last";
          const std::string before = Picture(sheet, true);
          ASSERT_NE(before.find_first_not_of('\0'), std::string::npos) << "no picture";
          // What a click on the other radio tells the page; the page itself
          // checks it (the radio is not clicked here).
          view = view == kIdcViewPaper ? kIdcViewMachine : kIdcViewPaper;
          SendMessageW(Page(sheet), WM_COMMAND, MAKEWPARAM(view, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(sheet, view)));
          EXPECT_TRUE(Checked(sheet, view));
          EXPECT_TRUE(Picture(sheet, false) != before) << "the picture did not turn";
        }
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_EQ(view, kIdcViewMachine);
  EXPECT_EQ(out.ext.option131Choice, 2) << "the DEVMODE keeps the machine view";
}

}  // namespace
