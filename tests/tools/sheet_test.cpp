// zt735 sheet as a user runs it: a sheet script acted out on the printer's
// document sheet and stored, then printed; errors that name the control; the
// listing of a sheet without a script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

class SheetCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string Script(const std::string& text, const std::string& name = "script.txt") {
    const std::string path = m.root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Stored() { return zttest::StoredDevmode(u"ZD"); }
  zttest::TempMachine m{false};
};

TEST_F(SheetCommand, SetupChangesStoredByTheSheetReachThePrintedJob) {
  // A finisher output unit that staples is installed.
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{2325, 2}}));
  const std::string script = Script(
      "# three copies of A3, both sides, stapled\n"
      "page ｾｯﾄｱｯﾌﾟ\n"
      "type 103 3\n"
      "select 111 A3\n"
      "check 132 on\n"
      "check 130 on\n"
      "ok\n");
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store", "-o", m.root() + "/dm.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(m.root() + "/dm.bin"), Stored());
  const std::string job = zttest::PrintScript(m, "ZD", "page\n");
  ASSERT_FALSE(job.empty());
  const std::string header = job.substr(0, job.find("@PJL ENTER LANGUAGE"));
  for (const char* line : {"@PJL SET COPIES = 3", "@PJL SET PAPER = A3", "@PJL SET DUPLEX = ON"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  EXPECT_NE(header.find("@PJL SET STAPLEPOSITION = "), std::string::npos) << header;
  EXPECT_EQ(header.find("@PJL SET STAPLEPOSITION = OFF"), std::string::npos) << header;
}

// Enter on a page presses the sheet's default button, OK, as in the window:
// the sheet is confirmed as by ok (the same DEVMODE); Esc cancels it; what
// follows the key finds the sheet closed.
TEST_F(SheetCommand, EnterConfirmsTheSheetAsOkDoes) {
  const std::string copies = "page 100\ntype 103 3\n";
  const struct {
    std::string script;
    int status;
    bool written;
    const char* says;
  } cases[] = {
      {copies + "ok\n", 0, true, "the sheet was closed with OK"},
      {copies + "key 103 ENTER\n", 0, true, "the sheet was closed with OK"},
      {copies + "key 103 ESC\n", 0, false, "the sheet was cancelled; nothing was written"},
      {copies + "key 103 ENTER\nok\n", 1, false, "line 4: the sheet is already closed (line 3 closed it)"},
  };
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < std::size(cases); ++i)
    runs.push_back({"sheet", "--printer", "ZD", "--script", Script(cases[i].script, "s" + std::to_string(i) + ".txt"),
                    "-o", m.path("e" + std::to_string(i) + ".dm")});
  const std::vector<ZtResult> r = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].status, cases[i].status) << cases[i].script << r[i].err;
    EXPECT_TRUE(zttest::Has(r[i].err + r[i].out, cases[i].says)) << cases[i].script << r[i].err << r[i].out;
    EXPECT_EQ(std::filesystem::exists(m.path("e" + std::to_string(i) + ".dm")), cases[i].written);
  }
  const std::string ok = ReadWholeFile(m.path("e0.dm"));
  EXPECT_EQ(ok.size(), 2615u);
  EXPECT_EQ(ReadWholeFile(m.path("e1.dm")), ok);
}

TEST_F(SheetCommand, AnActionThatCannotBeDoneNamesTheControlAndChangesNothing) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"check 130 on\nok\n", "line 1: control 130 is disabled"},  // no stapling unit
      {"type 103 2\nclick 999\nok\n", "line 2: there is no control 999 on the page \"ｾｯﾄｱｯﾌﾟ\""},
      {"select 111 Z9\nok\n", "line 1: list 111 has no entry \"Z9\""},
      {"page 100\nwiggle 3\n", "line 2: unknown action \"wiggle\""},
      {"dialog\nok\n", "line 1: 'dialog' without 'end'"},
      // A dialog block runs in the next dialog that opens: after the click it is too late.
      {"page 300\nanswer yes\ncheck 301 on\ncheck 328 on\nclick 345\ndialog\ncancel\nend\nok\n",
       "line 6: this dialog block follows line 5, which opened the dialog it was meant for"},
      {"dialog\ncancel\nend\nok\n", "line 1: no dialog opened after this dialog block"},
  };
  const std::string before = Stored();
  for (const Case& c : cases) {
    ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script(c.script), "--store"});
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(Stored(), before) << c.script;
  }
}

// A page is shown by its caption as a person types it (either width) or as
// the listing prints it ("100 "ｾｯﾄｱｯﾌﾟ"", or quoted), or by its number; a
// name that is no page's is refused with the pages the sheet has.
TEST_F(SheetCommand, APageIsFoundByItsCaptionAsTheListingPrintsIt) {
  const std::string listing = RunZt(m, {"sheet", "--printer", "ZD"}).out;
  ASSERT_TRUE(zttest::Has(listing, "page 300 \"製本加工\"\n")) << listing;
  std::vector<std::vector<std::string>> runs;
  const std::vector<std::string> shown = {"300", "製本加工", "\"製本加工\"", "300 \"製本加工\"", "ﾌｫｰﾑ", "フォーム",
                                          "400 \"ﾌｫｰﾑ\"", "ＳＥＴＵＰ"};
  for (size_t i = 0; i < shown.size(); ++i)
    runs.push_back({"sheet", "--printer", "ZD", "-o", m.path("dm" + std::to_string(i)), "--script",
                    Script("page " + shown[i] + "\nok\n", "page" + std::to_string(i) + ".txt")});
  const std::vector<ZtResult> r = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i + 1 < shown.size(); ++i) EXPECT_EQ(r[i].status, 0) << shown[i] << ": " << r[i].err;
  EXPECT_EQ(r.back().status, 1);
  EXPECT_TRUE(zttest::Has(r.back().err, "line 1: the sheet has no page \"ＳＥＴＵＰ\"; its pages are 100 \"ｾｯﾄｱｯﾌﾟ\", "
                                        "200 \"表紙/挿入紙\", 300 \"製本加工\""))
      << r.back().err;
  ZtResult wrong = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script("page 200 \"製本加工\"\nok\n")});
  EXPECT_TRUE(zttest::Has(wrong.err, "the sheet has no page 200 \"製本加工\"")) << wrong.err;
  EXPECT_FALSE(zttest::Has(wrong.err, "--device")) << wrong.err;
  // A script of the device sheet given to the document sheet: the way to open the device sheet.
  ZtResult device = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script("page 800\nok\n", "device.txt")});
  EXPECT_EQ(device.status, 1);
  EXPECT_TRUE(zttest::Has(device.err, "; the device sheet's page 800 (installed options) opens with zt735 sheet --device;"))
      << device.err;
}

// The person at the machine administers its printers: on the printer's
// settings the custom-size dialog edits the size, which the stored settings
// and the printed job then carry. A user who may not administer the printer
// (--no-admin), or an application's sheet on the driver's defaults, finds the
// size fields disabled and changes nothing.
TEST_F(SheetCommand, TheCustomSizeDialogEditsTheSizeOnlyWithTheRightToWritePrinterData) {
  const std::string script = Script(
      "page ｾｯﾄｱｯﾌﾟ\n"
      "dialog\n"
      "type 2204 200\n"
      "type 2207 300\n"
      "ok\n"
      "end\n"
      "answer yes\n"
      "select 111 不定形サイズ...\n"
      "ok\n");
  const std::string before = Stored();
  for (const char* flag : {"--no-admin", "--driver-defaults"}) {
    ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store", flag});
    EXPECT_EQ(r.status, 1) << flag;
    EXPECT_NE(r.err.find("line 3: control 2204 is disabled"), std::string::npos) << flag << ": " << r.err;
    EXPECT_EQ(Stored(), before) << flag;
  }
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store", "-o", m.root() + "/dm.bin"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dm = ReadWholeFile(m.root() + "/dm.bin");
  ASSERT_GE(dm.size(), 84u);
  auto word = [&](size_t at) { return static_cast<unsigned char>(dm[at]) | static_cast<unsigned char>(dm[at + 1]) << 8; };
  EXPECT_EQ(word(78), 513);   // dmPaperSize: the first user paper
  EXPECT_EQ(word(80), 3000);  // dmPaperLength, tenths of a millimetre
  EXPECT_EQ(word(82), 2000);  // dmPaperWidth
  const std::string job = zttest::PrintScript(m, "ZD", "page\n");
  EXPECT_NE(job.find("pps USERDEF %200.00 %300.00 "), std::string::npos) << job.substr(0, 2000);
}

// The first line of a job that starts with `head` ("pps USERDEF ...", "sba 213 ...").
std::string JobLine(const std::string& job, const std::string& head) {
  const size_t at = job.find("\n" + head);
  return at == std::string::npos ? "" : job.substr(at + 1, job.find_first_of(";\n", at + 1) - at - 1);
}

// A user paper chosen as the output paper draws the page at the scale that
// fits it, as the Setup page's choice of it does (the same sba and pps
// lines), on every road into the job: by name and by caption, in a library
// entry, a settings file and a DEVMODE made that way; the views show that
// zoom.
TEST_F(SheetCommand, AUserOutputPaperIsFittedToThePageOnEveryRoad) {
  const std::string page = Script("page\nfont 100 700 Arial\ntext 300 300 Hello\n", "page.txt");
  const std::string sheetDm = m.path("sheet.dm"), setDm = m.path("set.dm"), file = m.path("u1.pvx");
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script",
                         Script("page 100\nselect 114 ユーザー定義用紙1\nok\n"), "-o", sheetDm});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::vector<std::string>> made = {
      {"library", "save", "--printer", "ZD", "u1", "--set", "lpOutputPaper=513"},
      {"settings", "export", "--printer", "ZD", "--set", "lpOutputPaper=513", file},
      {"devmode", "--printer", "ZD", "--set", "lpOutputPaper=513", "-o", setDm}};
  for (const ZtResult& each : zttest::RunZtAll(m, made)) ASSERT_EQ(each.status, 0) << each.err;
  const std::vector<std::vector<std::string>> roads = {
      {"--devmode", sheetDm},                // the sheet's own choice
      {"--set", "lpOutputPaper=513"},        // by name
      {"--set", "出力用紙=ユーザー定義用紙1"},  // by caption
      {"--library", "u1"},
      {"--settings", file},
      {"--devmode", setDm}};
  std::vector<std::vector<std::string>> runs;
  for (const auto& road : roads) {
    runs.push_back({"print", "--printer", "ZD", "-o", m.path("job" + std::to_string(runs.size()) + ".prn")});
    runs.back().insert(runs.back().end(), road.begin(), road.end());
    runs.back().push_back(page);
    // A settings file is taken by settings import; its DEVMODE prints.
    if (road[0] == "--settings") runs.back() = {"settings", "import", "--printer", "ZD", file, "-o", m.path("imp.dm")};
  }
  std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (const ZtResult& each : results) ASSERT_EQ(each.status, 0) << each.err;
  r = RunZt(m, {"print", "--printer", "ZD", "-o", m.path("job4.prn"), "--devmode", m.path("imp.dm"), page});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sheetJob = ReadWholeFile(m.path("job0.prn"));
  const std::string sba = JobLine(sheetJob, "sba "), pps = JobLine(sheetJob, "pps ");
  EXPECT_TRUE(zttest::Has(sba, "sba 213 213 ")) << sba;  // 71 %: A4's printable length onto 210 mm
  EXPECT_EQ(pps, "pps USERDEF %210.00 %210.00 %0.00 %0.00 %0.00 %0.00 P");
  for (size_t i = 1; i < roads.size(); ++i) {
    const std::string job = ReadWholeFile(m.path("job" + std::to_string(i) + ".prn"));
    EXPECT_EQ(JobLine(job, "sba "), sba) << roads[i][1];
    EXPECT_EQ(JobLine(job, "pps "), pps) << roads[i][1];
  }
  const std::vector<ZtResult> views = zttest::RunZtAll(
      m, {{"devmode", "--printer", "ZD", "--set", "lpOutputPaper=513", "--explain"},
          {"summary", "--printer", "ZD", "--library", "u1"}});
  EXPECT_TRUE(zttest::Has(views[0].out, "ズーム (Zoom): 71  [default: 100]")) << views[0].out;
  EXPECT_TRUE(zttest::Has(views[1].out, "ズーム\t71  %")) << views[1].out;
}

// A user paper as the output paper prints at the size the printer keeps for
// it. The output paper's own size fields are refused with the way to size
// the user paper asked for, a command that runs as written and changes no
// other setting the printer keeps; settings that say another size (a
// DEVMODE, a settings file made before) print the size kept, which the views
// show, and the road tells it.
TEST_F(SheetCommand, AUserOutputPaperPrintsTheSizeThePrinterKeeps) {
  const std::string page = Script("page\n", "page.txt"), dm = m.path("u10.dm"), file = m.path("u10.pvx");
  const std::string said = m.path("said.dm");  // its size fields say 210 x 210 mm, the sheet's say none
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script",
                         Script("page 100\nselect 114 ユーザー定義用紙10\nok\n"), "-o", dm});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::vector<std::string>& made : std::vector<std::vector<std::string>>{
           {"devmode", "--printer", "ZD", "--set", "lpOutputPaper=256", "-o", said},
           {"settings", "export", "--printer", "ZD", "--devmode", said, file}}) {
    r = RunZt(m, made);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  r = RunZt(m, {"print", "--printer", "ZD", "--devmode", dm, "-o", m.path("u10.prn"), page});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("u10.prn")), "pps USERDEF %210.00 %210.00 "));

  const std::vector<ZtResult> refused = zttest::RunZtAll(
      m, {{"print", "--printer", "ZD", "-o", m.path("sized.prn"), "--set", "lpOutputPaper=256", "--set",
           "UDMediaWidth=2500", "--set", "UDMediaLength=3000", page},
          {"devmode", "--printer", "ZD", "--set", "lpOutputPaper=513", "--set", "UDMediaWidth=2500"}});
  for (const ZtResult& each : refused) {
    EXPECT_EQ(each.status, 1);
    EXPECT_TRUE(zttest::Has(each.err, "UDMediaWidth cannot be set: a user-defined output paper prints at the size "
                                      "the printer keeps for that user paper")) << each.err;
  }
  EXPECT_TRUE(zttest::Has(refused[1].err, "size user paper 1 in the custom-size dialog")) << refused[1].err;
  EXPECT_TRUE(zttest::Has(refused[1].err, "'select 2201 ユーザー定義用紙1(210 x 210mm)' 'type 2204 250' 'type 2207 210'"))
      << refused[1].err;
  // The command as the refusal writes it, with zt735 on the PATH.
  const std::string& err = refused[0].err;
  const size_t from = err.find("printf "), to = err.find('\n', from);
  ASSERT_NE(from, std::string::npos) << err;
  const std::string command = err.substr(from, to - from);
  // It keeps the --root the refused command had: the machine of no other root.
  EXPECT_TRUE(zttest::Has(command, "'type 2204 250' 'type 2207 300'") && zttest::Has(command, "--printer 'ZD'") &&
              zttest::Has(command, "| zt735 --root '" + m.root() + "' sheet "))
      << command;
  std::filesystem::create_directories(m.path("bin"));
  std::filesystem::create_symlink(std::string(ZT_BIN_DIR) + "/zt735", m.path("bin/zt735"));
  const std::string before = Stored();
  const int status = std::system(("PATH='" + m.path("bin") + "':\"$PATH\"; ZT735_ROOT='" + m.path("no-root") +
                                  "'; export PATH ZT735_ROOT; " + command + " >'" + m.path("ran.out") + "' 2>&1")
                                     .c_str());
  ASSERT_EQ(status, 0) << ReadWholeFile(m.path("ran.out"));
  EXPECT_EQ(Stored(), before);  // the printer's default settings are as they were

  r = RunZt(m, {"print", "--printer", "ZD", "-o", m.path("sized.prn"), "--set", "lpOutputPaper=256", page});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("sized.prn")), "pps USERDEF %250.00 %300.00 "));
  r = RunZt(m, {"settings", "list", "--printer", "ZD", "lpOutputPaper"});
  EXPECT_TRUE(zttest::Has(r.out, "256 (ユーザー定義用紙10) prints at the size the printer keeps for user paper 10, "
                                 "2500 x 3000 (0.1 mm)")) << r.out;

  // The DEVMODE and the settings file of 210 x 210 mm print the size kept,
  // and say so; the sheet's DEVMODE, which says no size, prints it silently.
  const std::vector<ZtResult> told = zttest::RunZtAll(
      m, {{"print", "--printer", "ZD", "--devmode", said, "-o", m.path("told.prn"), page},
          {"devmode", "--printer", "ZD", "--devmode", said, "--explain"},
          {"settings", "import", "--printer", "ZD", file, "-o", m.path("imported.dm")},
          {"print", "--printer", "ZD", "--devmode", dm, "-o", m.path("sheet.prn"), page}});
  EXPECT_EQ(told[3].status, 0) << told[3].err;
  EXPECT_FALSE(zttest::Has(told[3].err, "it says")) << told[3].err;
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("sheet.prn")), "pps USERDEF %250.00 %300.00 "));
  for (const ZtResult& each : std::vector<ZtResult>(told.begin(), told.begin() + 3)) {
    EXPECT_EQ(each.status, 0) << each.err;
    EXPECT_TRUE(zttest::Has(each.err, ": 出力用紙 (lpOutputPaper) ユーザー定義用紙10 prints at 250 x 300 mm, the size "
                                      "this printer keeps for user paper 10; it says 210 x 210 mm\n")) << each.err;
  }
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("told.prn")), "pps USERDEF %250.00 %300.00 "));
  EXPECT_TRUE(zttest::Has(told[1].out, "UDMediaWidth: 2500") && zttest::Has(told[1].out, "UDMediaLength: 3000"))
      << told[1].out;
}

// A document of its own size (user paper 10 as the document size, with its
// width and length) is zoomed onto the output paper from that size, as the
// custom-size dialog that gives the size and the output paper's choice zoom
// it (the same sba), on every road and whatever the order of the settings;
// the views show that size and zoom. The printer keeps 210 x 210 mm for its
// user paper 10, which is not the document's size.
TEST_F(SheetCommand, ADocumentOfItsOwnSizeIsZoomedFromThatSizeOnEveryRoad) {
  // The sheet's way on a printer of its own: its dialog keeps the size with that printer's user paper 10.
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZS"}).status, 0);
  const std::string page = Script("page\nfont 100 700 Arial\ntext 300 300 Hello\n", "page.txt");
  const std::string sheetDm = m.path("sheet.dm"), setDm = m.path("set.dm"), file = m.path("own.pvx");
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZS", "-o", sheetDm, "--script",
                         Script(zttest::SizeUserPaperLines(10, 300, 200, 111) + "select 114 A4\nok\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> given = {"--set", "lpMediaSize=256",      "--set", "UDPaperWidth=300mm",
                                          "--set", "UDPaperLength=200mm", "--set", "lpOutputPaper=A4"};
  auto with = [&](std::vector<std::string> head, const std::vector<std::string>& sets) {
    head.insert(head.end(), sets.begin(), sets.end());
    return head;
  };
  const std::vector<std::vector<std::string>> made = {with({"library", "save", "--printer", "ZD", "own"}, given),
                                                      with({"settings", "export", "--printer", "ZD", file}, given),
                                                      with({"devmode", "--printer", "ZD", "-o", setDm}, given)};
  for (const ZtResult& each : zttest::RunZtAll(m, made)) ASSERT_EQ(each.status, 0) << each.err;
  r = RunZt(m, {"settings", "import", "--printer", "ZD", file, "-o", m.path("imp.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::vector<std::string>> roads = {
      given,
      // The sizes given after the papers.
      {"--set", "lpOutputPaper=A4", "--set", "lpMediaSize=256", "--set", "UDPaperWidth=300mm", "--set",
       "UDPaperLength=200mm"},
      {"--library", "own"},
      {"--devmode", m.path("imp.dm")},
      {"--devmode", setDm}};
  std::vector<std::vector<std::string>> runs = {
      {"print", "--printer", "ZS", "--devmode", sheetDm, "-o", m.path("job0.prn"), page}};
  for (const auto& road : roads) {
    runs.push_back(with({"print", "--printer", "ZD", "-o", m.path("job" + std::to_string(runs.size()) + ".prn")}, road));
    runs.back().push_back(page);
  }
  runs.push_back(with({"devmode", "--printer", "ZD", "--explain"}, given));
  runs.push_back(with({"summary", "--printer", "ZD"}, given));
  runs.push_back(with({"preview", "--printer", "ZD", "--layout", "-o", m.path("set.png")}, given));
  runs.push_back({"preview", "--printer", "ZS", "--layout", "--devmode", sheetDm, "-o", m.path("sheet.png")});
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (const ZtResult& each : results) ASSERT_EQ(each.status, 0) << each.err;
  const std::string sba = JobLine(ReadWholeFile(m.path("job0.prn")), "sba ");
  EXPECT_TRUE(zttest::Has(sba, "sba 204 204 ")) << sba;  // 68 %: A4's printable width onto 300 mm
  for (size_t i = 1; i <= roads.size(); ++i) {
    const std::string job = ReadWholeFile(m.path("job" + std::to_string(i) + ".prn"));
    EXPECT_EQ(JobLine(job, "sba "), sba) << roads[i - 1][1];
    EXPECT_EQ(JobLine(job, "pps "), "pps A4 P") << roads[i - 1][1];
  }
  const std::string& explain = results[roads.size() + 1].out;
  const std::string& summary = results[roads.size() + 2].out;
  EXPECT_TRUE(zttest::Has(explain, "ズーム (Zoom): 68  [")) << explain;
  EXPECT_TRUE(zttest::Has(summary, "原稿サイズ\tユーザー定義用紙10 (300 x 200mm)\n")) << summary;
  EXPECT_TRUE(zttest::Has(summary, "ズーム\t68  %")) << summary;
  EXPECT_EQ(ReadWholeFile(m.path("set.png")), ReadWholeFile(m.path("sheet.png")));
}

// A zoom fitted to another size of a user output paper than the printer
// keeps for it is fitted again to the size that prints, as the printer's own
// choice of that paper fits it (the same sba), and said; the sheet opened on
// such a DEVMODE and the views show that zoom. A zoom given for the size that
// prints stays as given.
TEST_F(SheetCommand, AZoomFittedToAnotherSizeOfAUserOutputPaperIsFittedAgain) {
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZA"}).status, 0);
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZA", "--script", Script(zttest::SizeUserPaperLines(5, 300, 420, 114) + "ok\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = Script("page\nfont 100 700 Arial\ntext 300 300 Hello\n", "page.txt");
  const std::string other = m.path("other.dm"), given = m.path("given.dm"), file = m.path("other.pvx");
  const std::vector<ZtResult> made = zttest::RunZtAll(
      m, {{"devmode", "--printer", "ZA", "--set", "lpOutputPaper=517", "-o", other},
          {"devmode", "--printer", "ZA", "--set", "lpOutputPaper=517", "--set", "Zoom=60", "-o", given},
          {"settings", "export", "--printer", "ZA", "--set", "lpOutputPaper=517", file},
          {"sheet", "--printer", "ZD", "-o", m.path("own.dm"), "--script",
           Script("page 100\nselect 114 ユーザー定義用紙5\nok\n", "own.txt")}});
  for (const ZtResult& each : made) ASSERT_EQ(each.status, 0) << each.err;
  const std::vector<ZtResult> taken =
      zttest::RunZtAll(m, {{"library", "save", "--printer", "ZD", "--devmode", other, "other"},
                           {"settings", "import", "--printer", "ZD", file, "-o", m.path("imp.dm")}});
  for (const ZtResult& each : taken) ASSERT_EQ(each.status, 0) << each.err;
  const std::vector<std::vector<std::string>> roads = {
      {"--devmode", m.path("own.dm")}, {"--devmode", other}, {"--devmode", m.path("imp.dm")}, {"--library", "other"}};
  std::vector<std::vector<std::string>> runs;
  for (const auto& road : roads) {
    runs.push_back({"print", "--printer", "ZD", "-o", m.path("job" + std::to_string(runs.size()) + ".prn"), page});
    runs.back().insert(runs.back().end() - 1, road.begin(), road.end());
  }
  runs.push_back({"print", "--printer", "ZA", "--devmode", given, "-o", m.path("given.prn"), page});
  runs.push_back({"sheet", "--printer", "ZD", "--devmode", other});
  runs.push_back({"devmode", "--printer", "ZD", "--devmode", other, "--explain"});
  runs.push_back({"summary", "--printer", "ZD", "--devmode", other});
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (const ZtResult& each : results) ASSERT_EQ(each.status, 0) << each.err;
  const std::string sba = JobLine(ReadWholeFile(m.path("job0.prn")), "sba ");
  EXPECT_TRUE(zttest::Has(sba, "sba 213 213 ")) << sba;  // 71 %, onto 210 x 210 mm
  for (size_t i = 1; i < roads.size(); ++i)
    EXPECT_EQ(JobLine(ReadWholeFile(m.path("job" + std::to_string(i) + ".prn")), "sba "), sba) << roads[i][1];
  EXPECT_TRUE(zttest::Has(results[1].err, ": zoom 143 % fitted again to 71 % for 210 x 210 mm\n")) << results[1].err;
  EXPECT_FALSE(zttest::Has(results[1].err, "(Zoom) from")) << results[1].err;  // said once
  EXPECT_FALSE(zttest::Has(results[0].err + results[4].err, "fitted again")) << results[0].err << results[4].err;
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("given.prn")), "\nsba 180 180 "));  // 60 %, as given
  EXPECT_TRUE(zttest::Has(results[5].out, "  116 edit = \"71\"\n")) << results[5].out;
  EXPECT_TRUE(zttest::Has(results[6].out, "ズーム (Zoom): 71  [")) << results[6].out;
  EXPECT_TRUE(zttest::Has(results[7].out, "ズーム\t71  %")) << results[7].out;
}

// The printer's stored default settings whose user output paper was sized
// anew print as a fresh choice of that paper does, which zt735 says, and
// which the summary shows; the stored settings stay as they were.
TEST_F(SheetCommand, StoredSettingsOfAUserOutputPaperSizedAnewPrintAsAFreshChoice) {
  const std::string page = Script("page\nfont 100 700 Arial\ntext 300 300 Hello\n", "page.txt");
  ZtResult r = RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputPaper=515"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script(zttest::SizeUserPaperLines(3, 150, 150, 114) + "ok\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string before = Stored();
  r = RunZt(m, {"sheet", "--printer", "ZD", "-o", m.path("fresh.dm"), "--script",
                Script("page 100\nselect 114 A4\nselect 114 ユーザー定義用紙3\nok\n", "fresh.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<ZtResult> results = zttest::RunZtAll(
      m, {{"print", "--printer", "ZD", "--devmode", m.path("fresh.dm"), "-o", m.path("fresh.prn"), page},
          {"print", "--printer", "ZD", "-o", m.path("stored.prn"), page},
          {"summary", "--printer", "ZD"}});
  for (const ZtResult& each : results) ASSERT_EQ(each.status, 0) << each.err;
  const std::string sba = JobLine(ReadWholeFile(m.path("fresh.prn")), "sba ");
  EXPECT_TRUE(zttest::Has(sba, "sba 153 153 ")) << sba;  // 51 %, onto 150 x 150 mm
  EXPECT_EQ(JobLine(ReadWholeFile(m.path("stored.prn")), "sba "), sba);
  EXPECT_TRUE(zttest::Has(results[1].err, "zt735: the printer's stored default settings: zoom 71 % fitted again to "
                                          "51 % for 150 x 150 mm\n")) << results[1].err;
  EXPECT_TRUE(zttest::Has(results[2].out, "ズーム\t51  %")) << results[2].out;
  EXPECT_EQ(Stored(), before);
}

// Stored settings of a user output paper whose binding margin reduces the
// page take a setting given on top at the zoom that fits that paper.
TEST_F(SheetCommand, AStoredUserOutputPaperWithAReducingMarginTakesASettingOnTop) {
  ZtResult r = RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputPaper=513", "--set", "BindMargin_Check=1",
                         "--set", "lpMarginMode=2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = Script("page\nfont 100 700 Arial\ntext 300 300 Hello\n", "page.txt");
  const std::vector<ZtResult> results =
      zttest::RunZtAll(m, {{"print", "--printer", "ZD", "-o", m.path("stored.prn"), page},
                           {"print", "--printer", "ZD", "--set", "Copies=2", "-o", m.path("copies.prn"), page}});
  for (const ZtResult& each : results) ASSERT_EQ(each.status, 0) << each.err;
  const std::string sba = JobLine(ReadWholeFile(m.path("stored.prn")), "sba ");
  EXPECT_TRUE(zttest::Has(sba, "sba 213 213 ")) << sba;  // 71 %: A4's printable length onto 210 mm
  EXPECT_EQ(JobLine(ReadWholeFile(m.path("copies.prn")), "sba "), sba);
}

// The size of a user output paper given in the sheet's custom-size dialog
// (250 x 300 mm: 249.9 x 299.9 mm in the sheet's DEVMODE, 250 x 300 mm as
// the printer keeps it) prints without a word: the two differ by the 0.1 mm
// of their conversions only.
TEST_F(SheetCommand, ASheetsUserOutputPaperSizePrintsWithoutAWord) {
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "-o", m.path("sized.dm"), "--script",
                         Script(zttest::SizeUserPaperLines(1, 250, 300, 114) + "ok\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dm = ReadWholeFile(m.path("sized.dm"));
  ASSERT_GE(dm.size(), 1560u);
  auto word = [&](size_t at) { return static_cast<unsigned char>(dm[at]) | static_cast<unsigned char>(dm[at + 1]) << 8; };
  EXPECT_EQ(word(1556), 2499);  // UDMediaWidth, tenths of a millimetre
  r = RunZt(m, {"print", "--printer", "ZD", "--devmode", m.path("sized.dm"), "-o", m.path("sized.prn"),
                Script("page\n", "page.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(zttest::Has(ReadWholeFile(m.path("sized.prn")), "pps USERDEF %250.00 %300.00 "));
  EXPECT_FALSE(zttest::Has(r.err, "it says") || zttest::Has(r.err, "fitted again")) << r.err;
}

// The Form page's file dialog takes a dialog block as any dialog does: a
// name typed into its name box is joined to its folder, and its question
// about a file that is not there takes the block's answer. The sheet keeps
// the form file the next job writes.
TEST_F(SheetCommand, TheFileDialogIsActedByADialogBlock) {
  std::filesystem::create_directories(m.path("C/forms"));
  const std::string script = Script(
      "page 400\n"
      "click 402\n"
      "dialog\n"
      "answer yes\n"
      "type 1152 forms\\new\n"
      "key 1152 ENTER\n"
      "end\n"
      "click 411\n"
      "ok\n");
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string listing = RunZt(m, {"sheet", "--printer", "ZD"}).out;
  EXPECT_TRUE(zttest::Has(listing, "  410 edit = \"new.qmr\"\n")) << listing;
  EXPECT_TRUE(zttest::Has(listing, "  417 edit = \"C:\\forms\\\"\n")) << listing;
}

// The image-shift amounts typed key by key: a number above the maximum is
// the maximum at once, without a message, also when the dialog is then
// cancelled; a field left empty is reported when the person leaves it and
// gets the minimum. A '-' is no digit: the field refuses it with a beep.
TEST_F(SheetCommand, ImageShiftAmountsClampAtOnceAndAreReportedOnlyOnLeaving) {
  const std::string open = "page 300\nanswer yes\ncheck 301 on\ncheck 328 on\n";
  const std::string range = "イメージシフト: シフト量には0から2500までの値を入力してください。";
  const std::vector<zttest::ZtResult> r = zttest::RunZtAll(
      m, {{"sheet", "--printer", "ZD", "-o", m.root() + "/dm0.bin", "--script",
           Script(open + "dialog\ntype 2323 9999\nok\nend\nclick 345\nok\n", "s0.txt")},
          {"sheet", "--printer", "ZD", "--script", Script(open + "dialog\ntype 2323 9999\ncancel\nend\nclick 345\nok\n", "s1.txt")},
          {"sheet", "--printer", "ZD", "-o", m.root() + "/dm2.bin", "--script",
           Script(open + "dialog\ntype 2323 -5\ntype 2327\nkey 2327 TAB\nok\nend\nclick 345\nok\n", "s2.txt")}});
  for (const zttest::ZtResult& run : r) ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(r[0].err.find(range), std::string::npos) << r[0].err;
  EXPECT_EQ(r[1].err.find(range), std::string::npos) << r[1].err;
  ASSERT_NE(r[2].err.find(range), std::string::npos) << r[2].err;
  EXPECT_EQ(r[2].err.find(range), r[2].err.rfind(range)) << "one message: " << r[2].err;
  auto word = [](const std::string& dm, size_t at) {
    return dm.size() < at + 2 ? -1 : static_cast<unsigned char>(dm[at]) | static_cast<unsigned char>(dm[at + 1]) << 8;
  };
  // The front amounts, left/right and up/down, in tenths of a millimetre.
  const std::string dm0 = ReadWholeFile(m.root() + "/dm0.bin"), dm2 = ReadWholeFile(m.root() + "/dm2.bin");
  EXPECT_EQ(word(dm0, 2138), 2500);
  EXPECT_EQ(word(dm2, 2138), 5);
  EXPECT_EQ(word(dm2, 2140), 0);
}

// A dialog that an action opens with no dialog block before it is
// cancelled, and stderr says which line opened it; with its block it is not.
TEST_F(SheetCommand, ADialogOpenedWithoutItsBlockIsCancelledAndSaidSo) {
  const std::string opens = "page 300\nanswer yes\ncheck 301 on\ncheck 328 on\n";
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script(opens + "click 345\nok\n")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("line 5 opened a dialog that no 'dialog' block before it acts on: the dialog was cancelled"),
            std::string::npos)
      << r.err;
  r = RunZt(m, {"sheet", "--printer", "ZD", "--script", Script(opens + "dialog\ncancel\nend\nclick 345\nok\n")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no 'dialog' block"), std::string::npos) << r.err;
}

// Cancel (or Esc) after an Apply keeps what was applied, and says so.
TEST_F(SheetCommand, CancelAfterApplySaysTheSettingsWereApplied) {
  const std::string before = Stored();
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--store", "--script", Script("type 103 3\napply\ncancel\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the settings were applied and the sheet closed"), std::string::npos) << r.err;
  EXPECT_NE(Stored(), before);
}

TEST_F(SheetCommand, WithoutAScriptThePagesAreListedWithTheirControls) {
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"page 100 \"ｾｯﾄｱｯﾌﾟ\"\n", "  106 radio \"縦(&P)\" on\n", "  111 list = \"A4\" [", "  103 edit = \"1\"\n",
                           "page 200 \"表紙/挿入紙\"\n", "page 1000 \"ﾊﾞｰｼﾞｮﾝ\"\n", "  1003 label \"Version : 03.00\"\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

}  // namespace
