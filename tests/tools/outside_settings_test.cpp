// Settings that come from outside (a DEVMODE file or an application's
// DEVMODE, a settings file) made on a printer with a finisher and a paper
// deck and used on one without: what they want of the missing units goes as
// the sheet shows it there, with a message, and the job, the summary, the
// preview, --explain and the sheet agree.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "settings/devmode.h"
#include "support/machine.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt_run.h"

namespace {

using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

class OutsideSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* printer : {"F", "P"}) ASSERT_EQ(RunZt(m, {"install", "--printer", printer}).status, 0);
    ZtResult r = RunZt(m, {"defaults", "--printer", "F", "--set", "lpOutputUnit=2", "--set", "lpSourceUnit=3"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunZt(m, {"devmode", "--printer", "F", "--yes", "--set", "Staple_Check=1", "--set", "lpMediaSource=259", "-o",
                  m.path("st.dm")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ofstream(m.path("page.txt")) << "page\ntext 300 300 STAPLED\n";
  }
  zttest::TempMachine m{false};
};

TEST_F(OutsideSettings, AFinishersDevmodeIsShownAsTheSheetShowsItWithoutOne) {
  const std::vector<ZtResult> r =
      RunZtAll(m, {{"print", "--printer", "P", "--devmode", m.path("st.dm"), "-o", m.path("st.prn"), m.path("page.txt")},
                   {"print", "--printer", "P", "--set", "Sort_Check=0", "-o", m.path("plain.prn"), m.path("page.txt")},
                   {"devmode", "--printer", "P", "--devmode", m.path("st.dm"), "--explain"},
                   {"summary", "--printer", "P", "--devmode", m.path("st.dm")},
                   {"summary", "--printer", "P", "--set", "Sort_Check=0"},
                   {"preview", "--printer", "P", "--layout", "--devmode", m.path("st.dm"), "-o", m.path("st.png")},
                   {"preview", "--printer", "P", "--layout", "--set", "Sort_Check=0", "-o", m.path("plain.png")},
                   {"sheet", "--printer", "P", "--devmode", m.path("st.dm")}});
  for (const ZtResult& x : r) ASSERT_EQ(x.status, 0) << x.err;
  // Told, and printed as the sheet shows it: no staple, the automatic tray.
  for (const char* told : {"st.dm: ステープル (Staple_Check) from する to しない, as the sheet shows it on this printer",
                           "st.dm: 給紙トレイ (lpMediaSource) from トレイ4 to 自動選択"})
    EXPECT_TRUE(Has(r[0].err, told)) << r[0].err;
  const std::string job = ReadWholeFile(m.path("st.prn"));
  EXPECT_TRUE(Has(job, "@PJL SET STAPLEPOSITION = OFF")) << job.substr(0, 2000);
  EXPECT_TRUE(Has(job, "@PJL SET PAPERTRAY = AUTO"));
  // The stapling turned sorting off on the finisher's printer; with that the
  // job, the summary and the picture are those of the printer's own settings.
  EXPECT_EQ(job, ReadWholeFile(m.path("plain.prn")));
  EXPECT_FALSE(Has(r[2].out, "Staple_Check")) << r[2].out;
  EXPECT_FALSE(Has(r[2].out, "lpMediaSource")) << r[2].out;
  EXPECT_EQ(r[3].out, r[4].out);
  EXPECT_EQ(ReadWholeFile(m.path("st.png")), ReadWholeFile(m.path("plain.png")));
  EXPECT_TRUE(Has(r[7].out, "  130 check \"ｽﾃｲﾌﾟﾙ(&S)\" off (disabled)")) << r[7].out;
}

// The driver's own DrvDocumentProperties takes an application's DEVMODE of
// this driver the same way: no unit's setting where the unit is missing.
TEST_F(OutsideSettings, DocumentPropertiesLeaveNoSettingOfAMissingUnit) {
  const std::string file = ReadWholeFile(m.path("st.dm"));
  ASSERT_EQ(file.size(), sizeof(DriverDevmode));
  DriverDevmode in{}, out{};
  std::memcpy(&in, file.data(), sizeof in);
  ASSERT_EQ(in.ext.Staple_Check, 1);
  zt::Printer p;
  ASSERT_TRUE(p.Open("P"));
  ASSERT_EQ(zt::InstalledDocumentProperties(p.get(), &out.pub, &in.pub), 1);
  EXPECT_EQ(out.ext.Staple_Check, 0);
  EXPECT_EQ(out.ext.lpOutputUnit, 1) << "the printer's installed options";
  EXPECT_EQ(out.pub.dmDefaultSource, 7) << "the automatic tray in place of tray 4";
  // On the printer with the units they stay.
  zt::Printer f;
  ASSERT_TRUE(f.Open("F"));
  ASSERT_EQ(zt::InstalledDocumentProperties(f.get(), &out.pub, &in.pub), 1);
  EXPECT_EQ(out.ext.Staple_Check, 1);
}

// A settings file with tray 4 of the paper deck, read on a printer without
// it: the automatic tray, told; the summary says the same.
TEST_F(OutsideSettings, ASettingsFileOfAMissingTrayIsShownAsTheSheetShowsIt) {
  ZtResult r = RunZt(m, {"settings", "export", "--printer", "F", "--set", "lpMediaSource=259", m.path("tray4.pvx")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunZt(m, {"settings", "import", "--printer", "P", m.path("tray4.pvx"), "-o", m.path("tray4.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "tray4.pvx: 給紙トレイ (lpMediaSource) from トレイ4 to 自動選択")) << r.err;
  const std::vector<ZtResult> used =
      RunZtAll(m, {{"summary", "--printer", "P", "--devmode", m.path("tray4.dm"), "--tab", "0"},
                   {"print", "--printer", "P", "--devmode", m.path("tray4.dm"), "-o", m.path("tray4.prn"),
                    m.path("page.txt")}});
  for (const ZtResult& x : used) ASSERT_EQ(x.status, 0) << x.err;
  EXPECT_TRUE(Has(used[0].out, "給紙トレイ\t自動選択")) << used[0].out;
  EXPECT_TRUE(Has(ReadWholeFile(m.path("tray4.prn")), "@PJL SET PAPERTRAY = AUTO"));
}

}  // namespace
