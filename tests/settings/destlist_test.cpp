/*
 * Saves destination lists to files in the temp folder and checks the id kept in the DEVMODE, the
 * file bytes and the read back, then tests password scrambling separately. The list tests share a
 * fixture: Dests supplies the source arrays, SaveDestListFile turns them into a file and stores
 * its id in dm, and the helpers find that file again through NameOf. The id in dm carries over
 * from one save to the next within a test, so the order of the saves matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/destlist.h"
#include "settings/devmode.h"
#include "support/machine.h"
#include "win/kernel32.h"

namespace {

// Destinations laid out as the settings object keeps them: four text arrays
// and three arrays of 8-byte slots whose first byte is the option.
struct Dests {
  WCHAR text[4][kDestListMax][kDestSourceTextUnits] = {};
  uint8_t slots[3][kDestListMax][8] = {};
  // The result points into this object, so it must not outlive it. The count is passed on
  // unchecked, which lets a test claim 101 destinations.
  DestListSource Source(uint32_t count) const {
    DestListSource s{};
    s.count = count;
    for (int k = 0; k < 4; ++k) s.text[k] = text[k];
    for (int k = 0; k < 3; ++k) s.option[k] = &slots[k][0][0];
    s.optionStride = 8;
    return s;
  }
  // Copies at most 44 units and writes no terminator; the zeroed arrays supply it. A shorter text
  // set over a longer one would therefore keep the old tail. Option 1 is left at 0.
  void Set(size_t i, const std::u16string& t0, const std::u16string& t1, uint8_t o0, uint8_t o2) {
    t0.copy(text[0][i], 44);
    t1.copy(text[1][i], 44);
    slots[0][i][0] = o0;
    slots[2][i][0] = o2;
  }
};

std::u16string NameOf(DWORD id) {
  WCHAR name[MAX_PATH];
  // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function.
  EXPECT_TRUE(DestListFileName(id, name));
  return name;
}

// A file that cannot be opened gives an empty vector, which tests use as proof that it was
// deleted.
std::vector<uint8_t> ReadAll(DWORD id) {
  HANDLE f = CreateFileW(NameOf(id).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::vector<uint8_t> bytes(GetFileSize(f, nullptr));
  DWORD read = 0;
  ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(f);
  return bytes;
}

void WriteAll(DWORD id, const void* data, DWORD size) {
  HANDLE f = CreateFileW(NameOf(id).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // A failure here leaves only this helper; the calling test goes on.
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, data, size, &written, nullptr);
  CloseHandle(f);
}

int CountListFiles() {
  WCHAR folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::u16string pattern = std::u16string(folder) + u"zpb*.TMP";
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  // FindFirstFileW has already delivered the first match, so counting starts at 1.
  int n = 1;
  while (FindNextFileW(h, &fd)) ++n;
  FindClose(h);
  return n;
}

class DestListTest : public ::testing::Test {
 protected:
  zttest::TempMachine machine;
  std::unique_ptr<Dests> dests = std::make_unique<Dests>();
  DriverDevmode dm{};
};

TEST_F(DestListTest, OneDestinationRoundTrips) {
  dests->Set(0, u"0312345678", u"東京本社", 1, 3);
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(1), &dm));
  const DWORD id = dm.ext.destListId;
  ASSERT_NE(id, 0u);

  const std::vector<uint8_t> bytes = ReadAll(id);
  // A 4-byte count and 100 records of 180 bytes: 4 + 100 * 180 = 18004. The size is the same
  // however few destinations are used.
  ASSERT_EQ(bytes.size(), 18004u);
  EXPECT_EQ(ImgGetU32(bytes.data(), 0), 1u);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, "0312345678", 11), 0);
  // The four texts take 4 * 44 = 176 bytes of the record, and the three option bytes follow them.
  EXPECT_EQ(bytes[4 + 176], 1);
  EXPECT_EQ(bytes[4 + 177], 0);
  EXPECT_EQ(bytes[4 + 178], 3);
  for (size_t i = 4 + 180; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;

  auto file = std::make_unique<DestListFile>();
  ASSERT_TRUE(ReadDestListFile(id, file.get()));
  WCHAR text[45];
  // The length counts UTF-16 units, not the bytes stored.
  EXPECT_EQ(DestRecordText(file->records[0], 1, text, 45), 4);
  EXPECT_EQ(std::u16string(text), u"東京本社");

  // Saving again keeps the id and overwrites the same file.
  dests->Set(1, u"2", u"", 0, 0);
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(2), &dm));
  EXPECT_EQ(dm.ext.destListId, id);
  EXPECT_EQ(ImgGetU32(ReadAll(id).data(), 0), 2u);
  EXPECT_EQ(CountListFiles(), 1);
}

TEST_F(DestListTest, NoDestinationsDeleteTheFileOfTheId) {
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(0), &dm));
  EXPECT_EQ(CountListFiles(), 0);
  EXPECT_EQ(dm.ext.destListId, 0u);

  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(1), &dm));
  ASSERT_EQ(CountListFiles(), 1);
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(0), &dm));
  EXPECT_EQ(CountListFiles(), 0);
  EXPECT_EQ(dm.ext.destListId, 0u);
}

TEST_F(DestListTest, ThePrinterKeepsItsTenNewestLists) {
  std::vector<DWORD> ids;
  for (int i = 0; i < 11; ++i) {
    // A new DEVMODE has id 0, so each save creates another file instead of overwriting the last.
    // The eleventh save pushes out the first.
    DriverDevmode fresh{};
    ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(1), &fresh));
    ids.push_back(fresh.ext.destListId);
  }
  EXPECT_EQ(CountListFiles(), 10);
  EXPECT_TRUE(ReadAll(ids[0]).empty());
  EXPECT_EQ(ReadAll(ids[10]).size(), 18004u);
}

TEST_F(DestListTest, LongDoubleByteTextIsCutOnACharacterBoundary) {
  std::u16string wide(44, u'漢');
  dests->Set(0, wide, u"a", 0, 0);
  auto image = std::make_unique<DestListFile>();
  ASSERT_TRUE(BuildDestListImage(dests->Source(1), image.get()));
  WCHAR text[45];
  // The field has 44 bytes, so 22 characters of two bytes fill it completely, with no room for a
  // terminator.
  EXPECT_EQ(DestRecordText(image->records[0], 0, text, 45), 22);
  EXPECT_EQ(std::u16string(text), wide.substr(0, 22));

  // A mixed text whose next double-byte character would end on byte 45.
  std::u16string mixed = u"a" + std::u16string(43, u'字');
  dests->Set(0, mixed, u"a", 0, 0);
  ASSERT_TRUE(BuildDestListImage(dests->Source(1), image.get()));
  // One byte for the letter and 21 * 2 for the rest make 43 bytes and 22 characters; byte 43 stays
  // 0 rather than holding half a character.
  EXPECT_EQ(DestRecordText(image->records[0], 0, text, 45), 22);
  EXPECT_EQ(static_cast<uint8_t>(image->records[0].text[0][43]), 0);
}

TEST_F(DestListTest, BadInputIsRefusedAndClearsTheId) {
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(1), &dm));
  const DWORD id = dm.ext.destListId;

  // More destinations than a list holds: nothing written, no stale id.
  EXPECT_FALSE(SaveDestListFile(u"P1", dests->Source(101), &dm));
  EXPECT_EQ(dm.ext.destListId, 0u);

  // A file that cannot be created (its name is taken by a folder).
  dm.ext.destListId = id + 1;
  ASSERT_TRUE(CreateDirectoryW(NameOf(id + 1).c_str(), nullptr));
  EXPECT_FALSE(SaveDestListFile(u"P1", dests->Source(1), &dm));
  EXPECT_EQ(dm.ext.destListId, 0u);
}

TEST_F(DestListTest, ShortOrDamagedFilesAreRefused) {
  ASSERT_TRUE(SaveDestListFile(u"P1", dests->Source(1), &dm));
  const DWORD id = dm.ext.destListId;
  std::vector<uint8_t> good = ReadAll(id);
  auto file = std::make_unique<DestListFile>();

  // The size must match exactly: one byte less is refused here, one byte more below.
  WriteAll(id, good.data(), 18003);
  EXPECT_FALSE(ReadDestListFile(id, file.get()));
  EXPECT_EQ(file->count, 0u);

  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  WriteAll(id, longer.data(), 18005);
  EXPECT_FALSE(ReadDestListFile(id, file.get()));

  std::vector<uint8_t> damaged = good;
  // The size is right this time, so only the count, one above the 100 records, can cause the
  // refusal.
  ImgPutU32(damaged.data(), 0, 101);
  WriteAll(id, damaged.data(), 18004);
  EXPECT_FALSE(ReadDestListFile(id, file.get()));
  EXPECT_FALSE(CheckDestListImage(damaged.data(), damaged.size()));

  EXPECT_FALSE(ReadDestListFile(id + 1, file.get()));  // no such file
  EXPECT_FALSE(ReadDestListFile(0, file.get()));

  // Restoring the good bytes under the same id shows that the refusals came from the contents.
  WriteAll(id, good.data(), 18004);
  EXPECT_TRUE(ReadDestListFile(id, file.get()));
  EXPECT_EQ(file->count, 1u);
  EXPECT_TRUE(CheckDestListImage(good.data(), good.size()));
  EXPECT_FALSE(CheckDestListImage(good.data(), 18003));
}

TEST(ScramblePassword, ItsOwnInverseAndAtMostElevenUnits) {
  struct Case {
    std::u16string plain;
    size_t scrambled;  // units written scrambled
    bool terminated;
  } const cases[] = {{u"", 0, true}, {u"abc", 3, true}, {u"0123456789A", 11, false}, {u"0123456789AB", 11, false}};
  for (const auto& c : cases) {
    WCHAR out[13];
    // The filler shows whether a terminator was written: after 11 units out[11] must still be '#'.
    std::fill(std::begin(out), std::end(out), u'#');
    ScramblePassword(c.plain.c_str(), out);
    for (size_t i = 0; i < c.scrambled; ++i) EXPECT_EQ(out[i], static_cast<WCHAR>(c.plain[i] ^ 0xFFFF));
    EXPECT_EQ(out[c.scrambled], c.terminated ? u'\0' : u'#');

    // Eleven units come back without a terminator, so building a string from them would read past
    // the text.
    if (c.terminated) {
      WCHAR back[12];
      ScramblePassword(out, back);
      EXPECT_EQ(std::u16string(back), c.plain);
    }
  }
  // In place, twice, gives the text back.
  WCHAR field[11] = u"secret";
  ScramblePassword(field, field);
  EXPECT_NE(std::u16string(field), u"secret");
  ScramblePassword(field, field);
  EXPECT_EQ(std::u16string(field), u"secret");
}

}  // namespace
