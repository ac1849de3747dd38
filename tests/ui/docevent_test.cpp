// The document-event chain against a graphics module that logs the escapes it
// receives and answers them from a job record the test fills: the escapes of
// every event, the results, the confirmations, the form checks, the insert
// sheets and index tabs, and the watermark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/destlist.h"
#include "settings/escapes.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "support/driverdir.h"
#include "ui/entry/docevent.h"
#include "ui/entry_fixture.h"
#include "ui/escdrv_fixture.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace {

class DocEvent : public zttest::EscDrvTest {
 protected:
  void SetUp() override {
    EscDrvTest::SetUp();
    DriverDevmode dm = Built();
    std::memcpy(DmBytes(), &dm, sizeof dm);
  }
  DriverDevmode* Dm() { return RecordDevmode(Fn<uint8_t* (*)()>("StubDrvRecord")()); }
  uint8_t* DmBytes() { return reinterpret_cast<uint8_t*>(Dm()); }
  JobState* St() { return reinterpret_cast<JobState*>(state); }
  void Refuse(ULONG code) { Fn<void (*)(ULONG)>("StubDrvRefuse")(code); }

  // The escape lines received since the last call ("esc <code> in=<n>[ =<value>]")
  // and the text drawn ("text <text> colour=<rrggbb>").
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    std::istringstream in(Fn<const char* (*)()>("StubDrvLog")());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::string> fresh(lines.begin() + static_cast<long>(seen), lines.end());
    seen = lines.size();
    return fresh;
  }
  // The codes alone, as 8 hex digits.
  std::vector<std::string> Codes() {
    std::vector<std::string> c;
    for (const std::string& l : Log())
      if (l.rfind("esc ", 0) == 0) c.push_back(l.substr(4, 8));
    return c;
  }
  int Event(int code, ULONG cbIn = 0, PVOID pvIn = nullptr) {
    return RunDocEventChain(printer, hdc, code, cbIn, pvIn, 0, nullptr);
  }
  static std::string H(ULONG code) {
    char b[16];
    snprintf(b, sizeof b, "%08x", code);
    return b;
  }
  static std::u16string S(DWORD id) { return StrGet(id); }

  size_t seen = 0;
};

// Each event sends its escapes in the chain's order and answers 1; a refused
// escape ends the event with the handler's failure value.
TEST_F(DocEvent, EscapesAndResultsOfEachEvent) {
  Dm()->base.lpOverlay = 1;
  Dm()->base.FontUseFlg = 0;  // no font substitution
  const std::string kSettings = H(ESC_GET_JOB_SETTINGS), kState = H(ESC_GET_JOB_STATE),
                    kFax = H(ESC_FAX_GET_STATUS);
  struct Case {
    int event;
    std::vector<std::string> codes;
  } cases[] = {
      {DOCUMENTEVENT_STARTDOC,
       {H(ESC_SET_USER_NAME), H(ESC_SET_OUTPUT_SUPPRESSED), kFax, H(ESC_CHECK_USER_NAME), kSettings, kSettings,
        H(ESC_GET_DEVMODE)}},
      {DOCUMENTEVENT_STARTDOCPOST, {kSettings, kState, kSettings, kState}},
      {DOCUMENTEVENT_STARTPAGE,
       {H(ESC_SET_USER_PAPER_SIZES), kFax, H(ESC_FAX_GET_DEST_FILE_ID), kFax, kFax, kState, kSettings, H(ESC_TAB_GET_READY), kSettings, H(ESC_TAB_SET_READY),
        H(ESC_GET_PAGE_NUMBER), H(ESC_GET_DEVMODE)}},
      {DOCUMENTEVENT_ENDPAGE, {H(ESC_GET_DEVMODE)}},
      {DOCUMENTEVENT_ENDDOC, {H(ESC_FAX_END_DOC)}},
      {DOCUMENTEVENT_ENDDOCPOST, {kFax, kSettings, kState}},
      {DOCUMENTEVENT_ABORTDOC, {}},
      {DOCUMENTEVENT_RESETDCPRE, {}},
      {DOCUMENTEVENT_DELETEDC, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Event(c.event), 1) << c.event;
    EXPECT_EQ(Codes(), c.codes) << c.event;
  }
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);

  Refuse(ESC_SET_USER_NAME);
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTDOC), -1);
  EXPECT_EQ(Codes(), std::vector<std::string>{H(ESC_SET_USER_NAME)}) << "later handlers do not run";
  Refuse(ESC_SET_USER_PAPER_SIZES);
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTPAGE), -1);
  Codes();
  // Staging on with a refused path: 0, and the confirmations do not run.
  St()->blankRemoval = 1;
  Refuse(ESC_SET_PAGE_STAGE_PATH);
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTDOCPOST), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{kSettings, kState, H(ESC_SET_PAGE_STAGE_PATH)}));
}

// The staging file is made in the spool folder, named to the graphics module,
// recorded, and deleted with its record at the end of the document.
TEST_F(DocEvent, StagingFileLivesFromStartToEndOfTheDocument) {
  St()->blankRemoval = 1;
  ASSERT_EQ(Event(DOCUMENTEVENT_STARTDOCPOST), 1);
  std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[2], "esc " + H(ESC_SET_PAGE_STAGE_PATH) + " in=520");
  WCHAR key[kPrinterKeyPathUnits];
  ASSERT_TRUE(BuildPrinterKeyPath(key, name, u"Fax Cover Sheet", u"Tempfile Name"));
  WCHAR path[261] = {};
  ASSERT_TRUE(RegReadValue(RegUserRoot(), key, REG_SZ, u"0", path, 520));
  EXPECT_NE(std::u16string(path).find(u"\\spool\\PRINTERS\\eco"), std::u16string::npos);
  EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);

  St()->stagePath.Set(path);  // the graphics module keeps the path
  ASSERT_EQ(Event(DOCUMENTEVENT_ENDDOCPOST), 1);
  EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(RegReadValue(RegUserRoot(), key, REG_SZ, u"0", path, 520));
}

// Confirmations of held jobs: a cancelled one suppresses the output and the
// later ones are still shown; the password is masked on request.
TEST_F(DocEvent, ConfidentialJobAsksTwiceAndCancelSuppressesOutput) {
  DriverDevmode* dm = Dm();
  dm->ext.lpOutputMethod = 2;
  dm->ext.Password_Check = 1;
  dm->ext.UnDisplayPassword_Check = 1;
  dm->ext.userId.Set(u"kato");
  WCHAR scrambled[12] = {};
  ScramblePassword(u"1234", scrambled);
  dm->ext.confidentialPassword.Set(scrambled);
  St()->optUserId = 1;
  PlatUiQueueMessageBoxAnswer(IDCANCEL);
  PlatUiQueueMessageBoxAnswer(IDOK);
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTDOCPOST), 1);
  ASSERT_EQ(PlatUiMessageBoxCount(), 2u);
  PLATUI_MSGBOX a{}, b{};
  PlatUiMessageBox(0, &a);
  PlatUiMessageBox(1, &b);
  EXPECT_EQ(std::u16string(a.caption), S(32008));
  EXPECT_EQ(std::u16string(a.text), std::u16string(b.text));
  EXPECT_EQ(a.type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
  std::u16string text = a.text;
  EXPECT_NE(text.find(u"kato"), std::u16string::npos);
  EXPECT_NE(text.find(S(32011) + u"****" + S(32001)), std::u16string::npos);
  EXPECT_EQ(text.find(u"1234"), std::u16string::npos);
  std::vector<std::string> log = Log();
  auto at = std::find(log.begin(), log.end(), "esc " + H(ESC_SET_OUTPUT_SUPPRESSED) + " in=1 =1");
  ASSERT_NE(at, log.end());
  EXPECT_EQ(*(at + 1), "esc " + H(ESC_CANCEL_FORM_MODE) + " in=0");
  EXPECT_EQ(std::count(log.begin(), log.end(), "esc " + H(ESC_CANCEL_FORM_MODE) + " in=0"), 1);
}

// Timer print sends the next start time as the reservation and shows it.
TEST_F(DocEvent, TimerPrintSendsReservationTime) {
  Dm()->ext.lpOutputMethod = 5;
  Dm()->ext.option203Number = 7;
  Dm()->ext.option204Number = 30;
  ASSERT_EQ(Event(DOCUMENTEVENT_STARTDOCPOST), 1);
  std::vector<std::string> codes = Codes();
  auto at = std::find(codes.begin(), codes.end(), H(ESC_GET_TIMER_TIME));
  ASSERT_NE(at, codes.end());
  EXPECT_EQ(*(at + 1), H(ESC_SET_RESERVATION_TIME));
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u) << "no timer flag, no question";
}

TEST(FormFile, LanguageProbeAndShortenedPath) {
  zttest::TempMachine machine;
  struct Case {
    std::string bytes;
    int lang;
  } cases[] = {
      {"foc 1 2;\n", 0}, {"org %x", 0}, {"\x1b&f16Y rest", 1}, {") HP-PCL XL;2;0", 2}, {"foc", -1},
      {"\x1b&f1", -1},   {"", -1},      {"garbage data", -1},
  };
  for (const Case& c : cases) {
    HANDLE f = CreateFileW(u"C:\\form.ovl", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD w = 0;
    WriteFile(f, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &w, nullptr);
    CloseHandle(f);
    EXPECT_EQ(ProbeFormFilePdl(u"C:\\form.ovl"), c.lang) << c.bytes;
  }
  EXPECT_EQ(ProbeFormFilePdl(u"C:\\missing.ovl"), -1);

  WCHAR out[260];
  struct Short {
    const char16_t* in;
    const char16_t* out;
  } shorts[] = {
      {u"C:\\forms\\a.ovl", u"C:\\forms\\a.ovl"},
      {u"C:\\a-very-long-folder-name-beyond-thirty\\f.ovl", u"C:\\a-very-long-folder-name-be...f.ovl"},
      {u"C:\\f\\0123456789012345678901234567890123.ovl", u"C:\\f\\01234567890123456789012345678..."},
      {u"nofolder.ovl", u"nofolder.ovl"},
      {u"", u""},
  };
  for (const Short& s : shorts) {
    ShortenPathForMessage(out, s.in);
    EXPECT_EQ(std::u16string(out), s.out) << std::string(s.in, s.in + std::char_traits<char16_t>::length(s.in));
  }
}

// A form file whose language does not match the job's is refused with a
// message and the job's output is suppressed; matching pairs pass silently.
TEST_F(DocEvent, FormLanguageCheckAtStartOfDocument) {
  struct Case {
    uint8_t pdl;
    std::string head;
    bool accepted;
  } cases[] = {{3, ") HP-PCL XL;2;0", true}, {0, "foc 1;", true}, {1, "foc 1;", false}, {2, "\x1b&f16Y", false}};
  for (const Case& c : cases) {
    HANDLE f = CreateFileW(u"C:\\forms\\job.ovl", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
      CreateDirectoryW(u"C:\\forms", nullptr);
      f = CreateFileW(u"C:\\forms\\job.ovl", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    }
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD w = 0;
    WriteFile(f, c.head.data(), static_cast<DWORD>(c.head.size()), &w, nullptr);
    CloseHandle(f);
    PlatUiReset();
    Dm()->base.lpOverlay = 3;
    Dm()->base.lpPDLType = c.pdl;
    Dm()->base.formFilePath.Set(u"C:\\forms\\job.ovl");
    EXPECT_EQ(HandleFormCheckEvent(printer, hdc, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr), 1);
    std::vector<std::string> log = Log();
    bool suppressed = std::find(log.begin(), log.end(), "esc " + H(ESC_SET_OUTPUT_SUPPRESSED) + " in=1 =1") !=
                      log.end();
    EXPECT_EQ(suppressed, !c.accepted) << int(c.pdl);
    ASSERT_EQ(PlatUiMessageBoxCount(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      PLATUI_MSGBOX box{};
      PlatUiMessageBox(0, &box);
      EXPECT_EQ(std::u16string(box.caption), S(29510));
      WCHAR expected[1100];
      wsprintfW(expected, S(29522).c_str(), u"C:\\forms\\job.ovl");
      EXPECT_EQ(std::u16string(box.text), expected);
    }
    // The document's start turns the output on again in the graphics module,
    // so a refused document is suppressed once more after it.
    EXPECT_EQ(HandleFormCheckEvent(printer, hdc, DOCUMENTEVENT_STARTDOCPOST, 0, nullptr, 0, nullptr), 1);
    std::vector<std::string> post = Log();
    EXPECT_EQ(post, c.accepted ? std::vector<std::string>{}
                               : std::vector<std::string>{"esc " + H(ESC_SET_OUTPUT_SUPPRESSED) + " in=1 =1"});
  }
}

// The form question comes before the first page only, in print-form mode with
// the prompt set; No turns the form off in the job's DEVMODE.
TEST_F(DocEvent, FormQuestionBeforeTheFirstPageOnly) {
  HANDLE f = CreateFileW(u"C:\\job.ovl", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD w = 0;
  WriteFile(f, "foc 12345;", 10, &w, nullptr);
  CloseHandle(f);
  SchemaSlice slice{};
  FormListSchemaCreate(&slice);
  ASSERT_TRUE(FormListWriteDefaults(&slice, name));  // the factory questions
  FormListSchemaFree(&slice.rows);
  Dm()->base.lpOverlay = 3;
  Dm()->base.bOverlayIndex = 2;
  Dm()->base.OverlayPrompt = 1;
  Dm()->base.formFilePath.Set(u"C:\\job.ovl");
  PlatUiQueueMessageBoxAnswer(IDNO);
  DOCINFOW di{sizeof di, u"doc", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(hdc, &di), 0);
  CheckFormFileAtPrint(printer, hdc);
  ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
  PLATUI_MSGBOX box{};
  PlatUiMessageBox(0, &box);
  EXPECT_EQ(std::u16string(box.caption), u"C:\\job.ovl");
  EXPECT_EQ(Dm()->base.lpOverlay, 1) << "No prints without the form";
  EXPECT_EQ(Dm()->base.bOverlayIndex, 0);
  EXPECT_EQ(static_cast<uint32_t>(Dm()->base.formFileSize), 10u);
  // After the first page no question, and nothing is sent back.
  Dm()->base.lpOverlay = 3;
  ASSERT_EQ(StartPage(hdc), 1);
  Log();
  CheckFormFileAtPrint(printer, hdc);
  EXPECT_EQ(PlatUiMessageBoxCount(), 1u);
  EXPECT_EQ(Codes(), std::vector<std::string>{H(ESC_GET_PAGE_NUMBER)});
  EndPage(hdc);
  EndDoc(hdc);
}

// A form file that is gone at the first page turns the form off; creating a
// form asks nothing and sends the DEVMODE back unchanged.
TEST_F(DocEvent, MissingFormFileAndCreateModeNeedNoQuestion) {
  Dm()->base.lpOverlay = 3;
  Dm()->base.bOverlayIndex = 4;
  Dm()->base.OverlayPrompt = 1;
  Dm()->base.formFilePath.Set(u"C:\\gone.ovl");
  Dm()->base.formFileSize = 99;
  CheckFormFileAtPrint(printer, hdc);
  EXPECT_EQ(Dm()->base.lpOverlay, 1);
  EXPECT_EQ(Dm()->base.bOverlayIndex, 0);
  EXPECT_EQ(static_cast<uint32_t>(Dm()->base.formFileSize), 0u);
  EXPECT_EQ(Dm()->base.formFilePath.Unit(0), 0u);

  Dm()->base.lpOverlay = 2;
  std::vector<uint8_t> before(DmBytes(), DmBytes() + kDmTotalSize);
  Log();
  CheckFormFileAtPrint(printer, hdc);
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
  EXPECT_EQ(std::vector<uint8_t>(DmBytes(), DmBytes() + kDmTotalSize), before);
  EXPECT_EQ(Codes().back(), H(ESC_SET_DEVMODE));
}

// Stores list n (1..10) of the printer with `rows` rows; rows in `flagged`
// carry a tab text.
void StoreInsertList(LPCWSTR printerName, int n, int rows, std::vector<int> flagged) {
  SchemaSlice slice{};
  ISListSchemaCreate(&slice);
  ISListTable* t = ISListCreate();
  ASSERT_NE(t, nullptr);
  ISNamedList& l = t->lists[n - 1];
  l.pageCount = static_cast<uint16_t>(rows);
  for (int p = 0; p < rows; ++p) {
    l.rows[p].Page.Set(u"1");
    l.rows[p].Type = 1;
  }
  for (int p : flagged) {
    InsertEntry& e = l.rows[p];
    e.PrnTabIndex = 1;
    e.TabText.Set(p == flagged[0] ? u"Chapter" : u"Index");
    e.TabTextOrient = 2;
    e.TabTextAlign = 2;
    e.TabTextFontName.Set(u"DejaVu Sans");
    e.TabTextFontStyle = 1;
    e.TabTextFontSize = 12;
  }
  l.Mixplex = 1;
  ASSERT_TRUE(ISListRegWrite(t, &slice, printerName));
  ISListFree(&t);
  ISListSchemaFree(&slice.rows);
}

// The job's insert list goes up at the first page and each flagged row's text
// is drawn in both passes under capture; the next page sends neither again.
TEST_F(DocEvent, InsertTableAndTabTextsAtTheFirstPageOnly) {
  StoreInsertList(name, 4, 6, {2, 5});
  Dm()->ext.InterSheet_Check = 1;
  Dm()->ext.lpInterSheetList = 4;
  DOCINFOW di{sizeof di, u"doc", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(hdc, &di), 0);
  ASSERT_EQ(StartPage(hdc), 1);
  Log();
  ASSERT_EQ(HandleInsertSheetEvent(printer, hdc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr), 1);
  std::vector<std::string> want = {
      "esc " + H(ESC_SET_INSERT_COUNT) + " in=4 =6",
      "esc " + H(ESC_SET_INSERT_TABLE) + " in=" + std::to_string(6 * 476),
      "esc " + H(ESC_SET_INSERT_LIST_HEADER) + " in=8",
      "esc " + H(ESC_SET_INSERT_LIST_VALUE) + " in=4 =1",
      "esc " + H(ESC_BUILD_PAGE_PLAN) + " in=0",
      "esc " + H(ESC_TAB_GET_READY) + " in=0",
      "esc " + H(ESC_TAB_SET_ROW_COUNT) + " in=4 =2",
  };
  for (int row : {3, 6}) {
    want.push_back("esc " + H(ESC_TAB_SET_ROW_NUMBER) + " in=4 =" + std::to_string(row));
    for (ULONG pass : {ESC_TAB_STORE_PASS1, ESC_TAB_STORE_PASS2}) {
      want.push_back("esc " + H(ESC_TAB_CAPTURE_BEGIN) + " in=0");
      want.push_back(std::string("text ") + (row == 3 ? "Chapter" : "Index") + " colour=000000");
      want.push_back("esc " + H(ESC_TAB_CAPTURE_END) + " in=0");
      want.push_back("esc " + H(pass) + " in=0");
    }
    want.push_back("esc " + H(ESC_TAB_NEXT_ROW) + " in=0");
  }
  want.push_back("esc " + H(ESC_TAB_SET_READY) + " in=0");
  std::vector<std::string> got;
  for (const std::string& l : Log())
    if (l.find(H(ESC_GET_JOB_SETTINGS)) == std::string::npos && l.find(H(ESC_GET_JOB_STATE)) == std::string::npos)
      got.push_back(l);
  EXPECT_EQ(got, want);

  St()->headerWritten = 1;
  ASSERT_EQ(HandleInsertSheetEvent(printer, hdc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr), 1);
  EXPECT_EQ(Codes(), (std::vector<std::string>{H(ESC_GET_JOB_STATE), H(ESC_TAB_GET_READY)}));
  EndPage(hdc);
  EndDoc(hdc);
}

TEST_F(DocEvent, EmptyListOrInsertSheetsOffSendNothing) {
  StoreInsertList(name, 1, 0, {});
  for (uint8_t on : {0, 1}) {
    Dm()->ext.InterSheet_Check = on;
    Dm()->ext.lpInterSheetList = 1;
    EXPECT_EQ(SendInsertTable(hdc), 1);
    EXPECT_EQ(CountIndexTabRows(hdc), 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{H(ESC_GET_JOB_STATE), H(ESC_GET_JOB_SETTINGS), H(ESC_GET_JOB_SETTINGS)}));
  }
  Refuse(ESC_GET_JOB_STATE);
  EXPECT_EQ(HandleInsertSheetEvent(printer, hdc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr), -1);
}

TEST(TabText, FontAndAlignment) {
  zttest::TempMachine machine;
  HDC screen = GetDC(nullptr);
  LOGFONTW lf;
  struct Case {
    int pass, orientation, style;
    LONG escapement, weight;
    BYTE italic;
  } cases[] = {{1, 1, 1, 900, 0, 0}, {2, 1, 2, 0, 700, 0}, {1, 2, 3, 2700, 0, 1},
               {2, 2, 4, 1800, 700, 1}, {1, 3, 1, 2700, 0, 0}};
  for (const Case& c : cases) {
    BuildTextFont(screen, c.pass, u"DejaVu Sans", 12, c.style, c.orientation, 2, &lf);
    EXPECT_EQ(lf.lfEscapement, c.escapement) << c.pass << "/" << c.orientation;
    EXPECT_EQ(lf.lfOrientation, c.escapement);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfHeight, -((GetDeviceCaps(screen, LOGPIXELSY) * 12 + 36) / 72));
  }
  struct Align {
    int orientation, alignment;
    UINT ta;
  } aligns[] = {{1, 1, TA_RIGHT}, {1, 3, TA_LEFT}, {1, 2, TA_CENTER}, {2, 1, TA_LEFT}, {3, 3, TA_RIGHT}, {2, 0, TA_CENTER}};
  for (const Align& a : aligns)
    for (int pass : {1, 2}) EXPECT_EQ(GetTextAlignMode(pass, a.orientation, a.alignment), a.ta | TA_TOP);

  EXPECT_EQ(GetFaceCharset(screen, u"No Such Face"), DEFAULT_CHARSET);
  // A Japanese face, when one is installed, turns vertical with orientation 3.
  struct Find {
    std::u16string face;
  } found;
  EnumFontFamiliesW(
      screen, nullptr,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM ctx) -> int {
        if (f->lfCharSet != SHIFTJIS_CHARSET || f->lfFaceName[0] == u'@') return 1;
        reinterpret_cast<Find*>(ctx)->face = f->lfFaceName;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found));
  if (!found.face.empty()) {
    BuildTextFont(screen, 1, (u"@" + found.face).c_str(), 10, 1, 1, 2, &lf);
    EXPECT_EQ(std::u16string(lf.lfFaceName), found.face) << "a leading @ is dropped";
    BuildTextFont(screen, 1, found.face.c_str(), 10, 1, 3, 2, &lf);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"@" + found.face);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  }
  ReleaseDC(nullptr, screen);
}

// Stores the printer's watermark list with entry 3 as given.
void StoreWatermark(LPCWSTR printerName, const char16_t* text, uint32_t style, uint32_t size, uint32_t grey,
                    int32_t x = 0, int32_t y = 0) {
  SchemaSlice slice{};
  WmListSchemaCreate(&slice);
  WmListTable* t = WmListCreate();
  ASSERT_NE(t, nullptr);
  WmListSetDefaults(t);
  WmItem& w = t->entries[3];
  w.text.Set(text);
  w.font.Set(u"DejaVu Sans");
  w.style = style;
  w.size = size;
  w.angle = 0;
  w.color = grey;
  w.centerX = static_cast<uint32_t>(x);
  w.centerY = static_cast<uint32_t>(y);
  ASSERT_TRUE(WmListRegWrite(t, &slice, printerName));
  WmListFree(&t);
  WmListSchemaFree(&slice.rows);
}

// The watermark is drawn at every page end, in the record's grey through the
// page-description bracket or in black after the grey escape in raster mode;
// first-page-only and a zero size or index draw nothing.
TEST_F(DocEvent, WatermarkAtEveryPageEnd) {
  StoreWatermark(name, u"DRAFT", 4, 48, 0x80);
  PrintWatermarkRec wm{};
  Dm()->base.watermarkIndex = 3;
  GetSelectedWatermark(&Dm()->base, &wm);
  EXPECT_EQ(std::u16string(wm.text), u"DRAFT");
  EXPECT_EQ(wm.style, 4u);
  EXPECT_EQ(wm.grey, 0x80);

  DOCINFOW di{sizeof di, u"doc", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(hdc, &di), 0);
  struct Case {
    uint8_t mode, order, use, index, firstOnly;
    std::vector<std::string> lines;  // escapes other than the devmode, orientation and page reads, and texts
  } cases[] = {
      {2, 1, 1, 3, 0,
       {"esc " + H(ESC_BEGIN_WATERMARK) + " in=4 =196865", "text DRAFT colour=808080", "esc " + H(ESC_END_WATERMARK) + " in=0"}},
      {1, 2, 1, 3, 0,
       {"esc " + H(ESC_SET_WATERMARK_GREY) + " in=1 =128", "esc " + H(ESC_FLUSH_BAND) + " in=0",
        "text DRAFT colour=000000"}},
      {1, 1, 1, 3, 0,
       {"esc " + H(ESC_SET_WATERMARK_GREY) + " in=1 =128", "text DRAFT colour=000000",
        "esc " + H(ESC_FLUSH_BAND) + " in=0", "text DRAFT colour=000000"}},
      {2, 1, 0, 3, 0, {}},
      {2, 1, 1, 0, 0, {}},
      {2, 1, 1, 3, 1, {}},  // page 2 of the job below
  };
  ASSERT_EQ(StartPage(hdc), 1);
  ASSERT_EQ(EndPage(hdc), 1);
  ASSERT_EQ(StartPage(hdc), 1);  // the graphics module now counts page 2
  for (const Case& c : cases) {
    Dm()->base.lpGraphicsMode = c.mode;
    Dm()->base.lpWatermarkOrder = c.order;
    Dm()->base.Watermark_Use = c.use;
    Dm()->base.watermarkIndex = c.index;
    Dm()->base.FirstPageOnly = c.firstOnly;
    Log();
    EXPECT_EQ(HandlePageEvent(printer, hdc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr), 1);
    std::vector<std::string> got;
    for (const std::string& l : Log())
      if (l.find(H(ESC_GET_DEVMODE)) == std::string::npos && l.find(H(ESC_GET_ORIENTATION)) == std::string::npos &&
          l.find(H(ESC_GET_PAGE_NUMBER)) == std::string::npos)
        got.push_back(l);
    EXPECT_EQ(got, c.lines) << int(c.mode) << int(c.order) << int(c.use) << int(c.index) << int(c.firstOnly);
  }
  EndPage(hdc);
  EndDoc(hdc);
}

}  // namespace

namespace {

// A spreadsheet's ResetDC gets back the graphics mode and language kept for
// the running job; any other program's document start clears them.
TEST_F(DocEvent, ResetDcTakesTheKeptGraphicsModeAndLanguage) {
  DriverDevmode dm = Built();
  dm.base.lpGraphicsMode = 1;
  dm.base.lpPDLType = 0;
  DEVMODEW* in = &dm.pub;
  WriteStoredGfxMode(name, 2);
  WriteStoredPdlType(name, 3);
  EXPECT_EQ(Event(DOCUMENTEVENT_RESETDCPRE, sizeof in, &in), 1);
  EXPECT_EQ(dm.base.lpGraphicsMode, 2);
  EXPECT_EQ(dm.base.lpPDLType, 3);

  EXPECT_EQ(HandleExcelResetDcEvent(printer, hdc, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr), 1);
  EXPECT_EQ(ReadStoredGfxMode(name), 0u);
  EXPECT_EQ(ReadStoredPdlType(name), 0u);
  dm.base.lpGraphicsMode = 1;
  EXPECT_EQ(Event(DOCUMENTEVENT_RESETDCPRE, sizeof in, &in), 1);
  EXPECT_EQ(dm.base.lpGraphicsMode, 1) << "nothing kept, nothing changed";
  // A foreign DEVMODE or a wrong input size is left alone.
  std::vector<uint8_t> foreign = zttest::ForeignDevmode(220, 2395, DM_ORIENTATION);
  DEVMODEW* other = reinterpret_cast<DEVMODEW*>(foreign.data());
  WriteStoredGfxMode(name, 2);
  EXPECT_EQ(Event(DOCUMENTEVENT_RESETDCPRE, sizeof other, &other), 1);
  EXPECT_EQ(foreign[DM_OFFSET(base.lpGraphicsMode)], 0xEE);
  EXPECT_EQ(Event(DOCUMENTEVENT_RESETDCPRE, 2, &in), 1);
}

}  // namespace

namespace {

// A real job through the printer DC with both modules of the driver: the
// chain's escapes reach the graphics module and change what it writes.
class RealJob : public zttest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    ASSERT_TRUE(zttest::InstallModule("ZT735DD1.DLL", u"ZT735DD1.DLL"));
    ASSERT_TRUE(zttest::InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
  }

  // The bytes a one-page job leaves in its output file.
  std::string Print(DriverDevmode dm) {
    HDC dc = CreateDCW(u"WINSPOOL", name, nullptr, &dm.pub);
    EXPECT_NE(dc, nullptr);
    if (!dc) return {};
    DOCINFOW di{sizeof di, u"Job", u"C:\\job.prn", nullptr, 0};
    EXPECT_GT(StartDocW(dc, &di), 0);
    EXPECT_EQ(StartPage(dc), 1);
    Rectangle(dc, 100, 100, 400, 400);
    EXPECT_EQ(EndPage(dc), 1);
    EXPECT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    char host[4096];
    size_t n = PlatMapPath(u"C:\\job.prn", host, sizeof host);
    std::ifstream in(std::string(host, n), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(RealJob, UserNameGoesIntoTheJobAndAFormMismatchIsRefused) {
  PlatSetUserName(u"suzuki");
  std::string plain = Print(Built());
  EXPECT_NE(plain.find("@PJL SET USERNAME = \"suzuki\""), std::string::npos);
  size_t eject = plain.find("prn;\n");
  ASSERT_NE(eject, std::string::npos);
  EXPECT_NE(plain.find("\x1b%-12345X", eject), std::string::npos) << "the end of the document was seen";
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);

  // Printing with a form file that is not there: refused, nothing printed.
  DriverDevmode dm = Built();
  dm.base.lpOverlay = 3;
  dm.base.formFilePath.Set(u"C:\\none.qmr");
  std::string refused = Print(dm);
  StrDllLoad();
  ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
  PLATUI_MSGBOX box{};
  PlatUiMessageBox(0, &box);
  EXPECT_EQ(std::u16string(box.caption), std::u16string(StrGet(29510)));
  StrDllUnload();
  EXPECT_FALSE(refused.empty()) << "the job's records still reach the spooler";
  PlatSetUserName(nullptr);
}

}  // namespace
