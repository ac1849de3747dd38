// Records of a fax job's temporary files under "Fax Cover Sheet", and the
// clean-up that deletes the recorded files with their records.
#include <gtest/gtest.h>

#include <string>

#include "list_fixture.h"
#include "ui/entry/docevent.h"
#include "ui/entry/faxsend.h"
#include "ui/storage/faxtemp.h"
#include "win/kernel32.h"

namespace {

using zttest::DumpPrinterKey;
using zttest::KeyExists;
using zttest::PrinterKey;

class FaxTempTest : public zttest::ListTest {
 protected:
  std::u16string CountKey() { return PrinterKey(printerName, u"Fax Cover Sheet", u"Tempfile Count"); }
  std::u16string NameKey() { return PrinterKey(printerName, u"Fax Cover Sheet", u"Tempfile Name"); }
};

TEST_F(FaxTempTest, RecordsLiveFromWriteToCleanUp) {
  EXPECT_EQ(FcsTempWriteCount(printerName, 2), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempWriteName(printerName, 0, u"C:\\spool\\a.tmp"), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempWriteName(printerName, 1, u"C:\\spool\\b.tmp"), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempReadCount(printerName, 0), 2u);
  WCHAR name[kFcsTempNameUnits];
  EXPECT_EQ(FcsTempReadName(printerName, 1, name), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"C:\\spool\\b.tmp");

  // Deleting one name leaves the other; the names are subkeys, not values.
  EXPECT_EQ(FcsTempDeleteName(printerName, 0, 1), ERROR_SUCCESS);
  EXPECT_EQ(DumpPrinterKey(printerName),
            "[]\n"
            "[Fax Cover Sheet]\n"
            "[Fax Cover Sheet\\Tempfile Count]\n"
            "  \"0\" = dword:2\n"
            "[Fax Cover Sheet\\Tempfile Name]\n"
            "  \"1\" = sz(30):\"C:\\spool\\b.tmp\"\n");
  EXPECT_NE(FcsTempReadName(printerName, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(name[0], 0);

  // The clean-up: the name key goes, and a count of 0 removes its key.
  EXPECT_EQ(FcsTempDeleteName(printerName, 1, 1), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempDeleteName(printerName, 0, 0), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempWriteCount(printerName, 0), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(NameKey()));
  EXPECT_FALSE(KeyExists(CountKey()));
  EXPECT_EQ(FcsTempReadCount(printerName, 0), 0u);

  EXPECT_EQ(FcsTempCreateCountKey(printerName), ERROR_SUCCESS);
  EXPECT_EQ(FcsTempCreateNameKey(printerName), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(CountKey()));
  EXPECT_TRUE(KeyExists(NameKey()));
  EXPECT_EQ(FcsTempReadCount(printerName, 0), 0u);  // key without its value
}

// Missing or damaged records read as 0 and the empty text, never as garbage.
TEST_F(FaxTempTest, MissingOrForeignValuesReadAsEmpty) {
  WCHAR name[kFcsTempNameUnits];
  name[0] = u'x';
  EXPECT_NE(FcsTempReadName(printerName, 0, name), ERROR_SUCCESS);  // no key at all
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(FcsTempReadCount(printerName, 0), 0u);

  SetBytes(CountKey(), u"0", REG_SZ, u"7", 4);
  EXPECT_EQ(FcsTempReadCount(printerName, 0), 0u);
  DWORD seven = 7;
  SetBytes(CountKey(), u"3", REG_DWORD, &seven, sizeof seven);
  EXPECT_EQ(FcsTempReadCount(printerName, 3), 7u);  // the value named by the index

  SetBytes(NameKey(), u"0", REG_DWORD, &seven, sizeof seven);
  name[0] = u'x';
  EXPECT_NE(FcsTempReadName(printerName, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(name[0], 0);

  // A full-length name stored without its terminator ends inside the buffer.
  std::u16string full(kFcsTempNameUnits, u'f');
  SetBytes(NameKey(), u"1", REG_SZ, full.data(), kFcsTempNameUnits * sizeof(WCHAR));
  EXPECT_EQ(FcsTempReadName(printerName, 1, name), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), full.substr(0, kFcsTempNameUnits - 1));

  // Longer than the reader's buffer: refused, the buffer left empty.
  std::u16string longer(kFcsTempNameUnits + 10, u'g');
  SetBytes(NameKey(), u"2", REG_SZ, longer.c_str(), static_cast<DWORD>((longer.size() + 1) * sizeof(WCHAR)));
  EXPECT_NE(FcsTempReadName(printerName, 2, name), ERROR_SUCCESS);
  EXPECT_EQ(name[0], 0);
}

// A name the reader could not hold back is refused rather than stored cut,
// which would later delete another file.
TEST_F(FaxTempTest, OverlongNameIsRefused) {
  std::u16string longest(kFcsTempNameUnits - 1, u'a');
  EXPECT_EQ(FcsTempWriteName(printerName, 0, longest.c_str()), ERROR_SUCCESS);
  WCHAR name[kFcsTempNameUnits];
  EXPECT_EQ(FcsTempReadName(printerName, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), longest);

  std::u16string tooLong(kFcsTempNameUnits, u'b');
  EXPECT_EQ(FcsTempWriteName(printerName, 1, tooLong.c_str()), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FcsTempWriteName(printerName, 1, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_NE(FcsTempReadName(printerName, 1, name), ERROR_SUCCESS);
}

// An aborted fax job: the recorded files go with their records; a missing
// name is skipped.
TEST_F(FaxTempTest, AbortedFaxDeletesRecordedFilesAndRecords) {
  WCHAR dir[MAX_PATH], a[MAX_PATH], b[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
  ASSERT_NE(GetTempFileNameW(dir, u"fax", 0, a), 0u);
  ASSERT_NE(GetTempFileNameW(dir, u"fax", 0, b), 0u);
  ASSERT_NE(GetFileAttributesW(a), INVALID_FILE_ATTRIBUTES);

  SetFaxCoverTempCount(printer, 3);
  SetFaxCoverTempName(printer, 0, a);
  SetFaxCoverTempName(printer, 2, b);  // name 1 missing: skipped
  DeleteFaxCoverTempFiles(printer);

  EXPECT_EQ(GetFileAttributesW(a), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(b), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(KeyExists(NameKey()));
  EXPECT_FALSE(KeyExists(CountKey()));
}

// A record names a file to delete: one that is not a temporary file of the
// driver's folders stays, whatever the registry says; its record goes.
TEST_F(FaxTempTest, RecordsOutsideTheTemporaryFoldersDeleteNothing) {
  WCHAR dir[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
  CreateDirectoryW(u"C:\\keep", nullptr);
  CreateDirectoryW((std::u16string(dir) + u"sub").c_str(), nullptr);
  const std::u16string files[] = {u"C:\\keep\\a.tmp", std::u16string(dir) + u"sub\\b.tmp",
                                  std::u16string(dir) + u"..\\keep\\a.tmp"};
  for (const auto& f : files) {
    HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  SetFaxCoverTempCount(printer, 3);
  for (DWORD i = 0; i < 3; ++i) SetFaxCoverTempName(printer, i, files[i].c_str());
  DeleteFaxCoverTempFiles(printer);
  for (const auto& f : files) EXPECT_NE(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(KeyExists(NameKey()));
  EXPECT_FALSE(KeyExists(CountKey()));
}

}  // namespace
