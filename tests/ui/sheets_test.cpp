// The property sheets of the module through the platform's common
// property-sheet host, as a user opens, applies or cancels them, and the
// sheet entries' INIT and DESTROY against a host that refuses pages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "entry_fixture.h"
#include "list_fixture.h"
#include "support/driverdir.h"
#include "support/faults.h"
#include "settings/locked_block.h"
#include "ui/entry/sheets.h"
#include "win/advapi32.h"
#include "win/compstui.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace {

using zttest::EntryTest;

void Press(HWND sheet, void* button) {
  EXPECT_TRUE(PlatUiSheetPress(sheet, static_cast<int>(reinterpret_cast<intptr_t>(button))));
}

LONG RunSheet(PFNPROPSHEETUI entry, void* header, int button) {
  PlatUiQueueAction(Press, reinterpret_cast<void*>(static_cast<intptr_t>(button)));
  DWORD result = 99;
  return CommonPropertySheetUIW(nullptr, entry, reinterpret_cast<LPARAM>(header), &result);
}

// A text field of a byte image (it may sit at an odd address).
std::u16string Text(const void* field, size_t units) {
  std::vector<char16_t> buf(units + 1);
  ImgGetText(field, 0, units, buf.data(), buf.size());
  return buf.data();
}

class Sheets : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    PlatSetUserName(u"alice");
    // The module's instance carries the pages' templates.
    ASSERT_TRUE(zttest::InstallModule("ZTSHEETPG.DLL", u"ZTSHEETPG.DLL"));
    pages = LoadLibraryW((zttest::DriverDirWin() + u"ZTSHEETPG.DLL").c_str());
    ASSERT_NE(pages, nullptr);
    DllInitialize(reinterpret_cast<HINSTANCE>(pages), 1, nullptr);
  }
  void TearDown() override {
    DllInitialize(nullptr, 1, nullptr);
    if (pages) FreeLibrary(pages);
    PlatSetUserName(nullptr);
    EntryTest::TearDown();
  }
  HMODULE pages = nullptr;

  DOCUMENTPROPERTYHEADER DocHeader(DEVMODEW* in, DEVMODEW* out, DWORD fMode) {
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmIn = in;
    h.pdmOut = out;
    h.cbOut = kDmTotalSize;
    h.fMode = fMode;
    return h;
  }
};

TEST_F(Sheets, DocumentSheetWritesTheCallersDevmodeOnlyOnOk) {
  struct Case {
    int button;
    bool written;
  } cases[] = {{PSBTN_OK, true}, {PSBTN_CANCEL, false}};
  for (const Case& c : cases) {
    DriverDevmode out;
    std::memset(&out, 0x5A, sizeof out);
    DOCUMENTPROPERTYHEADER h = DocHeader(nullptr, &out.pub, DM_COPY | DM_PROMPT);
    LONG r = RunSheet(DrvDocumentPropertySheets, &h, c.button);
    EXPECT_EQ(r, c.written ? CPSUI_OK : CPSUI_CANCEL);
    if (c.written) {
      EXPECT_TRUE(DevmodeValidate(&out));
      EXPECT_EQ(Text(static_cast<const void*>(&out.ext.userName), 66), u"alice");
      EXPECT_EQ(static_cast<uint32_t>(out.ext.userNameSum), uint32_t{u'a' + u'l' + u'i' + u'c' + u'e'});
      EXPECT_EQ(out.ext.userNameLength, 5);
    } else {
      for (size_t i = 0; i < sizeof out; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&out)[i], 0x5A) << i;
    }
    EXPECT_EQ(PlatUiUnansweredCount(), 0u);
    EXPECT_EQ(PlatUiWindowCount(), 0u);
  }
}

TEST_F(Sheets, AnotherUsersDevmodeOpensWithTheConfidentialFieldsCleared) {
  DriverDevmode owned = Built();
  owned.ext.userName.Set(u"alice");
  owned.ext.userNameSum = u'a' + u'l' + u'i' + u'c' + u'e';
  owned.ext.userNameLength = 5;
  owned.ext.userId.Set(u"U1");
  owned.ext.boxNumber.Set(u"B1");
  owned.ext.confidentialId.Set(u"C1");
  owned.ext.jobId.Set(u"J1");
  struct Case {
    const char16_t* user;
    bool kept;
  } cases[] = {{u"alice", true}, {u"bob", false}};
  for (const Case& c : cases) {
    PlatSetUserName(c.user);
    DriverDevmode in = owned, out{};
    DOCUMENTPROPERTYHEADER h = DocHeader(&in.pub, &out.pub, DM_COPY | DM_MODIFY | DM_PROMPT);
    ASSERT_EQ(RunSheet(DrvDocumentPropertySheets, &h, PSBTN_OK), CPSUI_OK) << c.kept;
    const char16_t* expected = c.kept ? u"U1" : u"";
    EXPECT_EQ(Text(static_cast<const void*>(&out.ext.userId), 11), expected) << c.kept;
    EXPECT_EQ(Text(static_cast<const void*>(&out.ext.boxNumber), 10), c.kept ? u"B1" : u"");
    EXPECT_EQ(Text(static_cast<const void*>(&out.ext.confidentialId), 11), c.kept ? u"C1" : u"");
    EXPECT_EQ(Text(static_cast<const void*>(&out.ext.jobId), 11), c.kept ? u"J1" : u"");
    EXPECT_EQ(Text(static_cast<const void*>(&out.ext.userName), 66), c.user);
  }
}

TEST_F(Sheets, DeviceSheetStoresThePrintersDefaultOnOkOnly) {
  DEVICEPROPERTYHEADER h{sizeof(DEVICEPROPERTYHEADER), 0, printer, name};
  ASSERT_EQ(RunSheet(DrvDevicePropertySheets, &h, PSBTN_CANCEL), CPSUI_CANCEL);
  std::vector<uint8_t> before = Data(kPrinterDefaultValue);
  ASSERT_EQ(before.size(), kDmTotalSize) << "the sheet's opening stores a missing default";
  EXPECT_EQ(Text(static_cast<const void*>(before.data() + 2427), 66), u"") << "cancel wrote nothing";

  ASSERT_EQ(RunSheet(DrvDevicePropertySheets, &h, PSBTN_OK), CPSUI_OK);
  DWORD type = 0;
  std::vector<uint8_t> after = Data(kPrinterDefaultValue, &type);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  ASSERT_EQ(after.size(), kDmTotalSize);
  EXPECT_TRUE(DevmodeValidate(reinterpret_cast<const DEVMODEW*>(after.data())));
  EXPECT_EQ(Text(static_cast<const void*>(after.data() + 2427), 66), u"alice");
}

// OK pressed with the n-th registry change of its apply failing (0: none);
// a refused apply leaves the sheet open, and it is cancelled then.
struct FailingOk {
  ULONG failAt = 0;
  BOOL accepted = FALSE;
  ULONG changes = 0;  // the changes the apply made
};
void PressOkFailing(HWND sheet, void* context) {
  auto* f = static_cast<FailingOk*>(context);
  PlatRegFailChange(f->failAt);
  f->accepted = PlatUiSheetPress(sheet, PSBTN_OK);
  f->changes = PlatRegChangeCount();
  PlatRegFailChange(0);
  if (!f->accepted) {
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  }
}

// A store that fails inside the apply's registry transaction, one change
// after another failing as on a disk with no room for that one write (each
// of up to 16 changes, else 16 spread over them; ZT735_FULL_DISK=all: each):
// the apply is refused, the sheet stays open, and nothing of it is stored. The
// device sheet stores the default settings at its result (SET_RESULT) and
// the directory values from its page; the document sheet's pages their lists.
TEST_F(Sheets, AnApplyWhoseStoreFailsIsRefusedAndStoresNothing) {
  DEVICEPROPERTYHEADER device{sizeof(DEVICEPROPERTYHEADER), 0, printer, name};
  ASSERT_EQ(RunSheet(DrvDevicePropertySheets, &device, PSBTN_CANCEL), CPSUI_CANCEL);  // stores a missing default
  auto state = [&] {
    std::vector<uint8_t> staples(8);
    DWORD type = 0, needed = 0;
    GetPrinterDataExW(printer, u"DsDriver", u"printStaplingSupported", &type, staples.data(), 8, &needed);
    staples.resize(needed);
    const std::vector<uint8_t> dm = Data(kPrinterDefaultValue);
    return zttest::DumpPrinterKey(name) + std::string(dm.begin(), dm.end()) +
           std::string(staples.begin(), staples.end());
  };
  for (bool isDevice : {true, false}) {
    SCOPED_TRACE(isDevice ? "device sheet" : "document sheet");
    DriverDevmode out;
    auto run = [&](FailingOk& f) {
      std::memset(&out, 0x5A, sizeof out);
      DOCUMENTPROPERTYHEADER doc = DocHeader(nullptr, &out.pub, DM_COPY | DM_PROMPT);
      PlatUiQueueAction(PressOkFailing, &f);
      DWORD result = 99;
      const LPARAM header = isDevice ? reinterpret_cast<LPARAM>(&device) : reinterpret_cast<LPARAM>(&doc);
      return CommonPropertySheetUIW(nullptr, isDevice ? DrvDevicePropertySheets : DrvDocumentPropertySheets, header,
                                    &result);
    };
    FailingOk whole;
    ASSERT_EQ(run(whole), CPSUI_OK);
    ASSERT_TRUE(whole.accepted);
    const std::string stored = state();
    // Another user: an apply that went through would store another name.
    PlatSetUserName(u"bob");
    // Change after change, until the apply makes no n-th change.
    const auto step = static_cast<ULONG>(zttest::FaultStep(whole.changes));
    ULONG failed = 0;
    for (FailingOk f{1};; f = FailingOk{f.failAt + step}) {
      SCOPED_TRACE(testing::Message() << "change " << f.failAt << " failing");
      const LONG result = run(f);
      if (f.changes < f.failAt) break;
      ++failed;
      EXPECT_EQ(result, CPSUI_CANCEL);
      EXPECT_FALSE(f.accepted) << "an apply that was not stored was accepted";
      EXPECT_EQ(state(), stored);
      EXPECT_EQ(reinterpret_cast<const uint8_t*>(&out)[0], 0x5A) << "the caller's DEVMODE was written";
      EXPECT_EQ(PlatUiUnansweredCount(), 0u);
    }
    EXPECT_GT(failed, 0u);
    PlatSetUserName(u"alice");
  }
}

// A host that takes `accept` pages and refuses the next.
struct FakeHost {
  int accept = 100;
  int added = 0;
};
LONG_PTR FakeHostCall(HANDLE host, UINT function, LPARAM page, LPARAM) {
  auto* h = reinterpret_cast<FakeHost*>(host);
  EXPECT_EQ(function, static_cast<UINT>(CPSFUNC_ADD_HPROPSHEETPAGE));
  if (h->added >= h->accept) return 0;
  DestroyPropertySheetPage(reinterpret_cast<HPROPSHEETPAGE>(page));  // the host would own it
  return ++h->added;
}

TEST_F(Sheets, InitHandsTheSheetToTheHostEvenWhenAPageIsRefused) {
  struct Case {
    bool device;
    DWORD mode;  // fMode, or the device header's flags
    int accept;
    LONG init;
    uint32_t mayChange, suffix;
  } cases[] = {
      {false, DM_COPY | DM_PROMPT, 100, 1, 1, 1},
      {false, 78, 100, 1, 1, 0},
      {false, DM_COPY | DM_NOPERMISSION, 100, 1, 0, 1},
      {true, 0, 100, 1, 1, 1},
      {true, DPS_NOPERMISSION, 100, 1, 0, 1},
      {false, DM_COPY, 2, 0, 1, 1},
      {true, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device << " " << c.mode << " " << c.accept);
    DriverDevmode out{};
    DOCUMENTPROPERTYHEADER doc = DocHeader(nullptr, &out.pub, c.mode);
    DEVICEPROPERTYHEADER dev{sizeof(DEVICEPROPERTYHEADER), static_cast<WORD>(c.mode), printer, name};
    FakeHost host{c.accept, 0};
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = reinterpret_cast<HANDLE>(&host);
    info.pfnComPropSheet = FakeHostCall;
    info.lParamInit = c.device ? reinterpret_cast<LPARAM>(&dev) : reinterpret_cast<LPARAM>(&doc);
    PFNPROPSHEETUI entry = c.device ? DrvDevicePropertySheets : DrvDocumentPropertySheets;
    EXPECT_EQ(entry(&info, 0), c.init);
    EXPECT_EQ(info.Result, static_cast<ULONG_PTR>(c.init));
    auto* ctx = reinterpret_cast<SheetContext*>(info.UserData);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(host.added, c.init ? (c.device ? 1 : 8) : c.accept);
    EXPECT_EQ(reinterpret_cast<UiContext**>(&ctx->ui), &ctx->ui);
    EXPECT_EQ(ctx->mayChange, c.mayChange);
    EXPECT_EQ(ctx->ui->mayChange, c.mayChange);
    if (c.init) {
      EXPECT_EQ(ctx->ui->titleSuffixFlag, c.suffix);
      EXPECT_EQ(ctx->hostPage, host.added);
      EXPECT_EQ(ctx->ui->sheetWords[kSheetWordDocumentSheet], c.device ? 0u : 1u);
    }
    PROPSHEETUI_INFO_HEADER ih{};
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    EXPECT_EQ(entry(&info, reinterpret_cast<LPARAM>(&ih)), 1);
    EXPECT_EQ(ih.Flags, PSUIHDRF_PROPTITLE);
    EXPECT_EQ(ih.IconID, kSheetIconId);
    EXPECT_EQ(ih.pTitle, name);
    info.Reason = PROPSHEETUI_REASON_DESTROY;  // frees everything: the sanitizer checks
    EXPECT_EQ(entry(&info, 0), 1);
    EXPECT_EQ(info.UserData, 0u);
    EXPECT_EQ(entry(&info, 0), 1) << "a second DESTROY finds nothing";
    info.Reason = 4;
    EXPECT_EQ(entry(&info, 0), -1);
  }
}

TEST_F(Sheets, WithoutASheetTheCallerGetsASizeOrADevmode) {
  std::vector<uint8_t> out(kDmTotalSize, 0x5A);
  DOCUMENTPROPERTYHEADER h = DocHeader(nullptr, reinterpret_cast<DEVMODEW*>(out.data()), 0);
  h.cbOut = 0;
  EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&h)), 2615);
  EXPECT_EQ(h.cbOut, 2615u);
  EXPECT_EQ(out[0], 0x5A);

  // A buffer too small for the whole DEVMODE is not written at all, whatever
  // the input: the caller learns the size it needs.
  std::vector<uint8_t> foreignIn = zttest::ForeignDevmode(220, 16, DM_ORIENTATION | DM_COPIES);
  for (DEVMODEW* in : {static_cast<DEVMODEW*>(nullptr), reinterpret_cast<DEVMODEW*>(foreignIn.data())}) {
    for (DWORD room : {0u, 220u, 2614u}) {
      std::unique_ptr<uint8_t[]> small(new uint8_t[room + 1]);
      std::memset(small.get(), 0x5A, room + 1);
      h = DocHeader(in, reinterpret_cast<DEVMODEW*>(small.get()), DM_COPY);
      h.cbOut = room;
      EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&h)), 2615) << room;
      EXPECT_EQ(h.cbOut, 2615u);
      for (DWORD i = 0; i <= room; ++i) ASSERT_EQ(small[i], 0x5A) << room << " byte " << i;
    }
  }

  // Another driver's DEVMODE goes back unchanged; one of ours is built.
  std::vector<uint8_t> foreign = zttest::ForeignDevmode(220, 16, DM_ORIENTATION | DM_COPIES);
  h = DocHeader(reinterpret_cast<DEVMODEW*>(foreign.data()), reinterpret_cast<DEVMODEW*>(out.data()), DM_COPY);
  EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&h)), 1);
  EXPECT_EQ(0, std::memcmp(out.data(), foreign.data(), foreign.size()));
  DriverDevmode own = Built();
  own.pub.dmCopies = 4;
  h = DocHeader(&own.pub, reinterpret_cast<DEVMODEW*>(out.data()), DM_COPY);
  EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&h)), 1);
  EXPECT_TRUE(DevmodeValidate(reinterpret_cast<const DEVMODEW*>(out.data())));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(out.data())->dmCopies, 4);

  // What the spreadsheet workaround hands on in place of a foreign DEVMODE.
  DriverDevmode* made = MakeOwnDevmode(printer, name, reinterpret_cast<DEVMODEW*>(foreign.data()));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(DevmodeValidate(made));
  EXPECT_EQ(made->pub.dmCopies, 3);
  EXPECT_EQ(made->pub.dmOrientation, DMORIENT_LANDSCAPE);
  FreeLockedBlock(made);
  EXPECT_EQ(MakeOwnDevmode(nullptr, name, nullptr), nullptr);
}

}  // namespace
