#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/machine.h"
#include "win/kernel32.h"

namespace {

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* file, DWORD cch = 256,
                   const char16_t* def = u"<none>", DWORD* result = nullptr) {
  WCHAR buf[256] = {};
  DWORD n = GetPrivateProfileStringW(section, key, def, buf, cch, file);
  if (result) *result = n;
  return std::u16string(buf, n);
}

class Kernel32Profile : public ::testing::Test {
 protected:
  zttest::TempMachine machine_;
  const char16_t* file_ = u"C:\\TEMP\\set.ini";
  void SetUp() override {
    WCHAR tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);  // makes C:\TEMP
  }
  // The file as the disk has it once the profile cache is flushed.
  std::string OnDisk() {
    EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, file_));
    return ReadHost(machine_.path("C/TEMP/set.ini"));
  }
};

TEST_F(Kernel32Profile, WritesJapaneseTextAsAnsiBytesWithSectionsAppended) {
  ASSERT_TRUE(WritePrivateProfileStringW(u"Job", u"Name", u"\u6587\u66F8", file_));  // 文書
  ASSERT_TRUE(WritePrivateProfileStringW(u"Job", u"Copies", u"2", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"Paper", u"Size", u"A4", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"JOB", u"NAME", u"\u8868\u7D19", file_));  // 表紙, key keeps its case
  EXPECT_EQ(OnDisk(),
            "[Job]\r\nName=\x95\x5C\x8E\x86\r\nCopies=2\r\n[Paper]\r\nSize=A4\r\n");
  EXPECT_EQ(Get(u"job", u"name", file_), u"\u8868\u7D19");
  EXPECT_EQ(Get(u"Paper", u"Size", file_), u"A4");
  EXPECT_EQ(Get(u"Paper", u"Missing", file_, 256, u"dflt  "), u"dflt");  // the default is trimmed
  EXPECT_EQ(Get(u"Nothing", u"Size", u"C:\\TEMP\\none.ini"), u"<none>");
  for (const auto& e : std::filesystem::directory_iterator(machine_.path("C/TEMP")))
    EXPECT_EQ(e.path().filename(), "set.ini");  // no temporary file is left behind
}

TEST_F(Kernel32Profile, ReadingTrimsUnquotesAndKeepsUntouchedLines) {
  std::ofstream(machine_.path("C/TEMP/set.ini"), std::ios::binary)
      << "; comment\n[ A ]\n  k1 =  spaced  \nk2=\"quoted \"\nk3='single'\nk4=\"half\nk5\n[B]\nx=1\n";
  EXPECT_EQ(Get(u"a", u"K1", file_), u"spaced");
  EXPECT_EQ(Get(u"A", u"k2", file_), u"quoted ");
  EXPECT_EQ(Get(u"A", u"k3", file_), u"single");
  EXPECT_EQ(Get(u"A", u"k4", file_), u"\"half");
  EXPECT_EQ(Get(u"A", u"k5", file_), u"");

  ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"k2", nullptr, file_));  // a NULL value deletes the key
  ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"new", u"v", file_));
  EXPECT_EQ(OnDisk(), "; comment\r\n[ A ]\r\n  k1 =  spaced  \r\nk3='single'\r\nk4=\"half\r\nk5\r\nnew=v\r\n[B]\r\nx=1\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(u"a", nullptr, nullptr, file_));  // a NULL key deletes the section
  EXPECT_EQ(OnDisk(), "; comment\r\n[B]\r\nx=1\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(u"Gone", nullptr, nullptr, file_));
}

// Every spelling of a key and its section that the system reads alike: names
// without regard to case, a line's name, key and value without the blanks and
// tabs around them. A write under any spelling replaces the line, and the
// key keeps the spelling the file gave it.
TEST_F(Kernel32Profile, KeysAndSectionsAreTakenWithoutCaseAndBlanks) {
  struct Case {
    const char* header;
    const char* line;
    const char16_t* key;  // as the section's listing gives it
  } cases[] = {
      {"[Job]", "Copies = 3", u"Copies"},     {"[job]", "Copies =3", u"Copies"},
      {"[ Job ]", "Copies\t=\t3", u"Copies"}, {"[\tJOB]", "Copies= 3", u"Copies"},
      {"  [Job]  ", "copies=3", u"copies"},   {"[Job] ;x", "\t COPIES \t=  3 \t", u"COPIES"},
  };
  for (const Case& c : cases) {
    const std::string head = std::string(c.header) + "\r\n";
    std::ofstream(machine_.path("C/TEMP/set.ini"), std::ios::binary) << head << c.line << "\r\nOther=1\r\n";
    EXPECT_EQ(Get(u"Job", u"Copies", file_), u"3") << c.line;
    EXPECT_EQ(Get(u"JOB ", u" copies", file_), u"3") << c.line;
    EXPECT_EQ(GetPrivateProfileIntW(u"job", u"COPIES", 0, file_), 3u) << c.line;
    WCHAR buf[64];
    const DWORD n = GetPrivateProfileSectionW(u"jOb", buf, 64, file_);
    EXPECT_EQ(std::u16string(buf, n), std::u16string(c.key) + std::u16string(u"=3\0Other=1\0", 11)) << c.line;
    ASSERT_TRUE(WritePrivateProfileStringW(u"JOB", u"copies", u"4", file_));
    EXPECT_EQ(OnDisk(), head + std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)) +
                            "=4\r\nOther=1\r\n")
        << c.line;
  }
}

TEST_F(Kernel32Profile, ListsAndTruncation) {
  for (const char16_t* s : {u"S1", u"Second", u"S3"}) ASSERT_TRUE(WritePrivateProfileStringW(s, u"k", u"v", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"S1", u"other", u"0123456789", file_));
  DWORD n = 0;
  EXPECT_EQ(Get(nullptr, nullptr, file_, 256, nullptr, &n), std::u16string(u"S1\0Second\0S3\0", 13));
  EXPECT_EQ(n, 13u);
  EXPECT_EQ(Get(u"s1", nullptr, file_, 256, nullptr, &n), std::u16string(u"k\0other\0", 8));
  // A list that does not fit: the last name is cut and two terminators end it; result cch - 2.
  WCHAR buf[8];
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, u"", buf, 8, file_), 6u);
  EXPECT_EQ(std::u16string(buf, 8), std::u16string(u"S1\0Sec\0\0", 8));
  // A value that does not fit: cch - 1 units and a terminator.
  EXPECT_EQ(Get(u"S1", u"other", file_, 5, nullptr, &n), u"0123");
  EXPECT_EQ(n, 4u);
  // An empty file lists nothing.
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, u"", buf, 8, u"C:\\TEMP\\none.ini"), 0u);
  EXPECT_EQ(buf[0], 0);
}

TEST_F(Kernel32Profile, IntegersAndTheWindowsDirectory) {
  struct {
    const char16_t* text;
    UINT value;
  } cases[] = {{u"70000", 70000u}, {u"-12abc", (UINT)-12}, {u"abc", 0u}, {u"  42 ", 42u}, {u"\"7\"", 7u}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePrivateProfileStringW(u"N", u"v", c.text, u"nums.ini"));
    EXPECT_EQ(GetPrivateProfileIntW(u"N", u"v", 5, u"nums.ini"), c.value);
  }
  EXPECT_EQ(GetPrivateProfileIntW(u"N", u"missing", -3, u"nums.ini"), (UINT)-3);
  // A bare file name lives in the Windows directory.
  ASSERT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, u"nums.ini"));
  EXPECT_TRUE(std::filesystem::exists(machine_.path("C/WINNT/nums.ini")));
}

TEST_F(Kernel32Profile, WholeSections) {
  ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"x", u"1", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"B", u"y", u"2", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"B", u"z", u"3", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"C", u"w", u"4", file_));
  WCHAR buf[64];
  DWORD n = GetPrivateProfileSectionW(u"b", buf, 64, file_);
  EXPECT_EQ(std::u16string(buf, n), std::u16string(u"y=2\0z=3\0", 8));
  ASSERT_TRUE(WritePrivateProfileSectionW(u"B", u"z=5\0v=6\0", file_));
  ASSERT_TRUE(WritePrivateProfileSectionW(u"D", u"k=7\0", file_));
  EXPECT_EQ(OnDisk(), "[A]\r\nx=1\r\n[B]\r\nz=5\r\nv=6\r\n[C]\r\nw=4\r\n[D]\r\nk=7\r\n");
  // A change made behind the profile functions' back is seen by the next call.
  std::ofstream(machine_.path("C/TEMP/set.ini"), std::ios::binary) << "[A]\r\nx=99\r\n";
  EXPECT_EQ(Get(u"A", u"x", file_), u"99");
  EXPECT_EQ(GetPrivateProfileSectionW(u"B", buf, 64, file_), 0u);
}

// The last profile used is kept in memory with its writes: the file gets
// them when the cache is flushed, when a file call uses the file, or when
// another profile is used; writes the file could not take make its next
// flush fail, and the file stays as it was.
TEST_F(Kernel32Profile, WritesReachTheFileWhenFlushedOrUsed) {
  const std::string host = machine_.path("C/TEMP/set.ini");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"1", file_));
  EXPECT_FALSE(std::filesystem::exists(host));
  EXPECT_EQ(Get(u"S", u"k", file_), u"1");  // the cache answers
  EXPECT_NE(GetFileAttributesW(file_), INVALID_FILE_ATTRIBUTES);  // a file call brings the writes
  EXPECT_EQ(ReadHost(host), "[S]\r\nk=1\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"2", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"0", u"C:\\TEMP\\other.ini"));  // another profile
  EXPECT_EQ(ReadHost(host), "[S]\r\nk=2\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"3", file_));
  WCHAR copy[] = u"C:\\TEMP\\copy.ini";
  ASSERT_TRUE(CopyFileW(file_, copy, FALSE));
  EXPECT_EQ(ReadHost(machine_.path("C/TEMP/copy.ini")), "[S]\r\nk=3\r\n");

  // A file that cannot take the held writes (here its name became a folder):
  // the writes are dropped, its flush says so once, and the file is as before.
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"4", file_));
  std::filesystem::rename(host, host + ".aside");
  std::filesystem::create_directory(host);
  EXPECT_FALSE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, file_));
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, file_));
  std::filesystem::remove(host);
  std::filesystem::rename(host + ".aside", host);
  EXPECT_EQ(ReadHost(host), "[S]\r\nk=3\r\n");
  EXPECT_EQ(Get(u"S", u"k", file_), u"3");
}

// Reads that go from one profile to another and back see each file as its
// disk has it now: written by another program, replaced or removed while the
// calls were on the other file.
TEST_F(Kernel32Profile, ReadsGoingBetweenFilesSeeEachFileAsItIsNow) {
  const std::string a = machine_.path("C/TEMP/a.ini"), b = machine_.path("C/TEMP/b.ini");
  const char16_t *fa = u"C:\\TEMP\\a.ini", *fb = u"C:\\TEMP\\b.ini";
  std::ofstream(a, std::ios::binary) << "[S]\r\nk=a1\r\n";
  std::ofstream(b, std::ios::binary) << "[S]\r\nk=b1\r\n";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Get(u"S", u"k", fa), u"a1");
    EXPECT_EQ(Get(u"S", u"k", fb), u"b1");
  }
  std::ofstream(a, std::ios::binary) << "[S]\r\nk=a22\r\n";  // another program writes it
  EXPECT_EQ(Get(u"S", u"k", fa), u"a22");
  EXPECT_EQ(Get(u"S", u"k", fb), u"b1");
  std::ofstream(a + ".new", std::ios::binary) << "[S]\r\nk=a33\r\n";  // the same size, another file
  std::filesystem::rename(a + ".new", a);
  EXPECT_EQ(Get(u"S", u"k", fa), u"a33");
  EXPECT_EQ(Get(u"S", u"k", fb), u"b1");
  std::filesystem::remove(a);
  EXPECT_EQ(Get(u"S", u"k", fa), u"<none>");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"b2", fb));
  EXPECT_EQ(Get(u"S", u"k", fa), u"<none>");
  EXPECT_EQ(Get(u"S", u"k", fb), u"b2");
  EXPECT_EQ(ReadHost(b), "[S]\r\nk=b2\r\n");
}

TEST_F(Kernel32Profile, RefusedWritesLeaveTheFileAlone) {
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", file_));
  std::string before = OnDisk();
  ASSERT_TRUE(SetFileAttributesW(file_, FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"w", file_));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributesW(file_, FILE_ATTRIBUTE_NORMAL));
  HANDLE h = CreateFileW(file_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"w", file_));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  CloseHandle(h);
  EXPECT_EQ(OnDisk(), before);
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\Missing\\x.ini"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  // A damaged file (bytes that are no text, no line ends) reads without harm.
  std::ofstream(machine_.path("C/TEMP/bad.ini"), std::ios::binary) << std::string("\x82[\xFF=\x00\x81", 6);
  EXPECT_EQ(Get(u"S", u"k", u"C:\\TEMP\\bad.ini"), u"<none>");
}

}  // namespace
