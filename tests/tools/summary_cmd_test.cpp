// zt735 summary: the settings summary of a printer's settings, of the
// settings with --set applied and of a library entry, as the front end prints it.
#include <gtest/gtest.h>

#include <string>

#include "zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// Each search resumes one character past the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets a fresh machine with the printer installed, so an entry saved by one test is not
// there for another.
class SummaryCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0); }
  zttest::TempMachine m{false};
};

TEST_F(SummaryCommand, TabsUnderTheirCaptionsWithSettingsAndEntries) {
  ZtResult all = RunZt(m, {"summary", "--printer", "ZD"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(Count(all.out, "\n["), 6) << all.out;  // seven tabs, the first at the start
  // With position 0, rfind can match only at the very start; this is the caption that the count of
  // "\n[" leaves out, 6 + 1 = 7.
  EXPECT_EQ(all.out.rfind('[', 0), 0u);
  EXPECT_EQ(all.out.find('\r'), std::string::npos);

  ZtResult one = RunZt(m, {"summary", "--printer", "ZD", "--tab", "0"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(all.out.substr(0, one.out.size()), one.out);
  // The tab and the line end enclose the whole value, so 10 or 21 would not count as 1.
  EXPECT_EQ(Count(one.out, "\t1\n"), 1) << "the copies";

  ZtResult set = RunZt(m, {"summary", "--printer", "ZD", "--tab", "0", "--set", "Copies=4"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(Count(set.out, "\t4\n"), 1) << set.out;

  // Saved after the Copies=4 run: matching the summary taken before it also shows that --set did
  // not alter the settings saved here.
  ASSERT_EQ(RunZt(m, {"library", "save", "--printer", "ZD", "Kept"}).status, 0);
  ZtResult entry = RunZt(m, {"summary", "--printer", "ZD", "--tab", "0", "--library", "Kept"});
  ASSERT_EQ(entry.status, 0) << entry.err;
  EXPECT_EQ(entry.out, one.out);
}

TEST_F(SummaryCommand, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  // Tabs count from 0, so 7 is the first number past the seven. No entry X exists either, yet
  // status 2 naming --set is expected: the clash of options must win over the failed lookup.
  const Case cases[] = {
      {{"--library", "Nothing"}, 1, "no entry named 'Nothing'"},
      {{"--tab", "7"}, 2, "--tab"},
      {{"--library", "X", "--set", "Copies=2"}, 2, "--set"},
      {{"--set", "NoSuchKey=1"}, 1, "NoSuchKey"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"summary", "--printer", "ZD"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, c.status) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
