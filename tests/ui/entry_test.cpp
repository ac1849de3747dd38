// The module's exports, document properties without a window, DEVMODE
// conversion and printer events.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/driverdir.h"
#include "ui/entry_fixture.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

using zttest::EntryTest;
using zttest::ForeignDevmode;

// Preloaded as the last error before each refused conversion. Getting it back shows that the call
// set no error, which the unknown mode's row expects; in the other rows it keeps an error left by
// an earlier row from passing as this one's.
constexpr DWORD kDebugSentinel = 0xDEADu;

TEST(UiExports, TheBuiltModuleExportsEveryEntryPoint) {
  zttest::TempMachine machine;
  // The module is installed into the temporary machine and loaded by name, so the names are looked
  // up in the built DLL's export table and not in the copy of the code linked into this test.
  ASSERT_TRUE(zttest::InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
  HMODULE ui = LoadLibraryW(u"ZT735UI1.DLL");
  ASSERT_NE(ui, nullptr);
  for (const char* name :
       {"DevQueryPrintEx", "DllInitialize", "DrvAdvancedDocumentProperties", "DrvConvertDevMode",
        "DrvDeviceCapabilities", "DrvDevicePropertySheets", "DrvDocumentEvent", "DrvDocumentProperties",
        "DrvDocumentPropertySheets", "DrvPrinterEvent", "ZT_GetEnvExtraSize", "PrinterProperties"})
    EXPECT_NE(GetProcAddress(ui, name), nullptr) << name;
  // The step through void* avoids compiler warnings about casting between unlike function types.
  // The call has to come before FreeLibrary, since the pointer is only good while the module is
  // loaded.
  auto extra = reinterpret_cast<DWORD (*)()>(reinterpret_cast<void*>(GetProcAddress(ui, "ZT_GetEnvExtraSize")));
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra(), 1199u);
  FreeLibrary(ui);
}

TEST(UiExports, ConstantAnswersAndTheModuleHandle) {
  EXPECT_EQ(ZT_GetEnvExtraSize(), 1199u);
  EXPECT_EQ(GetDriverExtraSize(), 2395u);
  // Ties the sizes together: 220 public bytes and 2395 private ones make the 2615 that the tests
  // below expect as the size of a whole DEVMODE.
  EXPECT_EQ(GetDriverExtraSize() + kDmPublicSize, kDmTotalSize);
  EXPECT_TRUE(DevQueryPrintEx(nullptr));  // never looks at its argument
  EXPECT_TRUE(PrinterProperties(nullptr, nullptr));

  // A made-up value that the test only compares. The detach call below passes null, so a detach
  // that stored its argument would make the last check fail.
  auto self = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x1000));
  EXPECT_TRUE(DllInitialize(self, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_TRUE(DllInitialize(nullptr, DLL_PROCESS_DETACH, nullptr));  // only attach sets the handle
  EXPECT_EQ(UiModuleHandle(), self);
}

// Each body writes its line once on entry, before any argument check; the
// others write nothing.
TEST(UiExports, EntryLines) {
  zttest::TempMachine machine;
  // Shared by reference with the ConvertDevMode row, which needs a valid size pointer although its
  // mode, 99, is unknown. It must outlive the table, because the calls run only in the loop below.
  LONG cb = 0;
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {"DocumentProperties", [] { DrvDocumentProperties(nullptr, nullptr, nullptr, nullptr, nullptr, 0); },
       "UI:QX_DrvDocumentProperties() Called\n"},
      {"AdvancedDocumentProperties",
       [] { DrvAdvancedDocumentProperties(nullptr, nullptr, nullptr, nullptr, nullptr); },
       "UI:QX_DrvAdvancedDocumentProperties() Called\n"},
      {"ConvertDevMode", [&] { DrvConvertDevMode(nullptr, nullptr, nullptr, &cb, 99); },
       "UI:QX_DrvConvertDevMode() Called\n"},
      {"PrinterEvent", [] { DrvPrinterEvent(nullptr, PRINTER_EVENT_DELETE, 0, 0); },
       "UI:QX_DrvPrinterEvent() Called\n"},
      {"DevicePropertySheets", [] { DrvDevicePropertySheets(nullptr, 0); },
       "UI:QX_DrvDevicePropertySheets() Called\n"},
      {"DocumentPropertySheets",
       [] {
         // This row passes a filled header through the LPARAM. The header is local to the lambda,
         // so it is valid only for the length of the call.
         DOCUMENTPROPERTYHEADER header{};
         header.pszPrinterName = const_cast<LPWSTR>(u"x");
         DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
       },
       "UI:QX_DrvDocumentPropertySheets() Called\n"},
      {"DC_FIELDS", [] { DrvDeviceCapabilities(nullptr, nullptr, DC_FIELDS, nullptr, nullptr); },
       "UI:QX_DrvDeviceCapabilities() Called\n"},
      {"DC_PERSONALITY", [] { DrvDeviceCapabilities(nullptr, nullptr, DC_PERSONALITY, nullptr, nullptr); }, ""},
      {"DevQueryPrintEx", [] { DevQueryPrintEx(nullptr); }, ""},
      {"PrinterProperties", [] { PrinterProperties(nullptr, nullptr); }, ""},
      {"ZT_GetEnvExtraSize", [] { ZT_GetEnvExtraSize(); }, ""},
      {"DrvDocumentEvent",
       [] { DrvDocumentEvent(nullptr, nullptr, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr); }, ""},
  };
  for (const Case& c : cases) {
    // Debug output accumulates, so it is cleared before each call. The comparison is with the
    // whole text: a line written twice, or an extra one, fails as surely as a missing one.
    PlatDebugClear();
    c.call();
    EXPECT_EQ(std::string(PlatDebugOutput()), c.line) << c.what;
  }
}

// ---- Document properties ----

TEST_F(EntryTest, DocumentPropertiesSizesAndRefusals) {
  // Filled with a pattern instead of zeros, so that a write by a refused call shows. The checks at
  // the end sample the first and the last byte of the 2615.
  DriverDevmode out;
  std::memset(&out, 0x5A, sizeof out);
  // Mode 0 asks for the size alone: the answer is the byte count, 220 + 2395 = 2615, whereas a
  // successful DM_COPY answers 1.
  EXPECT_EQ(DrvDocumentProperties(nullptr, printer, name, &out.pub, nullptr, 0), 2615);
  EXPECT_EQ(DrvDocumentProperties(nullptr, printer, name, nullptr, nullptr, DM_COPY), -1);
  EXPECT_EQ(DrvAdvancedDocumentProperties(nullptr, printer, name, nullptr, nullptr), -1);
  // Without PRINTER_INFO_2 nothing can be built and nothing is written.
  EXPECT_EQ(DrvDocumentProperties(nullptr, nullptr, name, &out.pub, nullptr, DM_COPY), -1);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&out)[0], 0x5A);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&out)[kDmTotalSize - 1], 0x5A);
}

TEST_F(EntryTest, DocumentPropertiesBuildThePrintersDevmode) {
  DriverDevmode out = Built();
  EXPECT_TRUE(DevmodeValidate(&out));
  EXPECT_EQ(zttest::DeviceName(out), u"ZD Printer");
  // DrvAdvancedDocumentProperties builds the same DEVMODE.
  DriverDevmode advanced{};
  // Both buffers start zeroed, here and in Built, so bytes that neither call writes are equal too
  // and the whole structures can be compared with memcmp.
  EXPECT_EQ(DrvAdvancedDocumentProperties(nullptr, printer, name, &advanced.pub, nullptr), 1);
  EXPECT_EQ(std::memcmp(&out, &advanced, sizeof out), 0);
}

// A DEVMODE of another driver gives its public fields; its private bytes are
// never read as ours, whatever its size.
TEST_F(EntryTest, ForeignDevmodeGivesOnlyItsPublicFields) {
  const DriverDevmode plain = Built();
  // The three public sizes go with the spec versions that ForeignDevmode writes: 188 with 0x320,
  // 212 with 0x400 and 220 with 0x401.
  for (uint16_t size : {188, 212, 220}) {
    std::vector<uint8_t> withoutPrivate = ForeignDevmode(size, 0, DM_ORIENTATION | DM_COPIES);
    // The private part has exactly our length, 2395, so its size alone does not give it away as
    // foreign. Its 0xEE bytes would make b differ from a if they were read as settings.
    std::vector<uint8_t> withPrivate = ForeignDevmode(size, 2395, DM_ORIENTATION | DM_COPIES);
    DriverDevmode a = Built(reinterpret_cast<DEVMODEW*>(withoutPrivate.data()));
    DriverDevmode b = Built(reinterpret_cast<DEVMODEW*>(withPrivate.data()));
    EXPECT_EQ(a.pub.dmOrientation, DMORIENT_LANDSCAPE) << size;
    EXPECT_EQ(a.pub.dmCopies, 3) << size;
    // Guards the next comparison: a and b would also be equal if both inputs had been ignored, so
    // a must first differ from the DEVMODE built without input.
    EXPECT_NE(std::memcmp(&a, &plain, sizeof a), 0) << size;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << size;
    EXPECT_TRUE(DevmodeValidate(&b)) << size;
  }
}

// A DEVMODE of this driver brings its private settings; one that is damaged
// (wrong size, signature, version or model) is foreign. Installed options
// always come from the printer's stored default.
TEST_F(EntryTest, OwnDevmodeIsTrustedOnlyWhenIntact) {
  DriverDevmode ours = Built();
  ours.ext.jobId.Set(u"JOB7");
  const uint8_t storedPdl = ours.base.lpPDLType;
  // Makes the caller's installed option differ from the stored one. The result must show the
  // stored value while the job id still comes from the caller, which proves that the two are taken
  // from different sources.
  ours.base.lpPDLType = static_cast<uint8_t>(storedPdl + 1);

  DriverDevmode got = Built(&ours.pub);
  EXPECT_EQ(got.ext.jobId.Str(), u"JOB7");
  EXPECT_EQ(got.base.lpPDLType, storedPdl);

  struct Damage {
    const char* what;
    std::function<void(DriverDevmode&)> apply;
  } damages[] = {
      {"signature", [](DriverDevmode& d) { reinterpret_cast<uint8_t*>(&d)[440] = 'X'; }},
      {"model id", [](DriverDevmode& d) { reinterpret_cast<uint8_t*>(&d)[2593] = '9'; }},
      {"driver version", [](DriverDevmode& d) { d.pub.dmDriverVersion = 0x4201; }},
      {"dmDriverExtra", [](DriverDevmode& d) { d.pub.dmDriverExtra = 2394; }},
      {"dmSize", [](DriverDevmode& d) { d.pub.dmSize = 212; }},
  };
  for (const Damage& d : damages) {
    // Each case starts from a fresh copy, so exactly one thing is wrong at a time. The job id
    // serves as the marker: JOB7 in the result would mean that the damaged DEVMODE's private part
    // had been used.
    DriverDevmode damaged = ours;
    d.apply(damaged);
    DriverDevmode result = Built(&damaged.pub);
    EXPECT_EQ(result.ext.jobId.Str(), u"") << d.what;
    EXPECT_TRUE(DevmodeValidate(&result)) << d.what;
  }
}

// What a caller's DEVMODE keeps of the settings no page of this model shows:
// the booklets print without a unit and are kept; the centre finishing needs
// the saddle-stitch finisher and is kept only where that is installed; the
// output method and tandem printing command what this model has not and are
// never kept.
TEST_F(EntryTest, SettingsNoPageShowsAreKeptAsThisModelPrintsThem) {
  enum Keep { kKept, kWithTheFinisher, kNever };
  const struct {
    const char* what;
    // A pointer to member lets one loop set and read a different field for each row.
    uint8_t DevmodeExtPart::*field;
    uint8_t value;
    Keep keep;
  } cases[] = {
      {"Booklet_Check", &DevmodeExtPart::Booklet_Check, 1, kKept},
      {"EngBooklet_Check", &DevmodeExtPart::EngBooklet_Check, 1, kKept},
      {"Set_CenterFinish_Check", &DevmodeExtPart::Set_CenterFinish_Check, 1, kWithTheFinisher},
      {"lpOutputMethod", &DevmodeExtPart::lpOutputMethod, 2, kNever},
      {"TandemMode_Check", &DevmodeExtPart::TandemMode_Check, 1, kNever},
  };
  const uint8_t none = Built().ext.lpOutputUnit;
  // Without this the two passes could be the same: the first must run with an output unit other
  // than 3.
  ASSERT_NE(none, 3);
  for (bool finisher : {false, true}) {
    DriverDevmode stored = Built();
    stored.ext.lpOutputUnit = finisher ? 3 : none;  // 3: the saddle-stitch finisher
    // Must come before plain is built, because the installed unit is taken from the printer's
    // stored default and not from the DEVMODE handed in.
    StoreDefault(stored);
    const DriverDevmode plain = Built();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (finisher ? " with the finisher" : " without a finisher"));
      // If the plain DEVMODE already had the value, a kept setting and a dropped one would look
      // alike.
      ASSERT_NE(plain.ext.*c.field, c.value);
      DriverDevmode in = plain;
      in.ext.*c.field = c.value;
      // Set_CenterFinish_Check, for example, is set to 1 in both passes: without the finisher the
      // result must fall back to the plain value, with it the 1 must survive. lpOutputMethod falls
      // back in both.
      const bool kept = c.keep == kKept || (c.keep == kWithTheFinisher && finisher);
      EXPECT_EQ(Built(&in.pub).ext.*c.field, kept ? c.value : plain.ext.*c.field);
    }
  }
}

// ---- DEVMODE conversion ----

TEST_F(EntryTest, ConvertRefusalsSetTheirErrorAndSize) {
  const DriverDevmode ours = Built();
  DriverDevmode out = ours;
  std::vector<uint8_t> tiny = ForeignDevmode(220, 0, 0);
  // dmSize itself lies at byte 68 of a DEVMODEW, so a size of 40 ends inside the device name. The
  // buffer really has 220 bytes; only the size it claims is wrong.
  reinterpret_cast<DEVMODEW*>(tiny.data())->dmSize = 40;  // cannot even hold the header
  std::unique_ptr<uint8_t[]> small(new uint8_t[16]());      // an output buffer without room for a header
  // The modes differ in what they do with the size. CDM_CONVERT351 and CDM_DRIVER_DEFAULT report
  // the size needed, so 100 becomes 188, and 5000 becomes 2615 even though it was large enough.
  // CDM_CONVERT and an unknown mode leave it as it was, so 2614 stays 2614.
  struct Case {
    const char* what;
    DWORD mode;
    const DEVMODEW* in;
    DEVMODEW* out;
    LONG cb;
    DWORD error;
    LONG cbAfter;
  } cases[] = {
      {"351 buffer too small", CDM_CONVERT351, &ours.pub, &out.pub, 100, ERROR_INSUFFICIENT_BUFFER, 188},
      {"351 without output", CDM_CONVERT351, &ours.pub, nullptr, 188, ERROR_INSUFFICIENT_BUFFER, 188},
      {"default buffer too small", CDM_DRIVER_DEFAULT, nullptr, &out.pub, 2614, ERROR_INSUFFICIENT_BUFFER, 2615},
      {"default without output", CDM_DRIVER_DEFAULT, nullptr, nullptr, 5000, ERROR_INSUFFICIENT_BUFFER, 2615},
      {"convert buffer too small", CDM_CONVERT, &ours.pub, &out.pub, 2614, ERROR_INVALID_PARAMETER, 2614},
      {"convert without output", CDM_CONVERT, &ours.pub, nullptr, 2615, ERROR_INVALID_PARAMETER, 2615},
      {"convert without input", CDM_CONVERT, nullptr, &out.pub, 2615, ERROR_INVALID_PARAMETER, 2615},
      {"convert into a header-less buffer", CDM_CONVERT, &ours.pub, reinterpret_cast<DEVMODEW*>(small.get()), 16,
       ERROR_INVALID_PARAMETER, 16},
      {"convert a header-less source", CDM_CONVERT, reinterpret_cast<DEVMODEW*>(tiny.data()), &out.pub, 2615,
       ERROR_INVALID_PARAMETER, 2615},
      {"unknown mode", 8, &ours.pub, &out.pub, 2615, kDebugSentinel, 2615},
  };
  for (const Case& c : cases) {
    SetLastError(kDebugSentinel);
    // A copy, since the call may write the size and the row's own value should stay as given.
    LONG cb = c.cb;
    EXPECT_FALSE(DrvConvertDevMode(name, const_cast<DEVMODEW*>(c.in), c.out, &cb, c.mode)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(cb, c.cbAfter) << c.what;
  }
  // A null size pointer does not fit the table, whose loop always passes one, so it is tried
  // separately with the last error cleared first.
  SetLastError(0);
  EXPECT_FALSE(DrvConvertDevMode(name, const_cast<DEVMODEW*>(&ours.pub), &out.pub, nullptr, CDM_CONVERT));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(EntryTest, ConvertTo351KeepsOnlyTheOldPublicPart) {
  const DriverDevmode ours = Built();
  // Larger than the 188 bytes offered and filled with a pattern, so that a write past the end
  // lands in the vector and shows.
  std::vector<uint8_t> out(400, 0x77);
  LONG cb = 188;
  ASSERT_TRUE(DrvConvertDevMode(name, const_cast<DEVMODEW*>(&ours.pub), reinterpret_cast<DEVMODEW*>(out.data()),
                                &cb, CDM_CONVERT351));
  EXPECT_EQ(cb, 188);
  DEVMODEW got;
  std::memcpy(&got, out.data(), sizeof got);
  EXPECT_EQ(got.dmSpecVersion, 0x320);
  EXPECT_EQ(got.dmSize, 188);
  EXPECT_EQ(got.dmDriverVersion, 0);
  EXPECT_EQ(got.dmDriverExtra, 0);
  // The comparison starts at byte 72, dmFields. Before it stand the device name (64 bytes) and
  // four 16-bit header fields, which the conversion sets for the old format.
  EXPECT_EQ(std::memcmp(out.data() + 72, reinterpret_cast<const uint8_t*>(&ours) + 72, 188 - 72), 0);
  EXPECT_EQ(out[188], 0x77);  // nothing written past the old DEVMODE
}

TEST_F(EntryTest, ConvertBetweenVersionsKeepsTheTargetsHeader) {
  // A 212-byte DEVMODE (spec 0x400) into a 220-byte one.
  std::vector<uint8_t> in = ForeignDevmode(212, 0, DM_ORIENTATION);
  DEVMODEW out{};
  // The target's header is filled in before the call because it tells the conversion which layout
  // to produce; these four values must come out unchanged.
  out.dmSpecVersion = 0x401;
  out.dmSize = 220;
  out.dmDriverVersion = 0x0123;
  out.dmDriverExtra = 0;
  // The source's form name is all zeros, so the target's is filled with something else; finding
  // zero there afterwards proves that the field was copied.
  std::memset(reinterpret_cast<uint8_t*>(&out) + offsetof(DEVMODEW, dmFormName), 0x41, 64);
  out.dmPanningHeight = 0x55555555;  // beyond the 212 bytes: stays
  LONG cb = 220;
  ASSERT_TRUE(DrvConvertDevMode(name, reinterpret_cast<DEVMODEW*>(in.data()), &out, &cb, CDM_CONVERT));
  EXPECT_EQ(cb, 220);
  EXPECT_EQ(out.dmSpecVersion, 0x401);
  EXPECT_EQ(out.dmSize, 220);
  EXPECT_EQ(out.dmDriverVersion, 0x0123);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(ImgGetU16(&out, offsetof(DEVMODEW, dmFormName)), 0);  // copied from the source
  EXPECT_EQ(out.dmPanningHeight, 0x55555555u);

  // Our own DEVMODE converts whole, private part included.
  DriverDevmode ours = Built();
  // Makes the source differ from the target in the private part; two DEVMODEs built alike would
  // compare equal even if nothing had been converted.
  ours.ext.jobId.Set(u"J1");
  DriverDevmode target = Built();
  cb = 2615;
  ASSERT_TRUE(DrvConvertDevMode(name, &ours.pub, &target.pub, &cb, CDM_CONVERT));
  EXPECT_EQ(cb, 2615);
  EXPECT_EQ(std::memcmp(&ours, &target, sizeof ours), 0);
}

// The private bytes of another driver never land in our private part.
TEST_F(EntryTest, ConvertLeavesOurPrivatePartToForeignSources) {
  std::vector<uint8_t> in = ForeignDevmode(220, 2395, DM_ORIENTATION);
  const DriverDevmode before = Built();
  DriverDevmode target = before;
  LONG cb = 2615;
  ASSERT_TRUE(DrvConvertDevMode(name, reinterpret_cast<DEVMODEW*>(in.data()), &target.pub, &cb, CDM_CONVERT));
  EXPECT_EQ(target.pub.dmOrientation, DMORIENT_LANDSCAPE);
  // The private part begins at base and runs for kDmDriverExtra bytes. The orientation check above
  // shows that the conversion did take place, so an unchanged private part is not just the result
  // of a call that did nothing.
  EXPECT_EQ(std::memcmp(&target.base, &before.base, kDmDriverExtra), 0);
  EXPECT_TRUE(DevmodeValidate(&target));
}

TEST_F(EntryTest, DriverDefaultIsTheNamedPrintersDefault) {
  DriverDevmode expected{};
  HMODULE cell = nullptr;
  DevmodeBuildDefault(&cell, &expected, name, printer);
  // Removed before the conversion, so that the value found at the end can only have been written
  // by that call.
  DeletePrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue));

  DriverDevmode out;
  std::memset(&out, 0x5A, sizeof out);
  LONG cb = 2615;
  ASSERT_TRUE(DrvConvertDevMode(name, nullptr, &out.pub, &cb, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(cb, 2615);
  EXPECT_TRUE(DevmodeValidate(&out));
  EXPECT_EQ(zttest::DeviceName(out), u"ZD Printer");
  EXPECT_EQ(out.pub.dmPaperSize, expected.pub.dmPaperSize);
  EXPECT_EQ(out.base.lpPDLType, expected.base.lpPDLType);
  // The call also repairs the spooler-side module's registration.
  EXPECT_FALSE(Data(kUserModeDriverValue).empty());

  // An unknown printer gives no default.
  WCHAR other[] = u"No Such Printer";
  cb = 2615;
  EXPECT_FALSE(DrvConvertDevMode(other, nullptr, &out.pub, &cb, CDM_DRIVER_DEFAULT));
}

// ---- Printer events ----

std::u16string Text(const std::vector<uint8_t>& data) {
  std::u16string s;
  // Steps through whole 16-bit units. Writing the test as i + 1 < size keeps it right for empty
  // data, where size - 1 would wrap round, and skips an odd last byte.
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    // The low byte comes first: 0x5A followed by 0x00 gives u'Z'. The first null ends the text, so
    // padding after the name is ignored.
    char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

TEST_F(EntryTest, PrinterEventsRegisterTheSpoolerModule) {
  // INITIALIZE stores the default DEVMODE and the module name (128 bytes).
  ASSERT_TRUE(DrvPrinterEvent(name, PRINTER_EVENT_INITIALIZE, 0, 0));
  DWORD type = 0;
  std::vector<uint8_t> dm = Data(u"TAMOR NT", &type);
  ASSERT_EQ(dm.size(), kDmTotalSize);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_TRUE(DevmodeValidate(reinterpret_cast<const DEVMODEW*>(dm.data())));
  std::vector<uint8_t> spl = Data(kUserModeDriverValue, &type);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The event stores a fixed 128 bytes, though the name with its null needs only 26; Text stops at
  // the null, so the check below sees just the name.
  EXPECT_EQ(spl.size(), 128u);
  EXPECT_EQ(Text(spl), u"ZT735UM1.DLL");

  // ADD_CONNECTION writes only the module name.
  DeletePrinterDataW(printer, const_cast<LPWSTR>(u"TAMOR NT"));
  DeletePrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue));
  ASSERT_TRUE(DrvPrinterEvent(name, PRINTER_EVENT_ADD_CONNECTION, 0, 0));
  EXPECT_TRUE(Data(u"TAMOR NT").empty());
  EXPECT_EQ(Text(Data(kUserModeDriverValue)), u"ZT735UM1.DLL");

  // Other events and unknown printers change nothing and succeed.
  DeletePrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue));
  WCHAR other[] = u"No Such Printer";
  EXPECT_TRUE(DrvPrinterEvent(name, PRINTER_EVENT_DELETE, 0, 0));
  EXPECT_TRUE(DrvPrinterEvent(other, PRINTER_EVENT_INITIALIZE, 0, 0));
  EXPECT_TRUE(Data(kUserModeDriverValue).empty());
}

TEST_F(EntryTest, SetUserModeDriverNameRepairsOnlyAWrongValue) {
  WCHAR wrong[] = u"OTHER.DLL";
  SetPrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue), REG_SZ, reinterpret_cast<LPBYTE>(wrong),
                  sizeof wrong);
  // A handle opened for use only can still repair it.
  HANDLE user = nullptr;
  // Null defaults ask for no administrative access, so this handle has fewer rights than changing
  // printer data normally needs.
  ASSERT_TRUE(OpenPrinterW(name, &user, nullptr));
  SetUserModeDriverName(user);
  ClosePrinter(user);
  std::vector<uint8_t> value = Data(kUserModeDriverValue);
  EXPECT_EQ(Text(value), u"ZT735UM1.DLL");
  // The name has 12 characters, so (12 + 1) x 2 = 26.
  EXPECT_EQ(value.size(), 26u);  // (length + 1) x 2

  // A right value is left as it is (here: the event's 128 bytes).
  ASSERT_TRUE(DrvPrinterEvent(name, PRINTER_EVENT_ADD_CONNECTION, 0, 0));
  SetUserModeDriverName(printer);
  // The size tells the two writers apart: a rewrite by SetUserModeDriverName would have left 26
  // bytes, so 128 shows that the value was not touched.
  EXPECT_EQ(Data(kUserModeDriverValue).size(), 128u);
}

}  // namespace
