// Settings that come from outside (a DEVMODE file or an application's
// DEVMODE, a settings file) made on a printer with a finisher and a paper
// deck and used on one without: what they want of the missing units goes as
// the sheet shows it there, with a message, and the job, the summary, the
// preview, --explain and the sheet agree.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "settings/devmode.h"
#include "support/machine.h"
#include "support/road.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt_run.h"
#include "win/advapi32.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace {

using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

// A DEVMODE file with bytes patched: {offset, byte}.
void PatchFile(const std::string& path, const std::vector<std::pair<size_t, uint8_t>>& bytes) {
  std::string data = ReadWholeFile(path);
  for (auto [at, value] : bytes) data.at(at) = static_cast<char>(value);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

class OutsideSettings : public ::testing::Test {
 protected:
  // A page printed as an application prints it: a DC made on `printer` with
  // the DEVMODE of `dm` (reset with the one of `reset` when given), its job
  // into C:\`out`.
  std::string PrintThroughDc(const char16_t* printer, const std::string& dm, const std::string& reset,
                             const std::u16string& out) {
    return PrintDevmodeThroughDc(printer, ReadWholeFile(m.path(dm)), reset.empty() ? "" : ReadWholeFile(m.path(reset)),
                                 out);
  }
  // The same with the DEVMODEs' bytes (each buffer as large as its header says).
  std::string PrintDevmodeThroughDc(const char16_t* printer, const std::string& made, const std::string& again,
                                    const std::u16string& out) {
    return PrintOnDc(printer, reinterpret_cast<const DEVMODEW*>(made.data()), !again.empty(),
                     reinterpret_cast<const DEVMODEW*>(again.data()), out);
  }
  // The same with DEVMODEs that may be null (a DC made or reset without one).
  std::string PrintOnDc(const char16_t* printer, const DEVMODEW* made, bool reset, const DEVMODEW* again,
                        const std::u16string& out) {
    HDC dc = CreateDCW(u"WINSPOOL", printer, nullptr, made);
    if (!dc) return "no DC, error " + std::to_string(GetLastError());
    if (reset && ResetDCW(dc, again) != dc) return "no reset";
    const std::u16string path = u"C:\\" + out;
    DOCINFOW di{sizeof(DOCINFOW), u"Outside", path.c_str(), nullptr, 0};
    if (StartDocW(dc, &di) > 0) {
      StartPage(dc);
      TextOutW(dc, 300, 300, u"PAGE", 4);
      EndPage(dc);
      EndDoc(dc);
    }
    DeleteDC(dc);
    return ReadWholeFile(m.path("C/" + std::string(out.begin(), out.end())));
  }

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

// A library entry made on the printer with the finisher and the paper deck,
// imported on the one without: its summary, its job and its sheet agree, as
// this printer prints it.
TEST_F(OutsideSettings, ALibraryEntryOfOtherUnitsIsSummarisedAsItPrints) {
  ZtResult r = RunZt(m, {"settings", "export", "--printer", "F", "--yes", "--set", "Staple_Check=1", "--set",
                         "lpMediaSource=259", m.path("st.pvx")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunZt(m, {"library", "import", m.path("st.pvx"), "--printer", "P"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<ZtResult> used =
      RunZtAll(m, {{"summary", "--printer", "P", "--library", "st"},
                   {"summary", "--printer", "P", "--devmode", m.path("st.dm")},
                   {"print", "--printer", "P", "--library", "st", "-o", m.path("lib.prn"), m.path("page.txt")},
                   {"sheet", "--printer", "P", "--library", "st"}});
  for (const ZtResult& x : used) ASSERT_EQ(x.status, 0) << x.err;
  EXPECT_TRUE(Has(used[0].err, "ステープル : しない")) << "told in the driver's words: " << used[0].err;
  EXPECT_EQ(used[0].out, used[1].out);
  EXPECT_TRUE(Has(used[0].out, "給紙トレイ\t自動選択")) << used[0].out;
  const std::string job = ReadWholeFile(m.path("lib.prn"));
  EXPECT_TRUE(Has(job, "@PJL SET STAPLEPOSITION = OFF")) << job.substr(0, 2000);
  EXPECT_TRUE(Has(job, "@PJL SET PAPERTRAY = AUTO"));
  EXPECT_TRUE(Has(used[3].out, "  130 check \"ｽﾃｲﾌﾟﾙ(&S)\" off (disabled)")) << used[3].out;
}

// An application that hands its DEVMODE straight to CreateDC (or ResetDC),
// without DocumentProperties: the driver conforms it where it first sees it,
// so the job commands no unit the printer lacks; the printer with the units
// prints them.
TEST_F(OutsideSettings, ADevmodeHandedStraightToADcIsConformed) {
  ZtResult plain = RunZt(m, {"devmode", "--printer", "P", "-o", m.path("plain.dm")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  struct Way {
    const char16_t* printer;
    const char* dm;
    const char* reset;
    const char* staple;
  };
  for (const Way& w : {Way{u"P", "st.dm", "", "OFF"}, Way{u"P", "plain.dm", "st.dm", "OFF"},
                       Way{u"F", "st.dm", "", "LEFT"}}) {
    SCOPED_TRACE(std::string(w.dm) + " " + w.reset);
    const std::string job = PrintThroughDc(w.printer, w.dm, w.reset, u"dc.prn");
    EXPECT_TRUE(Has(job, std::string("@PJL SET STAPLEPOSITION = ") + w.staple + "\n")) << job.substr(0, 2000);
    EXPECT_EQ(Has(job, "@PJL SET PAPERTRAY = AUTO"), w.printer[0] == u'P');
  }
}

// An application that makes its DC without a DEVMODE prints with the
// printer's defaults, as most do: PRINTER_INFO_2 hands over the printer's
// default DEVMODE (here its stored default, which holds its installed
// units), the driver's DocumentProperties makes the same without one, and a
// DC made or reset without a DEVMODE takes it.
TEST_F(OutsideSettings, ADcWithoutADevmodeTakesThePrintersDefaults) {
  zt::Printer f;
  ASSERT_TRUE(f.Open("F"));
  DriverDevmode defaults{};
  ASSERT_EQ(zt::InstalledDocumentProperties(f.get(), &defaults.pub, nullptr), 1);
  DWORD needed = 0;
  GetPrinterW(f.get(), 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(f.get(), 2, info.data(), needed, &needed));
  const DEVMODEW* given = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
  ASSERT_NE(given, nullptr);
  ASSERT_EQ(size_t(given->dmSize) + given->dmDriverExtra, sizeof defaults);
  EXPECT_EQ(std::memcmp(given, &defaults, sizeof defaults), 0);

  const std::string job = PrintOnDc(u"F", &defaults.pub, false, nullptr, u"defaults.prn");
  EXPECT_TRUE(Has(job, "@PJL SET PAPERTRAY = AUTO\n")) << job.substr(0, 2000);
  EXPECT_EQ(PrintOnDc(u"F", nullptr, false, nullptr, u"none.prn"), job);
  // On this new printer that is the job of its stored default settings.
  std::vector<unsigned char> stored;
  ASSERT_TRUE(zt::StoredDefault(f.get(), stored));
  EXPECT_EQ(PrintOnDc(u"F", reinterpret_cast<const DEVMODEW*>(stored.data()), false, nullptr, u"stored.prn"), job);
  // Reset without one, a DC made with other settings (tray 4) prints the defaults.
  DriverDevmode tray4 = defaults;
  tray4.pub.dmDefaultSource = 259;
  ASSERT_TRUE(Has(PrintOnDc(u"F", &tray4.pub, false, nullptr, u"tray4.prn"), "@PJL SET PAPERTRAY = TRAY4\n"));
  EXPECT_EQ(PrintOnDc(u"F", &tray4.pub, true, nullptr, u"reset.prn"), job);
}

// The printer's stored default settings are its default DEVMODE of the print
// system: an application that makes (or resets) its DC without a DEVMODE
// prints them, as 'print' does, while --driver-defaults and the list of what
// differs from the defaults still start from the driver's own.
TEST_F(OutsideSettings, ADcWithoutADevmodePrintsTheStoredDefaults) {
  ZtResult r = RunZt(m, {"defaults", "--printer", "P", "--set", "Copies=3", "--set", "Duplex_Check=on", "--set",
                         "lpDuplex=長辺とじ"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<ZtResult> used =
      RunZtAll(m, {{"print", "--printer", "P", "-o", m.path("print.prn"), m.path("page.txt")},
                   {"devmode", "--printer", "P", "--driver-defaults", "-o", m.path("own.dm")},
                   {"defaults", "--printer", "P"}});
  for (const ZtResult& x : used) ASSERT_EQ(x.status, 0) << x.err;
  const std::string own = ReadWholeFile(m.path("own.dm"));
  ASSERT_EQ(own.size(), sizeof(DriverDevmode));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(own.data())->dmCopies, 1) << "the driver's own defaults";
  EXPECT_TRUE(Has(used[2].out, "(Copies): 3")) << used[2].out;

  const auto* driverDefaults = reinterpret_cast<const DEVMODEW*>(own.data());
  const std::string single = PrintOnDc(u"P", driverDefaults, false, nullptr, u"own.prn");
  EXPECT_TRUE(Has(single, "@PJL SET COPIES = 1\n")) << single.substr(0, 2000);
  for (const std::string& job : {ReadWholeFile(m.path("print.prn")), PrintOnDc(u"P", nullptr, false, nullptr, u"none.prn"),
                                 PrintOnDc(u"P", driverDefaults, true, nullptr, u"reset.prn")}) {
    EXPECT_TRUE(Has(job, "@PJL SET COPIES = 3\n")) << job.substr(0, 2000);
    EXPECT_TRUE(Has(job, "@PJL SET DUPLEX = ON\n")) << job.substr(0, 2000);
  }
  // PRINTER_INFO_2 hands over the stored default itself.
  zt::Printer p;
  ASSERT_TRUE(p.Open("P"));
  std::vector<unsigned char> stored;
  ASSERT_TRUE(zt::StoredDefault(p.get(), stored));
  EXPECT_TRUE(zttest::PrinterInfoDevmode(u"P") == std::string(stored.begin(), stored.end()));
}

// An application's DC prints a zoom fitted to another size of a user output
// paper than the printer keeps for it fitted again, as the printer's own
// choice of that paper fits it (the same sba): a DEVMODE of a printer that
// keeps another size, and the stored default settings (a DC made without a
// DEVMODE) after that user paper was sized anew.
TEST_F(OutsideSettings, ADcFitsAZoomFittedToAnotherSizeOfTheUserOutputPaperAgain) {
  auto sheet = [&](const char* printer, const std::string& script, const std::string& out) {
    const std::string path = m.path(out + ".txt");
    std::ofstream(path, std::ios::binary) << script << "ok\n";
    std::vector<std::string> args = {"sheet", "--printer", printer, "--script", path};
    if (out != "size") args.insert(args.end(), {"-o", m.path(out + ".dm")});
    const ZtResult r = RunZt(m, args);
    return r.status == 0 ? std::string() : r.err;
  };
  auto sba = [](const std::string& job) {
    const size_t at = job.find("\nsba ");
    return at == std::string::npos ? job.substr(0, 2000) : job.substr(at + 1, job.find(';', at) - at - 1);
  };
  ASSERT_EQ(sheet("F", zttest::SizeUserPaperLines(5, 300, 420, 114), "size"), "");
  ZtResult r = RunZt(m, {"devmode", "--printer", "F", "--set", "lpOutputPaper=517", "-o", m.path("other.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(sheet("P", "page 100\nselect 114 ユーザー定義用紙5\n", "own"), "");
  const std::string own = sba(PrintThroughDc(u"P", "own.dm", "", u"own.prn"));
  EXPECT_TRUE(Has(own, "sba 213 213 ")) << own;  // 71 %, onto 210 x 210 mm
  EXPECT_EQ(sba(PrintThroughDc(u"P", "other.dm", "", u"other.prn")), own);

  r = RunZt(m, {"defaults", "--printer", "P", "--set", "lpOutputPaper=517"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(sheet("P", zttest::SizeUserPaperLines(5, 150, 150, 114), "size"), "");
  ASSERT_EQ(sheet("P", "page 100\nselect 114 A4\nselect 114 ユーザー定義用紙5\n", "fresh"), "");
  const std::string fresh = sba(PrintThroughDc(u"P", "fresh.dm", "", u"fresh.prn"));
  EXPECT_TRUE(Has(fresh, "sba 153 153 ")) << fresh;  // 51 %, onto 150 x 150 mm
  EXPECT_EQ(sba(PrintOnDc(u"P", nullptr, false, nullptr, u"stored.prn")), fresh);
}

// A machine written by an earlier version kept the stored default settings
// only in the printer data: the first command on the printer makes them its
// default DEVMODE of the print system too, so applications print them. A new
// printer's, the driver's own defaults, are not written.
TEST_F(OutsideSettings, AnEarlierMachinesStoredDefaultsReachApplications) {
  ZtResult r = RunZt(m, {"defaults", "--printer", "P", "--set", "Copies=3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const char16_t key[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\P";
  auto kept = [&] {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    const bool there = RegQueryValueExW(k, u"Default DevMode", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(k);
    return there;
  };
  ASSERT_TRUE(kept());
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(k, u"Default DevMode"), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_TRUE(Has(PrintOnDc(u"P", nullptr, false, nullptr, u"before.prn"), "@PJL SET COPIES = 1\n"));

  r = RunZt(m, {"devmode", "--printer", "P", "-o", m.path("p.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(kept());
  const std::string job = PrintOnDc(u"P", nullptr, false, nullptr, u"after.prn");
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 3\n")) << job.substr(0, 2000);

  ASSERT_EQ(RunZt(m, {"install", "--printer", "N"}).status, 0);
  ASSERT_EQ(RunZt(m, {"print", "--printer", "N", "-o", m.path("n.prn"), m.path("page.txt")}).status, 0);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\N", 0,
                          KEY_READ, &k),
            ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(k, u"Default DevMode", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

// A printer has one set of default settings: one that an application sets
// with SetPrinterW (a DEVMODE of this driver) is what 'print', 'defaults',
// 'summary' and DeviceCapabilities then use, as a DC without a DEVMODE
// does, and the next store starts from it.
TEST_F(OutsideSettings, DefaultSettingsAnApplicationSetsAreThePrintersOnlyOnes) {
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "P", "--set", "Copies=2"}).status, 0);
  std::string dm = zttest::PrinterInfoDevmode(u"P");
  ASSERT_EQ(dm.size(), sizeof(DriverDevmode));
  reinterpret_cast<DEVMODEW*>(dm.data())->dmCopies = 9;
  ASSERT_TRUE(zttest::SetPrinterInfoDevmode(u"P", dm));
  std::vector<ZtResult> used =
      RunZtAll(m, {{"print", "--printer", "P", "-o", m.path("print.prn"), m.path("page.txt")},
                   {"defaults", "--printer", "P"},
                   {"summary", "--printer", "P"}});
  for (const ZtResult& x : used) ASSERT_EQ(x.status, 0) << x.err;
  EXPECT_TRUE(Has(ReadWholeFile(m.path("print.prn")), "@PJL SET COPIES = 9\n"));
  EXPECT_TRUE(Has(used[1].out, "(Copies): 9")) << used[1].out;
  EXPECT_TRUE(Has(used[2].out, "部数\t9\n")) << used[2].out;
  EXPECT_TRUE(zttest::StoredDevmode(u"P") == zttest::PrinterInfoDevmode(u"P")) << "one set, kept twice";

  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "P", "--set", "Duplex_Check=on"}).status, 0);
  std::string job = PrintOnDc(u"P", nullptr, false, nullptr, u"none.prn");
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 9\n")) << job.substr(0, 2000);
  EXPECT_TRUE(Has(job, "@PJL SET DUPLEX = ON\n")) << job.substr(0, 2000);
  EXPECT_EQ(RunZt(m, {"caps", "--printer", "P", "duplex"}).out, "2\n");

  // DeviceCapabilities answers a duplex an application turned off.
  ZtResult r = RunZt(m, {"devmode", "--printer", "P", "--set", "Duplex_Check=off", "-o", m.path("off.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(zttest::SetPrinterInfoDevmode(u"P", ReadWholeFile(m.path("off.dm"))));
  EXPECT_EQ(RunZt(m, {"caps", "--printer", "P", "duplex"}).out, "1\n");
  job = PrintOnDc(u"P", nullptr, false, nullptr, u"off.prn");
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 9\n")) << job.substr(0, 2000);
  EXPECT_TRUE(Has(job, "@PJL SET DUPLEX = OFF\n")) << job.substr(0, 2000);

  // One of another driver gives its public settings, as the driver takes them.
  DEVMODEW other{};
  other.dmSpecVersion = 0x401;
  other.dmSize = sizeof other;
  other.dmFields = DM_COPIES;
  other.dmCopies = 4;
  ASSERT_TRUE(zttest::SetPrinterInfoDevmode(u"P", std::string(reinterpret_cast<const char*>(&other), sizeof other)));
  r = RunZt(m, {"defaults", "--printer", "P"});
  EXPECT_TRUE(Has(r.out, "(Copies): 4")) << r.out << r.err;
  EXPECT_TRUE(zttest::StoredDevmode(u"P") == zttest::PrinterInfoDevmode(u"P"));
}

// The default settings the print system keeps for applications, damaged in
// any way, are put back from the stored default settings by the next command
// that starts from them, which says so; applications then print the stored
// defaults again.
TEST_F(OutsideSettings, DamagedDefaultSettingsOfThePrintSystemArePutBackAndSaid) {
  ZtResult r = RunZt(m, {"defaults", "--printer", "P", "--set", "Copies=2", "--set", "Duplex_Check=on"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string good = zttest::PrinterInfoDevmode(u"P");
  ASSERT_EQ(good.size(), sizeof(DriverDevmode));
  auto patched = [&](std::initializer_list<std::pair<size_t, char>> bytes) {
    std::string dm = good;
    for (auto [at, value] : bytes) dm.at(at) = value;
    return dm;
  };
  struct Kind {
    std::string value;
    DWORD type;
    std::vector<std::string> command;
  };
  const std::string job = m.path("job.prn");
  const Kind kinds[] = {
      {good.substr(0, 1000), REG_BINARY, {"print", "--printer", "P", "-o", job, m.path("page.txt")}},
      {"", REG_BINARY, {"print", "--printer", "P", "-o", job, m.path("page.txt")}},
      {good.substr(0, 10), REG_BINARY, {"defaults", "--printer", "P"}},
      {good.substr(0, 220), REG_BINARY, {"install", "--printer", "P"}},
      {good + good, REG_BINARY, {"summary", "--printer", "P"}},
      {good + "x", REG_BINARY, {"devmode", "--printer", "P", "-o", m.path("p.dm")}},
      {patched({{440, 'X'}}), REG_BINARY, {"caps", "--printer", "P", "duplex"}},  // its signature
      {std::string(good.size(), '\x5A'), REG_BINARY, {"library", "save", "--printer", "P", "entry"}},
      {patched({{68, 0}, {69, 0}}), REG_BINARY, {"settings", "export", "--printer", "P", m.path("p.pvx")}},
      {good, REG_SZ, {"sheet", "--printer", "P"}},
      {good.substr(0, 4), REG_DWORD, {"print", "--printer", "P", "-o", job, m.path("page.txt")}},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\P", 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.command[0] + ", " + std::to_string(k.value.size()) + " bytes of type " + std::to_string(k.type));
    ASSERT_EQ(RegSetValueExW(key, u"Default DevMode", 0, k.type, reinterpret_cast<const BYTE*>(k.value.data()),
                             static_cast<DWORD>(k.value.size())),
              ERROR_SUCCESS);
    if (&k == kinds) {
      EXPECT_TRUE(Has(RunZt(m, {"printers"}).out, "\tdamaged: the default settings the print system keeps of it "
                                                     "for applications are no DEVMODE of this driver"));
    }
    r = RunZt(m, k.command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "zt735 " + k.command[0] + ": the default settings the print system keeps of \"P\" for "
                           "applications were damaged (they were no DEVMODE of this driver) and are put back from its "
                           "stored default settings\n"))
        << r.err;
    EXPECT_TRUE(zttest::PrinterInfoDevmode(u"P") == good);
    const std::string printed = PrintOnDc(u"P", nullptr, false, nullptr, u"none.prn");
    EXPECT_TRUE(Has(printed, "@PJL SET COPIES = 2\n")) << printed.substr(0, 2000);
    EXPECT_TRUE(Has(printed, "@PJL SET DUPLEX = ON\n"));
  }
  RegCloseKey(key);
}

// Stored default settings deleted from the printer data come back from the
// print system's copy at the next 'install', installed units and all, and
// the install says so.
TEST_F(OutsideSettings, MissingStoredDefaultSettingsComeBackFromThePrintSystemsCopy) {
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "F", "--set", "Copies=3"}).status, 0);
  const std::string kept = zttest::StoredDevmode(u"F");
  ASSERT_EQ(kept.size(), sizeof(DriverDevmode));
  zt::Printer f;
  ASSERT_TRUE(f.Open("F", true));
  ASSERT_EQ(DeletePrinterDataW(f.get(), const_cast<LPWSTR>(u"TAMOR NT")), DWORD(ERROR_SUCCESS));
  f.Close();
  ZtResult r = RunZt(m, {"install", "--printer", "F"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "zt735 install: the stored default settings of \"F\" were missing and are put back from "
                         "the copy the print system keeps for applications\n"))
      << r.err;
  EXPECT_TRUE(zttest::StoredDevmode(u"F") == kept) << "its copies, its finisher and its paper deck";
  EXPECT_TRUE(zttest::PrinterInfoDevmode(u"F") == kept);
}

// Every rule of the units is looked at, not only the first that holds: a
// Z-fold of labels from the manual feed tray (which a rule of the paper
// types prohibits first) made on a saddle finisher with the Z-folder, used
// on one without it, does not Z-fold.
TEST_F(OutsideSettings, AZFoldIsNotPrintedWithoutTheZFolder) {
  for (auto [printer, zfold] : {std::pair{"Z", "3"}, {"S", "1"}}) {
    ASSERT_EQ(RunZt(m, {"install", "--printer", printer}).status, 0);
    ZtResult r = RunZt(m, {"defaults", "--printer", printer, "--set", "lpOutputUnit=3", "--set",
                           std::string("lpPunchZFold=") + zfold});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  ZtResult r = RunZt(m, {"devmode", "--printer", "Z", "--yes", "--set", "POD_Check=1", "--set",
                         "CenterFinish_Check=1", "--set", "lpCenterFinish=5", "-o", m.path("z.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The manual feed tray (dmDefaultSource and its copy) with labels (lpMediaType 7).
  PatchFile(m.path("z.dm"), {{88, 4}, {89, 0}, {1543, 4}, {1544, 0}, {1576, 7}});
  r = RunZt(m, {"print", "--printer", "S", "--devmode", m.path("z.dm"), "-o", m.path("z.prn"), m.path("page.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "z.dm: ")) << "told";
  for (const std::string& job : {ReadWholeFile(m.path("z.prn")), PrintThroughDc(u"S", "z.dm", "", u"zdc.prn")}) {
    EXPECT_TRUE(Has(job, "@PJL SET FOLD = ")) << job.substr(0, 2000);
    EXPECT_FALSE(Has(job, "@PJL SET FOLD = ZFOLD")) << job.substr(0, 2000);
  }
  EXPECT_TRUE(Has(PrintThroughDc(u"Z", "z.dm", "", u"zz.prn"), "@PJL SET FOLD = ZFOLD"));
}

// The Setup page's centre finishing, which this model's Setup page does not
// hold: refused by --set, and a DEVMODE or settings file that carries it
// prints no fold or stitch on a printer without a finisher, told.
TEST_F(OutsideSettings, TheSetupPagesCentreFinishingNoPageOffersPrintsNothing) {
  ZtResult r = RunZt(m, {"print", "--printer", "P", "--set", "Set_CenterFinish_Check=1", "-o", m.path("cf.prn")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "Set_CenterFinish_Check cannot be set: this model's Setup page has no centre finishing"))
      << r.err;
  ASSERT_EQ(RunZt(m, {"devmode", "--printer", "P", "-o", m.path("cf.dm")}).status, 0);
  PatchFile(m.path("cf.dm"), {{1569, 1}, {2102, 3}});  // Set_CenterFinish_Check, lpCenterFinish: fold, stitch, trim
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "P", m.path("cf.pvx")}).status, 0);
  std::string file = ReadWholeFile(m.path("cf.pvx"));
  const size_t at = file.find("Set_CenterFinish_Check=0");
  ASSERT_NE(at, std::string::npos);
  file[at + std::string("Set_CenterFinish_Check=").size()] = '1';
  std::ofstream(m.path("cf.pvx"), std::ios::binary | std::ios::trunc) << file;
  r = RunZt(m, {"settings", "import", "--printer", "P", m.path("cf.pvx"), "-o", m.path("cfpvx.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "cf.pvx: Set_CenterFinish_Check from 1 to 0")) << r.err;
  for (const char* dm : {"cf.dm", "cfpvx.dm"}) {
    SCOPED_TRACE(dm);
    r = RunZt(m, {"print", "--printer", "P", "--devmode", m.path(dm), "-o", m.path("cf.prn"), m.path("page.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    if (std::string(dm) == "cf.dm") {
      EXPECT_TRUE(Has(r.err, "cf.dm: Set_CenterFinish_Check from 1 to 0")) << r.err;
    }
    for (const std::string& job : {ReadWholeFile(m.path("cf.prn")), PrintThroughDc(u"P", dm, "", u"cfdc.prn")})
      for (const char* line : {"@PJL SET FOLD = OFF\n", "@PJL SET STITCH = OFF\n", "@PJL SET TRIM = OFF\n"})
        EXPECT_TRUE(Has(job, line)) << line << job.substr(0, 2000);
  }
}

}  // namespace

// Whatever DEVMODE an application hands to CreateDC or ResetDC (one of only
// the public fields, another driver's, a damaged one), the DC takes it as
// DrvDocumentProperties does: its settings merged where they hold values the
// driver offers, conformed to the printer's units.
TEST_F(OutsideSettings, AnyDevmodeHandedToADcIsMergedAndConformed) {
  // Only the public fields: tray 4 of the paper deck, copies and orientation.
  auto publicOnly = [](SHORT source, SHORT copies, SHORT orientation) {
    DEVMODEW d{};
    d.dmSpecVersion = 0x401;
    d.dmSize = sizeof(DEVMODEW);
    d.dmFields = DM_DEFAULTSOURCE | DM_COPIES | DM_ORIENTATION;
    d.dmDefaultSource = source;
    d.dmCopies = copies;
    d.dmOrientation = orientation;
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
  };
  static_assert(sizeof(DEVMODEW) == 220);
  struct Case {
    const char* what;
    std::string dm;
    const char* lines;  // expected, one after the other
  };
  const std::string own = ReadWholeFile(m.path("st.dm"));
  ASSERT_EQ(own.size(), sizeof(DriverDevmode));
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string d = own;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  auto extra = [&](WORD n) {  // dmDriverExtra n, the buffer as large as that says
    std::string d = patched(offsetof(DEVMODEW, dmDriverExtra), std::string(reinterpret_cast<const char*>(&n), 2));
    d.resize(sizeof(DEVMODEW) + n, '\x5A');
    return d;
  };
  const size_t priv = sizeof(DEVMODEW), privSize = sizeof(DriverDevmode) - priv;
  std::string random(privSize, '\0');
  for (size_t i = 0; i < privSize; ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
  const char* kTray4Conformed = "@PJL SET COPIES = 1\n@PJL SET PAPERTRAY = AUTO\n";
  const Case cases[] = {
      {"public only, tray 4", publicOnly(259, 2, DMORIENT_PORTRAIT), "@PJL SET COPIES = 2\n@PJL SET PAPERTRAY = AUTO\n"},
      {"copies 0", publicOnly(7, 0, DMORIENT_PORTRAIT), "@PJL SET COPIES = 1\n"},
      {"copies -5", publicOnly(7, -5, DMORIENT_PORTRAIT), "@PJL SET COPIES = 1\n"},
      {"copies 32767", publicOnly(7, 32767, DMORIENT_PORTRAIT), "@PJL SET COPIES = 1\n"},
      {"orientation -1", publicOnly(7, 1, -1), "@PJL SET ORIENTATION = PORTRAIT\n"},
      {"orientation 7", publicOnly(7, 1, 7), "@PJL SET ORIENTATION = PORTRAIT\n"},
      {"spec version 1", patched(offsetof(DEVMODEW, dmSpecVersion), std::string("\x01\x00", 2)), kTray4Conformed},
      {"another driver version", patched(offsetof(DEVMODEW, dmDriverVersion), std::string("\x01\x02", 2)),
       kTray4Conformed},
      {"no private part", extra(0), kTray4Conformed},
      {"a private part of 10 bytes", extra(10), kTray4Conformed},
      {"a private part of 65535 bytes", extra(0xFFFF), kTray4Conformed},
      {"a random private part", patched(priv, random), kTray4Conformed},
      {"a private part of 0xFF", patched(priv, std::string(privSize, '\xFF')), kTray4Conformed},
      {"a private part of zeros", patched(priv, std::string(privSize, '\0')), kTray4Conformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool reset : {false, true}) {
      const std::string job = reset ? PrintDevmodeThroughDc(u"P", ReadWholeFile(m.path("st.dm")), c.dm, u"any.prn")
                                    : PrintDevmodeThroughDc(u"P", c.dm, "", u"any.prn");
      std::string lines;
      for (const char* key : {"@PJL SET COPIES = ", "@PJL SET ORIENTATION = ", "@PJL SET PAPERTRAY = "}) {
        const size_t at = job.find(key);
        if (at != std::string::npos && Has(c.lines, key)) lines += job.substr(at, job.find('\n', at) + 1 - at);
      }
      EXPECT_EQ(lines, c.lines) << (reset ? "ResetDC" : "CreateDC") << "\n" << job.substr(0, 1500);
    }
  }
  // On the printer with the paper deck, tray 4 stays.
  EXPECT_TRUE(Has(PrintDevmodeThroughDc(u"F", publicOnly(259, 1, 1), "", u"f.prn"), "@PJL SET PAPERTRAY = TRAY4\n"));
}
