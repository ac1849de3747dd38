// The graphics module's build of the settings model: its pool blocks, its
// string handle, and that it gives the same DEVMODEs as the user-interface
// module's build (loaded beside it from ZTUMSET.DLL).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/alloclist.h"
#include "base/kmsettings.h"
#include "settings/devmode_default.h"
#include "settings/option_engine.h"
#include "settings/workmem.h"
#include "settings/test_printer.h"
#include "support/machine.h"
#include "win/advapi32.h"
#include "win/platctl.h"

namespace {

ULONG PoolBlocks() { return PlatEngBlockCount(kDriverPoolTag); }

// Every test ends with the pool as it found it, whatever it did on the way.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { before = PoolBlocks(); }
  void TearDown() override {
    PlatEngFailAllocAfter(-1);
    EXPECT_EQ(PoolBlocks(), before) << "a \"Dqxd\" block was left behind";
  }
  ULONG before = 0;
};

using AllocListTest = PoolTest;

TEST_F(AllocListTest, BlocksLiveUntilReleasedOrTheListIsFreed) {
  AllocList* list = AllocListCreate();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(*list, nullptr);
  EXPECT_EQ(PoolBlocks(), before + 1);

  auto* a = static_cast<uint8_t*>(AllocListAlloc(list, 10));
  auto* b = static_cast<uint8_t*>(AllocListAlloc(list, 37115, true));
  auto* c = static_cast<uint8_t*>(AllocListAlloc(list, 0));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(PoolBlocks(), before + 4);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 37115), std::vector<uint8_t>(37115, 0));
  std::memset(a, 0x11, 10);
  std::memset(b, 0x22, 37115);

  // A pointer that is no block of the list, or points into one, changes nothing.
  uint8_t outside = 0;
  AllocListRelease(list, &outside);
  AllocListRelease(list, b + 1);
  AllocListRelease(list, nullptr);
  EXPECT_EQ(PoolBlocks(), before + 4);

  // The newest block (the head) and a middle one come out; the rest stay linked.
  AllocListRelease(list, c);
  AllocListRelease(list, b);
  EXPECT_EQ(PoolBlocks(), before + 2);
  AllocListRelease(list, c);  // already gone
  EXPECT_EQ(PoolBlocks(), before + 2);
  EXPECT_EQ(a[9], 0x11);

  void* d = AllocListAlloc(list, 5);
  ASSERT_NE(d, nullptr);
  AllocListFree(list);  // frees a and d with the head
}

TEST_F(AllocListTest, RefusalsLeaveTheListAsItWas) {
  EXPECT_EQ(AllocListAlloc(nullptr, 8), nullptr);
  AllocListFree(nullptr);

  AllocList* list = AllocListCreate();
  ASSERT_NE(list, nullptr);
  void* a = AllocListAlloc(list, 8);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AllocListAlloc(list, SIZE_MAX), nullptr);
  EXPECT_EQ(AllocListAlloc(list, 0xFFFFFFFFu), nullptr);
  PlatEngFailAllocAfter(0);
  EXPECT_EQ(AllocListAlloc(list, 8), nullptr);
  EXPECT_EQ(AllocListCreate(), nullptr);
  PlatEngFailAllocAfter(-1);
  EXPECT_EQ(PoolBlocks(), before + 2);
  AllocListRelease(list, a);
  EXPECT_EQ(*list, nullptr);
  AllocListFree(list);
}

using KernelStringsTest = PoolTest;

TEST_F(KernelStringsTest, HandleIsAnEmptyPoolCell) {
  StrDllHandle h = StrDllOpenKernel();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*h, nullptr);
  EXPECT_EQ(PoolBlocks(), before + 1);

  // No display texts here: every choice entry comes back empty, with the
  // width the caller gave, and an index past the choices leaves the buffer.
  const uint32_t count = OptQuery(h, 3, OPTQ_COUNT, nullptr, 0, 0);
  ASSERT_GT(count, 1u);
  constexpr uint16_t kWidth = 40;
  std::vector<WCHAR> texts(count * kWidth, u'x');
  EXPECT_EQ(OptQuery(h, 3, OPTQ_STRINGS, texts.data(), 0, kWidth), count * kWidth);
  for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(texts[i * kWidth], 0) << i;
  WCHAR one[kWidth] = {u'x'};
  EXPECT_EQ(OptQuery(h, 3, OPTQ_DEFAULT_STRING, one, 0, kWidth), 0u);
  EXPECT_EQ(one[0], 0);
  one[0] = u'x';
  EXPECT_EQ(OptQuery(h, 3, OPTQ_STRING, one, static_cast<uint16_t>(count), kWidth), 0u);
  EXPECT_EQ(one[0], u'x');

  StrDllCloseKernel(h);
  StrDllCloseKernel(nullptr);
  PlatEngFailAllocAfter(0);
  EXPECT_EQ(StrDllOpenKernel(), nullptr);
}

// The user-interface module's build, loaded beside ours.
struct UmSettings {
  void* module = dlopen(ZT_BIN_DIR "/ZTUMSET.DLL", RTLD_NOW | RTLD_LOCAL);
  int (*buildDefault)(DriverDevmode*, const char16_t*, HANDLE) = nullptr;
  void (*mergePublic)(const DEVMODEW*, DriverDevmode*) = nullptr;
  int (*calcGeometry)(DriverDevmode*, HANDLE) = nullptr;

  UmSettings() {
    if (!module) return;
    buildDefault = reinterpret_cast<decltype(buildDefault)>(dlsym(module, "UmBuildDefault"));
    mergePublic = reinterpret_cast<decltype(mergePublic)>(dlsym(module, "UmMergePublicDevmodeFields"));
    calcGeometry = reinterpret_cast<decltype(calcGeometry)>(dlsym(module, "UmCalcPageGeometry"));
  }
  ~UmSettings() {
    if (module) dlclose(module);
  }
  bool ok() const { return buildDefault && mergePublic && calcGeometry; }
};

std::vector<uint8_t> Bytes(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  return std::vector<uint8_t>(b, b + n);
}
std::vector<uint8_t> Bytes(const DriverDevmode& dm) { return Bytes(&dm, sizeof dm); }

// A stand-in machine with one printer whose data the kernel build reads.
class KernelBuildTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    ASSERT_TRUE(um.ok()) << dlerror();
    AddTestPrinter(name, &printer);
    h = StrDllOpenKernel();
    ASSERT_NE(h, nullptr);
  }
  void TearDown() override {
    StrDllCloseKernel(h);
    if (printer) ClosePrinter(printer);
    PoolTest::TearDown();
  }

  // Stores printer data "UDPaper<n>" of `size` bytes: the entry, cut or
  // padded with zeros.
  void StoreUserPaper(int n, const UdPaperEntry& e, DWORD size) {
    std::u16string value = n == 10 ? u"UDPaper10" : u"UDPaper" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    std::vector<uint8_t> data(size);
    std::memcpy(data.data(), &e, std::min<size_t>(size, sizeof e));
    ASSERT_EQ(SetPrinterDataW(printer, value.data(), REG_BINARY, data.data(), size), 0u);
  }
  static UdPaperEntry Paper(uint32_t w, uint32_t l, uint16_t unit, const char16_t* label) {
    UdPaperEntry e{};
    e.width = w;
    e.length = l;
    e.unit = unit;
    e.name.Set(label);
    return e;
  }

  DriverDevmode KernelDefault() {
    DriverDevmode dm;
    EXPECT_EQ(DevmodeBuildDefault(h, &dm, u"ZD Printer", printer), 1);
    return dm;
  }

  UmSettings um;
  zttest::TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  HANDLE printer = nullptr;
  StrDllHandle h = nullptr;
};

TEST_F(KernelBuildTest, DefaultIsTheUserInterfaceModulesByteForByte) {
  DriverDevmode km, ui;
  std::memset(&km, 0xAB, sizeof km);
  std::memset(&ui, 0x5C, sizeof ui);
  ASSERT_EQ(DevmodeBuildDefault(h, &km, u"ZD Printer", printer), 1);
  ASSERT_EQ(um.buildDefault(&ui, u"ZD Printer", printer), 1);
  EXPECT_EQ(Bytes(km), Bytes(ui));
  EXPECT_TRUE(DevmodeValidate(&km));

  // Without a name only the user-interface module asks the print system for one.
  ASSERT_EQ(DevmodeBuildDefault(h, &km, nullptr, printer), 1);
  ASSERT_EQ(um.buildDefault(&ui, nullptr, printer), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&km)), u"");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&ui)), u"ZD Printer");
  std::memset(&ui, 0, 64);
  EXPECT_EQ(Bytes(km), Bytes(ui));
}

TEST_F(KernelBuildTest, ForeignDevmodeMergesOnlyItsPublicFields) {
  struct Case {
    const char* what;
    DWORD fields;
    SHORT paper, width, length, quality, orientation, copies, duplex, source;
  } cases[] = {
      {"A3 landscape at 300 dpi, duplex, 3 copies", DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY | DM_COPIES |
                                                         DM_DUPLEX,
       8, 0, 0, 300, 2, 3, 2, 0},
      {"A4 sideways by size alone", DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 2970, 2100, 0, 0, 0, 0, 0},
      {"unknown paper code with a size", DM_PAPERSIZE | DM_PAPERWIDTH, 999, 1234, 2345, 0, 0, 0, 0, 0},
      {"values the options refuse", DM_PRINTQUALITY | DM_ORIENTATION | DM_COPIES | DM_DUPLEX | DM_DEFAULTSOURCE, 0,
       0, 0, 123, 7, 10000, 4, 999},
      {"values without their field bits", 0, 8, 1000, 1000, 300, 2, 3, 2, 0},
  };
  const DriverDevmode base = KernelDefault();
  for (const Case& c : cases) {
    // Another driver's DEVMODE: public part, then private bytes of its own.
    std::vector<uint8_t> foreign(sizeof(DEVMODEW) + 300, 0xEE);
    DEVMODEW src{};
    src.dmSpecVersion = kDmSpecVersion;
    src.dmSize = sizeof(DEVMODEW);
    src.dmDriverExtra = 300;
    src.dmFields = c.fields;
    src.dmPaperSize = c.paper;
    src.dmPaperWidth = c.width;
    src.dmPaperLength = c.length;
    src.dmPrintQuality = c.quality;
    src.dmOrientation = c.orientation;
    src.dmCopies = c.copies;
    src.dmDuplex = c.duplex;
    src.dmDefaultSource = c.source;
    std::memcpy(foreign.data(), &src, sizeof src);
    const auto* in = reinterpret_cast<const DEVMODEW*>(foreign.data());
    ASSERT_FALSE(DevmodeSameDriver(in, &base.pub)) << c.what;

    DriverDevmode km = base, ui = base;
    MergePublicDevmodeFieldsKernel(h, &km, in);
    um.mergePublic(in, &ui);
    EXPECT_EQ(Bytes(km), Bytes(ui)) << c.what;
    EXPECT_EQ(Bytes(&km.base, kDmDriverExtra), Bytes(&base.base, kDmDriverExtra)) << c.what;
  }

  // What the first case asked for arrived; the refused values did not.
  DriverDevmode km = base;
  DEVMODEW src{};
  src.dmSize = sizeof src;
  src.dmFields = DM_PAPERSIZE | DM_COPIES | DM_DUPLEX;
  src.dmPaperSize = 8;
  src.dmCopies = 10000;
  src.dmDuplex = 2;
  MergePublicDevmodeFieldsKernel(h, &km, &src);
  EXPECT_EQ(km.pub.dmPaperSize, 8);
  EXPECT_EQ(km.pub.dmPaperWidth, 2970);
  EXPECT_EQ(km.pub.dmCopies, base.pub.dmCopies);
  EXPECT_EQ(km.pub.dmDuplex, 2);

  // Without its pool work block the merge changes nothing.
  km = base;
  PlatEngFailAllocAfter(0);
  MergePublicDevmodeFieldsKernel(h, &km, &src);
  PlatEngFailAllocAfter(-1);
  EXPECT_EQ(Bytes(km), Bytes(base));
}

TEST_F(KernelBuildTest, PageGeometryMatchesAndReadsUserPapersThroughTheEngine) {
  // User paper 3 (code 515) is stored; user paper 5 (517) has a value of the
  // wrong size, which is refused in favour of the factory 210 x 210 mm.
  const UdPaperEntry wide = Paper(11693, 8267, 1, u"Wide");
  StoreUserPaper(3, wide, sizeof wide);
  StoreUserPaper(5, wide, 48);

  struct Case {
    const char* what;
    SHORT paper;
    SHORT quality;
    uint8_t zoom;
    uint16_t outputPaper;
    LONG width, length;  // expected, 0.1 mm
  } cases[] = {
      {"A4 default", 9, 600, 0, 0, 2100, 2970},
      {"A3 at 300 dpi", 8, 300, 0, 0, 2970, 4200},
      {"stored user paper 3", 515, 600, 0, 0, 2970, 2100},
      {"user paper 5 of the wrong size", 517, 600, 0, 0, 2100, 2100},
      {"A4 zoomed onto user paper 3", 9, 600, 1, 515, 2100, 2970},
      {"A3 zoomed onto A4", 8, 600, 1, 9, 2970, 4200},
  };
  for (const Case& c : cases) {
    DriverDevmode km = KernelDefault();
    km.pub.dmPaperSize = c.paper;
    km.pub.dmPrintQuality = c.quality;
    km.base.ZoomCheck = c.zoom;
    if (c.outputPaper) km.base.lpOutputPaper = c.outputPaper;
    DriverDevmode ui = km;
    ASSERT_EQ(CalcPageGeometryKernel(h, &km, printer), 1) << c.what;
    ASSERT_EQ(um.calcGeometry(&ui, printer), 1) << c.what;
    EXPECT_EQ(Bytes(km), Bytes(ui)) << c.what;
    EXPECT_EQ(km.pub.dmPaperWidth, c.width) << c.what;
    EXPECT_EQ(km.pub.dmPaperLength, c.length) << c.what;
  }

  // Without a work block only the header is written again.
  DriverDevmode km = KernelDefault();
  km.pub.dmPaperSize = 8;
  const DriverDevmode unchanged = km;
  PlatEngFailAllocAfter(0);
  EXPECT_EQ(CalcPageGeometryKernel(h, &km, printer), 0);
  PlatEngFailAllocAfter(-1);
  EXPECT_EQ(Bytes(km), Bytes(unchanged));
}

TEST_F(KernelBuildTest, UserPaperRecordsComeFromPrinterDataOrTheFactory) {
  const UdPaperEntry wide = Paper(11693, 8267, 2, u"Wide");
  StoreUserPaper(1, wide, sizeof wide);
  StoreUserPaper(5, wide, 40);
  StoreUserPaper(10, wide, 48);
  // user paper 3 has no value at all

  UdPaperList list{};
  for (int i = 0; i < kUdPaperCount; ++i) list.entry[i] = Paper(1, 2, 2, u"kept");
  ASSERT_EQ(UdPaperReadPrinterDataKernel(&list, printer, 0), 1);

  EXPECT_EQ(std::memcmp(&list.entry[0], &wide, sizeof wide), 0);
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const UdPaperEntry& e = list.entry[i];
    EXPECT_EQ(e.width, 8267u) << i;
    EXPECT_EQ(e.length, 8267u) << i;
    EXPECT_EQ(e.unit, 1) << i;
    EXPECT_EQ(e.name.Str(), u"kept") << i;
  }

  EXPECT_EQ(UdPaperReadPrinterDataKernel(nullptr, printer, 0), 0);
  EXPECT_EQ(UdPaperReadPrinterDataKernel(&list, nullptr, 0), 0);
}

}  // namespace
