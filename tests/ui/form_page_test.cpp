// The Form overlay page in a real document sheet, driven as a user does:
// choosing the form mode, browsing, typing the name, selecting, sorting and
// deleting stored form files, and what the user then sees (the list, the
// messages) or gets (the DEVMODE, the stored list, the printed job).
#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "support/driverdir.h"
#include "ui/entry/entry.h"
#include "win/commctrl.h"
#include "win/compstui.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

using User = std::function<void(HWND sheet)>;
using Texts = std::vector<std::u16string>;

void RunUser(HWND sheet, void* user) { (*static_cast<User*>(user))(sheet); }

constexpr int kFormPageIndex = 3;

class FormPage : public zttest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    const LONG utc = 0;
    PlatSetTimeZoneBias(&utc);
    ASSERT_TRUE(zttest::InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
    module = LoadLibraryW((zttest::DriverDirWin() + u"ZT735UI1.DLL").c_str());
    ASSERT_NE(module, nullptr);
    DllInitialize(reinterpret_cast<HINSTANCE>(module), 1, nullptr);
    StrDllLoad();
    CreateDirectoryW(u"C:\\forms", nullptr);
    CreateDirectoryW(u"C:\\other", nullptr);
  }
  void TearDown() override {
    StrDllUnload();
    DllInitialize(nullptr, 1, nullptr);
    if (module) FreeLibrary(module);
    PlatSetTimeZoneBias(nullptr);
    EntryTest::TearDown();
  }

  // Opens the document sheet on `in` with `user` acting on it, starting on the
  // Form overlay page; answers the sheet's result.
  LONG Run(User user, DriverDevmode* out = nullptr, const DriverDevmode* in = nullptr) {
    DriverDevmode scratch{};
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmIn = in ? const_cast<DEVMODEW*>(&in->pub) : nullptr;
    h.pdmOut = &(out ? out : &scratch)->pub;
    h.cbOut = kDmTotalSize;
    h.fMode = DM_COPY | DM_PROMPT | (in ? DM_MODIFY : 0);
    User onForm = [&](HWND sheet) {
      ASSERT_TRUE(PlatUiSheetSelect(sheet, kFormPageIndex));
      user(sheet);
    };
    PlatUiQueueAction(RunUser, &onForm);
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), &result);
  }

  static HWND Page(HWND sheet) { return PlatUiSheetPage(sheet, kFormPageIndex); }
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
  static std::u16string Text(HWND sheet, int id) {
    WCHAR buf[512] = {};
    GetWindowTextW(Control(sheet, id), buf, 512);
    return buf;
  }
  static int Rows(HWND sheet) { return static_cast<int>(SendMessageW(Control(sheet, 412), LVM_GETITEMCOUNT, 0, 0)); }
  static int Columns(HWND sheet) {
    int n = 0;
    WCHAR buf[64];
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = buf;
    col.cchTextMax = 64;
    while (SendMessageW(Control(sheet, 412), LVM_GETCOLUMNW, n, reinterpret_cast<LPARAM>(&col))) ++n;
    return n;
  }
  static std::u16string Cell(HWND sheet, int row, int column) {
    WCHAR buf[300] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buf;
    item.cchTextMax = 300;
    SendMessageW(Control(sheet, 412), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buf;
  }
  // Every row as its cells joined by "|".
  static Texts Table(HWND sheet) {
    Texts rows;
    const int columns = Columns(sheet);
    for (int r = 0; r < Rows(sheet); ++r) {
      std::u16string line;
      for (int c = 0; c < columns; ++c) line.append(c ? u"|" : u"").append(Cell(sheet, r, c));
      rows.push_back(line);
    }
    return rows;
  }
  static void TypeOver(HWND sheet, int id, const char16_t* text) {
    HWND edit = Control(sheet, id);
    PlatUiFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PlatUiType(edit, text);
  }
  static std::u16string S(DWORD id) { return StrGet(id); }
  static std::u16string Format(DWORD id, const std::u16string& arg) {
    WCHAR out[1024] = {};
    wsprintfW(out, StrGet(id), arg.c_str());
    return out;
  }
  static PLATUI_MSGBOX LastBox() {
    PLATUI_MSGBOX box{};
    if (UINT n = PlatUiMessageBoxCount()) PlatUiMessageBox(n - 1, &box);
    return box;
  }

  // A file with these bytes, last written at the given UTC time (0: now).
  static void WriteFile(const char16_t* path, const std::string& bytes, time_t written = 0) {
    char host[4096];
    std::string file(host, PlatMapPath(path, host, sizeof host));
    std::ofstream(file, std::ios::binary) << bytes;
    if (written) {
      timeval times[2] = {{written, 0}, {written, 0}};
      ASSERT_EQ(utimes(file.c_str(), times), 0);
    }
  }
  static bool Exists(const char16_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

  std::u16string FormsKey() {
    WCHAR path[kPrinterKeyPathUnits];
    BuildPrinterKeyPath(path, name, u"Form", u"Overlay File");
    return path;
  }
  static std::u16string Number(size_t i) {
    std::u16string n;
    for (char c : std::to_string(i)) n.push_back(static_cast<char16_t>(c));
    return n;
  }
  // The stored form list, as the settings of an earlier session left it.
  void StoreForms(const Texts& paths) {
    const std::u16string key = FormsKey();
    // The printer's lists are stored once a sheet was confirmed.
    HKEY stored = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &stored) == ERROR_SUCCESS) RegCloseKey(stored);
    else Run([](HWND sheet) { EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK)); });
    for (size_t i = 0; i < paths.size(); ++i) {
      ASSERT_TRUE(RegWriteValue(HKEY_CURRENT_USER, key.c_str(), REG_SZ, Number(i).c_str(), paths[i].c_str(),
                                static_cast<DWORD>((paths[i].size() + 1) * sizeof(WCHAR))));
    }
    const DWORD count = static_cast<DWORD>(paths.size());
    ASSERT_TRUE(RegWriteValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"FormListNum", &count, sizeof count));
  }
  // The stored form list as the next session reads it.
  Texts StoredForms() {
    const std::u16string key = FormsKey();
    DWORD count = 0;
    RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"FormListNum", &count, sizeof count);
    Texts out;
    for (DWORD i = 0; i < count; ++i) {
      WCHAR buf[260] = {};
      RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_SZ, Number(i).c_str(), buf, sizeof buf);
      out.push_back(buf);
    }
    return out;
  }
  // The printer's page-description language, an option installed on the printer.
  void SetLanguage(uint8_t pdl) {
    DriverDevmode dm = Built();
    dm.base.lpPDLType = pdl;
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(kPrinterDefaultDevmodeValue), REG_BINARY,
                              reinterpret_cast<BYTE*>(&dm), sizeof dm),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  HMODULE module = nullptr;
};

// 1999-12-31 23:59 and 2000-01-01 0:00 UTC.
constexpr time_t kLastOf1999 = 946684740, kFirstOf2000 = 946684800;

// The list shows only the form files of the job's language, with sizes in
// rounded kilobytes and dates; the others leave the stored list for good.
TEST_F(FormPage, ListIsFilteredByTheFormFilesLanguage) {
  WriteFile(u"C:\\forms\\q300.qmr", "foc " + std::string(296, 'x'), kLastOf1999);
  WriteFile(u"C:\\forms\\q1336.qmr", "org %" + std::string(1331, 'x'), kFirstOf2000);
  WriteFile(u"C:\\forms\\p1335.qmr", "\x1b&f16Y" + std::string(1329, 'x'), kFirstOf2000);
  WriteFile(u"C:\\forms\\xl.qmr", ") HP-PCL XL;2;0", kFirstOf2000);
  WriteFile(u"C:\\forms\\foc.qmr", "foc", kFirstOf2000);
  struct Case {
    uint8_t pdl;
    int columns;
    Texts rows;
  } cases[] = {
      {0, 4, {u"q300.qmr|C:\\forms\\|1KB|99/12/31 23:59", u"q1336.qmr|C:\\forms\\|2KB|00/01/01 0:00"}},
      {1, 5, {u"p1335.qmr|C:\\forms\\|PCL 5e|1KB|00/01/01 0:00", u"xl.qmr|C:\\forms\\|PCL XL|1KB|00/01/01 0:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pdl);
    StoreForms({u"C:\\forms\\q300.qmr", u"C:\\forms\\p1335.qmr", u"C:\\forms\\gone.qmr", u"C:\\forms\\q1336.qmr",
                u"C:\\forms\\foc.qmr", u"C:\\forms\\xl.qmr"});
    SetLanguage(c.pdl);
    Run([&](HWND sheet) {
      EXPECT_EQ(Columns(sheet), c.columns);
      EXPECT_EQ(Table(sheet), c.rows);
      EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
    });
    Texts kept;
    for (const std::u16string& row : c.rows) kept.push_back(u"C:\\forms\\" + row.substr(0, row.find(u'|')));
    EXPECT_EQ(StoredForms(), kept);
  }
}

// Create mode: the name typed in a browsed folder gets its extension, a folder
// that cannot take the file is refused with the path, and an existing file
// is replaced only when the user agrees. The form the job then writes joins
// the list the next time the page opens.
TEST_F(FormPage, CreateModeChecksTheNameAndTheFolder) {
  WriteFile(u"C:\\forms\\old.qmr", "foc old");
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        ASSERT_TRUE(PlatUiClick(Control(sheet, 402)));
        EXPECT_EQ(Text(sheet, 417), S(29540));
        EXPECT_EQ(Text(sheet, 410), u"*.qmr");

        // A folder that is not there cannot take the form: the file dialog
        // refuses it, and so does the page when the folder chosen has gone
        // since. (The file dialog asks first whether to make the file.)
        ASSERT_TRUE(CreateDirectoryW(u"C:\\nowhere", nullptr));
        PlatUiQueueMessageBoxAnswer(IDYES);
        PlatUiQueueFileName(u"C:\\nowhere\\new.qmr");
        ASSERT_TRUE(PlatUiClick(Control(sheet, 411)));
        ASSERT_TRUE(RemoveDirectoryW(u"C:\\nowhere"));
        EXPECT_EQ(Text(sheet, 417), u"C:\\nowhere\\");
        EXPECT_EQ(Text(sheet, 410), u"new.qmr");
        PlatUiQueueMessageBoxAnswer(IDOK);
        EXPECT_FALSE(PlatUiSheetSelect(sheet, 4));
        PLATUI_MSGBOX box = LastBox();
        EXPECT_EQ(std::u16string(box.text), Format(29520, u"C:\\nowhere\\new.qmr"));
        EXPECT_EQ(std::u16string(box.caption), S(29511));
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(GetFocus(), Control(sheet, 410));

        // A form the driver would not take back from the stored settings
        // (off drive C:) is refused where it is chosen.
        PlatUiQueueMessageBoxAnswer(IDYES);
        PlatUiQueueFileName(u"Z:\\tmp\\new.qmr");
        PlatUiQueueMessageBoxAnswer(IDOK);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 411)));
        EXPECT_EQ(std::u16string(LastBox().text), Format(29514, u"Z:\\tmp\\new.qmr"));
        EXPECT_EQ(Text(sheet, 417), u"C:\\nowhere\\");

        PlatUiQueueMessageBoxAnswer(IDYES);
        PlatUiQueueFileName(u"C:\\forms\\new.qmr");
        ASSERT_TRUE(PlatUiClick(Control(sheet, 411)));
        struct Bad {
          std::u16string name;
          DWORD text;
        } bad[] = {
            {u".qmr", 29514}, {u"x*.qmr", 29514}, {u"a .qmr", 29514}, {u"abc.txt", 29516},
            {std::u16string(300, u'a'), 29520}, {u"Z:\\tmp\\new.qmr", 29514},
            {u"\\\\server\\share\\new.qmr", 29514}, {u"C:\\forms\\..\\new.qmr", 29514},
        };
        for (const Bad& b : bad) {
          TypeOver(sheet, 410, b.name.c_str());
          const UINT boxes = PlatUiMessageBoxCount();
          PlatUiQueueMessageBoxAnswer(IDOK);
          EXPECT_FALSE(PlatUiSheetSelect(sheet, 4)) << b.name.size();
          ASSERT_EQ(PlatUiMessageBoxCount(), boxes + 1);
          EXPECT_EQ(std::u16string(LastBox().text).substr(0, 8), S(b.text).substr(0, 8));
        }

        // An existing file: No keeps the page, Yes takes it.
        TypeOver(sheet, 410, u"old");
        PlatUiQueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(PlatUiSheetSelect(sheet, 4));
        EXPECT_EQ(std::u16string(LastBox().text), Format(29518, u"C:\\forms\\old.qmr"));
        EXPECT_EQ(Text(sheet, 410), u"old.qmr");
        EXPECT_EQ(GetFocus(), Control(sheet, 410));

        TypeOver(sheet, 410, u"abc");
        EXPECT_TRUE(PlatUiSheetSelect(sheet, 4));
        EXPECT_TRUE(PlatUiSheetSelect(sheet, kFormPageIndex));
        EXPECT_EQ(Text(sheet, 410), u"abc.qmr");
        EXPECT_EQ(Text(sheet, 417), u"C:\\forms\\");
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.lpOverlay, 2);
  WCHAR path[261] = {};
  out.base.formFilePath.Get(path, 261);
  EXPECT_EQ(std::u16string(path), u"C:\\forms\\abc.qmr");
  EXPECT_FALSE(Exists(u"C:\\forms\\vexvex24.tmp")) << "the folder probe leaves nothing";
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);

  // The job in create mode wrote the form: it is listed, and stored.
  WriteFile(u"C:\\forms\\abc.qmr", "foc made by a job");
  Run([&](HWND sheet) {
    ASSERT_TRUE(PlatUiClick(Control(sheet, 403)));
    EXPECT_EQ(Rows(sheet), 1);
    EXPECT_EQ(Cell(sheet, 0, 0), u"abc.qmr");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
  });
  EXPECT_EQ(StoredForms(), Texts{u"C:\\forms\\abc.qmr"});
}

// Delete removes the file of the row the user chose, not another of the same
// name, and the stored list keeps exactly the remaining files.
TEST_F(FormPage, DeleteRemovesTheChosenFileAndTheCountFollows) {
  for (const char16_t* p : {u"C:\\forms\\a.qmr", u"C:\\other\\a.qmr", u"C:\\forms\\b.qmr"}) WriteFile(p, "foc form");
  StoreForms({u"C:\\forms\\a.qmr", u"C:\\other\\a.qmr", u"C:\\forms\\b.qmr"});
  Run([&](HWND sheet) {
    ASSERT_TRUE(PlatUiClick(Control(sheet, 403)));
    ASSERT_TRUE(PlatUiSelect(Control(sheet, 412), 1));
    EXPECT_EQ(Text(sheet, 410), u"a.qmr");
    EXPECT_EQ(Text(sheet, 417), u"C:\\other\\");
    PlatUiQueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 406)));
    EXPECT_EQ(std::u16string(LastBox().text), Format(29519, u"C:\\other\\a.qmr"));
    EXPECT_EQ(Rows(sheet), 3);
    EXPECT_TRUE(Exists(u"C:\\other\\a.qmr"));

    PlatUiQueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 406)));
    EXPECT_FALSE(Exists(u"C:\\other\\a.qmr"));
    EXPECT_TRUE(Exists(u"C:\\forms\\a.qmr"));
    EXPECT_EQ(Rows(sheet), 2);
    EXPECT_EQ(Text(sheet, 410), u"a.qmr");
    EXPECT_EQ(Text(sheet, 417), u"C:\\forms\\");

    // Clearing the name brings back the chosen row's file.
    ASSERT_TRUE(PlatUiSetText(Control(sheet, 410), u""));
    EXPECT_EQ(Text(sheet, 410), u"a.qmr");

    // A name no row shows is not found, and nothing is deleted.
    TypeOver(sheet, 410, u"zzz.qmr");
    PlatUiQueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 406)));
    EXPECT_EQ(std::u16string(LastBox().text), Format(29515, u"C:\\forms\\zzz.qmr"));
    EXPECT_EQ(Rows(sheet), 2);
    TypeOver(sheet, 410, u"b.qmr");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
  });
  EXPECT_EQ(StoredForms(), (Texts{u"C:\\forms\\a.qmr", u"C:\\forms\\b.qmr"}));
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// The first click on the date column sorts ascending (1999 before 2000), the
// second descending; the chosen form stays chosen and is the one printed.
TEST_F(FormPage, SortingByDateKeepsTheChosenForm) {
  WriteFile(u"C:\\forms\\new.qmr", "foc FORM-OF-2000", kFirstOf2000);
  WriteFile(u"C:\\forms\\old.qmr", "foc FORM-OF-1999", kLastOf1999);
  StoreForms({u"C:\\forms\\new.qmr", u"C:\\forms\\old.qmr"});
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        ASSERT_TRUE(PlatUiClick(Control(sheet, 403)));
        ASSERT_TRUE(PlatUiSelect(Control(sheet, 412), 0));
        ASSERT_TRUE(PlatUiClickColumn(Control(sheet, 412), 3));
        EXPECT_EQ((Texts{Cell(sheet, 0, 0), Cell(sheet, 1, 0)}), (Texts{u"old.qmr", u"new.qmr"}));
        ASSERT_TRUE(PlatUiClickColumn(Control(sheet, 412), 3));
        EXPECT_EQ((Texts{Cell(sheet, 0, 0), Cell(sheet, 1, 0)}), (Texts{u"new.qmr", u"old.qmr"}));
        ASSERT_TRUE(PlatUiClickColumn(Control(sheet, 412), 3));
        EXPECT_EQ(Text(sheet, 410), u"new.qmr");
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.base.lpOverlay, 3);
  WCHAR path[261] = {};
  out.base.formFilePath.Get(path, 261);
  EXPECT_EQ(std::u16string(path), u"C:\\forms\\new.qmr");
}

// A form chosen on the page is printed: the job carries the form file.
TEST_F(FormPage, FormChosenOnThePageIsPrintedWithTheJob) {
  ASSERT_TRUE(zttest::InstallModule("ZT735DD1.DLL", u"ZT735DD1.DLL"));
  ASSERT_TRUE(zttest::InstallModule("ZT735UM1.DLL", u"ZT735UM1.DLL"));
  WriteFile(u"C:\\forms\\letter.qmr", "foc LETTERHEAD-FORM;\n");
  WriteFile(u"C:\\forms\\memo.qmr", "foc MEMO-FORM;\n");
  StoreForms({u"C:\\forms\\letter.qmr", u"C:\\forms\\memo.qmr"});
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        ASSERT_TRUE(PlatUiClick(Control(sheet, 403)));
        ASSERT_TRUE(PlatUiSelect(Control(sheet, 412), 1));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  HDC dc = CreateDCW(u"WINSPOOL", name, nullptr, &out.pub);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof di, u"Job", u"C:\\job.prn", nullptr, 0};
  EXPECT_GT(StartDocW(dc, &di), 0);
  EXPECT_EQ(StartPage(dc), 1);
  Rectangle(dc, 100, 100, 400, 400);
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);
  char host[4096];
  std::ifstream job(std::string(host, PlatMapPath(u"C:\\job.prn", host, sizeof host)), std::ios::binary);
  std::stringstream bytes;
  bytes << job.rdbuf();
  EXPECT_NE(bytes.str().find("MEMO-FORM"), std::string::npos);
  EXPECT_EQ(bytes.str().find("LETTERHEAD-FORM"), std::string::npos);
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
}

}  // namespace
