// Settings-file text access: the loaded file and its section index, the value
// lookup, the marked and numbered-line texts, the quoted and comment forms.
#include "ui/storage/usettext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "settings/usetkey_ids.h"
#include "support/machine.h"
#include "win/kernel32.h"

namespace {

constexpr const char16_t* kFile = u"C:\\set.pvx";

void WriteRaw(LPCWSTR path, const std::string& bytes) {
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(h);
}

std::string ReadRaw(LPCWSTR path) {
  HANDLE h = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string s(GetFileSize(h, nullptr), '\0');
  DWORD read = 0;
  ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &read, nullptr);
  CloseHandle(h);
  return s;
}

// A settings object whose key table has the sections "Sec" (row 0),
// "Rep %d" 1..2 (row 2) and the long-text sections (rows 4 and 6).
struct ContextFixture {
  std::vector<UsetKeyRt> rows;
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[sizeof(UiContext)]()};
  UiContext* ctx = reinterpret_cast<UiContext*>(bytes.get());

  ContextFixture() {
    Add(1, u"Sec", u"", 1, 1);
    Add(2, u"", u"Copies", 1, 1);
    Add(3, u"Rep %d", u"", 1, 2);
    Add(4, u"", u"Key", 1, 1);
    Add(5, u"ISListName", u"", 1, 1);
    Add(USETKEY_IS_Name, u"", u"Name%d", 1, 10);
    Add(7, u"Faxcoversheet Comment", u"", 1, 1);
    Add(USETKEY_FCS_CommentText, u"", u"%d", 0, 998);
    ctx->keyRt = rows.data();
    ctx->keyRtCount = static_cast<uint16_t>(rows.size());
  }
  void Add(uint16_t id, const char16_t* section, const char16_t* key, uint16_t first, uint16_t last) {
    UsetKeyRt r{};
    r.def.keyId = id;
    std::char_traits<char16_t>::copy(r.def.section, section, std::char_traits<char16_t>::length(section));
    std::char_traits<char16_t>::copy(r.def.key, key, std::char_traits<char16_t>::length(key));
    r.def.first = first;
    r.def.last = last;
    rows.push_back(r);
  }
};

struct Loaded {
  UsetLoadedFile* file;
  explicit Loaded(UiContext* ctx) : file(UsetFileLoad(ctx, kFile)) {}
  ~Loaded() { UsetFileFree(file); }
};

UsetKeyPos At(uint16_t sectionRow, uint16_t sectionIndex = 1) { return UsetKeyPos{sectionRow, 0, sectionIndex, 0, 0, 0}; }

std::u16string Value(const Loaded& f, const UsetKeyPos& pos, const char16_t* key, DWORD units = 64) {
  std::vector<WCHAR> buf(units + 1, u'#');
  UsetGetValue(&pos, key, u"dflt", buf.data(), units * 2, f.file);
  return buf.data();
}

TEST(UsetText, LoadIndexesEverySectionRepeat) {
  zttest::TempMachine machine;
  ContextFixture fx;
  WriteRaw(kFile, "[Sec]\r\nCopies=3\r\n[Rep 2]\r\nKey=b\r\n");
  Loaded f(fx.ctx);
  ASSERT_NE(f.file, nullptr);
  ASSERT_EQ(f.file->sectionCount, 5u);  // Sec, Rep 1, Rep 2, ISListName, Faxcoversheet Comment
  EXPECT_EQ(std::u16string(f.file->sections[2].name), u"Rep 2");
  EXPECT_EQ(f.file->sections[2].row, 2);
  EXPECT_EQ(f.file->sections[2].index, 2);
  EXPECT_EQ(f.file->sections[1].pos, nullptr);  // "Rep 1" is not in the file
  EXPECT_EQ(std::u16string(f.file->path), kFile);
  EXPECT_EQ(Value(f, At(0), u"Copies"), u"3");
  EXPECT_EQ(Value(f, At(2, 2), u"Key"), u"b");
  EXPECT_EQ(Value(f, At(2, 1), u"Key"), u"dflt");
}

TEST(UsetText, LoadRefusesMissingEmptyAndHeldFiles) {
  zttest::TempMachine machine;
  ContextFixture fx;
  EXPECT_EQ(UsetFileLoad(fx.ctx, kFile), nullptr);
  WriteRaw(kFile, "");
  EXPECT_EQ(UsetFileLoad(fx.ctx, kFile), nullptr);
  WriteRaw(kFile, "[Sec]\r\n");
  HANDLE held = CreateFileW(kFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(UsetFileLoad(fx.ctx, kFile), nullptr);
  CloseHandle(held);
}

TEST(UsetText, SectionHeaders) {
  zttest::TempMachine machine;
  ContextFixture fx;
  // Headers are read as the profile functions read them: without regard to
  // case, without the blanks around the name, nothing after the ']'.
  WriteRaw(kFile, "  [Sec]\r\nCopies=1\r\n[\tRep 1 ] ;x\r\nKey=x\r\n[rep 2]\r\nKey=y\r\n[Rep 3\r\n"
                  "[ISListName]\r\n");
  Loaded f(fx.ctx);
  ASSERT_NE(f.file, nullptr);
  EXPECT_NE(UsetFindSection(u"Sec", f.file), nullptr);                   // blanks before the header
  EXPECT_NE(UsetFindSection(u"Rep 1", f.file), nullptr);                 // blanks around the name
  EXPECT_NE(UsetFindSection(u"Rep 2", f.file), nullptr);                 // letter case
  EXPECT_EQ(UsetFindSection(u"Rep 3", f.file), nullptr);                 // no ']'
  EXPECT_EQ(UsetFindSection(u"ISListName", f.file), nullptr);            // very last line
  EXPECT_EQ(UsetFindSection(std::u16string(2000, u'S').c_str(), f.file), nullptr);
}

TEST(UsetText, ValueLookupCases) {
  zttest::TempMachine machine;
  ContextFixture fx;
  WriteRaw(kFile,
           "[Sec]\r\n   Copies=7\r\nBare\r\nLong=0123456789\r\nCopiesX=9\r\nSjis=\x82\xa0\r\n"
           "\tSpaced \t=\t 5 \r\n"
           "[Rep 1]\r\nKey=in rep\r\nTail=unended");
  Loaded f(fx.ctx);
  ASSERT_NE(f.file, nullptr);
  struct Case {
    const char16_t* key;
    DWORD units;
    std::u16string want;
  } cases[] = {
      {u"Copies", 64, u"7"},       // blanks before the key
      {u"COPIES", 64, u"7"},       // letter case
      {u"spaced", 64, u"\t 5 "},   // blanks around the key; the value's bytes as they stand
      {u"Bare", 64, u""},          // no '='
      {u"Long", 11, u"0123456789"},
      {u"Long", 10, u"dflt"},      // value and terminator do not fit
      {u"Long", 3, u"df"},         // the default is cut too
      {u"Sjis", 64, u"\u3042"},    // system code page
      {u"Key", 64, u"dflt"},       // the next section ends the search
      {u"Missing", 64, u"dflt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Value(f, At(0), c.key, c.units), c.want) << std::string(c.key, c.key + 4);
  EXPECT_EQ(Value(f, At(2), u"Tail"), u"dflt");  // not ended by a CR
  EXPECT_EQ(Value(f, At(3), u"Copies"), u"dflt");  // no such section row
}

// The three long-text keys write their markers and numbered lines, and read
// back to the text that was written.
TEST(UsetText, LongTextWriteAndRead) {
  zttest::TempMachine machine;
  ContextFixture fx;
  ASSERT_TRUE(UsetWriteKeyText(USETKEY_FCS_CommentText, u"Faxcoversheet Comment", u"%d", u"first\r\nsec\tond", kFile));
  ASSERT_TRUE(UsetWriteKeyText(USETKEY_IS_Name, u"ISListName", u"Name1", u"List A", kFile));
  ASSERT_TRUE(UsetWriteKeyText(USETKEY_UD_Name, u"User Defined Name", u"1", u"Paper", kFile));
  ASSERT_TRUE(UsetWriteKeyText(USETKEY_Copies, u"Sec", u"Copies", u"2", kFile));
  std::string raw = ReadRaw(kFile);
  EXPECT_NE(raw.find("[Faxcoversheet Comment]\r\n0=*first\r\n1=*sec ond\r\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Name1=*List A*\r\n"), std::string::npos);
  EXPECT_NE(raw.find("[User Defined Name]\r\n1=*Paper\r\n"), std::string::npos);
  EXPECT_NE(raw.find("Copies=2\r\n"), std::string::npos);

  ASSERT_TRUE(WritePrivateProfileStringW(u"ISListName", u"Name2", u"Plain", kFile));  // stored without markers
  Loaded f(fx.ctx);
  ASSERT_NE(f.file, nullptr);
  WCHAR out[64];
  UsetKeyPos comment = At(6);
  UsetReadKeyText(&comment, USETKEY_FCS_CommentText, u"Faxcoversheet Comment", u"%d", u"d", out, sizeof out, f.file);
  EXPECT_EQ(std::u16string(out), u"first\r\nsec ond");
  UsetReadKeyText(&comment, USETKEY_FCS_CommentText, u"Faxcoversheet Comment", u"%d", u"d", out, 12, f.file);
  EXPECT_EQ(std::u16string(out), u"first");  // the line that does not fit is left out
  UsetKeyPos names = At(4);
  UsetReadKeyText(&names, USETKEY_IS_Name, u"ISListName", u"Name1", u"d", out, sizeof out, f.file);
  EXPECT_EQ(std::u16string(out), u"List A");
  UsetReadKeyText(&names, USETKEY_IS_Name, u"ISListName", u"Name9", u"d", out, sizeof out, f.file);
  EXPECT_EQ(std::u16string(out), u"d");
  UsetReadKeyText(&names, USETKEY_IS_Name, u"ISListName", u"Name2", u"d", out, sizeof out, f.file);
  EXPECT_EQ(std::u16string(out), u"lai");  // markers are removed by position
  UsetReadKeyText(&comment, USETKEY_Copies, u"Faxcoversheet Comment", u"%d", u"d", out, sizeof out, f.file);
  EXPECT_EQ(std::u16string(out), u"d");  // a plain key has no numbered lines
}

TEST(UsetText, MarkerOnlyListName) {
  zttest::TempMachine machine;
  ContextFixture fx;
  WriteRaw(kFile, "[ISListName]\r\nName1=**\r\nName2=*\r\n\r\n");
  Loaded f(fx.ctx);
  ASSERT_NE(f.file, nullptr);
  UsetKeyPos pos = At(4);
  WCHAR out[16];
  for (const char16_t* key : {u"Name1", u"Name2"}) {
    UsetReadLongText(&pos, USETKEY_IS_Name, key, u"d", out, sizeof out, f.file);
    EXPECT_EQ(std::u16string(out), u"");
  }
  EXPECT_EQ(UsetCodecMarks(USETKEY_UD_Name), 2);
  EXPECT_EQ(UsetCodecIsSplit(USETKEY_Copies), 0u);
}

TEST(UsetText, QuotedText) {
  zttest::TempMachine machine;
  WCHAR out[64];
  ASSERT_TRUE(IniWriteQuoted(u"ZD_SETTING LIBRARY NAME", u"name", u"Weekly", kFile));
  EXPECT_EQ(IniReadQuoted(u"ZD_SETTING LIBRARY NAME", u"name", u"d", out, sizeof out, kFile), 6);
  EXPECT_EQ(std::u16string(out), u"Weekly");
  EXPECT_EQ(ReadRaw(kFile), "[ZD_SETTING LIBRARY NAME]\r\nname=*Weekly*\r\n");

  ASSERT_TRUE(IniWriteQuoted(u"S", u"long", std::u16string(45, u'x').c_str(), kFile));
  EXPECT_EQ(IniReadQuoted(u"S", u"long", u"d", out, sizeof out, kFile), 40);
  EXPECT_EQ(IniReadQuoted(u"S", u"long", u"dflt", out, 20, kFile), 0);  // does not fit the caller's buffer
  EXPECT_EQ(std::u16string(out), u"dflt");

  ASSERT_TRUE(IniWriteQuoted(u"S", u"empty", u"", kFile));
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"plain", u"abc", kFile));
  for (const char16_t* key : {u"empty", u"plain", u"missing"}) {
    EXPECT_EQ(IniReadQuoted(u"S", key, u"dflt", out, sizeof out, kFile), 0);
    EXPECT_EQ(std::u16string(out), u"dflt");
  }
}

TEST(UsetText, Comment) {
  zttest::TempMachine machine;
  const char16_t* sec = u"ZD_SETTING LIBRARY COMMENT";
  WCHAR out[64] = u"untouched";
  EXPECT_EQ(IniReadComment(sec, u"d", out, sizeof out, kFile), 0);
  EXPECT_EQ(std::u16string(out), u"untouched");

  ASSERT_TRUE(WritePrivateProfileStringW(sec, u"5", u"*stale*", kFile));
  std::u16string text = u"line one\r\nsecond\tline";
  ASSERT_TRUE(IniWriteComment(sec, text.c_str(), kFile));
  EXPECT_EQ(text, u"line one\r\nsecond\tline");  // the caller's text is left as it is
  EXPECT_EQ(ReadRaw(kFile), "[ZD_SETTING LIBRARY COMMENT]\r\n0=*line one*\r\n1=*second line*\r\ncommentX=2\r\n");
  EXPECT_EQ(IniReadComment(sec, u"d", out, sizeof out, kFile), 21);
  EXPECT_EQ(std::u16string(out), u"line one\r\nsecond line");
  EXPECT_EQ(IniReadComment(sec, u"dflt", out, 2 * 21, kFile), 0);  // no room for the terminator
  EXPECT_EQ(std::u16string(out), u"dflt");

  ASSERT_TRUE(WritePrivateProfileStringW(sec, u"1", u"", kFile));  // an empty line ends the read
  EXPECT_EQ(IniReadComment(sec, u"dflt", out, sizeof out, kFile), 0);
  EXPECT_EQ(std::u16string(out), u"dflt");

  std::u16string big(600, u'z');
  ASSERT_TRUE(IniWriteComment(sec, big.c_str(), kFile));
  std::vector<WCHAR> wide(700);
  EXPECT_EQ(IniReadComment(sec, u"d", wide.data(), 2 * 700, kFile), kCommentLineUnits);
}

}  // namespace
