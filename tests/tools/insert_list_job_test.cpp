// An insert list made on the Cover page as a user makes it (entries added
// with tabs, one edited, one moved, one deleted, the list sorted), stored
// with the printer's settings and printed: the job puts the inserted and
// tab sheets, with their tab texts, where the list says.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// One physical sheet of the job stream: paper, tray, whether a page is
// printed on it and the text drawn on it.
struct Sheet {
  std::string paper, tray;
  bool page;
  std::string text;
  bool operator==(const Sheet&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sheet& s) {
  return os << "{" << s.paper << " " << s.tray << (s.page ? " page" : " blank") << " \"" << s.text << "\"}";
}

std::vector<Sheet> Sheets(const std::string& job) {
  std::vector<Sheet> out;
  const std::regex setup(R"(pps (\S+) P;\nppt (\S+);)"), glyph(R"(txo #([0-9A-F]+) )");
  size_t at = 0;
  for (size_t end; (end = job.find("prn;\n", at)) != std::string::npos; at = end + 5) {
    const std::string sheet = job.substr(at, end - at);
    std::smatch m;
    if (!std::regex_search(sheet, m, setup)) continue;
    std::string text;
    for (auto g = std::sregex_iterator(sheet.begin(), sheet.end(), glyph); g != std::sregex_iterator(); ++g)
      text += static_cast<char>(std::stoi((*g)[1].str(), nullptr, 16));
    // A page of the document is placed at the printable corner.
    out.push_back({m[1].str(), m[2].str(), sheet.find("org %2.54 %2.54;") != std::string::npos, text});
  }
  return out;
}

TEST(InsertListJob, TheListMadeOnTheCoverPageShapesThePrintedJob) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  const std::string script = m.root() + "/inserts.txt";
  // Print type 2: the pages printed on one side of the inserted sheet.
  const std::string oneSided = zttest::SettingCaption(m, "ZD", "lpInterSheetListPRNType", 2);
  ASSERT_FALSE(oneSided.empty());
  std::ofstream(script, std::ios::binary) <<
      "page 200\n"
      "answer yes\n"
      "check 215 on\n"
      "# pages two-sided one by one, so that entries may carry tabs\n"
      "dialog\nanswer ok\ncheck 2434 on\nok\nend\n"
      "click 248\n"
      "dialog\ntype 2403 6-10,2,4\nok\nend\n"
      "click 250\n"
      "dialog\ntype 2403 3\nselect 2407 トレイ1\ncheck 2411 on\ntype 2413 Chapter\nok\nend\n"
      "click 250\n"
      "dialog\ntype 2403 12\nselect 2407 トレイ1\ncheck 2411 on\ntype 2413 Index\nok\nend\n"
      "click 250\n"
      "# page 5 printed from tray 2\n"
      "dialog\ntype 2403 5\nselect 2405 " + oneSided + "\nselect 2407 トレイ2\nok\nend\n"
      "click 250\n"
      "select 249 12\n"
      "dialog\ntype 2413 Appendix\nok\nend\n"
      "click 251\n"
      "select 249 5\n"
      "click 253\n"
      "select 249 2,4,6-10\n"
      "click 252\n"
      "header 249 0\n"
      "ok\n";
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no answer in the script"), std::string::npos) << r.err;

  std::string pages;
  for (int i = 0; i < 12; ++i) pages += "page\n";
  const std::string job = zttest::PrintScript(m, "ZD", pages);
  ASSERT_FALSE(job.empty());
  const Sheet page{"A4", "AUTO", true, ""};
  const std::vector<Sheet> want = {
      page, page, {"A4TAB_F", "TRAY1", false, "Chapter"}, page, page, {"A4", "TRAY2", true, ""},
      page, page, page, page, page, page, {"A4TAB_F", "TRAY1", false, "Appendix"}, page,
  };
  EXPECT_EQ(Sheets(job), want);
}

// The entries of the first named insert list that the printer's stored
// settings hold, as the settings file writes them ("Type0=3", ...).
std::string StoredEntryField(zttest::TempMachine& m, const std::string& field) {
  const std::string file = m.root() + "/stored.pvx";
  const ZtResult r = RunZt(m, {"settings", "export", "--printer", "ZD", file});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = zttest::ReadWholeFile(file);
  const size_t at = text.find("\n" + field + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + field.size() + 2;
  return text.substr(from, text.find_first_of("\r\n", from) - from);
}

// Runs the sheet script `text` on printer ZD and stores what it leaves.
ZtResult StoreBySheet(zttest::TempMachine& m, const std::string& text) {
  const std::string script = m.root() + "/script.txt";
  std::ofstream(script, std::ios::binary) << text;
  return RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
}

// With sides page by page and a two-sided job, an inserted sheet printed on
// both sides is chosen in the insert sheet dialog and kept with the job's
// binding edge.
TEST(InsertListJob, ASheetPrintedOnBothSidesIsChosenWithAnEdgeBinding) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  const std::string twoSided = zttest::SettingCaption(m, "ZD", "lpInterSheetListPRNType", 3);
  ASSERT_FALSE(twoSided.empty());
  const ZtResult r = StoreBySheet(m, "page 100\n"
                                     "check 132 on\n"
                                     "page 200\n"
                                     "answer yes\n"
                                     "check 215 on\n"
                                     "dialog\nanswer ok\ncheck 2434 on\nok\nend\n"
                                     "click 248\n"
                                     "dialog\ntype 2403 3\nselect 2405 " +
                                         twoSided +
                                         "\nok\nend\n"
                                         "click 250\n"
                                         "ok\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(StoredEntryField(m, "Page0"), "3");
  EXPECT_EQ(StoredEntryField(m, "Type0"), "3");
  EXPECT_EQ(StoredEntryField(m, "Binding0"), "2") << "the job binds on the long edge";
}

// With inserted sheets on (which switches sorting off) a chapter is chosen
// in the insert sheet dialog: it takes the job's tray, whatever tray was
// chosen before, and the two-sided job starts its page on a new sheet.
TEST(InsertListJob, AChapterIsChosenWithInsertedSheetsAndStartsItsPageOnANewSheet) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  const std::string chapter = zttest::SettingCaption(m, "ZD", "lpInterSheetListPRNType", 5);
  ASSERT_EQ(chapter, "章分け");
  // Tray 2 for the job, tray 1 chosen in the dialog before the chapter.
  const ZtResult r = StoreBySheet(m, "page 100\n"
                                     "check 132 on\n"
                                     "select 120 トレイ2\n"
                                     "page 200\n"
                                     "answer yes\n"
                                     "check 215 on\n"
                                     "dialog\ntype 2403 4\nselect 2407 トレイ1\nselect 2405 " +
                                         chapter +
                                         "\nok\nend\n"
                                         "click 250\n"
                                         "ok\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ソート"), std::string::npos) << "inserted sheets switch sorting off: " << r.err;
  EXPECT_EQ(StoredEntryField(m, "Type0"), "5");
  EXPECT_EQ(StoredEntryField(m, "Tray0"), "4096") << "a chapter takes the job's tray";

  // Six pages on both sides: page 3 keeps a blank back, page 4 starts the
  // next sheet, every side from the job's tray 2.
  const std::string job = zttest::PrintScript(m, "ZD", "page\npage\npage\npage\npage\npage\n");
  ASSERT_FALSE(job.empty());
  const Sheet page{"A4", "TRAY2", true, ""}, blank{"A4", "TRAY2", false, ""};
  EXPECT_EQ(Sheets(job), (std::vector<Sheet>{page, page, page, blank, page, page, page}));
}

// Labels come in no B6 sheet: a sheet inserted from the manual feed tray
// while the manual tray holds labels is refused as a cover is. An entry
// made before the labels were chosen is marked in conflict and the user is
// told; a new entry is not offered the manual feed tray.
TEST(InsertListJob, LabelsOnB6AreRefusedForASheetFromTheManualTray) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  const std::string script = m.root() + "/labels.txt";
  std::ofstream(script, std::ios::binary) << "page 100\n"
                                             "select 111 B6\n"
                                             "page 200\n"
                                             "answer yes\n"
                                             "check 215 on\n"
                                             "dialog\ntype 2403 3\nselect 2407 手差しトレイ\nok\nend\n"
                                             "click 250\n"
                                             "answer ok\n"
                                             "select 231 ラベル紙\n"
                                             "ok\n";
  ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("挿入紙の設定も変更されています"), std::string::npos) << r.err;
  EXPECT_EQ(StoredEntryField(m, "Tray0"), "4");
  EXPECT_EQ(StoredEntryField(m, "Stat0"), "4") << "the entry from the manual feed tray is in conflict";

  std::ofstream(script, std::ios::binary) << "page 200\n"
                                             "dialog\ntype 2403 5\nselect 2407 手差しトレイ\nok\nend\n"
                                             "click 250\n"
                                             "ok\n";
  r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("手差しトレイ"), std::string::npos) << r.err;
  EXPECT_EQ(StoredEntryField(m, "Page1"), "") << "no second entry was stored";
}

}  // namespace
