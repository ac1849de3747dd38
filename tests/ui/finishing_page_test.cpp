// The Finishing page in a real document sheet, driven as a user does:
// finishing chosen and printed, the chapter list typed and checked, image
// save refused without its identity, the order list following the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_sheet_fixture.h"

namespace {

constexpr int kFinishingPage = 2;

class FinishingPage : public zttest::PageSheetTest {
 protected:
  void SetUp() override {
    PageSheetTest::SetUp();
    if (HasFatalFailure()) return;
    // The saddle-stitch finisher and the punch unit are installed.
    DriverDevmode dm = Built();
    dm.ext.lpOutputUnit = 3;
    dm.ext.lpPunchZFold = 2;
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, reinterpret_cast<LPBYTE>(&dm),
                              kDmTotalSize),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // Opens the Finishing page with bookbinding finishing switched on (the
  // solver's notice that the Setup page's layout goes off is confirmed).
  static void OpenWithFinishing(HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kFinishingPage));
    PlatUiQueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 301)));
    ASSERT_TRUE(Checked(sheet, 301));
  }
  static std::vector<std::u16string> Captions() {
    std::vector<std::u16string> out;
    for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i) {
      PLATUI_MSGBOX box{};
      PlatUiMessageBox(i, &box);
      out.push_back(std::u16string(box.caption) + u"|" + box.text);
    }
    return out;
  }
};

// Z-fold, staples and holes chosen as the page offers them; what the page
// shows at OK is what the job header asks the finisher for.
TEST_F(FinishingPage, FinishingChosenOnThePageIsPrintedInTheJobHeader) {
  DriverDevmode out{};
  std::u16string shownStaple, shownPunch;
  const LONG r = RunDocument(
      [&](HWND sheet) {
        OpenWithFinishing(sheet);
        // Each step's change of other settings is confirmed.
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 317)));
        // Folding with a punch unit fitted offers only the Z-fold.
        EXPECT_EQ(Items(Control(sheet, 318)), (std::vector<std::u16string>{u"しない", u"Z折り"}));
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(Choose(Control(sheet, 318), u"Z折り"));
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 319)));
        HWND staple = Control(sheet, 320);
        ASSERT_TRUE(IsWindowEnabled(staple));
        ASSERT_TRUE(Choose(staple, u"上2か所")) << testing::PrintToString(Items(staple));
        EXPECT_EQ(Text(staple), u"上2か所");
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 321)));
        HWND punch = Control(sheet, 322);
        ASSERT_TRUE(Choose(punch, Items(punch).back().c_str()));
        for (int id : {301, 317, 319, 321}) EXPECT_TRUE(Checked(sheet, id)) << id;
        shownStaple = Text(staple);
        shownPunch = Text(punch);
        EXPECT_TRUE(PlatUiSheetChanged(sheet));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  ASSERT_EQ(r, CPSUI_OK);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  EXPECT_EQ(out.ext.POD_Check, 1);
  EXPECT_EQ(out.ext.POD_Staple_Check, 1);
  EXPECT_EQ(out.ext.POD_Punch_Check, 1);
  EXPECT_EQ(out.ext.CenterFinish_Check, 1);
  EXPECT_FALSE(shownPunch.empty());

  // The staple positions by the names the page shows.
  const struct {
    const char16_t* shown;
    const char* pjl;
  } kStaples[] = {{u"左上1か所", "LEFT"}, {u"右上1か所", "RIGHT"}, {u"左2か所", "LEFT2"},
                  {u"上2か所", "TOP2"},   {u"右2か所", "RIGHT2"}};
  std::string staple;
  for (const auto& s : kStaples)
    if (shownStaple == s.shown) staple = s.pjl;
  ASSERT_FALSE(staple.empty());
  const std::string job = Print(out);
  const std::string header = job.substr(0, job.find("@PJL ENTER LANGUAGE"));
  for (const std::string line : {"@PJL SET STAPLEPOSITION = " + staple + "\n", std::string("@PJL SET FOLD = ZFOLD\n")})
    EXPECT_NE(header.find(line), std::string::npos) << line << header;
  EXPECT_NE(header.find("@PJL SET PUNCH = "), std::string::npos) << header;
  EXPECT_EQ(header.find("@PJL SET PUNCH = OFF"), std::string::npos) << header;
}

}  // namespace
