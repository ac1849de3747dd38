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

}  // namespace
