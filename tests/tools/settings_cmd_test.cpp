// Settings files and the settings library from the front end, and the
// settings a print starts from: each zt735 is its own process on one machine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

// Each test gets a machine of its own with printer ZD installed, so a library entry or stored
// default made in one test is not there in the next. Devmode and PrintJob put the command, the
// printer and the output in front of what the test passes, so a test spells out only the options
// it is about.
class SettingsCommands : public ::testing::Test {
 protected:
  // The install has to come first, since every command of the tests names ZD; when it fails, the
  // ASSERT keeps the test body from running.
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
    page = m.path("blank.txt");
    // The stream is a temporary that closes at the end of the statement, so the page is on disk
    // before a command reads it.
    std::ofstream(page) << "page\n";
  }
  // The DEVMODE `args` write to stdout (empty when the command failed).
  std::string Devmode(std::vector<std::string> args) {
    // Works on its own copy of the arguments. No -o is given, so the DEVMODE arrives in r.out.
    args.insert(args.begin(), {"devmode", "--printer", "ZD"});
    ZtResult r = RunZt(m, args);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one. Two failed runs would compare as equal empty strings,
    // but the test has failed here by then.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? r.out : std::string();
  }
  // Prints the page with `args` as extra options and returns the job's bytes, or an empty string
  // when the command failed. Each call uses the same job file, so a test that prints twice
  // compares the returned strings, not the file.
  std::string PrintJob(std::vector<std::string> args) {
    const std::string job = m.path("job.prn");
    args.insert(args.begin(), {"print", "--printer", "ZD", "-o", job});
    // The document goes in last, behind the options, as the command's positional argument.
    args.push_back(page);
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? ReadWholeFile(job) : std::string();
  }
  // Two DEVMODEs alike, or the first offset where they differ.
  static ::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return ::testing::AssertionSuccess();
    // Both lengths bound the loop, so when one string is the start of the other the offset
    // reported is the shorter length: sizes 2615 and 0 give a difference at 0.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << i;
  }

  zttest::TempMachine m{false};
  std::string page;
};

TEST_F(SettingsCommands, ExportedSettingsImportToTheSameDevmode) {
  const std::string file = m.path("two.pvx");
  ZtResult ex = RunZt(m, {"settings", "export", "--printer", "ZD", "--set", "Copies=3", "--set", "lpOrientation=2", file});
  ASSERT_EQ(ex.status, 0) << ex.err;
  EXPECT_TRUE(Has(ReadWholeFile(file), "Copies=3"));

  // With "-" as the output the DEVMODE comes on stdout, so the checks read im.out and no second
  // file is needed.
  ZtResult im = RunZt(m, {"settings", "import", "--printer", "ZD", file, "-o", "-"});
  ASSERT_EQ(im.status, 0) << im.err;
  // An ASSERT, because the reads below go up to offset 297 and must not run past the end of a
  // short output.
  ASSERT_EQ(im.out.size(), 2615u);
  EXPECT_EQ(ImgGetU16(im.out.data(), 86), 3);   // dmCopies
  EXPECT_EQ(ImgGetU16(im.out.data(), 76), 2);   // dmOrientation
  EXPECT_EQ(ImgGetU16(im.out.data(), 296), 2);  // and the driver's own copy of it
}

TEST_F(SettingsCommands, ExportSetGoesThroughTheDriversRules) {
  const std::string file = m.path("staple.pvx");
  // Known contents put there beforehand: a refused export that truncated or rewrote the file would
  // show, which a missing file could not tell.
  std::ofstream(file) << "kept";
  // Refused by the rules: the driver's words, nothing written.
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=2"}).status, 0);
  ZtResult refused = RunZt(m, {"settings", "export", "--printer", "ZD", "--set", "lpOutputPaper=2061", "--set",
                               "Staple_Check=1", file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Has(refused.err, "the driver did not take Staple_Check=1")) << refused.err;
  EXPECT_EQ(ReadWholeFile(file), "kept");

  // A setting that forces others asks first; only --yes writes them.
  const std::vector<std::string> sets = {"settings", "export", "--printer", "ZD", "--set", "Sort_Check=1",
                                         "--set", "Front_Check=1", file};
  // The same command runs twice and differs only in --yes, so the refusal and the later success
  // can come from nothing else.
  ZtResult asked = RunZt(m, sets);
  EXPECT_EQ(asked.status, 1);
  EXPECT_TRUE(Has(asked.err, "give --yes")) << asked.err;
  EXPECT_EQ(ReadWholeFile(file), "kept");
  std::vector<std::string> yes = sets;
  // Inserted before the last element, so that the file name stays the final argument.
  yes.insert(yes.end() - 1, "--yes");
  ZtResult accepted = RunZt(m, yes);
  ASSERT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_TRUE(Has(ReadWholeFile(file), "Front_Check=1"));
}

TEST_F(SettingsCommands, ImportRefusesWhatIsNoSettingsFile) {
  // One output path serves both cases; it must hold no bytes after either, so a failed import
  // leaves no partial DEVMODE behind.
  const std::string bad = m.path("bad.pvx"), out = m.path("dm.bin");
  std::ofstream(bad) << "not a settings file\n\x01\x02";
  struct {
    std::string file, message;
  } cases[] = {{bad, "cannot be read as a settings file"}, {m.path("missing.pvx"), "cannot be read"}};
  for (const auto& c : cases) {
    ZtResult r = RunZt(m, {"settings", "import", "--printer", "ZD", c.file, "-o", out});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_TRUE(Has(r.err, c.message)) << r.err;
    EXPECT_TRUE(ReadWholeFile(out).empty());
  }
}

TEST_F(SettingsCommands, LibraryEntriesAreSavedListedRenamedRecalledAndRemoved) {
  ZtResult save = RunZt(m, {"library", "save", "--printer", "ZD", "Plain", "--comment", "as installed"});
  ASSERT_EQ(save.status, 0) << save.err;
  // The import below is given no entry name: the entry is called after the file without its
  // extension, "Three copies", which is the name the rename then uses.
  const std::string file = m.path("Three copies.pvx");
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "ZD", "--set", "Copies=3", file}).status, 0);
  ZtResult import = RunZt(m, {"library", "import", "--printer", "ZD", file});
  ASSERT_EQ(import.status, 0) << import.err;
  ASSERT_EQ(RunZt(m, {"library", "rename", "--printer", "ZD", "Three copies", "Triple"}).status, 0);

  ZtResult list = RunZt(m, {"library", "list", "--printer", "ZD"});
  ASSERT_EQ(list.status, 0) << list.err;
  // The tab after the name ties the match to the end of the name column, and the tab and newline
  // around the comment show that it closes its line.
  EXPECT_TRUE(Has(list.out, "Plain\t")) << list.out;
  EXPECT_TRUE(Has(list.out, "\tas installed\n")) << list.out;
  EXPECT_TRUE(Has(list.out, "Triple\t")) << list.out;
  EXPECT_FALSE(Has(list.out, "Three copies\t")) << list.out;

  // Asked for in lower case on purpose: the entry is "Triple", and recall has to find it whatever
  // the case of the letters.
  ZtResult recall = RunZt(m, {"library", "recall", "--printer", "ZD", "triple", "-o", "-"});
  ASSERT_EQ(recall.status, 0) << recall.err;
  ASSERT_EQ(recall.out.size(), 2615u);
  EXPECT_EQ(ImgGetU16(recall.out.data(), 86), 3);  // dmCopies

  ASSERT_EQ(RunZt(m, {"library", "remove", "--printer", "ZD", "Triple"}).status, 0);
  list = RunZt(m, {"library", "list", "--printer", "ZD"});
  EXPECT_FALSE(Has(list.out, "Triple\t")) << list.out;
  // The list no longer showing the entry is not enough; a recall by its exact name has to fail
  // too, with the name quoted in the message.
  ZtResult gone = RunZt(m, {"library", "recall", "--printer", "ZD", "Triple", "-o", "-"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_TRUE(Has(gone.err, "no entry named 'Triple'")) << gone.err;
}

TEST_F(SettingsCommands, PrintAndDevmodeRecallALibraryEntryBeforeTheirSets) {
  const std::string file = m.path("Landscape3.pvx");
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "ZD", "--set", "Copies=3", "--set", "lpOrientation=2", file})
                .status,
            0);
  ASSERT_EQ(RunZt(m, {"library", "import", "--printer", "ZD", file}).status, 0);

  // The entry's settings, then the --set on top of them.
  EXPECT_TRUE(SameBytes(Devmode({"--library", "Landscape3"}), Devmode({"--set", "Copies=3", "--set", "lpOrientation=2"})));
  // The entry holds 3 copies and landscape. The --set replaces the 3 with 5 and leaves the
  // orientation alone; were the entry applied after the --set, the copies would be 3 again and the
  // bytes would differ.
  EXPECT_TRUE(SameBytes(Devmode({"--library", "Landscape3", "--set", "Copies=5"}),
                        Devmode({"--set", "Copies=5", "--set", "lpOrientation=2"})));

  const std::string job = PrintJob({"--library", "Landscape3"});
  // On failure only the first 400 bytes of the job are shown, which keeps the page data out of the
  // message.
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 3")) << job.substr(0, 400);
  EXPECT_TRUE(Has(job, "@PJL SET ORIENTATION = LANDSCAPE"));

  for (const char* cmd : {"devmode", "print"}) {
    std::vector<std::string> args = {cmd, "--printer", "ZD", "-o", m.path("x.bin"), "--library", "Nothing"};
    // Only print takes a document; devmode gets the same options without one.
    if (args[0] == "print") args.push_back(page);
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 1) << cmd;
    EXPECT_TRUE(Has(r.err, "no entry named 'Nothing'")) << r.err;
  }
}

TEST_F(SettingsCommands, PrintSetStartsFromThePrintersStoredDefault) {
  // Two copies in the stored default (dmCopies and its mirror in the driver's part).
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{86, 2}, {306, 2}}));
  // No options at all, so the 2 copies can only come from the stored default.
  EXPECT_TRUE(Has(PrintJob({}), "@PJL SET COPIES = 2"));
  // The --set names the orientation alone. The copies must still be 2, which shows that the change
  // is laid over the stored default and does not start afresh from the driver's own.
  const std::string job = PrintJob({"--set", "lpOrientation=2"});
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 2")) << job.substr(0, 400);
  EXPECT_TRUE(Has(job, "@PJL SET ORIENTATION = LANDSCAPE"));
}

}  // namespace
