// Every command starts from the settings that print uses: the printer's
// stored default, with --devmode FILE, --library and --set on top; the
// driver's own defaults only with --driver-defaults. A DEVMODE that one
// command writes is what another prints, and a second sheet stored keeps
// what the first stored and it did not touch.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

using zttest::Has;

// dmOrientation, dmPaperSize and dmCopies of a DEVMODE file.
struct Shape {
  // The fields read from a file are 16-bit words, 0 to 65535, so -1 matches none of them and a
  // file that could not be read as a DEVMODE never equals an expected shape.
  int orientation = -1, paper = -1, copies = -1;
  bool operator==(const Shape&) const = default;
};
// gtest finds this operator for its messages, so a failed comparison names the three fields
// instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& os, const Shape& s) {
  return os << "orientation " << s.orientation << ", paper " << s.paper << ", copies " << s.copies;
}
// Anything but a whole DEVMODE of 2615 bytes gives the -1 shape, which also keeps the reads below
// inside the string.
Shape ShapeOf(const std::string& dm) {
  if (dm.size() != 2615) return {};
  // Low byte first. The casts to uint8_t stop a byte of 0x80 or more from being sign-extended and
  // spoiling the other half: bytes 2C 01 give 0x2C | 0x100 = 300.
  auto word = [&](size_t at) { return static_cast<uint8_t>(dm[at]) | static_cast<uint8_t>(dm[at + 1]) << 8; };
  return {word(76), word(78), word(86)};
}

// Differs from kDriver in all three fields, so each of them tells which of the two sources a
// command started from.
constexpr Shape kStored{2, 8, 7};   // landscape, A3, 7 copies
constexpr Shape kDriver{1, 9, 1};   // portrait, A4, 1 copy

// Two printers: the tests store new defaults on ZD only, while Plain keeps what the install gave
// it and serves as the untouched counterpart.
class SettingsSource : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* printer : {"ZD", "Plain"}) {
      ZtResult r = RunZt(m, {"install", "--printer", printer});
      ASSERT_EQ(r.status, 0) << r.err;
    }
  }
  std::string Path(const std::string& name) const { return m.path(name); }
  // The ASSERT leaves only this helper, not the test that called it; the test goes on and its
  // later checks may fail as well.
  void Ok(const std::vector<std::string>& args) {
    ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
  // Gives ZD the settings of kStored, the starting point that the tests look for in what later
  // commands write.
  void StoreA3Landscape() {
    Ok({"defaults", "--printer", "ZD", "--set", "lpMediaSize=8", "--set", "lpOrientation=2", "--set", "Copies=7",
        "--yes"});
  }
  // The temporary stream is closed before the path is returned, so the script is complete when a
  // command opens it.
  std::string Script(const std::string& name, const std::string& text) {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }

  zttest::TempMachine m{false};
};

TEST_F(SettingsSource, EveryCommandStartsFromTheStoredDefault) {
  StoreA3Landscape();
  const std::string ok = Script("ok.txt", "ok\n");
  // The checks below pair a run with its result by position, and results[4] is the summary; a run
  // added before it moves that index. Each run writes to a place of its own, so none disturbs what
  // another is checked by.
  const std::vector<std::vector<std::string>> runs = {
      {"devmode", "--printer", "ZD", "-o", Path("devmode.dm")},
      {"devmode", "--printer", "ZD", "--driver-defaults", "-o", Path("driver.dm")},
      {"sheet", "--printer", "ZD", "--script", ok, "-o", Path("sheet.dm")},
      {"sheet", "--printer", "ZD", "--script", ok, "--driver-defaults", "-o", Path("sheet-driver.dm")},
      {"summary", "--printer", "ZD", "--tab", "0"},
      {"print", "--printer", "ZD", "-o", Path("job.prn")},
      {"settings", "export", "--printer", "ZD", Path("export.pvx")},
      {"library", "save", "--printer", "ZD", "saved"},
      {"preview", "--printer", "ZD", "--layout", "-o", Path("stored.png")},
      {"preview", "--printer", "Plain", "--layout", "--set", "lpMediaSize=8", "--set", "lpOrientation=2", "--set",
       "Copies=7", "--yes", "-o", Path("set.png")},
      {"preview", "--printer", "Plain", "--layout", "-o", Path("plain.png")},
  };
  const std::vector<ZtResult> results = RunZtAll(m, runs);
  for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(results[i].status, 0) << runs[i][0] << ": " << results[i].err;
  EXPECT_EQ(ShapeOf(ReadWholeFile(Path("devmode.dm"))), kStored);
  EXPECT_EQ(ShapeOf(ReadWholeFile(Path("sheet.dm"))), kStored);
  EXPECT_EQ(ShapeOf(ReadWholeFile(Path("driver.dm"))), kDriver);
  EXPECT_EQ(ShapeOf(ReadWholeFile(Path("sheet-driver.dm"))), kDriver);
  EXPECT_TRUE(Has(results[4].out, "A3")) << results[4].out;
  const std::string job = ReadWholeFile(Path("job.prn"));
  for (const char* line : {"@PJL SET PAPER = A3", "@PJL SET ORIENTATION = LANDSCAPE", "@PJL SET COPIES = 7"})
    EXPECT_TRUE(Has(job, line)) << line;
  const std::string exported = ReadWholeFile(Path("export.pvx"));
  // The machine's C: drive is the folder C below its root, and the library keeps a folder for each
  // printer in it.
  const std::string saved = ReadWholeFile(Path("C/ZT735 Library/ZD/saved.pvx"));
  // The line ends on both sides make the match a whole line: "Copies=7" alone would also be found
  // in "Copies=70" or at the end of a longer key.
  for (const std::string* file : {&exported, &saved})
    for (const char* line : {"\r\nCopies=7\r\n", "\r\nlpOrientation=2\r\n", "\r\nlpMediaSize=8\r\n"})
      EXPECT_TRUE(Has(*file, line)) << line;
  // ZD draws from its stored default, Plain from the same three settings given by --set; equal
  // pictures mean that both ways lead to the same preview.
  EXPECT_EQ(ReadWholeFile(Path("stored.png")), ReadWholeFile(Path("set.png"))) << "the preview shows the stored A3";
  // Without this the comparison above would also pass for a preview that ignores the settings and
  // draws the same picture each time.
  EXPECT_NE(ReadWholeFile(Path("stored.png")), ReadWholeFile(Path("plain.png")));
}

// The first script changes orientation, paper, duplex and copies; the second only types 5 into
// control 103. The copies must go from 3 to 5 while the other three stay, which fails if the
// second sheet starts from the driver's defaults.
TEST_F(SettingsSource, ASecondSheetStoredKeepsWhatTheFirstStored) {
  Ok({"sheet", "--printer", "ZD", "--store", "--script",
      Script("first.txt", "page 100\nclick 107\nselect 111 A3\ncheck 132 on\ntype 103 3\nok\n")});
  Ok({"sheet", "--printer", "ZD", "--store", "--script", Script("second.txt", "page 100\ntype 103 5\nok\n")});
  ZtResult shown = RunZt(m, {"defaults", "--printer", "ZD"});
  for (const char* line : {"(lpOrientation)", "(lpMediaSize): A3", "(Duplex_Check)", "(Copies): 5"})
    EXPECT_TRUE(Has(shown.out, line)) << line << " was lost:\n" << shown.out;
  // Printed without any --set, so the job shows that what the sheets stored is what a plain print
  // uses.
  Ok({"print", "--printer", "ZD", "-o", Path("job.prn")});
  const std::string job = ReadWholeFile(Path("job.prn"));
  for (const char* line : {"@PJL SET PAPER = A3", "@PJL SET ORIENTATION = LANDSCAPE", "@PJL SET COPIES = 5"})
    EXPECT_TRUE(Has(job, line)) << line;
}

// What sheet -o, devmode -o, library recall -o and settings import -o write,
// print --devmode prints; what is no DEVMODE is refused and prints nothing.
TEST_F(SettingsSource, ADevmodeFileIsPrintedAsItWasWritten) {
  Ok({"sheet", "--printer", "Plain", "--script", Script("four.txt", "page 100\nclick 107\ntype 103 4\nok\n"), "-o",
      Path("four.dm")});
  const std::string four = ReadWholeFile(Path("four.dm"));
  // The parentheses are needed: the preprocessor would otherwise split the braced list at its
  // commas into extra macro arguments.
  ASSERT_EQ(ShapeOf(four), (Shape{2, 9, 4}));
  // On a printer whose stored default is A3 landscape 7 copies, the file's settings win.
  StoreA3Landscape();
  // The file says A4 and 4 copies, the stored default A3 and 7, so these two tell whose settings
  // the job has. The orientation is landscape in both.
  Ok({"print", "--printer", "ZD", "--devmode", Path("four.dm"), "-o", Path("four.prn")});
  const std::string job = ReadWholeFile(Path("four.prn"));
  for (const char* line : {"@PJL SET PAPER = A4", "@PJL SET ORIENTATION = LANDSCAPE", "@PJL SET COPIES = 4"})
    EXPECT_TRUE(Has(job, line)) << line;
  // --set applies on top of the file; the other commands read it the same way.
  Ok({"devmode", "--printer", "ZD", "--devmode", Path("four.dm"), "--set", "Copies=2", "-o", Path("two.dm")});
  // Only the copies change, from 4 to 2; landscape and A4 still come from the file and not from
  // ZD's stored A3.
  EXPECT_EQ(ShapeOf(ReadWholeFile(Path("two.dm"))), (Shape{2, 9, 2}));

  std::filesystem::create_directory(Path("folder.dm"));
  // Dmsize is the word at offset 68, so 70 bytes end right after it, and 2000 bytes hold the
  // public fields but lose the end of the driver's part.
  std::ofstream(Path("short.dm"), std::ios::binary) << four.substr(0, 70);
  std::ofstream(Path("cut.dm"), std::ios::binary) << four.substr(0, 2000);
  std::string claims = four;
  claims[68] = 0x7F;  // dmSize no longer matches the file
  std::ofstream(Path("claims.dm"), std::ios::binary) << claims;
  // Each file goes with a part of the message expected for it. The claims.dm case has the right
  // length, so its refusal has to come from the contents. /dev/zero has no end, so a command that
  // read it whole before looking at its kind would not return.
  struct Case {
    std::string file, why;
  } cases[] = {
      {Path("short.dm"), "is no DEVMODE: it has 70 bytes"},
      {Path("cut.dm"), "is no DEVMODE: it has 2000 bytes"},
      {Path("claims.dm"), "is no DEVMODE"},
      {Path("folder.dm"), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {Path("missing.dm"), "cannot be read"},
  };
  std::vector<std::vector<std::string>> runs;
  // All runs name the same output file. That works because none of them may create it, and one
  // check at the end then covers them all.
  for (const Case& c : cases)
    runs.push_back({"print", "--printer", "ZD", "--devmode", c.file, "-o", Path("refused.prn")});
  const std::vector<ZtResult> results = RunZtAll(m, runs);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(results[i].status, 1) << cases[i].file;
    EXPECT_TRUE(Has(results[i].err, cases[i].why)) << cases[i].file << ": " << results[i].err;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("refused.prn")));
}

}  // namespace
