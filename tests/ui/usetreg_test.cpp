// Registry index of the settings library: key paths, the index primitives,
// the location rule between current and former keys, the driver identity and
// the free texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "list_fixture.h"
#include "settings/oswrap.h"
#include "settings/uicontext.h"
#include "ui/storage/usetreg.h"

namespace {

using zttest::DumpKey;
using zttest::KeyExists;

// Ends in a backslash so that a printer's name can be appended directly; the former profile below
// is complete as it stands and takes no name.
const std::u16string kProduct = u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\";
const std::u16string kFormerProfile = u"Software\\Varden\\QUILM2\\Varden ZD-735\\Varden ZD-735 QUILM2\\ZD_UIPROFILE";
const std::u16string kFormerIndex = kFormerProfile + u"\\Locate Info";

// Works on a bare library object holding only the settings pointer and the key paths. Nothing
// opens the library as a whole, so each test sees exactly what one index call reads or writes.
class UsetRegTest : public zttest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A fatal failure in the base setup returns only from that function, so it has to be asked for
    // here before the paths are built.
    if (!HasFatalFailure()) Open(u"ZD Lib");
  }
  // Points the fixture at another printer, also in the middle of a test. The library object is
  // replaced, so paths and flags of the previous printer do not carry over; the registry itself is
  // left alone.
  void Open(const std::u16string& libraryPrinter) {
    // copy() writes no terminator. Clearing all 32 units and copying at most 31 keeps the name
    // terminated, and leaves no tail of a longer name opened before.
    std::fill(std::begin(name), std::end(name), u'\0');
    libraryPrinter.copy(name, 31);
    ctx->printerName = name;
    lib = std::make_unique<UsetLibrary>();
    lib->settings = ctx.get();
    ASSERT_EQ(UsetRegBuildKeyPaths(lib.get()), 1);
  }
  std::u16string Profile() const { return lib->profileKey; }
  std::u16string Index() const { return lib->indexKey; }
  void Set(const std::u16string& path, LPCWSTR value, DWORD type, const void* data, DWORD size) {
    SetBytes(path, value, type, data, size);
  }
  // The size is in bytes and counts the terminator: "Old" is stored as (3 + 1) * 2 = 8 bytes.
  void SetText(const std::u16string& path, LPCWSTR value, const std::u16string& text) {
    Set(path, value, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
  }
  std::string Dump(const std::u16string& path) {
    std::string out;
    DumpKey(path, "", &out);
    return out;
  }
  struct FileInfo {
    int result;
    std::u16string folder, name, ext;
  };
  // Hands back the texts whatever the result is, so the call must leave three terminated strings
  // even when it returns 0.
  FileInfo Read(int slot) {
    WCHAR folder[kUsetFolderUnits], fname[kUsetNameUnits], ext[kUsetExtentUnits];
    int r = UsetRegReadFileInfo(lib.get(), slot, folder, fname, ext);
    return {r, folder, fname, ext};
  }

  // Declared before the library, which keeps a plain pointer to it: members are destroyed in
  // reverse order, so the library goes first.
  std::unique_ptr<UiContext> ctx = std::make_unique<UiContext>();
  WCHAR name[32] = {};  // the library's printer, beside the fixture's own
  std::unique_ptr<UsetLibrary> lib;
};

TEST_F(UsetRegTest, KeyPathsTakeTheWholePrinterNameAndNetworkNamesNest) {
  EXPECT_EQ(Profile(), kProduct + u"ZD Lib\\ZD_UIPROFILE");
  EXPECT_EQ(Index(), kProduct + u"ZD Lib\\ZD_UIPROFILE\\Locate Info");
  EXPECT_EQ(std::u16string(lib->formerProfileKey), kFormerProfile);
  EXPECT_EQ(std::u16string(lib->formerIndexKey), kFormerIndex);

  Open(u"\\\\SRV\\Share");
  // The two leading backslashes are dropped, and the one between server and share becomes a key
  // level of its own.
  EXPECT_EQ(Profile(), kProduct + u"SRV\\Share\\ZD_UIPROFILE");
  ASSERT_EQ(UsetRegWriteCount(lib.get(), 1), 1);
  EXPECT_TRUE(KeyExists(kProduct + u"SRV\\Share\\ZD_UIPROFILE\\Locate Info\\Count"));

  // Twenty double-byte characters: the list settings' key keeps 15 of them,
  // the library's key all.
  std::u16string wide(20, u'\u65e5');
  Open(wide);
  EXPECT_EQ(Profile(), kProduct + wide + u"\\ZD_UIPROFILE");

  // No printer name: no paths, and nothing is written at the root.
  ctx->printerName = nullptr;
  EXPECT_EQ(UsetRegBuildKeyPaths(lib.get()), 0);
  // The same object held valid paths from the wide name a moment ago. The failed build empties
  // them, so the writes that follow cannot land under the previous printer.
  EXPECT_EQ(lib->profileKey[0], 0);
  EXPECT_EQ(UsetRegWriteCount(lib.get(), 3), 0);
  EXPECT_EQ(UsetRegWriteValue(lib.get(), u"x", u"y"), 0);
}

TEST_F(UsetRegTest, MissingIndexReadsEmpty) {
  EXPECT_EQ(UsetRegReadCount(lib.get()), 0u);
  // 0 is also a valid slot, so this result alone does not tell a missing position from one that
  // shows slot 0.
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 0), 0);
  FileInfo f = Read(3);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.folder, u"");
  EXPECT_EQ(f.name, u"");
  // The extent falls back to a usable default, while folder and name come back empty.
  EXPECT_EQ(f.ext, u"pvx");
  EXPECT_EQ(UsetRegReadFileType(lib.get(), 3), 0);
}

TEST_F(UsetRegTest, IndexRoundTripAndStoredLayout) {
  ASSERT_EQ(UsetRegWriteCount(lib.get(), 3), 1);
  // "Turn" maps a position in the list to a record's slot: position 0 shows slot 4 and position 2
  // shows slot 1. Position 1 is left unwritten for the check further down.
  ASSERT_EQ(UsetRegWriteTurn(lib.get(), 0, 4), 1);
  ASSERT_EQ(UsetRegWriteTurn(lib.get(), 2, 1), 1);
  ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), 4, u"C:\\Docs", u"Weekly", u"pvx", 1), 1);
  ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), 1, u"D:\\X", u"Draft", u"abc", 2), 1);

  // Slots are written with two digits, and sz() gives bytes with the terminator, so "abc" is
  // sz(8). The missing "1" under "Turn" shows that writing position 2 does not fill the gap before
  // it.
  EXPECT_EQ(Dump(Index()),
            "[]\n"
            "[Count]\n  \"count\" = dword:3\n"
            "[File Info 01]\n  \"Extent\" = sz(8):\"abc\"\n  \"File Type\" = dword:2\n"
            "  \"Name\" = sz(12):\"Draft\"\n  \"Path\" = sz(10):\"D:\\X\"\n"
            "[File Info 04]\n  \"Extent\" = sz(8):\"pvx\"\n  \"File Type\" = dword:1\n"
            "  \"Name\" = sz(14):\"Weekly\"\n  \"Path\" = sz(16):\"C:\\Docs\"\n"
            "[Turn]\n  \"0\" = dword:4\n  \"2\" = dword:1\n");

  EXPECT_EQ(UsetRegReadCount(lib.get()), 3u);
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 0), 4);
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 1), 0);  // missing inside the count: slot 0
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 2), 1);
  FileInfo f = Read(1);
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.folder + u"|" + f.name + u"|" + f.ext, u"D:\\X|Draft|abc");
  EXPECT_EQ(UsetRegReadFileType(lib.get(), 1), 2);

  // Only the folder is emptied; the record and its name stay in the slot.
  ASSERT_EQ(UsetRegClearPath(lib.get(), 1), 1);
  EXPECT_EQ(Read(1).folder, u"");
  EXPECT_EQ(Read(1).name, u"Draft");
}

TEST_F(UsetRegTest, DamagedValuesReadAsMissing) {
  std::u16string info = Index() + u"\\File Info 02";
  SetText(info, u"Name", std::u16string(41, u'n'));   // over 40
  SetText(info, u"Extent", std::u16string(11, u'e'));  // over 10
  // 259 units and the terminator make 260; the write of 260 characters below is one too many.
  SetText(info, u"Path", std::u16string(259, u'p'));   // just fits
  SetDword(info, u"File Type", 1);
  FileInfo f = Read(2);
  // The result is 1 although two texts were unusable. Each bad text falls back by itself, so a
  // caller has to look at the name and not only at the result.
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.name, u"");
  EXPECT_EQ(f.ext, u"pvx");
  EXPECT_EQ(f.folder.size(), 259u);

  // A text without its terminator, a DWORD of the wrong type or size, a
  // "Turn" that names no slot.
  const WCHAR raw[3] = {u'a', u'b', u'c'};
  // Six bytes with no terminator: the read has to add one, and the text is kept instead of being
  // treated as damaged.
  Set(info, u"Name", REG_SZ, raw, sizeof raw);
  EXPECT_EQ(Read(2).name, u"abc");
  // "1" with its terminator is 4 bytes, as long as a DWORD, so only the type gives this value
  // away. The count below is the reverse case: right type, but 2 bytes.
  Set(info, u"File Type", REG_SZ, u"1", 4);
  EXPECT_EQ(UsetRegReadFileType(lib.get(), 2), 0);
  uint16_t shortCount = 5;
  Set(Index() + u"\\Count", u"count", REG_DWORD, &shortCount, 2);
  EXPECT_EQ(UsetRegReadCount(lib.get()), 0u);
  // Slots run from 0 to 24, so 25 is the first value out of range and 24 the last one accepted.
  SetDword(Index() + u"\\Turn", u"0", 25);
  SetDword(Index() + u"\\Turn", u"1", 24);
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 0), 0);
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 1), 24);

  // A record whose texts would read back as missing is refused whole.
  EXPECT_EQ(UsetRegWriteFileInfo(lib.get(), 5, u"C:\\A", std::u16string(41, u'n').c_str(), u"pvx", 1), 0);
  EXPECT_EQ(UsetRegWriteFileInfo(lib.get(), 5, std::u16string(260, u'p').c_str(), u"n", u"pvx", 1), 0);
  EXPECT_EQ(UsetRegWriteFileInfo(lib.get(), 5, u"C:\\A", u"n", nullptr, 1), 0);
  EXPECT_EQ(UsetRegWriteFileInfo(lib.get(), 25, u"C:\\A", u"n", u"pvx", 1), 0);
  // The refusal comes before the key is created, so no half-written record is left behind.
  EXPECT_FALSE(KeyExists(Index() + u"\\File Info 05"));
}

TEST_F(UsetRegTest, DeleteIndexStopsAtTheFirstMissingSlot) {
  // Slot 3 is the gap: the deletion takes 0, 1 and 2, stops there and never reaches 4.
  for (int slot : {0, 1, 2, 4}) ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), slot, u"C:", u"n", u"pvx", 1), 1);
  ASSERT_EQ(UsetRegWriteTurn(lib.get(), 0, 0), 1);
  ASSERT_EQ(UsetRegWriteCount(lib.get(), 4), 1);
  EXPECT_EQ(UsetRegDeleteIndex(lib.get()), 1);
  // "Turn" is gone but "Count" keeps its 4: deleting the index does not reset the count, which has
  // to be written separately.
  EXPECT_EQ(Dump(Index()),
            "[]\n[Count]\n  \"count\" = dword:4\n"
            "[File Info 04]\n  \"Extent\" = sz(8):\"pvx\"\n  \"File Type\" = dword:1\n"
            "  \"Name\" = sz(4):\"n\"\n  \"Path\" = sz(6):\"C:\"\n");

  // "File Info 00" missing: slot 1 stays.
  ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), 1, u"C:", u"n", u"pvx", 1), 1);
  // Finding nothing to delete is still a success.
  EXPECT_EQ(UsetRegDeleteIndex(lib.get()), 1);
  EXPECT_TRUE(KeyExists(Index() + u"\\File Info 01"));
}

TEST_F(UsetRegTest, FormerKeysAreReadWhileTheOldLocationFlagIsSet) {
  SetDword(kFormerIndex + u"\\Count", u"count", 2);
  SetDword(kFormerIndex + u"\\Turn", u"1", 3);
  SetText(kFormerIndex + u"\\File Info 03", u"Name", u"Old");
  SetText(kFormerIndex + u"\\File Info 03", u"Path", u"E:\\Old");
  SetDword(kFormerIndex + u"\\File Info 03", u"File Type", 1);
  // Gives the former index a slot 0. Without it a deletion walking the wrong keys would stop at
  // once, and the check that slot 3 survives would prove nothing.
  SetDword(kFormerIndex + u"\\File Info 00", u"File Type", 0);
  SetText(kFormerProfile, u"UsetSave SaveFile", u"former");
  SetText(Profile(), u"UsetSave SaveFile", u"current");

  lib->oldLocation = 1;
  EXPECT_EQ(UsetRegReadCount(lib.get()), 2u);
  EXPECT_EQ(UsetRegReadTurn(lib.get(), 1), 3);
  // The former record has no "Extent", so the default applies to the former keys too.
  EXPECT_EQ(Read(3).folder + u"|" + Read(3).name + u"|" + Read(3).ext, u"E:\\Old|Old|pvx");
  EXPECT_EQ(UsetRegReadFileType(lib.get(), 3), 1);
  WCHAR text[64];
  // The flag moves only the index. Free texts come from the current profile even when the former
  // one holds a value of the same name.
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"UsetSave SaveFile", text, u"", sizeof text), 1);
  EXPECT_EQ(std::u16string(text), u"current");

  // Writes of the index go to the current keys; the former keys, which every
  // printer shares, are neither emptied nor deleted from.
  std::string former = Dump(kFormerIndex + u"\\Count") + Dump(kFormerIndex + u"\\Turn");
  ASSERT_EQ(UsetRegWriteCount(lib.get(), 1), 1);
  ASSERT_EQ(UsetRegWriteTurn(lib.get(), 0, 3), 1);
  ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), 0, u"F:", u"New", u"pvx", 1), 1);
  EXPECT_EQ(Dump(kFormerIndex + u"\\Count") + Dump(kFormerIndex + u"\\Turn"), former);
  ASSERT_EQ(UsetRegClearPath(lib.get(), 3), 1);
  // The clearing went to the current keys while reads still follow the flag, so the former folder
  // shows unchanged.
  EXPECT_EQ(Read(3).folder, u"E:\\Old");
  EXPECT_EQ(UsetRegDeleteIndex(lib.get()), 1);
  EXPECT_TRUE(KeyExists(kFormerIndex + u"\\File Info 00"));
  EXPECT_TRUE(KeyExists(kFormerIndex + u"\\File Info 03"));
  EXPECT_FALSE(KeyExists(Index() + u"\\Turn"));
  EXPECT_FALSE(KeyExists(Index() + u"\\File Info 00"));
  // The deletion above took slot 0 of the current index, so it is written again for the last
  // check. The count of 1 outlived the deletion and needs no second write.
  ASSERT_EQ(UsetRegWriteFileInfo(lib.get(), 0, u"F:", u"New", u"pvx", 1), 1);

  lib->oldLocation = 0;
  EXPECT_EQ(UsetRegReadCount(lib.get()), 1u);
  EXPECT_EQ(Read(0).name, u"New");
}

TEST_F(UsetRegTest, DriverIdentity) {
  struct Out {
    WCHAR t[5][kUsetIdentityUnits];
    // Both start at 7, a value no read here returns, so an output left untouched would show.
    DWORD version = 7, layout = 7;
    int Read(UsetLibrary* l) { return UsetRegReadDriverInfo(l, t[0], t[1], t[2], t[3], t[4], &version, &layout); }
    std::u16string Texts() const {
      std::u16string s;
      for (const auto& x : t) s += std::u16string(x) + u"|";
      return s;
    }
  } out;
  EXPECT_EQ(out.Read(lib.get()), 0);  // no profile key: all empty
  EXPECT_EQ(out.Texts(), u"|||||");
  EXPECT_EQ(out.version, 0u);

  ASSERT_EQ(UsetRegWriteDriverInfo(lib.get(), kUsetManufacturer, kUsetProduct, kUsetSystem, u"VARDEN TRUSELO ZD-735",
                                   kUsetVersion, kUsetDrvVersion, kUsetLayoutVersion),
            1);
  EXPECT_EQ(out.Read(lib.get()), 1);
  EXPECT_EQ(out.Texts(),
            u"VARDEN TRUSELO|VARDEN TRUSELO QUILM Driver|MS Windows NT/2000/XP|VARDEN TRUSELO ZD-735|03.00|");
  EXPECT_EQ(out.version, 768u);
  EXPECT_EQ(out.layout, 1u);

  // The read stops at the first missing value.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Profile().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  RegDeleteValueW(key, u"UsetVersion");
  RegCloseKey(key);
  EXPECT_EQ(out.Read(lib.get()), 0);
  EXPECT_EQ(out.version, 768u);
  // A missing layout version reads as all ones, while the values read before it are kept.
  EXPECT_EQ(out.layout, 0xFFFFFFFFu);

  SetText(Profile(), u"System", std::u16string(65, u's'));  // over 64: missing
  EXPECT_EQ(out.Read(lib.get()), 0);
  // The text that stops the read becomes "error" and those after it are emptied. The buffers still
  // held the model and "03.00" from the earlier read, so leftovers would show here.
  EXPECT_EQ(out.Texts(), u"VARDEN TRUSELO|VARDEN TRUSELO QUILM Driver|error|||");
  EXPECT_EQ(out.version, 0u);
}

TEST_F(UsetRegTest, NamedTexts) {
  WCHAR buf[8];
  // No key: the default, cut to the buffer, and 0.
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"UsetEdit LoadFile", buf, u"C:\\Default\\Folder", sizeof buf), 0);
  EXPECT_EQ(std::u16string(buf), u"C:\\Defa");

  ASSERT_EQ(UsetRegWriteValue(lib.get(), u"UsetEdit LoadFile", u"C:\\Six"), 1);
  EXPECT_EQ(Dump(Profile()), "[]\n  \"UsetEdit LoadFile\" = sz(14):\"C:\\Six\"\n");
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"UsetEdit LoadFile", buf, u"d", sizeof buf), 1);
  EXPECT_EQ(std::u16string(buf), u"C:\\Six");
  // 1 means the key could be opened, not that the value was found; the default arrives with the
  // same result.
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"Missing", buf, u"d", sizeof buf), 1);
  EXPECT_EQ(std::u16string(buf), u"d");

  ASSERT_EQ(UsetRegWriteValue(lib.get(), u"UsetEdit LoadFile", u"C:\\Longer"), 1);  // 9 > 7
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"UsetEdit LoadFile", buf, u"d", sizeof buf), 1);
  // A stored text that does not fit gives way to the default and is not cut, unlike a default that
  // is too long.
  EXPECT_EQ(std::u16string(buf), u"d");
  // 5 bytes hold two whole units, just enough for "d" and its terminator.
  EXPECT_EQ(UsetRegReadValue(lib.get(), u"UsetEdit LoadFile", buf, u"d", 5), 1);  // odd size: 2 units
  EXPECT_EQ(std::u16string(buf), u"d");

  EXPECT_EQ(UsetRegWriteValue(lib.get(), u"x", nullptr), 0);
  EXPECT_EQ(UsetRegWriteValue(lib.get(), nullptr, u"x"), 0);
}

// One registry change: a batch takes the library's index writes and the
// settings' writes made while it is open, reads what it wrote before the
// registry holds it, and a batch made inside it joins it. Whichever kind
// stands outside, the whole is stored only when every batch commits; a
// joined one left without its commit leaves the registry as it was.
TEST_F(UsetRegTest, ABatchTakesTheLibrarysWritesAndJoinedBatchesAllOrNothing) {
  // Lies beside the library's profile key under the same printer, so a single tree deletion clears
  // what both kinds of write leave.
  const std::u16string lists = kProduct + u"ZD Lib\\Lists";
  const DWORD seven = 7;
  // Neither helper is handed a batch: the writes find the open one by themselves, which is what
  // lets the two kinds share it.
  auto library = [&] { return UsetRegWriteValue(lib.get(), u"Note", u"x") == 1; };
  auto settings = [&] {
    return RegCreateKeyPath(RegUserRoot(), lists.c_str()) &&
           RegWriteValue(RegUserRoot(), lists.c_str(), REG_DWORD, u"count", &seven, sizeof seven);
  };
  for (const bool libraryOutside : {true, false}) {
    for (const bool innerCommits : {false, true}) {
      for (const bool outerCommits : {false, true}) {
        SCOPED_TRACE(std::string(libraryOutside ? "library" : "settings") + " outside, inner " +
                     (innerCommits ? "committed" : "not committed") + ", outer " +
                     (outerCommits ? "committed" : "not committed"));
        // A round in which both batches commit leaves its keys behind, and the checks for missing
        // keys inside the next round would then fail.
        RegDeleteTree(RegUserRoot(), name, (kProduct + u"ZD Lib").c_str());
        {
          RegWriteBatch outer;
          ASSERT_NE(RegWriteBatch::Current(), nullptr);
          ASSERT_TRUE(libraryOutside ? library() : settings());
          {
            RegWriteBatch inner;
            ASSERT_TRUE(libraryOutside ? settings() : library());
            WCHAR note[4] = {};
            DWORD count = 0;
            // Both values are read inside the inner batch, though one of them was written through
            // the outer one before it began.
            EXPECT_EQ(UsetRegReadValue(lib.get(), u"Note", note, u"", sizeof note), 1);
            EXPECT_EQ(std::u16string(note), u"x");
            EXPECT_TRUE(RegReadValue(RegUserRoot(), lists.c_str(), REG_DWORD, u"count", &count, sizeof count));
            EXPECT_EQ(count, seven);
            EXPECT_FALSE(KeyExists(Profile()));
            EXPECT_FALSE(KeyExists(lists));
            if (innerCommits) {
              // Succeeds although nothing is stored yet; the outer batch still decides.
              EXPECT_TRUE(inner.Commit());
            }
          }
          if (outerCommits) {
            // An inner batch that ended without its commit spoils the whole, so the outer commit
            // reports failure and the outer batch's own write is dropped as well.
            EXPECT_EQ(outer.Commit(), innerCommits);
          }
        }
        EXPECT_EQ(RegWriteBatch::Current(), nullptr);
        // Of the four combinations of commits only the one with both leaves keys, and the two keys
        // share one fate whichever kind was outside.
        EXPECT_EQ(KeyExists(Profile()), innerCommits && outerCommits);
        EXPECT_EQ(KeyExists(lists), innerCommits && outerCommits);
      }
    }
  }
}

}  // namespace
