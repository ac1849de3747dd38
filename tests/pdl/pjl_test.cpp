// The PJL job header and its option lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/pjltext.h"
#include "settings/destlist.h"
#include "settings/pagelist.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

// Splits at each newline and drops it. A last line without a newline still counts and a closing
// newline adds no empty entry, so "a\nb" and "a\nb\n" both give two lines, while an empty text
// gives none.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size();
    lines.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The option lines of a print job.
std::string Options(PdlJob& job) {
  // Whatever the job wrote before is thrown away first, so the result holds the lines of this one
  // SetOptionPJL call.
  job.Take();
  SetOptionPJL(job.pdev);
  return job.Take();
}

// A plain substring search, not a match of whole lines. Where the end of a value matters the
// expected text must carry its "\n", and an expected text of several lines also proves that
// nothing stands between them.
bool Has(const std::string& s, const std::string& line) { return s.find(line) != std::string::npos; }

TEST(PjlHeader, DefaultJobOnceAndNeverInRawMode) {
  PdlJob job;
  WritePjlHeader(job.pdev, nullptr);
  std::string h = job.Take();
  const std::string start =
      "\x1b%-12345X@PJL\n"
      "@PJL COMMENT HEADER VARDEN TRUSELO ZD-735 QUILM2\n"
      "@PJL COMMENT Title : DocName: NULL ;\n"
      "@PJL COMMENT Driver version : 03.00\n"
      "@PJL SET JOBNAME = \"DocName: NULL\"\n"
      "@PJL SET USERNAME = \"\"\n";
  // The start and the end are compared apart, so the option lines between them may change without
  // touching this test.
  EXPECT_EQ(h.substr(0, start.size()), start);
  const std::string end = "@PJL ENTER LANGUAGE = QUILM\nini 600 1 S;\n";
  // Stops the test if the header is too short, since h.size() - end.size() is unsigned and would
  // wrap round.
  ASSERT_GE(h.size(), end.size());
  EXPECT_EQ(h.substr(h.size() - end.size()), end);
  EXPECT_FALSE(Has(h, "USERDEF"));
  EXPECT_EQ(std::string(job.js()->docNameAnsi), "DocName: NULL");
  EXPECT_EQ(job.js()->headerWritten, 1u);

  // With headerWritten already 1 a second call must stay silent, even under another document name.
  // The raw job below writes nothing either, but leaves headerWritten at 0.
  WritePjlHeader(job.pdev, u"again");
  EXPECT_EQ(job.Take(), "");

  PdlJob raw;
  raw.js()->rawMode = 1;
  WritePjlHeader(raw.pdev, u"form");
  EXPECT_EQ(raw.Take(), "");
  EXPECT_EQ(raw.js()->headerWritten, 0u);
}

TEST(PjlHeader, NamesNeverBreakALine) {
  PdlJob job;
  std::u16string name(200, u'x');
  name[3] = u'\n';
  name[4] = u'"';
  name[5] = u'\r';
  WritePjlHeader(job.pdev, name.c_str());
  std::vector<std::string> lines = Lines(job.Take());
  ASSERT_GE(lines.size(), 6u);
  // The newline and the carriage return become spaces and the double quote an apostrophe, so
  // neither the line nor the quoted value ends early. The first six characters come out as "xxx '
  // ", and 122 more fill the title to its limit of 128. The job name stops at 127, while
  // docNameAnsi keeps all 200.
  EXPECT_EQ(lines[2], "@PJL COMMENT Title : xxx ' " + std::string(128 - 6, 'x') + " ;");
  EXPECT_EQ(lines[4], "@PJL SET JOBNAME = \"xxx ' " + std::string(127 - 6, 'x') + "\"");
  EXPECT_EQ(std::strlen(job.js()->docNameAnsi), 200u);

  // A cut never leaves half of a double-byte character.
  char out[6];
  // Six bytes hold five characters and the terminator. After "ab" and one double-byte character,
  // one byte is free, too little for the next pair, so the length is 4 and not 5. In the wide case
  // 1 + 2 + 2 = 5 fits exactly.
  EXPECT_EQ(PjlLineText(out, sizeof out, "ab\x82\xa0\x82\xa2"), 4u);
  EXPECT_EQ(std::string(out), "ab\x82\xa0");
  EXPECT_EQ(PjlLineTextW(out, sizeof out, u"a\u3042\u3044"), 5u);
  EXPECT_EQ(std::string(out), "a\x82\xa0\x82\xa2");
}

TEST(PjlHeader, PclTypesGetTheUserPaperSizes) {
  PdlJob job;
  job.dm().base.lpPDLType = 1;
  // The sizes lie in pairs, entries 2n and 2n+1 for USERDEFn, and are written divided by ten: 2105
  // gives 210, -10 gives -1, and entry 18 gives the first number of USERDEF9. Entry 19 is not set
  // here and prints as 0.
  job.js()->userPaperSizes[0] = 2105;
  job.js()->userPaperSizes[1] = 0x0001FFF6;  // the low half counts: -10
  job.js()->userPaperSizes[18] = 4320;
  WritePjlHeader(job.pdev, u"doc");
  std::string h = job.Take();
  size_t first = h.find("@PJL SET USERDEF0 = 210 -1 MANUAL\n");
  ASSERT_NE(first, std::string::npos) << h;
  EXPECT_TRUE(Has(h, "@PJL SET USERDEF9 = 432 0 MANUAL\n@PJL ENTER LANGUAGE = PCL\n"));
  // Ten USERDEF lines, then the language line and one more after it.
  EXPECT_EQ(Lines(h.substr(first)).size(), 10u + 2u);

  struct Case {
    int type;
    const char* want;
  } langs[] = {{0, "QUILM"}, {2, "PCLXL"}, {3, "PCLXL"}, {7, "error"}};
  // Calls the language writer directly, because a second WritePjlHeader on this job would write
  // nothing. Types 2 and 3 share one name, and an unknown type still gives a line, with "error" as
  // its language.
  for (const Case& c : langs) {
    job.dm().base.lpPDLType = static_cast<uint8_t>(c.type);
    WritePjlEnterLanguage(job.pdev);
    EXPECT_EQ(job.Take(), std::string("@PJL ENTER LANGUAGE = ") + c.want + "\n");
  }
}

TEST(PjlOptions, TableRowsAndPhases) {
  // The row after the last one has a null writer and ends the table; the rows before it must all
  // have one.
  ASSERT_EQ(kPjlOptionTable[kPjlOptionRowCount].writer, nullptr);
  std::vector<int> print, fax;
  for (size_t i = 0; i < kPjlOptionRowCount; ++i) {
    ASSERT_NE(kPjlOptionTable[i].writer, nullptr) << i;
    if (IsPjlOptionEnabled(kPjlOptionTable[i], kPjlPhasePrint)) print.push_back(static_cast<int>(i));
    if (IsPjlOptionEnabled(kPjlOptionTable[i], kPjlPhaseFax)) fax.push_back(static_cast<int>(i));
  }
  // Rows 0 to 9 run in both phases, 10 and 18 in neither, and the rest up to 36 for print alone. A
  // new or moved row has to be entered here as well.
  std::vector<int> wantPrint;
  for (int i = 0; i <= 36; ++i)
    if (i != 10 && i != 18) wantPrint.push_back(i);
  EXPECT_EQ(print, wantPrint);
  EXPECT_EQ(fax, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(PjlOptions, JobKind) {
  PdlJob job;
  job.dm().ext.lpOutput = 0;
  EXPECT_EQ(Options(job), "@PJL COMMENT Error (SetOptionPJL):Recieved illegal value. PJL is not executed.\n");

  // A fax is sent with one copy whatever the DEVMODE asks for. The 5 must still be in dmCopies
  // afterwards, as the print job below uses the same DEVMODE and expects five copies.
  job.dm().ext.lpOutput = 1;
  job.dm().base.mirror.dmCopies = 5;
  std::string fax = Options(job);
  EXPECT_TRUE(Has(fax, "@PJL SET COPIES = 1\n"));
  EXPECT_TRUE(Has(fax, "@PJL SET TIMEOUT = 300 \n"));
  EXPECT_FALSE(Has(fax, "STAPLEPOSITION"));
  EXPECT_EQ(static_cast<int16_t>(job.dm().base.mirror.dmCopies), 5);

  job.dm().ext.lpOutput = 2;
  std::string print = Options(job);
  EXPECT_TRUE(Has(print, "@PJL SET COPIES = 5\n"));
  EXPECT_TRUE(Has(print, "@PJL SET WIDEMODE  = OFF\n"));
  EXPECT_FALSE(Has(print, "PCFAX"));
  EXPECT_FALSE(Has(print, "TANDEM"));
}

// A value outside a writer's table gives the writer's comment in place of its lines.
TEST(PjlOptions, IllegalValuesGiveTheirComment) {
  // Each set function puts in one bad value, along with the check fields that go with that option.
  // The text in gone is the start of a line that must be missing; "SET PUNCH =" keeps its equals
  // sign so that a PUNCHHOLES line would not match.
  struct Case {
    const char* what;
    void (*set)(DriverDevmode&);
    const char* comment;
    const char* gone;
  } cases[] = {
      {"staple", [](DriverDevmode& d) { d.ext.Layout_Check2 = 1, d.ext.Staple_Check = 1, d.ext.lpStaple = 7; },
       "(STAPLE):Recieved illegal value. STAPLE was not set.", "STAPLEPOSITION"},
      {"density", [](DriverDevmode& d) { d.ext.Density = 3; }, "(DENSITY):Recieved illegal value. DENSITY was not set.",
       "SET DENSITY"},
      {"orientation", [](DriverDevmode& d) { d.base.mirror.dmOrientation = 3; },
       "(ORIENTATION):Recieved illegal value. ORIENTATION was not set.", "SET ORIENTATION"},
      {"sort", [](DriverDevmode& d) { d.ext.Sort_Check = 2; }, "(SORT):Recieved illegal value. SORT was not set.",
       "SET COLLATE"},
      {"punch", [](DriverDevmode& d) { d.ext.POD_Check = 1, d.ext.POD_Punch_Check = 1, d.ext.lpPunch = 4; },
       "(Punch):Recieved illegal value. PUNCH was not set.", "SET PUNCH ="},
      {"cover tray", [](DriverDevmode& d) { d.ext.lpBackCoverTray = 3; },
       "(BACKCOVERTRAY):Recieved illegal value. BACKCOVERTRAY was not set.", "SET BACKTRAY"},
      {"layout", [](DriverDevmode& d) { d.ext.POD_Check = 1, d.ext.POD_OnePerSheet_Check = 1, d.ext.POD_Booklet_Check = 1; },
       "(Layout):Recieved illegal value. LAYOUT was not set.", "SET LAYOUT"},
      {"media", [](DriverDevmode& d) { d.ext.param231 = 11; },
       "(MEDIATYPE):Recieved illegal value. MEDIATYPE was not set.", "SET MEDIATYPE"},
      {"finishing", [](DriverDevmode& d) { d.ext.Layout_Check2 = 1, d.ext.Set_CenterFinish_Check = 1, d.ext.lpCenterFinish = 8; },
       "(Finishing):Recieved illegal value. \n", "SET FOLD"},
  };
  for (const Case& c : cases) {
    // A fresh job for each case keeps one bad value from spilling into the next.
    PdlJob job;
    c.set(job.dm());
    std::string out = Options(job);
    EXPECT_TRUE(Has(out, std::string("@PJL COMMENT Error ") + c.comment)) << c.what << "\n" << out;
    EXPECT_FALSE(Has(out, c.gone)) << c.what;
    EXPECT_TRUE(Has(out, "@PJL SET TIMEOUT = 300 \n")) << c.what << ": the other options go on";
  }
}

TEST(PjlOptions, FinishingAndDuplexLines) {
  PdlJob job;
  DriverDevmode& d = job.dm();
  std::string out = Options(job);
  // The three lines are matched as one text, which also shows that no BINDING line follows when
  // duplex is off.
  EXPECT_TRUE(Has(out, "@PJL SET STAPLEPOSITION = OFF\n@PJL SET DUPLEX = OFF\n@PJL SET FRONTCOVER"));

  d.ext.Layout_Check2 = 1;
  d.ext.Duplex_Check = 1;
  d.base.mirror.dmDuplex = 3;
  EXPECT_TRUE(Has(Options(job), "@PJL SET DUPLEX = ON\n@PJL SET BINDING = SHORTEDGE\n"));
  d.base.mirror.dmDuplex = 2;
  EXPECT_TRUE(Has(Options(job), "@PJL SET DUPLEX = ON\n@PJL SET BINDING = LONGEDGE\n"));
  // A booklet turns duplex on by itself and binds at the short edge, though Duplex_Check is now 0
  // and dmDuplex still holds 2, which gave the long edge above.
  d.ext.Duplex_Check = 0;
  d.ext.Booklet_Check = 1;
  EXPECT_TRUE(Has(Options(job), "@PJL SET DUPLEX = ON\n@PJL SET BINDING = SHORTEDGE\n"));

  d.ext.Staple_Check = 1;
  d.ext.lpStaple = 5;
  d.ext.Punch_Check = 1;
  d.ext.lpPunch = 2;
  d.ext.lpPunchHoles = 3;
  // The one value lpCenterFinish decides three lines: 4 gives fold on, stitch off and trim on.
  d.ext.Set_CenterFinish_Check = 1;
  d.ext.lpCenterFinish = 4;
  out = Options(job);
  EXPECT_TRUE(Has(out, "@PJL SET STAPLEPOSITION = TOP2\n"));
  EXPECT_TRUE(Has(out, "@PJL SET PUNCH = TOP\n@PJL SET PUNCHHOLES = 3\n"));
  EXPECT_TRUE(Has(out, "@PJL SET FOLD = ON\n@PJL SET STITCH = OFF\n@PJL SET TRIM = ON\n"));
}

TEST(PjlOptions, ChapterAndInsertPageLists) {
  PdlJob job;
  DriverDevmode& d = job.dm();
  PageListBlock block{};
  int16_t chapters[] = {9, 3};
  int16_t inserts[] = {5, 1000};
  // Both lists share one block, told apart by the third argument: 2 for chapters, 3 for inserts.
  // The second is the number of pages. The block is then copied as raw bytes into pagenumStr.
  PageBlockSet(&block, 2, 2, chapters);
  PageBlockSet(&block, 2, 3, inserts);
  std::memcpy(d.ext.pagenumStr, &block, sizeof block);
  d.ext.POD_Check = 1;
  d.ext.Chapter_Check = 1;
  d.ext.InsertCoverSheet_Check = 1;
  d.ext.lpInsertPITray = 2;
  d.ext.FrontCoverSheet_Check = 1;
  d.ext.lpFrontPITray = 1;
  std::string out = Options(job);
  // Chapters 9 and 3 come out in rising order. Of the inserts 5 and 1000 only 5 is written.
  EXPECT_TRUE(Has(out, "@PJL SET CHAPTERMODE = ON\n@PJL SET CHAPTER = 3,9\n"));
  EXPECT_TRUE(Has(out,
                  "@PJL SET PIFRONT = PITRAY1\n@PJL SET PIBACK = OFF\n@PJL SET INTERMODE = BLANK\n"
                  "@PJL SET INTERSHEET = PITRAY2,5\n@PJL SET HOLD"))
      << out;

  // With 1000 as the sole insert no page is left, so INTERMODE turns to OFF instead of naming a
  // tray with an empty list.
  int16_t far[] = {1000};
  PageBlockSet(&block, 1, 3, far);
  std::memcpy(d.ext.pagenumStr, &block, sizeof block);
  EXPECT_TRUE(Has(Options(job), "@PJL SET PIBACK = OFF\n@PJL SET INTERMODE = OFF\n"));
}

TEST(PjlOptions, UserIdHoldAndJobCombination) {
  PdlJob job;
  DriverDevmode& d = job.dm();
  d.ext.userId.Set(u"u01");
  d.ext.Password_Check = 1;
  // The DEVMODE carries the password in scrambled form, while the HOLDKEY line must show it
  // readable again.
  WCHAR scrambled[12];
  ScramblePassword(u"4321", scrambled);
  d.ext.confidentialPassword.Set(scrambled);

  // The user check failed: no user-option flag.
  std::string out = Options(job);
  EXPECT_FALSE(Has(out, "USERID"));
  EXPECT_TRUE(Has(out, "@PJL SET HOLD = OFF\n"));

  // The same DEVMODE as before: the flag alone brings out the USERID line and turns the password
  // into a private hold.
  job.js()->optUserId = 1;
  out = Options(job);
  EXPECT_TRUE(Has(out,
                  "@PJL SET USERID = u01\n@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n"
                  "@PJL SET HOLDKEY = 4321\n@PJL SET HOLDLOC = CONTROLLER\n"))
      << out;

  d.ext.POD_Check = 1;
  d.ext.JobComb_Check = 1;
  d.ext.jobId.Set(u"ab\u3042c");
  d.ext.lpJobMode = 2;
  job.js()->optHold = 1;
  // Job combination changes the hold type and moves its location from CONTROLLER to ENGINE. The
  // job ID is upper-cased around its double-byte character. The expected text is split before "C",
  // which the hex escape would otherwise take as another digit.
  out = Options(job);
  EXPECT_TRUE(Has(out,
                  "@PJL SET JOBID = AB\x82\xa0" "C\n@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = STORENPRINT\n"
                  "@PJL SET HOLDKEY = 4321\n@PJL SET HOLDLOC = ENGINE\n"))
      << out;
}

TEST(PjlOptions, ImageShiftInformation) {
  PdlJob job;
  DevmodeExtPart& e = job.dm().ext;
  e.POD_Check = 1;
  e.ImageShift_Check = 1;
  e.lpImgShiftMode = 0;
  e.ImgShiftValueLRF = 12;
  e.lpImgShiftDirectLRF = 0;
  e.ImgShiftValueUDF = 3;
  e.lpImgShiftDirectUDF = 1;
  e.ImgShiftPageIntervalF = 2;
  e.ImgShiftValueLRB = 7;
  e.lpImgShiftDirectLRB = 1;
  e.ImgShiftValueUDB = 1;
  e.lpImgShiftDirectUDB = 0;
  e.ImgShiftPageIntervalB = 4;
  // Front values come first, then back, each as left-right, up-down and page interval. Direction 0
  // makes a shift negative and 1 leaves it positive, so 12 becomes -12 and the back's 1 becomes
  // -1.
  EXPECT_TRUE(Has(Options(job), "@PJL SET IMAGESHIFT = CONTROLLER\n@PJL SET IMAGESHIFTINFO = -12, 3, 2, 7, -1, 4\n"));
}

TEST(PjlText, UpperCaseKeepsDoubleByteCharacters) {
  char text[] = "ab\x82\x61z";  // 0x82 0x61: a double-byte character whose second byte is "a"
  // Going byte by byte would turn 0x61 into 0x41 and so make a different character.
  UpperCaseAnsi(text);
  EXPECT_EQ(std::string(text), "AB\x82\x61Z");
}

}  // namespace
