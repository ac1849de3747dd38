// Settings files: a settings object written into a file and read back, the
// value forms of the keys, missing and damaged values, counted lists and the
// copy of one key group between settings objects.
#include "ui/storage/usetfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/devmode_writer.h"
#include "settings/pagelist.h"
#include "settings/usetkey_ids.h"
#include "tools/zt735/settings_export.h"
#include "ui/storage/lists.h"
#include "ui/storage/usetknown.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usettext.h"
#include "uset_fixture.h"
#include "win/platui.h"

namespace {

using zttest::ReadRawFile;
using zttest::WriteRawFile;

constexpr const char16_t* kFile = u"C:\\job.pvx";

class UsetFileTest : public zttest::UsetTest {
 protected:
  void TearDown() override {
    UiContextDestroy(&other);
    UsetTest::TearDown();
  }
  std::vector<uint8_t> Devmode(UiContext* c) {
    zt::CommitCurrentValues(c);
    DriverDevmode out = dm;
    EXPECT_EQ(UiContextToDevmode(c, &out, h), 1);
    return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&out), reinterpret_cast<uint8_t*>(&out) + sizeof out);
  }
  // The file holding only the given text (CR LF line ends) read into `ctx`.
  int ReadText(const std::string& text) {
    WriteRawFile(kFile, text);
    return UsetReadFile(ctx, kFile, USETGROUP_ALL);
  }
  UiContext* other = nullptr;
};

TEST(UsetKeyTable, RowsSectionsAndCountedKeys) {
  const UsetKeyDef* t = UsetKeyTable();
  size_t rows = 0, sections = 0;
  for (; t[rows].keyId; ++rows) sections += t[rows].section[0] ? 1 : 0;
  EXPECT_EQ(rows, kUsetKeyRowCount);
  EXPECT_EQ(sections, 1u + 20 + 4 + 1 + 3 + 2 + 10);
  // Every counted key names a key of the table.
  for (size_t r = 0; r < rows; ++r) {
    if (!t[r].countKey) continue;
    bool found = false;
    for (size_t k = 0; k < rows; ++k) found |= t[k].keyId == t[r].countKey;
    EXPECT_TRUE(found) << r;
  }
}

TEST_F(UsetFileTest, WrittenAndReadBackGivesTheSameDevmode) {
  ctx->Copies.current = 7;
  ctx->Collate_Check.current = 1;
  WmListTable* wm = ctx->listGroup->watermark;
  wm->count = 3;
  wm->entries[2].text.Set(u"DRAFT 3");
  wm->entries[2].color = 0xFFFFFF00u;
  ctx->listGroup->interSheet->lists[4].name[0] = u'Q';
  ASSERT_EQ(UsetWriteAll(ctx, kFile), 1);

  std::string file = ReadRawFile(kFile);
  EXPECT_NE(file.find("[ZD_SETTING LIBRARY UIPARAM]\r\nCopies=7\r\n"), std::string::npos);
  EXPECT_NE(file.find("[Watermark]\r\nWMarkListNum=3\r\n"), std::string::npos);
  for (const char* s : {"String", "Font", "Size", "Angle", "Style", "SelectColor", "Color(Thickness)", "Center(X)",
                        "Center(Y)"}) {
    std::string head = std::string("[Watermark ") + s + "]\r\n";
    size_t at = file.find(head);
    ASSERT_NE(at, std::string::npos) << s;
    std::string body = file.substr(at + head.size(), file.find('[', at + 1) - at - head.size());
    EXPECT_EQ(body.substr(0, 2), "0=") << s;
    EXPECT_NE(body.find("\r\n2="), std::string::npos) << s;
    EXPECT_EQ(body.find("\r\n3="), std::string::npos) << s;
  }
  EXPECT_NE(file.find("2=4294967040\r\n"), std::string::npos);  // an unsigned colour stays unsigned
  // No fax cover-sheet keys for this product, no blocks.
  EXPECT_EQ(file.find("Faxcover"), std::string::npos);
  EXPECT_EQ(file.find("pagenumStr"), std::string::npos);

  other = NewContext();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(Devmode(other), Devmode(ctx));
  ASSERT_EQ(UsetReadAll(other, kFile), 1);
  EXPECT_EQ(Devmode(other), Devmode(ctx));
  EXPECT_EQ(other->listGroup->watermark->count, 3);
  EXPECT_EQ(uint32_t{other->listGroup->watermark->entries[2].color}, 0xFFFFFF00u);
  EXPECT_EQ(other->listGroup->interSheet->lists[4].name[0], u'Q');
}

TEST_F(UsetFileTest, DamagedAndMissingValues) {
  const uint16_t defaultCopies = ctx->Copies.defaultValue;
  const uint16_t defaultOrientation = ctx->lpOrientation->defaultValue;
  struct Case {
    const char* text;
    uint16_t copies;       // 0: the default
    uint16_t orientation;  // 0: the default
  } cases[] = {
      {"Copies=12\r\nlpOrientation=2\r\n", 12, 2},
      {"Copies=abc\r\nlpOrientation=2\r\n", 5, 2},  // does not parse: unchanged
      {"lpOrientation=2\r\n", 0, 2},                // missing: the default
      {"Copies=3\r\nlpOrientation=7\r\n", 3, 0},    // no such choice: the default
      {"Copies=error\r\nlpOrientation=error\r\n", 0, 0},
      {"Copies=99999\r\n", 5, 0},                   // beyond the range: refused
  };
  for (const Case& c : cases) {
    ctx->Copies.current = 5;
    ctx->lpOrientation->current = 2;
    ASSERT_EQ(ReadText(std::string("[ZD_SETTING LIBRARY UIPARAM]\r\n") + c.text), 1) << c.text;
    EXPECT_EQ(ctx->Copies.current, c.copies ? c.copies : defaultCopies) << c.text;
    EXPECT_EQ(ctx->lpOrientation->current, c.orientation ? c.orientation : defaultOrientation) << c.text;
  }
}

// A line is read as the profile functions read it: section and key without
// regard to case and without the blanks around them; a number without its
// blanks. A text keeps its blanks, as the driver wrote them.
TEST_F(UsetFileTest, LinesAreReadAsTheProfileFunctionsReadThem) {
  const char* lines[] = {"Copies = 3", "Copies =3", "Copies\t=\t3", "Copies= 3", "copies=3", "  COPIES \t= 3 \t"};
  const char* headers[] = {"[ZD_SETTING LIBRARY UIPARAM]", "[ zd_setting library uiparam ]"};
  for (const char* header : headers)
    for (const char* line : lines) {
      const std::string text = std::string(header) + "\r\n" + line + "\r\nTabTextFontName = Arial \r\n";
      ctx->Copies.current = 5;
      ASSERT_EQ(ReadText(text), 1) << line;
      EXPECT_EQ(ctx->Copies.current, 3) << header << line;
      UsetValueFault fault{};
      EXPECT_EQ(UsetCheckFileValues(ctx, kFile, &fault), 1) << line << ": fault " << fault.kind;
    }
  EXPECT_EQ(std::u16string(ctx->TabTextFontName), u" Arial ");
  // A write replaces the line of any spelling: the key is there once.
  WriteRawFile(kFile, "[ zd_setting library uiparam ]\r\n  copies \t= 3\r\n");
  ctx->Copies.current = 6;
  ASSERT_EQ(UsetWriteAll(ctx, kFile), 1);
  ASSERT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, kFile));
  const std::string written = ReadRawFile(kFile);
  EXPECT_EQ(written.rfind("[ zd_setting library uiparam ]\r\nCopies=6\r\n", 0), 0u) << written.substr(0, 80);
  EXPECT_EQ(written.find("opies", 40), std::string::npos);
}

TEST_F(UsetFileTest, ValuesTheDriverDoesNotTakeAsTheyStandAreFaults) {
  struct Case {
    const char* text;
    int kind;
    const char16_t* key;
  } cases[] = {
      {"Copies=3\r\nZoom=400\r\n", USETFAULT_NONE, u""},
      {"Copies=abc\r\n", USETFAULT_NOT_A_NUMBER, u"Copies"},
      {"Copies=999999999999\r\n", USETFAULT_NOT_A_NUMBER, u"Copies"},
      {"Zoom=abc\r\n", USETFAULT_NOT_A_NUMBER, u"Zoom"},
      {"Copies=-1\r\n", USETFAULT_OUT_OF_RANGE, u"Copies"},
      {"Copies=10000\r\n", USETFAULT_OUT_OF_RANGE, u"Copies"},
      {"Zoom=401\r\n", USETFAULT_OUT_OF_RANGE, u"Zoom"},
      // A choice the option does not offer is the driver's own at times
      // (a layout choice while the layout is off) and is set to its default.
      {"lpOrientation=7\r\nlpLayout_Select=0\r\n", USETFAULT_NONE, u""},
  };
  ctx->Copies.current = 5;
  for (const Case& c : cases) {
    WriteRawFile(kFile, std::string("[ZD_SETTING LIBRARY UIPARAM]\r\n") + c.text);
    UsetValueFault fault{};
    EXPECT_EQ(UsetCheckFileValues(ctx, kFile, &fault), c.kind == USETFAULT_NONE ? 1 : 0) << c.text;
    EXPECT_EQ(fault.kind, c.kind) << c.text;
    EXPECT_EQ(std::u16string(fault.key), c.key) << c.text;
    EXPECT_EQ(fault.line, c.kind == USETFAULT_NONE ? 0u : 2u) << c.text;  // the value's line
    EXPECT_EQ(ctx->Copies.current, 5) << "the model does not change";
  }
  // A text longer than its field: an inter-sheet list name holds 16 characters.
  WriteRawFile(kFile, "[ZD_SETTING LIBRARY UIPARAM]\r\n[ISListName]\r\n\r\nName1=*ABCDEFGHIJKLMNOPQ*\r\n");
  UsetValueFault fault{};
  EXPECT_EQ(UsetCheckFileValues(ctx, kFile, &fault), 0);
  EXPECT_EQ(fault.kind, USETFAULT_TOO_LONG);
  EXPECT_EQ(std::u16string(fault.section), u"ISListName");
  EXPECT_EQ(fault.line, 4u);
  // A file that cannot be read has no fault to name.
  EXPECT_EQ(UsetCheckFileValues(ctx, u"C:\\none.pvx", &fault), 0);
  EXPECT_EQ(fault.kind, USETFAULT_NONE);
}

// A line the reader would not take as it stands is a fault with its line
// number, never a value dropped unsaid; what the reader takes is none.
TEST_F(UsetFileTest, LinesTheReaderDoesNotTakeAreFaultsWithTheirNumbers) {
  const std::string head = "[ZD_SETTING LIBRARY UIPARAM]\r\n";
  struct Case {
    std::string text;
    int kind;
    uint32_t line, earlier;
  } cases[] = {
      {"Copies=" + std::string(2000, '0') + "7\r\n", USETFAULT_LINE_TOO_LONG, 2, 0},
      // Keys and sections are one under every spelling the reader takes.
      {"Copies=7\r\ncopies=3\r\n", USETFAULT_KEY_TWICE, 3, 2},
      {"Copies=7\r\n COPIES\t= 3\r\n", USETFAULT_KEY_TWICE, 3, 2},
      {"Copies=7\r\n[ zd_setting library uiparam ]\r\n", USETFAULT_SECTION_TWICE, 3, 1},
      // Bytes the reader does not take as they stand, wherever they are.
      {std::string("Copies=3\0" "9\r\n", 12), USETFAULT_NUL, 2, 0},
      {std::string(";\0\r\n", 4), USETFAULT_NUL, 2, 0},
      {"Copies=7\rlpOrientation=2\r\n", USETFAULT_LONE_CR, 2, 0},
      {"Cop\xEF\xBB\xBFies=3\r\n", USETFAULT_BOM, 2, 0},
      {"\xEF\xBB\xBF[ISListName]\r\n", USETFAULT_BOM, 2, 0},
      {"Copies=" + std::string(1023, '0') + "7\r\n", USETFAULT_LINE_TOO_LONG, 2, 0},  // 1,024 characters
      {"Copies=7" + std::string(4000, ' ') + "\r\n", USETFAULT_LINE_TOO_LONG, 2, 0},
      {"Copies=2\r\nZoom=100\r\nCopies=9\r\n", USETFAULT_KEY_TWICE, 4, 2},
      {"Copies=7\r\n  Copies=-5\r\n", USETFAULT_KEY_TWICE, 3, 2},
      {"Copies=7\r\n" + head + "Copies=8\r\n", USETFAULT_SECTION_TWICE, 3, 1},
      {"Copies=7\n", USETFAULT_LINE_UNENDED, 2, 0},
      {"Copies=7", USETFAULT_LINE_UNENDED, 2, 0},
      // What the reader takes: the longest value, comments, blank lines, a
      // key of another section, a last line that a CR ends.
      {"Copies=" + std::string(1022, '0') + "7\r\n", USETFAULT_NONE, 0, 0},  // 1,023 characters
      {";x\r\n;x\r\n\r\n=\r\n=\r\nCopies=3\r\n[Other]\r\nCopies=4\r", USETFAULT_NONE, 0, 0},
      {"TabTextFontName=\xEF\xBB\xBF\r\n", USETFAULT_NONE, 0, 0},  // in a value, the bytes are a text's
  };
  for (const Case& c : cases) {
    WriteRawFile(kFile, head + c.text);
    UsetValueFault fault{};
    EXPECT_EQ(UsetCheckFileValues(ctx, kFile, &fault), c.kind == USETFAULT_NONE ? 1 : 0) << c.text.substr(0, 40);
    EXPECT_EQ(fault.kind, c.kind) << c.text.substr(0, 40);
    EXPECT_EQ(fault.line, c.line) << c.text.substr(0, 40);
    EXPECT_EQ(fault.earlierLine, c.earlier) << c.text.substr(0, 40);
    if (c.kind == USETFAULT_KEY_TWICE || c.kind == USETFAULT_LINE_TOO_LONG) {
      EXPECT_EQ(lstrcmpiW(fault.key, u"Copies"), 0) << c.text.substr(0, 40);  // the second line's spelling
      EXPECT_EQ(std::u16string(fault.section), u"ZD_SETTING LIBRARY UIPARAM");
    }
  }
}

// A file without its settings section gives none of its settings: a fault,
// with the header no reader reads that may be the one meant. A byte-order
// mark at the file's start makes the first header another name.
TEST_F(UsetFileTest, AFileWithoutItsSettingsSectionIsAFault) {
  struct Case {
    std::string text;
    int kind;
    uint32_t line;
    const char16_t* section;
  } cases[] = {
      {"[ZD_SETTING LIBRARY UIPARAMS]\r\nCopies=3\r\n", USETFAULT_NO_SETTINGS, 1, u"ZD_SETTING LIBRARY UIPARAMS"},
      {"[Watermark]\r\n[ZD_SETTING LIBRARY UIPARAM\r\nCopies=3\r\n", USETFAULT_NO_SETTINGS, 2,
       u"ZD_SETTING LIBRARY UIPARAM"},
      {"[ISListName]\r\nName1=*a*\r\n", USETFAULT_NO_SETTINGS, 0, u""},
      {"\xEF\xBB\xBF[ZD_SETTING LIBRARY UIPARAM]\r\nCopies=3\r\n", USETFAULT_BOM, 1, u""},
  };
  for (const Case& c : cases) {
    WriteRawFile(kFile, c.text);
    UsetValueFault fault{};
    EXPECT_EQ(UsetCheckFileValues(ctx, kFile, &fault), 0) << c.text;
    EXPECT_EQ(fault.kind, c.kind) << c.text;
    EXPECT_EQ(fault.line, c.line) << c.text;
    EXPECT_EQ(std::u16string(fault.section), c.section) << c.text;
  }
}

// The largest settings file the driver writes: every list full, every text
// at its longest in two-byte characters, every number at its longest, and
// the library sections. The reader's limit must hold it with room to spare.
// The lines no reader reads, by their numbers: a key of no setting, an index
// beyond its key's range or not written as the writer writes one, a line
// before any section; a section no reader reads by its header alone.
TEST_F(UsetFileTest, TheLinesNoReaderReadsAreFoundByTheirNumbers) {
  WriteRawFile(kFile,
               "Copies=1\r\n"                                               // 1
               "[ZD_SETTING LIBRARY UIPARAM]\r\ncopies = 3\r\nCopiess=3\r\n"  // 2-4
               "pagenumStr=\r\n;Copiesss=3\r\n=\r\n"                         // 5-7
               "[Watermark String]\r\n0=a\r\n51=b\r\n52=c\r\n00=d\r\n"       // 8-12
               "[isListData 10]\r\nPAGE127=1\r\nPage128=1\r\n"               // 13-15
               "[ISListData 11]\r\nPage1=1\r\nx=2\r\n\r\n"                   // 16-19
               "[ZD_SETTING LIBRARY DRIVERINFO]\r\nreserved4=\r\nreserved5=\r\nattributes=1\r\n"  // 20-23
               "[ZD_SETTING LIBRARY COMMENT]\r\n0=*a*\r\ncommentX=1\r\n");  // 24-26
  UsetLoadedFile* file = UsetFileLoad(nullptr, kFile);
  ASSERT_NE(file, nullptr);
  std::string found;
  for (const UsetUnreadLine& u : UsetFindUnreadLines(file))
    found += std::to_string(u.line) + (u.header ? " [" + u.section + "] " + std::to_string(u.keyLines) : " " + u.key) + ";";
  UsetFileFree(file);
  EXPECT_EQ(found, "1 Copies;4 Copiess;11 52;12 00;15 Page128;16 [ISListData 11] 2;22 reserved5;");
  EXPECT_EQ(UsetKnownKeys("zd_setting library name"), std::vector<std::u16string>{u"name"});
  EXPECT_TRUE(UsetKnownKeys("Nothing").empty());
}

TEST_F(UsetFileTest, AFileOfEveryListFullFitsTheReadersLimit) {
  for (uint16_t r = 0; r < ctx->keyRtCount; ++r) {
    const UsetKeyDef& d = ctx->keyRt[r].def;
    UsetKeyPos pos{};
    if (!d.key[0] || !UsetFindKeyLevels(d.keyId, &pos, ctx)) continue;
    const UsetKeyDef& sec = ctx->keyRt[pos.sectionRow].def;
    for (unsigned si = sec.first; si <= sec.last; ++si) {
      for (unsigned ki = d.first; ki <= d.last; ++ki) {
        pos.sectionIndex = static_cast<uint16_t>(si);
        pos.keyIndex = static_cast<uint16_t>(ki);
        UsetKeyField f{};
        if (!UsetLocateKeyField(r, &pos, ctx, &f)) continue;
        if (f.type == FT_TEXT) {
          for (uint32_t i = 0; i + 1 < f.size / 2; ++i) ImgPutU16(f.addr, i * 2, u'\u6f22');  // two bytes in CP932
          ImgPutU16(f.addr, (f.size / 2 - 1) * 2, 0);
        } else if (FieldTypeWidth(f.type) == 1) {
          f.addr[0] = 255;
        } else if (FieldTypeWidth(f.type) == 2) {
          ImgPutU16(f.addr, 0, f.type == FT_I16 ? 0x8000 : 0xFFFF);
        } else if (FieldTypeWidth(f.type) == 4) {
          ImgPutU32(f.addr, 0, f.type == FT_U32A ? 0x80000000u : 0xFFFFFFFFu);
        }
      }
    }
  }
  ListGroup* g = ctx->listGroup;
  for (int i = 0; i < kISListCount; ++i) g->interSheet->lists[i].pageCount = kISPageRows;
  g->form->FormListNum = kFormNames;
  g->watermark->count = kWmEntries;
  for (int slot : {PAGELIST_CHAPTERS, PAGELIST_COVER_INSERTS}) {
    int16_t pages[kPageListMaxPages];
    for (int i = 0; i < kPageListMaxPages; ++i) pages[i] = static_cast<int16_t>(1000 + 2 * i);
    PageBlockSet(&ctx->pagenumStr, kPageListMaxPages, slot, pages);
  }
  UsetEntry entry{};
  std::u16string longest(kUsetNameUnits - 1, u'\u6f22'), comment;
  while (comment.size() + 3 < kUsetCommentUnits) comment += u"x\r\n";
  ASSERT_EQ(IniWriteQuoted(kUsetNameSection, u"name", longest.c_str(), kFile), TRUE);
  ASSERT_EQ(IniWriteComment(kUsetCommentSection, comment.c_str(), kFile), TRUE);
  ASSERT_EQ(UsetWriteDriverInfo(0, &entry, kFile), 1);
  ASSERT_EQ(UsetWriteUiParam(0, ctx, kFile), 1);

  const DWORD bytes = UsetFileBytes(kFile);
  ASSERT_NE(bytes, INVALID_FILE_SIZE);
  EXPECT_GT(bytes, 500u * 1024) << "the lists were not written full";
  EXPECT_LE(bytes + bytes / 2, kUsetMaxFileBytes) << "a full file is " << bytes << " bytes: raise the reader's limit";
  UsetLoadedFile* file = UsetFileLoad(ctx, kFile);
  EXPECT_NE(file, nullptr);
  UsetFileFree(file);
  // One byte more than the limit is not read at all.
  WriteRawFile(kFile, "[ZD_SETTING LIBRARY UIPARAM]\r\n" + std::string(kUsetMaxFileBytes, ';'));
  EXPECT_EQ(UsetFileLoad(ctx, kFile), nullptr);
}

TEST_F(UsetFileTest, MissingOrEmptyFileChangesNothing) {
  ctx->Copies.current = 9;
  EXPECT_EQ(UsetReadFile(ctx, u"C:\\none.pvx", USETGROUP_ALL), 0);
  WriteRawFile(kFile, "");
  EXPECT_EQ(UsetReadFile(ctx, kFile, USETGROUP_ALL), 0);
  EXPECT_EQ(ctx->Copies.current, 9);
  EXPECT_EQ(UsetWriteFile(nullptr, kFile, 0), 0);
  EXPECT_EQ(UsetCopyContext(ctx, nullptr, 0), 0);
}

TEST_F(UsetFileTest, CountsAreBoundedByTheLists) {
  // A count beyond the list and keys beyond it: only what the list holds is read.
  std::string text = "[Watermark]\r\nWMarkListNum=999\r\n[Watermark String]\r\n";
  for (int i = 0; i < 60; ++i) text += std::to_string(i) + "=W" + std::to_string(i) + "\r\n";
  ASSERT_EQ(ReadText(text), 1);
  EXPECT_EQ(ctx->listGroup->watermark->count, kWmEntries);
  EXPECT_EQ(ctx->listGroup->watermark->entries[50].text.Str(), u"W50");

  // Without counts the columns are read up to their first missing key and the
  // count of an unread list becomes the number found.
  ASSERT_EQ(ReadText("[Overlay File]\r\n0=C:\\f\\A.qmr\r\n1=C:\\f\\B.qmr\r\n3=C:\\f\\D.qmr\r\n"), 1);
  EXPECT_EQ(ctx->listGroup->form->FormListNum, 2);
  EXPECT_EQ(std::u16string(ctx->listGroup->form->names[1]), u"C:\\f\\B.qmr");
}

// Paths in a settings file came from elsewhere: those leading outside the
// driver's places are dropped as the file is read, the overlay table closes
// up behind them (the chosen overlay follows its name), a form mode that
// needed a dropped path is turned off, and the user is told which.
TEST_F(UsetFileTest, PathsLeadingOutsideTheDriversPlacesAreDroppedAndTold) {
  const std::string head = "[ZD_SETTING LIBRARY NAME]\r\nname=*shared*\r\n[ZD_SETTING LIBRARY UIPARAM]\r\n";
  const std::string table =
      "[Overlay File]\r\nFormListNum=4\r\n0=C:\\f\\a.qmr\r\n1=\\\\server\\share\\b.qmr\r\n2=C:/f/c.qmr\r\n"
      "3=C:\\f\\..\\..\\d.qmr\r\n";
  PlatUiReset();
  ASSERT_EQ(ReadText(head + "lpOverlay=3\r\nbOverlayIndex=2\r\n[Overlays]\r\nCreateFileName=Z:\\tmp\\victim.txt\r\n"
                            "PrintFileName=C:\\f\\NUL.qmr\r\n" + table),
            1);
  const FormListTable* t = ctx->listGroup->form;
  EXPECT_EQ(std::u16string(t->CreateFileName), u"");
  EXPECT_EQ(std::u16string(t->PrintFileName), u"");
  EXPECT_EQ(t->FormListNum, 2);
  EXPECT_EQ(std::u16string(t->names[0]), u"C:\\f\\a.qmr");
  EXPECT_EQ(std::u16string(t->names[1]), u"C:\\f\\c.qmr");
  EXPECT_EQ(std::u16string(t->names[2]), u"");
  EXPECT_EQ(ctx->lpOverlay->current, 3);
  EXPECT_EQ(ctx->bOverlayIndex, 1) << "the chosen form is still c.qmr";
  std::vector<uint8_t> out = Devmode(ctx);
  EXPECT_EQ(reinterpret_cast<DriverDevmode*>(out.data())->base.formFilePath.Str(), u"C:\\f\\c.qmr");

  ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
  PLATUI_MSGBOX box{};
  PlatUiMessageBox(0, &box);
  StrDllLoad();
  EXPECT_EQ(std::u16string(box.caption), StrGet(21106));
  StrDllUnload();
  const std::u16string text = box.text;
  EXPECT_NE(text.find(u"「shared」"), std::u16string::npos) << "the settings are named";
  for (const char16_t* p : {u"Z:\\tmp\\victim.txt", u"C:\\f\\NUL.qmr", u"\\\\server\\share\\b.qmr", u"C:\\f\\..\\..\\d.qmr"})
    EXPECT_NE(text.find(p), std::u16string::npos);

  // The form the mode needs is gone: the form is off, as for a file that cannot be opened.
  struct Case {
    std::string values;
  } cases[] = {{"lpOverlay=3\r\nbOverlayIndex=1\r\n[Overlays]\r\n" + table},
               {"lpOverlay=2\r\nbOverlayIndex=0\r\n[Overlays]\r\nCreateFileName=\\\\?\\C:\\f\\new.qmr\r\n"}};
  for (const Case& c : cases) {
    ASSERT_EQ(ReadText(head + c.values), 1);
    EXPECT_EQ(ctx->lpOverlay->current, 1) << c.values;
    EXPECT_EQ(ctx->bOverlayIndex, 0) << c.values;
  }
  // Paths of the driver's places are taken without a word.
  PlatUiReset();
  ASSERT_EQ(ReadText(head + "lpOverlay=2\r\n[Overlays]\r\nCreateFileName=C:\\f\\new.qmr\r\n"), 1);
  EXPECT_EQ(ctx->lpOverlay->current, 2);
  EXPECT_EQ(std::u16string(ctx->listGroup->form->CreateFileName), u"C:\\f\\new.qmr");
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
}

// Stored lists are read back the same way, without a message: the registry
// holds what the driver wrote, so a path it does not take is simply dropped.
TEST_F(UsetFileTest, StoredPathsLeadingOutsideAreDroppedWhenTheListsAreRead) {
  const std::u16string overlays = zttest::PrinterKey(printerName, u"Form", u"Overlays");
  const std::u16string names = zttest::PrinterKey(printerName, u"Form", u"Overlay File");
  auto text = [&](const std::u16string& key, LPCWSTR name, const std::u16string& v) {
    SetBytes(key, name, REG_SZ, v.c_str(), static_cast<DWORD>((v.size() + 1) * sizeof(WCHAR)));
  };
  text(overlays, u"CreateFileName", u"Z:\\tmp\\victim.txt");
  SetDword(names, u"FormListNum", 2);
  text(names, u"0", u"D:\\forms\\a.qmr");
  text(names, u"1", u"C:\\forms\\b.qmr");
  UiContextDestroy(&ctx);
  PlatUiReset();
  ctx = NewContext();
  ASSERT_NE(ctx, nullptr);
  const FormListTable* t = ctx->listGroup->form;
  EXPECT_EQ(std::u16string(t->CreateFileName), u"");
  EXPECT_EQ(t->FormListNum, 1);
  EXPECT_EQ(std::u16string(t->names[0]), u"C:\\forms\\b.qmr");
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
}

TEST_F(UsetFileTest, InterSheetListsWithoutTheirLastCount) {
  ASSERT_EQ(ReadText("[ISListData 1]\r\nISListNum=1\r\nPage0=3\r\nPage1=5\r\nPage2=8\r\n"
                     "[ISListData 10]\r\nPage0=4\r\nPage1=6\r\n"),
            1);
  // The last section holds no count: every section is read up to its first
  // missing key; list 10 takes the number found, list 1 keeps its count.
  const ISNamedList* lists = ctx->listGroup->interSheet->lists;
  EXPECT_EQ(lists[0].pageCount, 1);
  EXPECT_EQ(lists[0].rows[2].Page.Str(), u"8");
  EXPECT_EQ(lists[9].pageCount, 2);
  EXPECT_EQ(lists[9].rows[1].Page.Str(), u"6");
}

TEST_F(UsetFileTest, CopyOfOneGroup) {
  other = NewContext();
  ASSERT_NE(other, nullptr);
  other->Copies.current = 4;
  other->listGroup->watermark->count = 2;
  other->listGroup->watermark->entries[1].text.Set(u"COPY");
  other->bWatermarkCurrent = 1;
  ASSERT_EQ(UsetCopyContext(ctx, other, USETGROUP_WATERMARK), 1);
  EXPECT_EQ(ctx->listGroup->watermark->count, 2);
  EXPECT_EQ(ctx->listGroup->watermark->entries[1].text.Str(), u"COPY");
  EXPECT_EQ(ctx->bWatermarkCurrent, 1);
  EXPECT_NE(ctx->Copies.current, 4);  // group 2, not copied
  ASSERT_EQ(UsetCopyContext(ctx, other, USETGROUP_PAPER), 1);
  EXPECT_EQ(ctx->Copies.current, 4);
}

}  // namespace
