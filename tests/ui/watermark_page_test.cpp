// The Watermark page in a real document sheet, with the watermark editor it
// opens, driven as a user does, and the job printed with what they chose:
// the text lands at the angle and place the editor's picture showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "customnt/port_text.h"
#include "settings/devmode.h"
#include "settings/strres.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "ui/entry/entry.h"
#include "ui/library/angle.h"
#include "ui/storage/lists.h"
#include "ui/storage/userregistry.h"
#include "win/compstui.h"
#include "win/platdraw.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

using User = std::function<void(HWND)>;
void RunUser(HWND w, void* user) { (*static_cast<User*>(user))(w); }

// Where a TA_CENTER | TA_BOTTOM text call of the given height and angle puts
// the middle of its text: the reference point less half the height along the
// text's downward direction.
POINT TextMiddle(POINT reference, int height, int angle) {
  const int half = height / 2;
  const int sx = (SinDeci(angle) * 10000 / 16384) * half / 10000;
  const int sy = (CosDeci(angle) * 10000 / 16384) * half / 10000;
  return POINT{reference.x - sx, reference.y - sy};
}

// The text calls that drew `text` while `act` ran; with a window, only those
// clipped to a rectangle around the centre of its control `place` (the
// preview's paper, not a list or an edit showing the same text).
std::vector<PLAT_DRAWOP> TextCalls(const std::u16string& text, const std::function<void()>& act, HWND window = nullptr,
                                   int place = 0) {
  POINT centre{};
  if (window) {
    RECT r{};
    GetWindowRect(GetDlgItem(window, place), &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  PlatDrawTraceStart();
  act();
  std::vector<PLAT_DRAWOP> calls;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind == PLAT_DRAW_TEXT && text == op.text && (!window || PtInRect(&op.rect, centre))) calls.push_back(op);
  }
  PlatDrawTraceStop();
  return calls;
}

// A preview's picture of the watermark: the text call, the paper's inside
// (its clip) and the offset of the text's middle from the paper's centre.
struct Shown {
  PLAT_DRAWOP call{};
  POINT offset{};
  int paperWidth = 0, paperLength = 0;  // pixels
};
Shown ShownBy(const PLAT_DRAWOP& call) {
  Shown s;
  s.call = call;
  const RECT& in = call.rect;
  s.paperWidth = in.right - in.left + 2;
  s.paperLength = in.bottom - in.top + 2;
  const POINT centre{in.left - 1 + s.paperWidth / 2, in.top - 1 + s.paperLength / 2};
  const POINT middle = TextMiddle(call.pt, call.height, call.escapement);
  s.offset = POINT{middle.x - centre.x, middle.y - centre.y};
  return s;
}

class WatermarkPage : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
    printer = zttest::AddRoadPrinter(name, port, {"ZT735DD1.DLL", "ZT735UI1.DLL", "ZT735UM1.DLL"});
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name, &printer, &access));
    module = LoadLibraryW((zttest::DriverDirWin() + u"ZT735UI1.DLL").c_str());
    ASSERT_NE(module, nullptr);
    DllInitialize(reinterpret_cast<HINSTANCE>(module), 1, nullptr);
    // The printer's first sheet would write its lists' defaults: the test's list comes after.
    ASSERT_EQ(DrvDocumentProperties(nullptr, printer, name, &defaults.pub, nullptr, DM_COPY), 1);
    ASSERT_TRUE(WriteDriverVersion(name, defaults.base.mirror.dmDriverVersion));
    StoreFactoryWatermarks();
  }
  void TearDown() override {
    DllInitialize(nullptr, 1, nullptr);
    if (module) FreeLibrary(module);
    if (printer) ClosePrinter(printer);
  }

  void StoreFactoryWatermarks(int count = kWmFactoryEntries) {
    SchemaSlice slice{};
    WmListSchemaCreate(&slice);
    WmListTable* t = WmListCreate();
    ASSERT_NE(t, nullptr);
    StrDllLoad();
    WmListSetDefaults(t);
    StrDllUnload();
    t->count = static_cast<uint16_t>(count);
    ASSERT_TRUE(WmListRegWrite(t, &slice, name));
    WmListFree(&t);
    WmListSchemaFree(&slice.rows);
  }
  // The printer's stored watermark list (the caller frees it).
  WmListTable* StoredWatermarks() {
    SchemaSlice slice{};
    WmListSchemaCreate(&slice);
    WmListTable* t = WmListCreate();
    EXPECT_TRUE(t && WmListRegRead(t, &slice, name));
    WmListSchemaFree(&slice.rows);
    return t;
  }

  // Opens the document sheet on the Watermark page with `user` acting on it.
  LONG Run(User user, DriverDevmode* out, DriverDevmode* in = nullptr) {
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmIn = in ? &in->pub : nullptr;
    h.pdmOut = &out->pub;
    h.cbOut = kDmTotalSize;
    h.fMode = DM_COPY | DM_PROMPT | (in ? DM_IN_BUFFER : 0);
    User onPage = [&](HWND sheet) {
      ASSERT_TRUE(PlatUiSheetSelect(sheet, 4));
      user(sheet);
    };
    PlatUiQueueAction(RunUser, &onPage);
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), &result);
  }
  static HWND Page(HWND sheet) { return PlatUiSheetPage(sheet, PlatUiSheetCurrentPage(sheet)); }
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
  static std::u16string Text(HWND w) {
    WCHAR buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return buf;
  }
  static std::u16string ComboText(HWND combo, int i) {
    WCHAR buf[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // Opens the editor from the page with `act` as its user.
  static void Edit(HWND sheet, User act) {
    PlatUiQueueAction(RunUser, &act);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 503)));
  }

  zttest::TempMachine machine;
  WCHAR name[16] = u"ZD Watermark";
  const char16_t* port = u"C:\\PORTS\\wm.prn";
  HANDLE printer = nullptr;
  HMODULE module = nullptr;
  DriverDevmode defaults{};
};

TEST_F(WatermarkPage, AWatermarkMadeInTheEditorPrintsWhereTheEditorShowedIt) {
  Shown editor, page;
  DriverDevmode out{};
  const LONG r = Run(
      [&](HWND sheet) {
        ASSERT_TRUE(PlatUiClick(Control(sheet, 501)));
        Edit(sheet, [&](HWND d) {
          PlatUiClick(GetDlgItem(d, 1104));
          PlatUiType(GetDlgItem(d, 1106), u"DRAFT");
          HWND angle = GetDlgItem(d, 1117);
          PlatUiFocus(angle);
          SendMessageW(angle, EM_SETSEL, 0, -1);
          PlatUiType(angle, u"30");
          RECT place{};
          GetWindowRect(GetDlgItem(d, 1125), &place);
          MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&place), 2);
          const POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
          PlatUiDrag(d, centre, POINT{centre.x + 21, centre.y - 13});
          auto calls = TextCalls(u"DRAFT", [&] { PlatUiPaint(d); }, d, 1125);
          ASSERT_EQ(calls.size(), 1u);
          editor = ShownBy(calls[0]);
          PlatUiClick(GetDlgItem(d, IDOK));
        });
        HWND combo = Control(sheet, 502);
        EXPECT_EQ(Text(combo), u"DRAFT");
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), kWmFactoryEntries);
        auto calls = TextCalls(u"DRAFT", [&] { PlatUiPaint(Page(sheet)); }, Page(sheet), 507);
        ASSERT_EQ(calls.size(), 1u);
        page = ShownBy(calls[0]);
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  ASSERT_EQ(r, CPSUI_OK);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  EXPECT_EQ(editor.call.escapement, 300);
  EXPECT_EQ(page.call.escapement, 300);
  EXPECT_NE(editor.offset.x, 0);
  // The page's smaller picture shows the same place at its own scale.
  EXPECT_NEAR(page.offset.x, editor.offset.x * page.paperWidth / editor.paperWidth, 1);
  EXPECT_NEAR(page.offset.y, editor.offset.y * page.paperLength / editor.paperLength, 1);

  // The registry holds the new watermark; the job names it.
  WmListTable* stored = StoredWatermarks();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->count, kWmFactoryEntries + 1);
  const WmItem w = stored->entries[kWmFactoryEntries];
  WmListFree(&stored);
  EXPECT_EQ(w.text.Str(), u"DRAFT");
  EXPECT_EQ(int32_t{w.angle}, 300);
  EXPECT_EQ(out.base.watermarkIndex, kWmFactoryEntries);
  EXPECT_EQ(out.base.Watermark_Use, 1);

  // Print one page: the watermark is the page's last text call.
  HDC dc = CreateDCW(u"WINSPOOL", name, nullptr, &out.pub);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof di, u"watermark", nullptr, nullptr, 0};
  std::vector<PLAT_DRAWOP> printed = TextCalls(u"DRAFT", [&] {
    ASSERT_GT(StartDocW(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
  });
  ASSERT_EQ(printed.size(), 1u);
  const PLAT_DRAWOP job = printed[0];
  EXPECT_EQ(job.escapement, 300);
  HFONT font = CreateFontW(job.height, 0, job.escapement, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                           job.face);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPointW(dc, u"DRAFT", 5, &extent);
  SelectObject(dc, old);
  DeleteObject(font);
  const int width = GetDeviceCaps(dc, HORZRES), length = GetDeviceCaps(dc, VERTRES);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const POINT middle = TextMiddle(job.pt, extent.cy, job.escapement);
  // The job's offset from the page centre, in 0.1 mm, and on the editor's picture.
  const int tenthsX = (middle.x - width / 2) * 254 / dpiX, tenthsY = (middle.y - length / 2) * 254 / dpiY;
  EXPECT_NEAR(tenthsX * 10 * editor.paperWidth / 21000, editor.offset.x, 1) << tenthsX;
  EXPECT_NEAR(tenthsY * 10 * editor.paperLength / 29700, editor.offset.y, 1) << tenthsY;

  // The job's text command: the printer's font turned by 30 degrees and the
  // five characters.
  const std::string stream = zttest::WithoutDataBlocks(zttest::MachineFile(port));
  EXPECT_NE(stream.find("for %30;"), std::string::npos) << stream.substr(0, 2000);
  std::vector<std::string> glyphs = zttest::CommandLines(stream, "txo");
  std::string codes;
  for (const std::string& g : glyphs) codes += g.substr(4, 3);
  EXPECT_EQ(codes, "#44#52#41#46#54");
}

TEST_F(WatermarkPage, CancellingTheEditorLeavesListChoiceAndPictureAsTheyWere) {
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        ASSERT_TRUE(PlatUiClick(Control(sheet, 501)));
        HWND combo = Control(sheet, 502);
        ASSERT_TRUE(PlatUiSelect(combo, 3));
        const std::u16string chosen = Text(combo);
        auto before = TextCalls(chosen, [&] { PlatUiPaint(Page(sheet)); }, Page(sheet), 507);
        Edit(sheet, [](HWND d) {
          PlatUiClick(GetDlgItem(d, 1105));  // delete the chosen one
          PlatUiClick(GetDlgItem(d, 1104));
          PlatUiClick(GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), kWmFactoryEntries);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
        auto after = TextCalls(chosen, [&] { PlatUiPaint(Page(sheet)); }, Page(sheet), 507);
        ASSERT_EQ(before.size(), 1u);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].pt.x, before[0].pt.x);
        EXPECT_EQ(after[0].pt.y, before[0].pt.y);
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.watermarkIndex, 3);
  WmListTable* stored = StoredWatermarks();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->count, kWmFactoryEntries);
  WmListFree(&stored);
}

// The state picture follows use and order; with use off the text is drawn
// white on white and no centre mark.
TEST_F(WatermarkPage, StatePictureFollowsUseAndOrder) {
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        auto shown = [&] {
          PlatDrawTraceStart();
          PlatUiPaint(Page(sheet));
          DWORD id = 0;
          for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
            PLAT_DRAWOP op{};
            PlatDrawTraceEntry(i, &op);
            if (op.kind == PLAT_DRAW_BLIT && op.bitmapId >= 15850 && op.bitmapId <= 15852) id = op.bitmapId;
          }
          PlatDrawTraceStop();
          return id;
        };
        EXPECT_EQ(shown(), 15850u);
        PlatUiClick(Control(sheet, 501));
        EXPECT_EQ(shown(), 15851u);
        PlatUiClick(Control(sheet, 505));
        EXPECT_EQ(shown(), 15852u);
        PlatUiClick(Control(sheet, 506));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.Watermark_Use, 1);
  EXPECT_EQ(out.base.lpWatermarkOrder, 2);
  EXPECT_EQ(out.base.FirstPageOnly, 1);
}

// A list of one entry shows only "no watermark"; an index from a longer list
// is shown and kept as no watermark.
TEST_F(WatermarkPage, AnIndexTheListDoesNotHoldBecomesNoWatermark) {
  StoreFactoryWatermarks(1);
  DriverDevmode in = defaults, out{};
  in.base.watermarkIndex = 9;
  Run(
      [&](HWND sheet) {
        HWND combo = Control(sheet, 502);
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(ComboText(combo, 0), u"(なし)");
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out, &in);
  EXPECT_EQ(out.base.watermarkIndex, 0);
}

TEST_F(WatermarkPage, WithoutPermissionNothingTakesInput) {
  DriverDevmode out{};
  DOCUMENTPROPERTYHEADER h{};
  h.cbSize = sizeof h;
  h.hPrinter = printer;
  h.pszPrinterName = name;
  h.pdmOut = &out.pub;
  h.cbOut = kDmTotalSize;
  h.fMode = DM_COPY | DM_PROMPT | DM_NOPERMISSION;
  User user = [](HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, 4));
    for (int id : {501, 502, 503, 504, 505, 506, 512, 163, 164}) EXPECT_FALSE(IsWindowEnabled(Control(sheet, id))) << id;
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  };
  PlatUiQueueAction(RunUser, &user);
  DWORD result = 0;
  CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), &result);
}

}  // namespace
