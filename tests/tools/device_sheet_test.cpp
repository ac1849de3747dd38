// zt735 sheet --device as a user runs it: a finisher installed on the
// Options page is kept with --store, then stapling is answered by caps and
// offered by the document sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "support/road.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

TEST(DeviceSheetCommand, AFinisherInstalledOnTheOptionsPageLetsJobsStaple) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  auto script = [&](const std::string& name, const std::string& text) {
    const std::string path = m.root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  const std::string install = script("device.txt", "page ｵﾌﾟｼｮﾝ\nselect 804 フィニッシャー\nok\n");
  const std::string staple = script("staple.txt", "check 130 on\nok\n");

  EXPECT_EQ(RunZt(m, {"caps", "--printer", "ZD", "staple"}).out, "0\n");
  EXPECT_EQ(RunZt(m, {"sheet", "--printer", "ZD", "--script", staple}).status, 1) << "no unit that staples";

  // Without --store the device sheet keeps nothing.
  ZtResult tried = RunZt(m, {"sheet", "--device", "--printer", "ZD", "--script", install});
  ASSERT_EQ(tried.status, 0) << tried.err;
  EXPECT_EQ(RunZt(m, {"caps", "--printer", "ZD", "staple"}).out, "0\n");

  // The printer's default DEVMODE of the print system (kept since its
  // defaults were changed) becomes what the sheet stores.
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "Copies=2"}).status, 0);
  ZtResult kept = RunZt(m, {"sheet", "--device", "--store", "--printer", "ZD", "--script", install});
  ASSERT_EQ(kept.status, 0) << kept.err;
  zt::Printer p;
  std::vector<unsigned char> stored;
  ASSERT_TRUE(p.Open("ZD") && zt::StoredDefault(p.get(), stored));
  EXPECT_TRUE(zttest::PrinterInfoDevmode(u"ZD") == std::string(stored.begin(), stored.end()));
  EXPECT_EQ(RunZt(m, {"caps", "--printer", "ZD", "staple"}).out, "1\n");
  ZtResult stapled = RunZt(m, {"sheet", "--printer", "ZD", "--script", staple});
  EXPECT_EQ(stapled.status, 0) << stapled.err;
}

}  // namespace
