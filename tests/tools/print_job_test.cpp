// Job streams as `zt735 print` leaves them, compared byte for byte with the
// kept streams: one blank page (the PJL header with the job's settings, the
// page set-up, the eject and the closing universal exit) and two pages of
// drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
    page = m.root() + "/blank.txt";
    std::FILE* f = std::fopen(page.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("page\n", f);
    std::fclose(f);
  }

  // The job of the blank page, or of `document` under `title`, with the given settings.
  std::string Print(const std::vector<std::string>& sets, const std::string& document = "",
                    const std::string& title = "Blank") {
    std::vector<std::string> args = {"print", "--printer", "ZD", "--title", title, "-o", m.root() + "/job.prn"};
    for (const std::string& s : sets) {
      args.push_back("--set");
      args.push_back(s);
    }
    args.push_back(document.empty() ? page : document);
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadWholeFile(m.root() + "/job.prn");
  }

  // The lines of a job stream, bytes outside printable ASCII shown as '.'.
  static std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (char c : s) {
      if (c == '\n') {
        lines.emplace_back();
        continue;
      }
      lines.back() += (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    return lines;
  }

  // The lines that differ ("- " kept, "+ " new), by a longest common
  // subsequence of the two streams' lines.
  static std::string LineDiff(const std::string& want, const std::string& got) {
    const std::vector<std::string> a = Lines(want), b = Lines(got);
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
      for (size_t j = b.size(); j-- > 0;)
        lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::string out;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
      if (i < a.size() && j < b.size() && a[i] == b[j]) {
        ++i, ++j;
      } else if (i < a.size() && (j == b.size() || lcs[i + 1][j] >= lcs[i][j + 1])) {
        out += "- " + std::to_string(i + 1) + ": " + a[i] + "\n";
        ++i;
      } else {
        out += "+ " + std::to_string(j + 1) + ": " + b[j] + "\n";
        ++j;
      }
    }
    return out;
  }

  // Compares with the kept stream and shows the lines that differ. With
  // ZT_UPDATE_GOLDEN set in the environment the stream is kept anew, and what
  // changed is printed for review.
  static void ExpectGolden(const std::string& name, const std::string& got) {
    const std::string path = std::string(ZT_TEST_DIR) + "/fixtures/jobs/" + name;
    const std::string want = ReadWholeFile(path);
    if (std::getenv("ZT_UPDATE_GOLDEN")) {
      if (want == got) return;
      std::fprintf(stderr, "%s changes:\n%s", name.c_str(), LineDiff(want, got).c_str());
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr) << path;
      std::fwrite(got.data(), 1, got.size(), f);
      std::fclose(f);
      return;
    }
    ASSERT_FALSE(want.empty()) << path;
    EXPECT_TRUE(got == want) << name << " differs from the kept stream (ZT_UPDATE_GOLDEN=1 keeps the new one):\n"
                             << LineDiff(want, got);
  }

  zttest::TempMachine m{false};
  std::string page;
};

TEST_F(PrintJob, SettingsChangeTheirLines) {
  struct Case {
    const char* golden;
    std::vector<std::string> sets;
  } cases[] = {
      {"blank_default.prn", {}},
      {"blank_copies3.prn", {"Copies=3"}},
      {"blank_duplex.prn", {"Layout_Check2=1", "Duplex_Check=1", "lpDuplex=2"}},
      {"blank_b5_tray3.prn", {"lpMediaSize=13", "lpMediaSource=258"}},
  };
  for (const Case& c : cases) ExpectGolden(c.golden, Print(c.sets));
  // Stapling needs the finisher installed on the printer; the driver turns
  // sorting off for it.
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=2"}).status, 0);
  ExpectGolden("blank_staple.prn", Print({"Sort_Check=0", "Layout_Check2=1", "Staple_Check=1", "lpStaple=2"}));
}

// Two pages of text, pens, brushes, a hatch, paths, a clip and an image pin
// the language layer's drawing commands, on their own sheets and two to a
// sheet with borders.
TEST_F(PrintJob, DrawingCommands) {
  const std::string drawing = std::string(ZT_TEST_DIR) + "/fixtures/jobs/drawing.txt";
  ExpectGolden("drawing_default.prn", Print({}, drawing, "Drawing"));
  ExpectGolden("drawing_2up.prn", Print({"Layout_Check2=1", "Nup_Check=1", "lpBorder2=1"}, drawing, "Drawing"));
}

// The language type is an installed option of the printer: the PCL type gets
// the user paper sizes before the language switch.
TEST_F(PrintJob, PclTypeOfThePrinter) {
  ASSERT_TRUE(zttest::SetPrinterLanguageType(u"ZD", 1));
  ExpectGolden("blank_pcl.prn", Print({}));
}

// The user-defined paper of the DEVMODE (code 256) needs a size: setting it
// without one is refused with the settings that give it; a stored DEVMODE
// that carries one without a size prints on the smallest custom size. A size
// beyond the limits of the paper source is refused alike, by its width or by
// its length; the output paper's own size fields are refused, since user paper
// 10 as the output paper prints at the size the printer keeps for it.
TEST_F(PrintJob, UserPaperNeedsASize) {
  const struct {
    std::vector<std::string> sets;
    const char* says;
  } refused[] = {
      {{"lpMediaSize=256"},
       "of 0 x 0 (0.1 mm); give it a size with UDPaperWidth=1000..3140 and UDPaperLength=1480..4590"},
      {{"lpMediaSize=256", "UDPaperWidth=2000", "UDPaperLength=4591"}, "of 2000 x 4591 (0.1 mm)"},
      {{"lpMediaSize=256", "UDPaperWidth=2000", "UDPaperLength=1479"}, "of 2000 x 1479 (0.1 mm)"},
      {{"lpOutputPaper=256", "UDMediaWidth=2000", "UDMediaLength=4591"},
       "UDMediaWidth cannot be set: a user-defined output paper prints at the size the printer keeps"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& c : refused) {
    runs.push_back({"print", "--printer", "ZD", "-o", m.root() + "/refused" + std::to_string(runs.size()) + ".prn"});
    for (const std::string& set : c.sets) runs.back().insert(runs.back().end(), {"--set", set});
    runs.back().push_back(page);
  }
  const std::vector<ZtResult> results = RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(refused[i].says);
    EXPECT_EQ(results[i].status, 1);
    EXPECT_NE(results[i].err.find(refused[i].says), std::string::npos) << results[i].err;
    EXPECT_EQ(results[i].err.find("error 87"), std::string::npos) << results[i].err;
  }

  std::string sized = Print({"lpMediaSize=256", "UDPaperWidth=2000", "UDPaperLength=3000"});
  EXPECT_NE(sized.find("prn;\n"), std::string::npos) << sized;

  // 256 with 0 x 0 (public bytes 78..83: paper, length, width) as stored.
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{78, 0}, {79, 1}, {80, 0}, {81, 0}, {82, 0}, {83, 0}}));
  std::string unsized = Print({});
  EXPECT_NE(unsized.find("prn;\n"), std::string::npos) << unsized;
}

// A prohibited combination is refused in the driver's words and nothing is
// printed; forced changes are asked about, applied only with --yes, and
// reach the job.
TEST_F(PrintJob, SetGoesThroughTheDriversRules) {
  const std::string job = m.root() + "/job.prn";
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=2"}).status, 0);
  ZtResult refused = RunZt(m, {"print", "--printer", "ZD", "-o", job, "--set", "lpOutputPaper=2061", "--set",
                               "Staple_Check=1", page});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the driver did not take Staple_Check=1"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("B5"), std::string::npos) << refused.err;  // the setting that blocks it
  EXPECT_TRUE(ReadWholeFile(job).empty());

  const std::vector<std::string> sets = {"print", "--printer", "ZD", "-o", job, "--set", "Sort_Check=1",
                                         "--set", "Front_Check=1", page};
  ZtResult asked = RunZt(m, sets);
  EXPECT_EQ(asked.status, 1);
  EXPECT_NE(asked.err.find("give --yes"), std::string::npos) << asked.err;
  EXPECT_TRUE(ReadWholeFile(job).empty());

  std::vector<std::string> yes = sets;
  yes.insert(yes.end() - 1, "--yes");
  ZtResult accepted = RunZt(m, yes);
  ASSERT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_EQ(accepted.err.find("give --yes"), std::string::npos);
  EXPECT_NE(ReadWholeFile(job).find("@PJL SET FRONTCOVER = ON"), std::string::npos);
}

// --explain lists every setting that differs from the driver's defaults for
// the printer: a setting of the pages with its caption (one the page draws
// itself with the page's texts), any other by its key, with the caption of
// its value where it has a list. A setting no page
// of this model shows is taken from the stored settings where the job prints
// it without a unit (the Setup page's booklet), not where it commands a unit
// the printer lacks (the Setup page's centre finishing).
TEST_F(PrintJob, DevmodeExplainNamesTheChangedSettings) {
  // Stored: lpFrontPITray 2, Intensity 2, szSenderID "a", Booklet_Check 1, Set_CenterFinish_Check 1.
  ASSERT_TRUE(
      zttest::PatchStoredDevmode(u"ZD", {{1585, 2}, {2156, 2}, {2262, 'a'}, {2263, 0}, {1433, 1}, {1569, 1}}));
  ZtResult r = RunZt(m, {"devmode", "--printer", "ZD", "--set", "Copies=3", "--explain"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"部数 (Copies): 3  [default: 1]\n", "\nPI ｶﾊﾞｰｼｰﾄ 表ｶﾊﾞｰ (lpFrontPITray): 2",
                           "\n明暗 (Intensity): 2  [default: 0]\n", "\nszSenderID: \"a\"  [default: \"\"]\n",
                           "\nBooklet_Check: 1  [default: 0]\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
  EXPECT_EQ(r.out.find("Set_CenterFinish_Check"), std::string::npos) << r.out;
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{1585, 1}, {2156, 0}, {2262, 0}, {1433, 0}, {1569, 0}}));

  // A unit installed on the printer (a finisher) differs from the driver's own units.
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{2325, 2}}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"defaults", "--printer", "ZD"},
        std::vector<std::string>{"devmode", "--printer", "ZD", "--driver-defaults", "--explain"}}) {
    ZtResult units = RunZt(m, args);
    EXPECT_EQ(units.out, "排紙ユニット (lpOutputUnit): フィニッシャー  [default: なし]\n") << args[0] << ": " << units.err;
  }
}

// The output paper is the user's choice, "same as the document" by default:
// an untouched printer differs in nothing, one whose output paper was set
// lists it and prints on it, and a stored DEVMODE whose kept choice does
// not give the paper it prints (as earlier versions stored it) keeps that paper.
TEST_F(PrintJob, TheOutputPaperDiffersOnlyWhereTheUserSetIt) {
  for (const char* command : {"defaults", "devmode"}) {
    std::vector<std::string> args = {command, "--printer", "ZD"};
    if (std::string(command) == "devmode") args.push_back("--explain");
    ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "every setting has its default\n") << command;
  }
  const char* const a3 = "出力用紙 (lpOutputPaper): A3  [default: 原稿サイズと同じ]\n";
  ZtResult set = RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputPaper=8"});
  ASSERT_EQ(set.status, 0) << set.err;
  ZtResult listed = RunZt(m, {"defaults", "--printer", "ZD"});
  EXPECT_NE(listed.out.find(a3), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\nZoomCheck: 1  [default: 0]\n"), std::string::npos) << listed.out;
  EXPECT_NE(Print({"Copies=2"}).find("@PJL SET PAPER = A3\n"), std::string::npos);

  ASSERT_EQ(RunZt(m, {"install", "--printer", "Old"}).status, 0);
  // Output paper A3 with zoom on, the kept choice still "same as the document".
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"Old", {{776, 8}, {777, 0}, {873, 1}, {2423, 1}, {2424, 1}, {2564, 0}}));
  ZtResult old = RunZt(m, {"defaults", "--printer", "Old"});
  EXPECT_NE(old.out.find(a3), std::string::npos) << old.out;
  ZtResult kept = RunZt(m, {"defaults", "--printer", "Old", "--set", "Copies=2"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  const std::string dm = zttest::StoredDevmode(u"Old");
  ASSERT_EQ(dm.size(), 2615u);
  EXPECT_EQ(dm[776], 8);
  EXPECT_EQ(dm[2423], 8);  // the choice kept beside it now
  EXPECT_EQ(dm[2564], 1);
}

// A custom size prints its size in the page set-up and, on the PAPER line,
// the PJL name of its row of the paper table, A4.
TEST_F(PrintJob, ACustomSizePrintsItsSize) {
  struct {
    std::vector<std::string> sets;
    const char* size;
  } cases[] = {
      {{"lpMediaSize=513"}, "pps USERDEF %210.00 %210.00 "},
      {{"lpMediaSize=256", "UDPaperWidth=1500", "UDPaperLength=2000"}, "pps USERDEF %150.00 %200.00 "},
  };
  for (const auto& c : cases) {
    const std::string job = Print(c.sets);
    EXPECT_NE(job.find("\n@PJL SET PAPER = A4\n"), std::string::npos) << c.sets[0];
    EXPECT_NE(job.find(c.size), std::string::npos) << c.sets[0];
  }
}

}  // namespace
