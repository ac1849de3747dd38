// The rule for paths that come from files: what it takes, in which form, and
// what it refuses and why.
#include "settings/driverpath.h"

#include <gtest/gtest.h>

#include <string>

#include "support/machine.h"
#include "win/kernel32.h"

namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct Case {
  std::u16string path;
  DriverPathKind kind;
  DriverPathVerdict want;
  std::u16string normal;  // what an accepted path becomes (empty: unchanged)
};

void Check(const Case& c) {
  SCOPED_TRACE(Narrow(c.path));
  WCHAR out[MAX_PATH] = {u'x'};
  EXPECT_EQ(ConfineDriverPath(c.path.c_str(), c.path.size() + 1, c.kind, out), c.want);
  if (c.want == DRIVERPATH_OK) EXPECT_EQ(std::u16string(out), c.normal.empty() ? c.path : c.normal);
  else EXPECT_EQ(out[0], u'x') << "a refused path leaves nothing";
}

TEST(DriverPath, FormPaths) {
  const std::u16string longest = u"C:\\" + std::u16string(252, u'a') + u".qmr";  // 259 characters
  ASSERT_EQ(longest.size(), 259u);
  const Case cases[] = {
      // Any folder of drive C:: the root the Form page's dialog opens at, the
      // person's own folders, the library and temporary folders.
      {u"C:\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      {u"C:\\forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      {u"C:\\ZT735 Library\\form.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      {u"C:\\TEMP\\x.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      {u"c:\\FoRmS\\A.QmR", DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      {u"C:\\conv\\com10.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, {}},  // not device names
      {longest, DRIVERPATH_FORM, DRIVERPATH_OK, {}},
      // Forward slashes, doubled separators and "." are what Windows makes of them.
      {u"C:/forms/a.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, u"C:\\forms\\a.qmr"},
      {u"C:\\forms\\\\.\\sub/./a.qmr", DRIVERPATH_FORM, DRIVERPATH_OK, u"C:\\forms\\sub\\a.qmr"},
      // Out of drive C:.
      {u"C:\\forms\\..\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_PARENT, {}},
      {u"C:\\..\\..\\tmp\\victim.qmr", DRIVERPATH_FORM, DRIVERPATH_PARENT, {}},
      {u"C:/forms/../../x.qmr", DRIVERPATH_FORM, DRIVERPATH_PARENT, {}},
      {u"Z:\\tmp\\victim.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"z:/tmp/victim.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"D:\\forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\\\server\\share\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"//server/share/a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\/server\\share\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\\\?\\C:\\forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\\\?\\UNC\\server\\share\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\\\.\\C:\\forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},
      {u"\\forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},   // rooted on the current drive
      {u"forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},     // relative
      {u"C:forms\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_C, {}},   // relative to C:'s current folder
      // Names Windows opens as devices, or would change, or cannot hold.
      {u"C:\\NUL", DRIVERPATH_FILE, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\con.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\COM1\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\Lpt9 .qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\CONOUT$.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\com\u00B9.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\a.qmr:stream", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\a?.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\a\x01.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\a.qmr.", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms \\a.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\...\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},
      {u"C:\\forms\\", DRIVERPATH_FORM, DRIVERPATH_BAD_NAME, {}},  // a folder
      {u"C:\\", DRIVERPATH_FILE, DRIVERPATH_BAD_NAME, {}},
      // Not a form file.
      {u"C:\\forms\\a.txt", DRIVERPATH_FORM, DRIVERPATH_NOT_FORM, {}},
      {u"C:\\forms\\a.qmr.txt", DRIVERPATH_FORM, DRIVERPATH_NOT_FORM, {}},
      {u"C:\\forms\\.qmr", DRIVERPATH_FORM, DRIVERPATH_NOT_FORM, {}},
      {u"C:\\forms\\a.qmr", DRIVERPATH_FILE, DRIVERPATH_OK, {}},  // as any other file
      {u"C:\\Logos\\logo.bmp", DRIVERPATH_FILE, DRIVERPATH_OK, {}},
      {u"Z:\\etc\\passwd", DRIVERPATH_FILE, DRIVERPATH_NOT_C, {}},
      // Too long, or nothing.
      {longest + u"x", DRIVERPATH_FORM, DRIVERPATH_TOO_LONG, {}},
      {u"C:\\" + std::u16string(300, u'a') + u"\\..\\a.qmr", DRIVERPATH_FORM, DRIVERPATH_TOO_LONG, {}},
      {u"", DRIVERPATH_FORM, DRIVERPATH_EMPTY, {}},
  };
  for (const Case& c : cases) Check(c);

  // A field without its terminator is read to its end and no further.
  std::u16string field(MAX_PATH, u'a');
  field.replace(0, 3, u"C:\\");
  EXPECT_EQ(ConfineDriverPath(field.c_str(), field.size(), DRIVERPATH_FILE, nullptr), DRIVERPATH_TOO_LONG);
  EXPECT_EQ(ConfineDriverPath(u"C:\\a.qmrZ:\\x", 8, DRIVERPATH_FORM, nullptr), DRIVERPATH_OK);
  EXPECT_EQ(ConfineDriverPath(nullptr, 10, DRIVERPATH_FORM, nullptr), DRIVERPATH_EMPTY);
}

// A job's temporary files live in the temporary folder or the spooler's job
// folder, never below them and never elsewhere.
TEST(DriverPath, TemporaryFiles) {
  zttest::TempMachine machine;
  WCHAR temp[MAX_PATH] = {}, system[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::u16string tempDir = temp, jobDir = std::u16string(system) + u"\\spool\\PRINTERS\\";
  const Case cases[] = {
      {tempDir + u"zpb1.tmp", DRIVERPATH_TEMP, DRIVERPATH_OK, {}},
      {jobDir + u"qmj2.tmp", DRIVERPATH_TEMP, DRIVERPATH_OK, {}},
      {jobDir + u"sub\\qmj2.tmp", DRIVERPATH_TEMP, DRIVERPATH_OUTSIDE, {}},
      {tempDir + u"..\\x.tmp", DRIVERPATH_TEMP, DRIVERPATH_PARENT, {}},
      {u"C:\\forms\\a.qmr", DRIVERPATH_TEMP, DRIVERPATH_OUTSIDE, {}},
      {u"Z:\\tmp\\victim.tmp", DRIVERPATH_TEMP, DRIVERPATH_NOT_C, {}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
