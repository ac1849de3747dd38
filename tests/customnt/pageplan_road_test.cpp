// A job with an inter-sheet list through the platform's printer DC: the
// insert table and the tab text go up by escape, and the port shows the tab
// sheet the plan puts after page 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/kmsettings.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/listrecords.h"
#include "spool/splrecord.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "customnt/port_text.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace {

int Esc(HDC dc, ULONG code, const void* in = nullptr, int cjIn = 0) {
  return ExtEscape(dc, static_cast<int>(code), cjIn, static_cast<LPCSTR>(in), 0, nullptr);
}

int EscDword(HDC dc, ULONG code, uint32_t value) { return Esc(dc, code, &value, 4); }

TEST(PagePlanRoad, ATabSheetAfterPageTwoCarriesItsStripAndText) {
  zttest::TempMachine machine;
  const WCHAR* port = u"C:\\PORTS\\plan.prn";
  DriverDevmode dm{};
  HANDLE printer = zttest::AddDriverPrinter(u"ZD plan", port, &dm);
  ASSERT_NE(printer, nullptr);
  dm.ext.InterSheet_Check = 1;

  HDC dc = CreateDCW(u"WINSPOOL", u"ZD plan", nullptr, &dm.pub);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof di, u"plan", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);

  // What the user-interface module sends at the first page: one row that
  // inserts a tab sheet from tray 3 after page 2, and the tab's text.
  InsertEntry row{};
  row.Page.Set(u"2");
  row.Type = 1;
  row.Tray = 258;
  row.Stat = 1;
  row.Binding = 1;
  row.PrnTabIndex = 1;
  row.PrnTabIndexNo = 1;
  row.TabTextAlign = 1;
  TabSettingRec tabs{};
  tabs.TabPaperSize = 1033;
  tabs.TabIndexNum = 5;
  ASSERT_EQ(EscDword(dc, ESC_SET_INSERT_COUNT, 1), 1);
  ASSERT_EQ(Esc(dc, ESC_SET_INSERT_TABLE, &row, sizeof row), 1);
  ASSERT_EQ(Esc(dc, ESC_SET_INSERT_LIST_HEADER, &tabs, sizeof tabs), 1);
  ASSERT_EQ(EscDword(dc, ESC_SET_INSERT_LIST_VALUE, 1), 1);
  ASSERT_EQ(Esc(dc, ESC_BUILD_PAGE_PLAN), 1);
  ASSERT_EQ(EscDword(dc, ESC_TAB_SET_ROW_COUNT, 1), 1);
  ASSERT_EQ(EscDword(dc, ESC_TAB_SET_ROW_NUMBER, 1), 1);
  for (ULONG store : {ESC_TAB_STORE_PASS1, ESC_TAB_STORE_PASS2}) {
    ASSERT_EQ(Esc(dc, ESC_TAB_CAPTURE_BEGIN), 1);
    TextOutW(dc, 1000, 1000, u"Tab", 3);
    ASSERT_EQ(Esc(dc, ESC_TAB_CAPTURE_END), 1);
    ASSERT_EQ(Esc(dc, store), 1);
  }
  ASSERT_EQ(Esc(dc, ESC_TAB_SET_READY), 1);

  for (int p = 0; p < 3; ++p) {
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  ClosePrinter(printer);

  std::string text = zttest::PortPayload(zttest::MachineFile(port));
  size_t ejects = 0;
  for (size_t at = text.find("prn;\n"); at != std::string::npos; at = text.find("prn;\n", at + 1)) ++ejects;
  EXPECT_EQ(ejects, 4u) << "three pages and the tab sheet";
  // After page 2's eject: the tab sheet's set-up, its cleared strip, the
  // text's origin between the base colours, and its own eject.
  size_t at = text.find("prn;\n", text.find("prn;\n") + 1);
  ASSERT_NE(at, std::string::npos);
  for (const char* line : {"pps A4TAB_F P;\n", "ppt TRAY3;\n", "org %0.00 %0.00;\n", "rct 4960 0 5245 7015;\n",
                           "org ", "brc 0 ", "brc 0 ", "prn;\n", "pps A4 P;\n"}) {
    size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after byte " << at << " of\n" << text;
    at = found + 1;
  }
}

}  // namespace
