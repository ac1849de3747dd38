// `zt735 caps` run as a user runs it, on an installed printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/test_printer.h"
#include "tools/zt_run.h"
#include "win/winspool.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

TEST(CapsCommand, PrintsTheDriversAnswers) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);

  struct {
    const char* cap;
    const char* out;
  } answers[] = {
      {"nup", "1\n2\n4\n6\n9\n16\n"},
      {"personality", "QUILM2\n"},
      {"DC_SIZE", "220\n"},
      {"extra", "2395\n"},
      {"version", "0x401\n"},
      {"driver", "0x4300\n"},
      {"collate", "-1\n"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& a : answers) runs.push_back({"caps", "--printer", "P1", a.cap});
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 0) << answers[i].cap << ": " << results[i].err;
    EXPECT_EQ(results[i].out, answers[i].out) << answers[i].cap;
  }

  // A user paper stored in inches is shown in 0.1 mm, under its own name.
  HANDLE printer = nullptr;
  WCHAR name[] = u"P1";
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name, &printer, &access));
  StoreTestUserPaper(printer, 3, 8500, 11000, 2, u"Letter Mine");
  ClosePrinter(printer);
  const std::vector<ZtResult> lists = zttest::RunZtAll(
      m, {{"caps", "--printer", "P1", "papersize"}, {"caps", "--printer", "P1", "papernames"},
          {"caps", "--printer", "P1", "papers"}});
  const ZtResult &sizes = lists[0], &names = lists[1], &papers = lists[2];
  ASSERT_EQ(sizes.status, 0) << sizes.err;
  EXPECT_NE(sizes.out.find("\n2159 2794\n"), std::string::npos) << sizes.out;
  EXPECT_NE(names.out.find("\nLetter Mine\n"), std::string::npos) << names.out;
  // One line per paper in each list.
  auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  EXPECT_EQ(lines(sizes.out), lines(papers.out));
  EXPECT_EQ(lines(names.out), lines(papers.out));
  EXPECT_NE(papers.out.find("\n515\n"), std::string::npos);
}

TEST(CapsCommand, RefusesBadArguments) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);
  struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"caps", "--printer", "P1", "bogus"}, 2, "unknown capability 'bogus'; the capabilities are fields, papers, "},
      {{"caps", "--printer", "P1", "paper"}, 2,
       "unknown capability 'paper' (did you mean papers, papersize or papernames?)"},
      {{"caps", "--printer", "P1", "DC_BIN"}, 2, "unknown capability 'DC_BIN' (did you mean bins"},
      {{"caps", "--printer", "P1"}, 2, "give the capability to ask: fields, papers, "},
      {{"caps", "nup"}, 2, "required"},
      {{"caps", "--printer", "Nobody", "nup"}, 1, "no printer"},
      {{"caps", "--printer", "p2", "nup"}, 1, "no printer \"p2\": error 1801 (no such printer, or an invalid printer "
                                             "name); did you mean \"P1\"? (see 'zt735 printers')"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& c : cases) runs.push_back(c.args);
  runs.push_back({"caps", "--help"});
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i + 1 < results.size(); ++i) {
    EXPECT_EQ(results[i].status, cases[i].status) << cases[i].message;
    EXPECT_NE(results[i].err.find(cases[i].message), std::string::npos) << results[i].err;
    EXPECT_TRUE(results[i].out.empty()) << results[i].out;
  }
  const ZtResult& help = results.back();
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("papernames"), std::string::npos);
}

}  // namespace
