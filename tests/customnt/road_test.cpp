// The graphics module on the platform's printer DC: its entry, the signature
// check, and the command records a document leaves at the spooler (no output
// hook, so the port holds every record exactly as the module wrote it).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kmsettings.h"
#include "base/pdev.h"
#include "customnt/ztddigfx/ztddigfx.h"
#include "settings/devmode_default.h"
#include "spool/splrecord.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "customnt/port_text.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace {

// The version must be at least 0x20000 and the buffer must hold a whole DRVENABLEDATA; the cases
// miss one of the two at a time. 0x1FFFF is one below the limit with a full buffer, and the other
// two pair the right version with too few bytes. The 12 byte case is short only where a pointer
// takes eight bytes.
TEST(EnableDriver, RefusesOldEnginesAndShortBuffers) {
  struct Case {
    ULONG version, cj;
  } cases[] = {{0x1FFFF, sizeof(DRVENABLEDATA)}, {0x20000, sizeof(DRVENABLEDATA) - 1}, {0x20000, 12}};
  for (const Case& c : cases) {
    DRVENABLEDATA ded;
    // A recognisable fill makes a write visible: a refused call that still stored a version would
    // change the first byte, the one compared below.
    std::memset(&ded, 0xAB, sizeof ded);
    EngSetLastError(0);
    EXPECT_FALSE(DrvEnableDriver(c.version, c.cj, &ded)) << c.version << " " << c.cj;
    EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_BAD_DRIVER_LEVEL));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&ded)[0], 0xAB) << "the buffer stays untouched";
  }
  DRVENABLEDATA ded{};
  ASSERT_TRUE(DrvEnableDriver(0x20000, sizeof ded, &ded));
  EXPECT_EQ(ded.iDriverVersion, 0x20000u);
  // Fatal, because the loop below reads 24 entries of the table.
  ASSERT_EQ(ded.c, 24u);
  // Compared place by place, so moving an entry in the module's table fails here even when the set
  // of functions stays the same.
  const ULONG order[] = {0, 7, 1, 2, 3, 4, 35, 34, 33, 32, 57, 58, 24, 25, 19, 18, 20, 14, 15, 16, 23, 37, 12, 13};
  for (ULONG i = 0; i < 24; ++i) {
    EXPECT_EQ(ded.pdrvfn[i].iFunc, order[i]) << i;
    EXPECT_NE(ded.pdrvfn[i].pfn, nullptr);
  }
}

// One record as the spooler received it: command, section (SECTION), payload (DATA).
struct Rec {
  int cmd;
  int section;
  std::string data;
};

// Splits a port that holds raw records; fails the test on a malformed one.
std::vector<Rec> SplitRecords(const std::string& bytes) {
  std::vector<Rec> recs;
  size_t at = 0;
  // Fewer than four bytes left cannot hold a record's head: the loop ends there, and the
  // comparison of `at` with the size after it reports the leftover.
  while (at + 4 <= bytes.size()) {
    int cmd = static_cast<uint8_t>(bytes[at]);
    // The length of a record that is its head alone; the branches below replace it for the longer
    // kinds.
    size_t len = 4;
    Rec r{cmd, 0, ""};
    if (cmd == SPL_CMD_OPEN) {
      len = SPL_OPEN_SIZE;
    } else if (cmd == SPL_CMD_SECTION) {
      len = SPL_SECTION_SIZE;
      r.section = static_cast<uint8_t>(bytes[at + 4]);
    } else if (cmd == SPL_CMD_DATA) {
      // The payload length stands low byte first: 0x2C 0x01 gives 0x2C | 0x100 = 300, so the next
      // record begins 304 bytes on.
      size_t n = static_cast<uint8_t>(bytes[at + 2]) | static_cast<uint8_t>(bytes[at + 3]) << 8;
      EXPECT_GE(n, 1u);
      len = 4 + n;
      r.data = bytes.substr(at + 4, n);
    }
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_LE(at + len, bytes.size()) << "a truncated record";
    recs.push_back(r);
    at += len;
  }
  EXPECT_EQ(at, bytes.size());
  return recs;
}

// Control records in order, "D" for a run of DATA records.
std::string Shape(const std::vector<Rec>& recs) {
  std::string s;
  for (const Rec& r : recs) {
    std::string t = r.cmd == SPL_CMD_OPEN      ? "O"
                    : r.cmd == SPL_CMD_SECTION ? "S" + std::to_string(r.section)
                    : r.cmd == SPL_CMD_DATA    ? "D"
                    : r.cmd == SPL_CMD_OUTPUT  ? "U"
                    : r.cmd == SPL_CMD_CLOSE   ? "C"
                                               : "I";
    // "D" is the only token that ends in that letter, so the last character tells whether a run is
    // open. Open, section 1, data, data, section 2 becomes "O S1 D S2".
    if (t == "D" && s.size() >= 1 && s.back() == 'D') continue;
    s += (s.empty() ? "" : " ") + t;
  }
  return s;
}

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = zttest::AddDriverPrinter(u"ZD road", port_, &dm_);
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when the handle is still null.
    if (printer_) ClosePrinter(printer_);
  }
  std::string Port() { return zttest::MachineFile(port_); }
  HDC Dc() { return CreateDCW(u"WINSPOOL", u"ZD road", nullptr, &dm_.pub); }

  // As a member it exists before SetUp and outlives TearDown, so the printer is closed while the
  // machine still stands.
  zttest::TempMachine machine_;
  const WCHAR* port_ = u"C:\\PORTS\\road.prn";
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
};

// Sections 1 and 5 frame the job and appear even without pages, then with no data; 2, 3 and 4
// repeat for each page. Three pages thus give 1 + 3 * 3 + 1 = 11 sections.
TEST_F(Road, EveryPageMakesItsSectionsAndAnEmptyDocumentNone) {
  struct Case {
    int pages;
    const char* shape;
  } cases[] = {
      {0, "O S1 S5 U C"},
      {1, "O S1 D S2 D S3 D S4 D S5 U C"},
      {3, "O S1 D S2 D S3 D S4 D S2 D S3 D S4 D S2 D S3 D S4 D S5 U C"},
  };
  for (const Case& c : cases) {
    char host[4096];
    // All cases share one port, so the last case's output is removed before the next job is read
    // back.
    std::remove(std::string(host, PlatMapPath(port_, host, sizeof host)).c_str());
    HDC dc = Dc();
    ASSERT_NE(dc, nullptr) << "error " << GetLastError();
    DOCINFOW di{sizeof di, u"road", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &di), 0);
    for (int p = 0; p < c.pages; ++p) {
      ASSERT_GT(StartPage(dc), 0);
      EXPECT_TRUE(Rectangle(dc, 100, 100, 400, 400));
      ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::vector<Rec> recs = SplitRecords(Port());
    EXPECT_EQ(Shape(recs), c.shape) << c.pages << " page(s)";
    int ejects = 0;
    // The whole payload must match, so the eject counts only when it fills a DATA record of its
    // own.
    for (const Rec& r : recs) ejects += r.data == "prn;\n";
    EXPECT_EQ(ejects, c.pages);
  }
}

TEST_F(Road, ABrokenSignatureFailsEveryCall) {
  HDC dc = Dc();
  ASSERT_NE(dc, nullptr);
  DRVENABLEDATA ded{};
  ASSERT_TRUE(DrvEnableDriver(0x20000, sizeof ded, &ded));
  // Looks entries up by index, so this test does not depend on the table's order.
  auto fn = [&](ULONG index) {
    for (ULONG i = 0; i < ded.c; ++i)
      if (ded.pdrvfn[i].iFunc == index) return reinterpret_cast<void*>(ded.pdrvfn[i].pfn);
    return static_cast<void*>(nullptr);
  };
  HSURF patterns[HS_DDI_MAX] = {};
  GDIINFO gdi{};
  DEVINFO devinfo{};
  auto enable = reinterpret_cast<PFN_DrvEnablePDEV>(fn(INDEX_DrvEnablePDEV));
  // Enabled directly, not through the DC, so that the test holds the PDEV pointer and can damage
  // its signature.
  DHPDEV dh = enable(&dm_.pub, nullptr, HS_DDI_MAX, patterns, sizeof gdi, reinterpret_cast<ULONG*>(&gdi),
                     sizeof devinfo, &devinfo, nullptr, const_cast<LPWSTR>(u"ZD road"), printer_);
  ASSERT_NE(dh, nullptr);
  EXPECT_EQ(gdi.ulTechnology, static_cast<ULONG>(DT_RASPRINTER));
  EXPECT_EQ(devinfo.lfDefaultFont.lfCharSet, SHIFTJIS_CHARSET);
  PDEV* pdev = reinterpret_cast<PDEV*>(dh);
  pdev->signature2 = 0;  // the second signature, just before the DEVMODE
  // A hand-made device surface: the calls that take a surface can reach the damaged PDEV through
  // dhpdev.
  SURFOBJ so{};
  so.dhpdev = dh;
  so.iType = STYPE_DEVICE;
  EngSetLastError(0);
  EXPECT_EQ(reinterpret_cast<PFN_DrvEnableSurface>(fn(INDEX_DrvEnableSurface))(dh), nullptr);
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // Cleared again, or the error left by DrvEnableSurface would satisfy the check after
  // DrvStartDoc.
  EngSetLastError(0);
  EXPECT_FALSE(reinterpret_cast<PFN_DrvStartDoc>(fn(INDEX_DrvStartDoc))(&so, nullptr, 1));
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(reinterpret_cast<PFN_DrvStartPage>(fn(INDEX_DrvStartPage))(&so));
  EXPECT_FALSE(reinterpret_cast<PFN_DrvSendPage>(fn(INDEX_DrvSendPage))(&so));
  EXPECT_EQ(reinterpret_cast<PFN_DrvEscape>(fn(INDEX_DrvEscape))(&so, 0x1000, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(reinterpret_cast<PFN_DrvDitherColor>(fn(INDEX_DrvDitherColor))(dh, 0, 0, nullptr), 0u);
  EXPECT_FALSE(reinterpret_cast<PFN_DrvEndDoc>(fn(INDEX_DrvEndDoc))(&so, 0));
  // Restored before the release, so that DrvDisablePDEV gets an intact PDEV.
  pdev->signature2 = kPdevSignature;
  reinterpret_cast<PFN_DrvDisablePDEV>(fn(INDEX_DrvDisablePDEV))(dh);
  DeleteDC(dc);
}

TEST_F(Road, AJobWhoseSpoolerWriteFailsStopsAndSaysSo) {
  // The port's folder is a file: the spooler cannot take the job's data.
  char host[4096];
  std::string blocker(host, PlatMapPath(u"C:\\PORTS", host, sizeof host));
  std::filesystem::create_directories(std::filesystem::path(blocker).parent_path());
  // Whatever already stands at that path has to go first, since a file cannot be created over a
  // folder.
  std::filesystem::remove_all(blocker);
  // The temporary stream closes at the end of the statement, so the file is in place before the DC
  // is created.
  std::ofstream(blocker) << "not a folder";
  HDC dc = Dc();
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof di, u"road", nullptr, nullptr, 0};
  // The job and its first page still start; the refusal shows only at EndPage, and the calls after
  // it must keep failing.
  ASSERT_GT(StartDocW(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_LE(EndPage(dc), 0) << "the page's data was refused";
  EXPECT_LE(StartPage(dc), 0) << "no page starts after output failed";
  EXPECT_LE(EndDoc(dc), 0);
  DeleteDC(dc);
}

}  // namespace
