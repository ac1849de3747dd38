// DrvDeviceCapabilities: the constants, the DEVMODE-based answers, the
// option lists and the paper list applications see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "settings/option_engine.h"
#include "settings/paper.h"
#include "ui/entry_fixture.h"

namespace {

using zttest::EntryTest;
using zttest::ForeignDevmode;

constexpr DWORD kNo = static_cast<DWORD>(-1);

class DevCapsTest : public EntryTest {
 protected:
  DWORD Caps(WORD index, void* out = nullptr, DEVMODEW* dm = nullptr) {
    return DrvDeviceCapabilities(printer, name, index, out, dm);
  }
  // The answer's entries: a count query, then the call with a buffer.
  template <typename T>
  std::vector<T> List(WORD index, size_t perEntry = 1) {
    DWORD n = Caps(index);
    EXPECT_NE(n, kNo);
    if (n == kNo) return {};
    std::vector<T> out(n * perEntry + 1);
    EXPECT_EQ(Caps(index, out.data()), n);
    out.resize(n * perEntry);
    return out;
  }
};

TEST_F(DevCapsTest, Constants) {
  const DriverDevmode stored = Built();
  struct Case {
    WORD index;
    DWORD answer;
  } cases[] = {
      {0, kNo},
      {DC_FIELDS, stored.pub.dmFields},
      {DC_DUPLEX, static_cast<DWORD>(stored.pub.dmDuplex)},
      {DC_SIZE, 220},
      {DC_EXTRA, 2395},
      {DC_VERSION, 0x401},
      {DC_DRIVER, 0x4300},
      {DC_FILEDEPENDENCIES, 0},
      {DC_TRUETYPE, static_cast<DWORD>(stored.pub.dmTTOption)},
      {DC_ORIENTATION, 90},
      {DC_COPIES, 9999},
      {DC_BINADJUST, kNo},
      {DC_EMF_COMPLIANT, 1},
      {DC_DATATYPE_PRODUCED, kNo},
      {DC_COLLATE, kNo},
      {DC_MANUFACTURER, kNo},
      {DC_MODEL, kNo},
      {DC_PERSONALITY, 1},
      {DC_PRINTRATE, 85},
      {DC_PRINTRATEUNIT, PRINTRATEUNIT_PPM},
      {DC_PRINTERMEM, kNo},
      {DC_MEDIAREADY, kNo},
      {DC_STAPLE, 0},
      {DC_PRINTRATEPPM, 85},
      {DC_COLORDEVICE, 0},
      {DC_NUP, 6},
      {34, kNo},
  };
  for (const Case& c : cases) EXPECT_EQ(Caps(c.index), c.answer) << "index " << c.index;

  std::vector<DWORD> nup = List<DWORD>(DC_NUP);
  EXPECT_EQ(nup, (std::vector<DWORD>{1, 2, 4, 6, 9, 16}));
  WCHAR personality[32];
  std::memset(personality, 0x5A, sizeof personality);
  EXPECT_EQ(Caps(DC_PERSONALITY, personality), 1u);
  EXPECT_EQ(std::u16string(personality), u"QUILM2");
}

// The caller's DEVMODE is merged into the printer's default: public fields
// from anyone, private ones only from an intact DEVMODE of this driver.
TEST_F(DevCapsTest, CallersDevmodeIsMergedAsTrustAllows) {
  std::vector<uint8_t> foreign = ForeignDevmode(220, 2395, DM_DUPLEX);
  EXPECT_EQ(Caps(DC_DUPLEX, nullptr, reinterpret_cast<DEVMODEW*>(foreign.data())), 2u);

  DriverDevmode ours = Built();
  ours.base.maxCopies = 99;
  EXPECT_EQ(Caps(DC_COPIES, nullptr, &ours.pub), 99u);
  ours.pub.dmDriverVersion = 0x4201;  // another driver version: not trusted
  EXPECT_EQ(Caps(DC_COPIES, nullptr, &ours.pub), 9999u);
}

TEST_F(DevCapsTest, OptionListsAndExtents) {
  HMODULE cell = StrDllLoad();
  StrDllHandle h = &cell;
  const DWORD bins = OptQuery(h, 27, OPTQ_COUNT, nullptr, 0, 0);
  ASSERT_GT(bins, 0u);
  std::vector<WORD> binCodes = List<WORD>(DC_BINS);
  ASSERT_EQ(binCodes.size(), bins);
  EXPECT_EQ(binCodes[0], static_cast<WORD>(OptQuery(h, 27, OPTQ_VALUE, nullptr, 0, 0)));
  std::vector<WCHAR> binNames = List<WCHAR>(DC_BINNAMES, 24);
  EXPECT_NE(binNames[0], 0);
  EXPECT_EQ(binNames.size(), 24 * bins);

  const DWORD resolutions = OptQuery(h, 5, OPTQ_COUNT, nullptr, 0, 0);
  std::vector<LONG> res = List<LONG>(DC_ENUMRESOLUTIONS, 2);
  ASSERT_EQ(res.size(), 2 * resolutions);
  for (DWORD i = 0; i < resolutions; ++i) {
    EXPECT_EQ(res[2 * i], static_cast<LONG>(OptQuery(h, 5, OPTQ_VALUE, nullptr, static_cast<uint16_t>(i), 0)));
    EXPECT_EQ(res[2 * i + 1], res[2 * i]);
  }

  // The extents pair the smallest (largest) width with the smallest (largest)
  // length over all papers, which may belong to different papers.
  const DWORD raw = QX_DrvDeviceCapabilities(printer, name, DC_PAPERSIZE, nullptr, nullptr);
  std::vector<LONG> sizes(2 * raw);
  QX_DrvDeviceCapabilities(printer, name, DC_PAPERSIZE, sizes.data(), nullptr);
  LONG minW = sizes[0], minL = sizes[1], maxW = sizes[0], maxL = sizes[1];
  for (DWORD i = 0; i < raw; ++i) {
    minW = std::min(minW, sizes[2 * i]);
    minL = std::min(minL, sizes[2 * i + 1]);
    maxW = std::max(maxW, sizes[2 * i]);
    maxL = std::max(maxL, sizes[2 * i + 1]);
  }
  LONG ext[2] = {};
  EXPECT_EQ(Caps(DC_MINEXTENT, ext), raw);
  EXPECT_EQ(ext[0], minW);
  EXPECT_EQ(ext[1], minL);
  EXPECT_EQ(Caps(DC_MAXEXTENT, ext), raw);
  EXPECT_EQ(ext[0], maxW);
  EXPECT_EQ(ext[1], maxL);
  StrDllUnload();
}

// Applications see the device's visible papers and the ten user papers, with
// the user papers' stored sizes converted to 0.1 mm and their stored names.
TEST_F(DevCapsTest, VisiblePaperList) {
  StoreTestUserPaper(printer, 1, 8500, 11000, 2, u"My Letter");

  const DWORD raw = QX_DrvDeviceCapabilities(printer, name, DC_PAPERS, nullptr, nullptr);
  std::vector<WORD> codes = List<WORD>(DC_PAPERS);
  ASSERT_FALSE(codes.empty());
  EXPECT_LT(codes.size(), raw);  // some device papers are hidden
  for (WORD code : codes) {
    EXPECT_FALSE(code & 0x2000) << code;
    EXPECT_FALSE(code & 0x800) << code;
    EXPECT_NE(code, 512);
    EXPECT_FALSE((code & 0x400) && !(code & 0x1000)) << code;
  }
  for (int n = 1; n <= 10; ++n)
    EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<WORD>(GetUdPaperCode(n))), codes.end()) << n;

  std::vector<LONG> sizes = List<LONG>(DC_PAPERSIZE, 2);
  std::vector<WCHAR> names = List<WCHAR>(DC_PAPERNAMES, 64);
  ASSERT_EQ(sizes.size(), 2 * codes.size());
  ASSERT_EQ(names.size(), 64 * codes.size());
  auto at = [&](WORD code) { return static_cast<size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin()); };
  const size_t user1 = at(513), user2 = at(514);
  EXPECT_EQ(sizes[2 * user1], 2159);
  EXPECT_EQ(sizes[2 * user1 + 1], 2794);
  EXPECT_EQ(std::u16string(&names[64 * user1]), u"My Letter");
  // A user paper the printer has not stored keeps its factory size (210 mm).
  EXPECT_EQ(sizes[2 * user2], 2100);
  EXPECT_EQ(sizes[2 * user2 + 1], 2100);
  EXPECT_NE(names[64 * user2], 0);
  // A device paper keeps its size from the option tables.
  const size_t first = 0;
  ASSERT_NE(codes[first], 513);
  EXPECT_GT(sizes[2 * first], 0);
  EXPECT_NE(names[64 * first], 0);
}

}  // namespace
