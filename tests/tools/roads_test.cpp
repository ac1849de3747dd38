// Settings that come whole (a settings file, a library entry, a DEVMODE of a
// file or of an application) print what they say, as --set prints it: what
// the pages would do with them is done (the follow-on changes of the rules
// and of the pages' own steps), what the printer cannot make of them is
// refused with the reason --set gives, and what the device prints without a
// unit is kept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "settings/devmode.h"
#include "support/machine.h"
#include "tools/zt_run.h"
#include "win/wingdi.h"

namespace {

using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

// The printer with every unit: the saddle-stitch finisher, the Z-fold and
// punch unit, the cover inserter, the trimmer and the large paper deck.
const std::vector<std::string> kEveryUnit = {"--set", "lpOutputUnit=3",    "--set", "lpPunchZFold=3", "--set",
                                             "lpCoverSheetTray=2", "--set", "lpTrimmer=2", "--set",
                                             "lpSourceUnit=3"};

// A settings file with the values of some keys replaced ("KEY=VALUE" each).
std::string Edited(std::string file, const std::vector<std::string>& values) {
  for (const std::string& kv : values) {
    const std::string key = kv.substr(0, kv.find('=') + 1);
    const size_t at = file.find("\n" + key);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no key " << key;
      continue;
    }
    const size_t end = file.find('\r', at + 1);
    file.replace(at + 1, end - at - 1, kv);
  }
  return file;
}

// The PJL lines of a job whose variable is one of `vars`, in order.
std::string PjlLines(const std::string& job, const std::vector<std::string>& vars) {
  std::string lines;
  for (size_t at = 0; (at = job.find("@PJL SET ", at)) != std::string::npos;) {
    const size_t end = job.find('\n', at);
    const std::string line = job.substr(at, end - at + 1);
    for (const std::string& v : vars)
      if (line.rfind("@PJL SET " + v + " ", 0) == 0) lines += line;
    at = end;
  }
  return lines;
}

class Roads : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* printer : {"P", "F"}) ASSERT_EQ(RunZt(m, {"install", "--printer", printer}).status, 0);
    std::vector<std::string> args = {"defaults", "--printer", "F", "--yes"};
    args.insert(args.end(), kEveryUnit.begin(), kEveryUnit.end());
    ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Four pages, each marked by the grey of its square (#111111 .. #444444).
    std::ofstream page(m.path("page.txt"));
    for (int n = 1; n <= 4; ++n) page << "page\nbrush " << std::string(6, static_cast<char>('0' + n)) << "\nrect 100 100 500 500\n";
  }

  // The settings file `name` of the printer's settings with `values` written into it.
  std::string SettingsFile(const std::string& printer, const std::string& name, const std::vector<std::string>& values) {
    const std::string path = m.path(name);
    EXPECT_EQ(RunZt(m, {"settings", "export", "--printer", printer, path}).status, 0);
    const std::string file = Edited(ReadWholeFile(path), values);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    return path;
  }

  // The job `print` makes with `args` on `printer` (empty when refused; the run in `result`).
  std::string Job(const std::string& printer, std::vector<std::string> args, ZtResult* result = nullptr) {
    const std::string out = m.path("job" + std::to_string(++jobs_) + ".prn");
    std::vector<std::string> all = {"print", "--printer", printer, "-o", out};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(m.path("page.txt"));
    ZtResult r = RunZt(m, all);
    if (result) *result = r;
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.err;
    return r.status == 0 ? ReadWholeFile(out) : std::string();
  }

  // The DEVMODE file `name` of a settings file read on the printer (empty when refused).
  std::string Imported(const std::string& printer, const std::string& file, const std::string& name,
                       ZtResult* result = nullptr) {
    ZtResult r = RunZt(m, {"settings", "import", "--printer", printer, file, "-o", m.path(name)});
    if (result) *result = r;
    return r.status == 0 ? m.path(name) : std::string();
  }

  // A library entry of the settings file, as `library import` makes it; its name.
  std::string Entry(const std::string& printer, const std::string& file) {
    ZtResult r = RunZt(m, {"library", "import", "--printer", printer, file});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string stem = file.substr(file.find_last_of('/') + 1);
    return stem.substr(0, stem.rfind('.'));
  }

  zttest::TempMachine m{false};
  int jobs_ = 0;
};

// What the job would print otherwise than the settings say (a held job
// printed openly, a watermark or a form without its file) is refused with
// the reason, by a settings file, a library entry and a DEVMODE alike; the
// printer's port is left as it was.
TEST_F(Roads, WhatCannotPrintAsItSaysIsRefusedByEveryRoad) {
  struct Row {
    std::vector<std::string> values;
    const char* words;
  };
  const Row rows[] = {
      {{"Password_Check=1"}, "Password_Check=1 cannot be printed as it is: a confidential print needs the password"},
      {{"POD_Check=1", "JobComb_Check=1"}, "JobComb_Check=1 cannot be printed as it is: a saved image needs the password"},
      {{"Watermark_Use=1", "bWatermarkCurrent=0", "bWatermarkFixed=0"}, "Watermark_Use=1 prints no watermark: none is chosen"},
      {{"lpOverlay=2"}, "lpOverlay=2 cannot be printed as it is: the form mode needs the form file the job writes"},
      {{"lpOverlay=3"}, "lpOverlay=3 cannot be printed as it is: the form mode needs the form file to print over"},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words);
    const std::string name = "held" + std::to_string(++n);
    const std::string file = SettingsFile("P", name + ".pvx", row.values);
    ZtResult r;
    EXPECT_TRUE(Imported("P", file, name + ".dm", &r).empty());
    EXPECT_TRUE(Has(r.err, name + ".pvx: " + row.words)) << r.err;
    Job("P", {"--library", Entry("P", file)}, &r);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "library entry '" + name + "': " + row.words)) << r.err;
  }
  EXPECT_FALSE(std::ifstream(m.path("C/PORTS/P.prn")).good()) << "a job reached the port";
  // A DEVMODE that asks for a confidential print is opened as the sheet opens
  // it, which turns the confidential print off without a password: told.
  ZtResult r = RunZt(m, {"devmode", "--printer", "P", "-o", m.path("held.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dm = ReadWholeFile(m.path("held.dm"));
  dm.at(DM_OFFSET(ext.Password_Check)) = 1;
  std::ofstream(m.path("held.dm"), std::ios::binary | std::ios::trunc) << dm;
  const std::string job = Job("P", {"--devmode", m.path("held.dm")}, &r);
  EXPECT_TRUE(Has(r.err, "held.dm: 親展出力 (Password_Check) from する to しない")) << r.err;
  EXPECT_TRUE(Has(job, "@PJL SET HOLD = OFF\n"));
}

// The changes the pages make after a value are made for a value that comes
// in a settings file, an entry or a DEVMODE too: the job is the --set job.
TEST_F(Roads, AFilesValuesBringWhatTheirPagesMakeOfThem) {
  struct Row {
    const char* printer;
    std::vector<std::string> set;     // as --set gives them
    std::vector<std::string> values;  // as the file gives them (on top of what --set needs)
    std::vector<std::string> vars;    // the PJL lines they change
  };
  const Row rows[] = {
      // The back side follows the front's shift while its check says so.
      {"P", {"POD_Check=1", "ImageShift_Check=1", "ImgShiftValueLRF=1250"}, {"ImgShiftValueLRF=1250"}, {"IMAGESHIFTINFO"}},
      // A booklet, a cover and a wait mode turn sorting off.
      {"F", {"POD_Check=1", "POD_Booklet_Check=1"}, {"POD_Booklet_Check=1"}, {"COLLATE", "LAYOUT", "DUPLEX"}},
      {"F", {"Front_Check=1"}, {"Front_Check=1"}, {"COLLATE", "FRONTCOVER"}},
      {"F", {"POD_Check=1", "WaitMode_Check=1"}, {"WaitMode_Check=1"}, {"COLLATE", "WAIT"}},
      // The centre finish of the saddle-stitch finisher turns sorting off too.
      {"F", {"POD_Check=1", "CenterFinish_Check=1"}, {"CenterFinish_Check=1"}, {"COLLATE", "FOLD", "STITCH"}},
      // A binding margin that reduces the page reduces the zoom.
      {"P", {"Layout_Check2=1", "BindMargin_Check=1", "lpMarginMode=2"}, {"lpMarginMode=2"}, {"PAPER"}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set.back());
    std::vector<std::string> sets = {"--yes"};
    for (const std::string& s : row.set) sets.insert(sets.end(), {"--set", s});
    const std::string byName = Job(row.printer, sets);
    ASSERT_FALSE(byName.empty());
    // The file: what --set needs before the value, then the value written into it.
    std::vector<std::string> before(row.set.begin(), row.set.end() - 1);
    std::vector<std::string> exportArgs = {"settings", "export", "--printer", row.printer, "--yes"};
    for (const std::string& s : before) exportArgs.insert(exportArgs.end(), {"--set", s});
    const std::string file = m.path("follow" + std::to_string(++n) + ".pvx");
    exportArgs.push_back(file);
    ZtResult r = RunZt(m, exportArgs);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ofstream(file + ".tmp", std::ios::binary) << Edited(ReadWholeFile(file), row.values);
    std::rename((file + ".tmp").c_str(), file.c_str());
    const std::string dm = Imported(row.printer, file, "follow" + std::to_string(n) + ".dm", &r);
    ASSERT_FALSE(dm.empty()) << r.err;
    for (const std::string& job :
         {Job(row.printer, {"--devmode", dm}), Job(row.printer, {"--library", Entry(row.printer, file)})}) {
      EXPECT_EQ(PjlLines(job, row.vars), PjlLines(byName, row.vars));
      EXPECT_TRUE(job == byName) << "the job is not the --set job";
    }
  }
}

// A setting that a later one changes through a question answered Yes is the
// sheet's result, not a setting given too early: the command prints.
TEST_F(Roads, AChangeAcceptedByYesIsNoReasonToRefuse) {
  ZtResult r;
  const std::string job = Job("F", {"--yes", "--set", "Staple_Check=1", "--set", "lpStaple=4", "--set", "Punch_Check=1",
                                    "--set", "lpPunch=3", "--set", "Copies=4"},
                              &r);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(job, "@PJL SET COPIES = 4\n"));
  EXPECT_TRUE(Has(job, "@PJL SET PUNCH = RIGHT\n"));
}

// An application's DEVMODE that asks for what no page of this model shows
// but the device prints without a unit (the Setup page's booklet, the kind of
// error diffusion) is printed as it asks, through a DC and through --devmode.
TEST_F(Roads, AnApplicationsBookletAndHalftoneArePrinted) {
  ZtResult r = RunZt(m, {"devmode", "--printer", "P", "-o", m.path("plain.dm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string plain = ReadWholeFile(m.path("plain.dm"));
  std::string booklet = plain;
  booklet.at(DM_OFFSET(ext.Booklet_Check)) = 1;
  std::ofstream(m.path("booklet.dm"), std::ios::binary) << booklet;
  const std::string job = Job("P", {"--devmode", m.path("booklet.dm")}, &r);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Has(r.err, "Booklet_Check")) << r.err;
  EXPECT_TRUE(Has(job, "@PJL SET DUPLEX = ON\n@PJL SET BINDING = SHORTEDGE\n")) << job.substr(0, 1500);
  EXPECT_TRUE(Has(r.err, "4 page(s) on 1 sheet(s)")) << r.err;
  // Booklet order: the first and the last page on the outer side, the second
  // and the third inside (a plain job draws them 1234).
  std::string order;
  for (size_t at = 0; (at = job.find("brc 2 #", at)) != std::string::npos; ++at) order += job[at + 7];
  EXPECT_EQ(order, "1423") << job.substr(0, 3000);
  // The error diffusion's kind, with the diffusion as the halftone.
  std::vector<std::string> halftones;
  for (uint8_t kind : {0, 2}) {
    std::string dm = plain;
    dm.at(DM_OFFSET(ext.lpDitherType)) = 1;
    dm.at(DM_OFFSET(ext.lpErrDiffMode)) = kind;
    const std::string path = m.path("diffusion" + std::to_string(kind) + ".dm");
    std::ofstream(path, std::ios::binary) << dm;
    halftones.push_back(Job("P", {"--devmode", path}));
  }
  EXPECT_NE(halftones[0], halftones[1]) << "the kind of error diffusion was dropped";
}

// A library entry is saved as the sheet holds it, and one written by the
// last version (the output method 1) is recalled without a word.
TEST_F(Roads, AnEntryIsSavedAsTheSheetHoldsIt) {
  ZtResult r = RunZt(m, {"library", "save", "--printer", "P", "copies", "--set", "Copies=3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string saved = ReadWholeFile(m.path("C/ZT735 Library/P/copies.pvx"));
  EXPECT_TRUE(Has(saved, "\nlpOutputMethod=0\r\n"));
  // As the last version saved it: the output method "print", which the sheet never holds.
  std::ofstream(m.path("old.pvx"), std::ios::binary) << Edited(saved, {"lpOutputMethod=1", "name=*old*"});
  Entry("P", m.path("old.pvx"));
  for (const char* entry : {"copies", "old"}) {
    const std::string job = Job("P", {"--library", entry}, &r);
    EXPECT_TRUE(Has(job, "@PJL SET COPIES = 3\n"));
    EXPECT_FALSE(Has(r.err, "lpOutputMethod")) << r.err;
  }
}

// The chapter pages typed on the Finishing page go with the entry that turns
// chapters on.
TEST_F(Roads, AnEntrysChapterPagesArePrinted) {
  const std::string file = SettingsFile(
      "P", "chapters.pvx", {"POD_Check=1", "POD_Duplex_Check=1", "Chapter_Check=1", "pagenumStr=/C3"});
  const std::string job = Job("P", {"--library", Entry("P", file)});
  EXPECT_TRUE(Has(job, "@PJL SET CHAPTER = 3")) << PjlLines(job, {"CHAPTERMODE", "CHAPTER"});
}

}  // namespace
