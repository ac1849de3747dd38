/*
 * Drives the Win32 file calls against a temporary machine: opening, reading, sharing, attributes,
 * copying, moving, folders, temporary names and searches. The fixture gives every test its own
 * machine with an empty C:\Data, so no test relies on files of another. Within a test the steps do
 * build on each other, since each call meets the files and attributes the earlier ones left.
 * Several outcomes are read back through the host path of the file, which checks the stored bytes
 * without using the calls under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/machine.h"
#include "win/kernel32.h"

namespace {

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the file, or empties an existing one, and writes the text if there is any. The handle
// shares nothing, so it must be closed before a test opens the file again. A failed ASSERT leaves
// only this helper, not the test that called it.
void Touch(const char16_t* name, const std::string& text = "") {
  HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  if (!text.empty()) {
    ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr));
  }
  CloseHandle(h);
}

class Kernel32Files : public ::testing::Test {
 protected:
  // The machine is a member and so exists before SetUp runs; the folder is created inside it.
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(u"C:\\Data", nullptr)); }
  zttest::TempMachine machine_;
};

TEST_F(Kernel32Files, DispositionsAndTheirErrors) {
  const char16_t* f = u"C:\\Data\\a.bin";
  auto open = [](const char16_t* name, DWORD disposition) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // The order of the rows matters. The file is missing until the first OPEN_ALWAYS creates it, and
  // the later rows depend on its being there.
  struct {
    const char16_t* name;
    DWORD disposition;
    bool ok;
    DWORD error;
  } steps[] = {
      {f, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\a.bin", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
      {u"C:\\Nowhere\\a.bin", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
      {f, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {f, OPEN_ALWAYS, true, NO_ERROR},  // created
      {f, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {f, CREATE_NEW, false, ERROR_FILE_EXISTS},
      {f, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {u"C:\\DATA\\A.BIN", OPEN_EXISTING, true, NO_ERROR},  // names without case
      {u"C:\\Data", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},  // a folder
      {u"C:\\Data\\b.bin", CREATE_NEW, true, NO_ERROR},
      {f, 0, false, ERROR_INVALID_PARAMETER},
  };
  for (const auto& s : steps) {
    // A successful open must also set the last error: the odd starting value would show through
    // where NO_ERROR is expected. OPEN_ALWAYS and CREATE_ALWAYS report ERROR_ALREADY_EXISTS even
    // though they succeed.
    SetLastError(0xDEAD);
    HANDLE h = open(s.name, s.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, s.ok) << s.disposition;
    EXPECT_EQ(GetLastError(), s.error) << s.disposition;
    // The handles share nothing, so one left open would turn the next step on that file into a
    // sharing violation.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
}

TEST_F(Kernel32Files, ReadWriteSeekAndTruncate) {
  Touch(u"C:\\Data\\f.txt", "hello world");
  HANDLE h = CreateFileW(u"C:\\Data\\f.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[32] = {};
  DWORD n = 0;
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // a short count at the end, not an error
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));  // opened for reading only
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  // Setting the end of the file needs write access, just as writing does.
  EXPECT_FALSE(SetEndOfFile(h));
  // The reads left the position at 11, so going back 20 would land at -9.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  // The high part is both input and output. The position becomes 2^32 + 1, whose low half 1 is
  // returned and whose high half 1 comes back in the variable.
  LONG high = 1;  // 4 GiB + 1 through the high part
  EXPECT_EQ(SetFilePointer(h, 1, &high, FILE_BEGIN), 1u);
  EXPECT_EQ(high, 1);
  DWORD sizeHigh = 7;
  // Seeking far beyond the end does not lengthen the file: it still has 11 bytes. The 7 in
  // sizeHigh proves that the high part is written.
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 11u);
  EXPECT_EQ(sizeHigh, 0u);
  CloseHandle(h);

  h = CreateFileW(u"C:\\Data\\f.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  // Writing one byte at offset 5 moves the position to 6, and SetEndOfFile cuts there, so "hello
  // world" becomes "hello!".
  SetFilePointer(h, 5, nullptr, FILE_BEGIN);
  ASSERT_TRUE(WriteFile(h, "!", 1, &n, nullptr));
  ASSERT_TRUE(SetEndOfFile(h));
  ASSERT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(ReadHost(machine_.path("C/Data/f.txt")), "hello!");

  // The handle was closed above, so a second close is refused.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buf, 1, &n, nullptr));
}

TEST_F(Kernel32Files, ShareModesAcrossHandles) {
  Touch(u"C:\\Data\\s.bin", "x");
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE;
  const DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  struct {
    // Two opens agree when each one's access is contained in the other's share mode. In the third
    // row W is within SR | SW and R is within SR, so it succeeds; in the fifth the first handle's
    // W is not within the second's SR, so it fails.
    DWORD access1, share1, access2, share2;
    bool ok;
  } cases[] = {
      {R, SR, R, SR, true},
      {R, SR, W, SR, false},       // the first does not share writing
      {R, SR | SW, W, SR, true},  // each shares what the other holds
      {R, SR | SW, W, SR | SW, true},
      {W, SR, R, SR, false},  // the second does not share the first's writing
      {W, SR, R, SR | SW, true},
      {R, 0, R, SR, false},
      {0, 0, R, 0, true},  // a handle without data access conflicts with nothing
      {R, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    HANDLE a = CreateFileW(u"C:\\Data\\s.bin", c.access1, c.share1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    SetLastError(0);
    // The second open spells the name in another case, so the sharing check has to recognise it as
    // the same file.
    HANDLE b = CreateFileW(u"c:\\data\\S.BIN", c.access2, c.share2, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.ok) << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
    if (b == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    else CloseHandle(b);
    CloseHandle(a);
  }

  // Deleting and moving need the holders to share deletion.
  HANDLE a = CreateFileW(u"C:\\Data\\s.bin", R, SR | SW, nullptr, OPEN_EXISTING, 0, nullptr);
  // This holder shares reading and writing but not deletion, which is enough to refuse both the
  // delete and the move.
  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\s.bin"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFileW(u"C:\\Data\\s.bin", u"C:\\Data\\t.bin"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  // Truncation by CREATE_ALWAYS is refused too, and leaves the contents alone.
  EXPECT_EQ(CreateFileW(u"C:\\Data\\s.bin", W, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  CloseHandle(a);
  // The refused CREATE_ALWAYS must not have emptied the file before it noticed the conflict.
  EXPECT_EQ(ReadHost(machine_.path("C/Data/s.bin")), "x");
  a = CreateFileW(u"C:\\Data\\s.bin", R, SR | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  // Deletion succeeds while the handle is still open, because its holder shares it.
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\s.bin"));
  CloseHandle(a);
}

TEST_F(Kernel32Files, DeleteOnCloseWaitsForTheLastHandle) {
  const char16_t* f = u"C:\\Data\\gone.tmp";
  HANDLE a = CreateFileW(f, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  // The second handle must share writing, which the first one holds, and deletion, which
  // delete-on-close implies.
  HANDLE b = CreateFileW(f, GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  CloseHandle(a);
  // The handle that asked for the deletion is closed, yet the name stays until the other one
  // closes too.
  EXPECT_NE(GetFileAttributesW(f), INVALID_FILE_ATTRIBUTES);
  CloseHandle(b);
  EXPECT_EQ(GetFileAttributesW(f), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST_F(Kernel32Files, AttributesAndTheRulesTheyImpose) {
  const char16_t* f = u"C:\\Data\\ro.txt";
  Touch(f, "keep");
  // Touch passes FILE_ATTRIBUTE_NORMAL, but a newly written file carries the archive attribute.
  EXPECT_EQ(GetFileAttributesW(f), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data"), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  // A missing file in an existing folder and a missing folder give different errors, so callers
  // can tell them apart.
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(u"C:\\None\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  // Setting attributes replaces the whole set: the archive attribute is gone in the check below.
  ASSERT_TRUE(SetFileAttributesW(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesW(u"c:\\data\\RO.TXT"), (DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // A read-only file can be read, but not written, replaced or deleted.
  HANDLE h = CreateFileW(f, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  for (DWORD disposition : {(DWORD)OPEN_EXISTING, (DWORD)CREATE_ALWAYS, (DWORD)TRUNCATE_EXISTING}) {
    SetLastError(0);
    // The hidden attribute is passed because CREATE_ALWAYS also denies access when an existing
    // hidden file is opened without it. That leaves read-only as the reason for the refusal.
    EXPECT_EQ(CreateFileW(f, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_HIDDEN, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  }
  EXPECT_FALSE(DeleteFileW(f));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\other.txt", f, FALSE));

  // Attributes travel with a move and a copy.
  ASSERT_TRUE(MoveFileW(f, u"C:\\Data\\moved.txt"));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\moved.txt") & FILE_ATTRIBUTE_READONLY, (DWORD)FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(CopyFileW(u"C:\\Data\\moved.txt", u"C:\\Data\\copy.txt", TRUE));
  // The copy takes over read-only and hidden and gains the archive attribute.
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\copy.txt"),
            (DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(ReadHost(machine_.path("C/Data/copy.txt")), "keep");

  // The read-only attribute has to be cleared first, or the deletion below would be refused. A
  // file with no attribute left reports FILE_ATTRIBUTE_NORMAL.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\moved.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\moved.txt"), (DWORD)FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\moved.txt"));
  // A new file of the same name starts afresh.
  Touch(u"C:\\Data\\moved.txt");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\moved.txt"), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(Kernel32Files, CopyMoveAndFolders) {
  Touch(u"C:\\Data\\a.txt", "A");
  Touch(u"C:\\Data\\b.txt", "B");
  // TRUE means the copy fails if the target exists; FALSE, below, overwrites it.
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", FALSE));
  EXPECT_EQ(ReadHost(machine_.path("C/Data/b.txt")), "A");
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\none.txt", u"C:\\Data\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  // A plain move does not replace a target, and it reports ERROR_ALREADY_EXISTS where the copy
  // reports ERROR_FILE_EXISTS.
  EXPECT_FALSE(MoveFileW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileW(u"C:\\Data\\a.txt", u"C:\\Data\\A2.txt"));
  // Under case-blind names the target already exists, but it is the source itself and so does not
  // count as a collision.
  EXPECT_TRUE(MoveFileW(u"C:\\Data\\A2.txt", u"C:\\Data\\a2.TXT"));  // a change of case only
  // Replacing: an ordinary target is replaced in one step, a read-only one refused.
  EXPECT_TRUE(MoveFileExW(u"C:\\Data\\a2.TXT", u"C:\\Data\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadHost(machine_.path("C/Data/b.txt")), "A");
  // After the replacing move the source name no longer exists.
  EXPECT_EQ(GetFileAttributesW(u"C:\\Data\\a2.txt"), INVALID_FILE_ATTRIBUTES);
  Touch(u"C:\\Data\\r.txt", "R");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\r.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\b.txt", u"C:\\Data\\r.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Data\\r.txt", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(DeleteFileW(u"C:\\Data\\r.txt"));

  EXPECT_FALSE(CreateDirectoryW(u"C:\\Data", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  // Only the last folder of a path is created; a missing parent is an error.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\X\\Y", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  // The folder still holds b.txt, and only an empty one can be removed.
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Data"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Data\\b.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_FALSE(DeleteFileW(u"C:\\Data"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CreateDirectoryW(u"C:\\Data\\Sub", nullptr));
  EXPECT_TRUE(RemoveDirectoryW(u"c:\\data\\sub"));
}

TEST_F(Kernel32Files, FoldersOfTheMachineAndTheirSizeQueries) {
  WCHAR buf[MAX_PATH];
  // On success the count leaves out the terminator: 17 characters here and 8 for the Windows
  // folder.
  EXPECT_EQ(GetSystemDirectoryW(buf, MAX_PATH), 17u);
  EXPECT_EQ(std::u16string(buf), u"C:\\WINNT\\system32");
  EXPECT_EQ(GetWindowsDirectoryW(buf, MAX_PATH), 8u);
  EXPECT_EQ(std::u16string(buf), u"C:\\WINNT");
  WCHAR small[4] = {u'z', 0, 0, 0};
  // The path has 8 characters, so 9 units are needed and 4 are offered. A result larger than the
  // buffer is how a caller learns that it was too small.
  EXPECT_EQ(GetTempPathW(4, small), 9u);  // the size needed, terminator included; buffer untouched
  EXPECT_EQ(small[0], u'z');
  EXPECT_EQ(GetTempPathW(MAX_PATH, buf), 8u);
  EXPECT_EQ(std::u16string(buf), u"C:\\TEMP\\");
  EXPECT_EQ(GetFileAttributesW(buf), (DWORD)FILE_ATTRIBUTE_DIRECTORY);  // made when asked for
}

TEST_F(Kernel32Files, TempFileNames) {
  WCHAR name[MAX_PATH];
  // A given number only forms the name: low 16 bits, four hex digits, prefix cut to three.
  EXPECT_EQ(GetTempFileNameW(u"C:\\Data", u"zpbx", 0x1002A, name), 0x1002Au);
  EXPECT_EQ(std::u16string(name), u"C:\\Data\\zpb002A.TMP");
  EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);
  // A folder given with a trailing backslash does not get a second one.
  EXPECT_EQ(GetTempFileNameW(u"C:\\Data\\", u"", 0xABCD, name), 0xABCDu);
  EXPECT_EQ(std::u16string(name), u"C:\\Data\\ABCD.TMP");

  // Number 0 creates a new empty file with a free number, each time another.
  std::set<std::u16string> seen;
  for (int i = 0; i < 5; ++i) {
    UINT n = GetTempFileNameW(u"C:\\Data", u"spl", 0, name);
    ASSERT_NE(n, 0u);
    ASSERT_LE(n, 0xFFFFu);
    WCHAR expect[MAX_PATH];
    // The expected name is built from the returned number, which ties the two results together.
    wnsprintfW(expect, MAX_PATH, u"C:\\Data\\spl%04X.TMP", n);
    EXPECT_EQ(std::u16string(name), expect);
    EXPECT_TRUE(seen.insert(name).second);
    // Opening without any sharing also shows that the call left no handle open on the file it
    // created.
    HANDLE h = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 0u);
    CloseHandle(h);
  }
  EXPECT_EQ(GetTempFileNameW(u"C:\\Missing", u"spl", 0, name), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(Kernel32Files, FindPatterns) {
  for (const char16_t* n : {u"C:\\Data\\one.TMP", u"C:\\Data\\two.tmp", u"C:\\Data\\three.txt", u"C:\\Data\\noext"})
    Touch(n, "12");
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Data\\Folder", nullptr));
  // Collects the names a pattern finds, in the order delivered. A failed search gives one entry
  // holding the error code, so both outcomes compare as lists.
  auto find = [](const char16_t* pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) {
      // Adding the code to '0' gives a readable digit for codes below 10, enough for the 2 and 3
      // expected here.
      names.push_back(u"<error " + std::u16string(1, static_cast<char16_t>(u'0' + GetLastError())) + u">");
      return names;
    }
    // FindFirstFileW has already filled in the first match, so it is stored before FindNextFileW
    // is asked for more.
    do names.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    // Running out of matches is the expected end of the loop; another error would mean the search
    // broke off.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  using V = std::vector<std::u16string>;
  // Matching ignores case, while the names come back as they were created.
  EXPECT_EQ(find(u"C:\\Data\\*.tmp"), (V{u"one.TMP", u"two.tmp"}));
  EXPECT_EQ(find(u"c:\\data\\T*.T?T"), (V{u"three.txt"}));
  // The pattern "*.*" also matches names without a dot, and the folder's own two entries come
  // first. The rest follow in alphabetical order regardless of case.
  EXPECT_EQ(find(u"C:\\Data\\*.*"), (V{u".", u"..", u"Folder", u"noext", u"one.TMP", u"three.txt", u"two.tmp"}));
  EXPECT_EQ(find(u"C:\\Data\\noext.*"), (V{u"noext"}));
  // Each question mark stands for one character here, so the three-letter stems "one" and "two"
  // fit.
  EXPECT_EQ(find(u"C:\\Data\\???.tmp"), (V{u"one.TMP", u"two.tmp"}));
  EXPECT_EQ(find(u"C:\\Data\\ONE.tmp"), (V{u"one.TMP"}));
  // No match in an existing folder is error 2; a missing folder is error 3.
  EXPECT_EQ(find(u"C:\\Data\\*.doc"), (V{u"<error 2>"}));
  EXPECT_EQ(find(u"C:\\Missing\\*"), (V{u"<error 3>"}));

  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"C:\\Data\\Fol*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.dwFileAttributes, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
  h = FindFirstFileW(u"C:\\Data\\one.tmp", &fd);
  // The files were written with the two characters "12", hence a size of 2.
  EXPECT_EQ(fd.nFileSizeLow, 2u);
  EXPECT_EQ(fd.dwFileAttributes, (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_NE(fd.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  // A search handle that was already closed is refused.
  EXPECT_FALSE(FindClose(h));
}

}  // namespace
