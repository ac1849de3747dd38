// The settings library: the first opening with its identity and preset
// placeholders, saving, replacing, arranging, importing and recalling
// entries, and the limits of the index.
#include "ui/storage/usetlibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/pagelist.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetreg.h"
#include "ui/storage/usettext.h"
#include "uset_fixture.h"
#include "win/platui.h"

namespace {

using zttest::ReadRawFile;
using zttest::WriteRawFile;

constexpr const char16_t* kFolder = u"C:\\Lib";

struct Library {
  UsetLibrary* lib;
  explicit Library(UsetLibrary* l) : lib(l) {}
  ~Library() { UsetLibClose(lib); }
  UsetLibrary* operator->() const { return lib; }
};

class UsetLibraryTest : public zttest::UsetTest {
 protected:
  void SetUp() override {
    UsetTest::SetUp();
    if (HasFatalFailure()) return;
    PlatUiReset();
    ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr));
  }

  // Saves the current settings as entry `name`, as the Save dialog does.
  int Save(const char16_t* name, const char16_t* comment = u"") {
    Library lib(UsetLibOpenNoLoad(nullptr, ctx));
    if (!lib.lib) return -1;
    UiContext* preview = UsetLibMakePreview(lib.lib, ctx);
    int ok = UsetLibAddEntry(lib.lib, preview, kFolder, name, comment);
    if (ok) UsetLibSaveIndex(lib.lib);
    UsetLibFreePreview(lib.lib, preview);
    return ok;
  }
  std::vector<std::u16string> Names(UsetLibrary* lib) {
    std::vector<std::u16string> names;
    for (uint32_t p = 0; p < lib->count; ++p) names.push_back(UsetLibEntryAt(lib, static_cast<int>(p))->displayName);
    return names;
  }
  std::u16string Profile() {
    UsetLibrary lib{};
    lib.settings = ctx;
    UsetRegBuildKeyPaths(&lib);
    return lib.profileKey;
  }
  // A file with the library sections and the given extra text.
  void WriteEntryFile(const std::u16string& path, const std::string& name, const std::string& attributes) {
    WriteRawFile(path.c_str(), "[ZD_SETTING LIBRARY NAME]\r\nname=*" + name +
                                   "*\r\n[ZD_SETTING LIBRARY DRIVERINFO]\r\nmanufacture=VARDEN TRUSELO\r\n"
                                   "product=VARDEN TRUSELO QUILM Driver\r\nsystem=MS Windows NT/2000/XP\r\n"
                                   "model=VARDEN TRUSELO ZD-735\r\nversion=03.00\r\nusetversion=1\r\n" +
                                   attributes + "[ZD_SETTING LIBRARY UIPARAM]\r\nCopies=2\r\n");
  }
};

TEST_F(UsetLibraryTest, FirstOpeningWritesIdentityAndPresets) {
  // The preset files exist for 0, 1 and 3 only.
  for (int i : {0, 1, 3}) {
    std::u16string path = std::u16string(ctx->driverDir) + u"\\ZT735s0" + char16_t(u'0' + i) + u".pvx";
    WriteEntryFile(path, "Preset " + std::to_string(i), "attributes=0\r\n");
  }
  {
    Library lib(UsetLibOpenLoad(nullptr, ctx));
    ASSERT_NE(lib.lib, nullptr);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Preset 0", u"Preset 1", u"Preset 3"}));
    EXPECT_EQ(UsetLibEntryAt(lib.lib, 0)->fileType, USETFILE_PLACEHOLDER);
    // A preset cannot be removed.
    EXPECT_EQ(UsetLibArrangeEntry(lib.lib, 0, USETARRANGE_REMOVE), 0);
  }
  std::string dump;
  zttest::DumpKey(Profile(), "", &dump);
  for (const char* line : {"\"Manufacture\"", "\"UsetVersion\" = dword:1", "\"DrvVersion\" = dword:768"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  EXPECT_NE(dump.find("[Locate Info\\Count]\n  \"count\" = dword:3"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Name\" = sz(18):\"ZT735s03\""), std::string::npos) << dump;
  EXPECT_EQ(PlatUiMessageBoxCount(), 1u);  // the warning of the removal refused
}

TEST_F(UsetLibraryTest, WithoutPresetsTheLibraryOpensEmpty) {
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  ASSERT_NE(lib.lib, nullptr);
  EXPECT_EQ(lib->count, 0u);
  UsetLibrary probe{};
  probe.settings = ctx;
  UsetRegBuildKeyPaths(&probe);
  WCHAR product[kUsetIdentityUnits];
  WCHAR t[4][kUsetIdentityUnits];
  DWORD number = 0, layout = 0;
  ASSERT_EQ(UsetRegReadDriverInfo(&probe, t[0], product, t[1], t[2], t[3], &number, &layout), 1);
  EXPECT_EQ(std::u16string(product), u"VARDEN TRUSELO QUILM Driver");
  EXPECT_EQ(std::u16string(t[3]), u"03.00");
}

TEST_F(UsetLibraryTest, SaveReplaceFullLibraryAndRecall) {
  ctx->Copies.current = 3;
  ASSERT_EQ(Save(u"Three", u"three copies"), 1);
  ctx->Copies.current = 4;
  ASSERT_EQ(Save(u"Four"), 1);
  std::string file = ReadRawFile(u"C:\\Lib\\Three.pvx");
  EXPECT_NE(file.find("name=*Three*"), std::string::npos);
  EXPECT_NE(file.find("0=*three copies*"), std::string::npos);
  EXPECT_NE(file.find("Copies=3\r\n"), std::string::npos);
  EXPECT_NE(file.find("Password_Check=0\r\n"), std::string::npos);  // reset by the save warning

  // Saving "Three" again replaces it at its place.
  ctx->Copies.current = 9;
  ASSERT_EQ(Save(u"Three"), 1);
  {
    Library lib(UsetLibOpenLoad(nullptr, ctx));
    ASSERT_NE(lib.lib, nullptr);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Three", u"Four"}));
    EXPECT_EQ(UsetLibEntryAt(lib.lib, 0)->settings->Copies.current, 9);
    // Recall into a fresh settings object.
    UiContext* target = NewContext();
    UsetRecallItems* items = UsetRecallItemsNew();
    ASSERT_EQ(UsetRecallItemsSet(items, 0, 1), 1);
    EXPECT_EQ(UsetRecallMask(items), 0x01u | 0x02 | 0x04 | 0x08 | 0x20 | 0x40);
    EXPECT_EQ(UsetLibApplyEntry(lib.lib, 1, target, items), 1);
    EXPECT_EQ(target->Copies.current, 4);
    UsetRecallItemsFree(items);
    UiContextDestroy(&target);
    // Moving the first entry up or the last down is refused.
    EXPECT_EQ(UsetLibArrangeEntry(lib.lib, 0, USETARRANGE_UP), 0);
    EXPECT_EQ(UsetLibArrangeEntry(lib.lib, 1, USETARRANGE_DOWN), 0);
    EXPECT_EQ(UsetLibArrangeEntry(lib.lib, 1, USETARRANGE_UP), 1);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Four", u"Three"}));
    // Removing leaves the file on disk.
    EXPECT_EQ(UsetLibArrangeEntry(lib.lib, 0, USETARRANGE_REMOVE), 1);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Three"}));
    UsetLibSaveIndex(lib.lib);
  }
  EXPECT_NE(ReadRawFile(u"C:\\Lib\\Four.pvx"), "<missing>");

  // Up to 25 entries; the 26th is refused without a message. The index gets
  // 24 more copies of the saved file.
  std::string bytes = ReadRawFile(u"C:\\Lib\\Three.pvx");
  UsetLibrary probe{};
  probe.settings = ctx;
  UsetRegBuildKeyPaths(&probe);
  for (int i = 1; i < 25; ++i) {
    std::string name = "E" + std::to_string(i);
    std::u16string wide(name.begin(), name.end());
    std::string copy = bytes;
    copy.replace(copy.find("name=*Three*"), 12, "name=*" + name + "*");
    WriteRawFile((u"C:\\Lib\\" + wide + u".pvx").c_str(), copy);
    ASSERT_EQ(UsetRegWriteTurn(&probe, i, static_cast<uint16_t>(i)), 1);
    ASSERT_EQ(UsetRegWriteFileInfo(&probe, i, kFolder, wide.c_str(), u"pvx", 1), 1);
  }
  ASSERT_EQ(UsetRegWriteCount(&probe, 25), 1);
  {
    Library lib(UsetLibOpenNoLoad(nullptr, ctx));
    ASSERT_EQ(lib->count, 25u);
  }
  UINT boxes = PlatUiMessageBoxCount();
  EXPECT_EQ(Save(u"Late"), 0);
  EXPECT_EQ(PlatUiMessageBoxCount(), boxes);
  EXPECT_EQ(ReadRawFile(u"C:\\Lib\\Late.pvx"), "<missing>");
}

// The chapter and cover-insertion pages of an entry come with it into a
// settings object that holds pages of its own: the recall of each group of
// items and of the whole entry alike.
TEST_F(UsetLibraryTest, ARecallBringsTheEntrysPagesInPlaceOfTheTargets) {
  auto putPages = [](UiContext* c, int slot, std::vector<int16_t> pages) {
    PageBlockSet(&c->pagenumStr, static_cast<int>(pages.size()), slot, pages.data());
  };
  auto pagesOf = [](UiContext* c, int slot) {
    uint8_t n = 0;
    int16_t got[kPageListMaxPages] = {};
    PageBlockGet(&c->pagenumStr, slot, &n, got);
    return std::vector<int16_t>(got, got + n);
  };
  putPages(ctx, PAGELIST_CHAPTERS, {3, 7});
  putPages(ctx, PAGELIST_COVER_INSERTS, {2});
  ASSERT_EQ(Save(u"Chapters"), 1);
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  ASSERT_NE(lib.lib, nullptr);
  for (int whole : {0, 1}) {
    SCOPED_TRACE(whole);
    UiContext* target = NewContext();
    putPages(target, PAGELIST_CHAPTERS, {5});
    putPages(target, PAGELIST_COVER_INSERTS, {4, 6});
    UsetRecallItems* items = UsetRecallItemsNew();
    ASSERT_EQ(UsetRecallItemsSet(items, 0, whole), 1);
    EXPECT_EQ(UsetLibApplyEntry(lib.lib, 0, target, items), 1);
    EXPECT_EQ(pagesOf(target, PAGELIST_CHAPTERS), (std::vector<int16_t>{3, 7}));
    EXPECT_EQ(pagesOf(target, PAGELIST_COVER_INSERTS), (std::vector<int16_t>{2}));
    UsetRecallItemsFree(items);
    UiContextDestroy(&target);
  }
}

// A position the count no longer reaches keeps no "Turn" value; with the
// last entry gone the "Turn" key goes too.
TEST_F(UsetLibraryTest, RemovedPositionsLeaveNoTurnBehind) {
  for (const char16_t* name : {u"A", u"B", u"C"}) ASSERT_EQ(Save(name), 1);
  auto removeFirst = [&] {
    Library lib(UsetLibOpenLoad(nullptr, ctx));
    ASSERT_EQ(UsetLibArrangeEntry(lib.lib, 0, USETARRANGE_REMOVE), 1);
    EXPECT_EQ(UsetLibSaveIndex(lib.lib), 1);
  };
  auto dump = [&] {
    std::string text;
    zttest::DumpKey(Profile(), "", &text);
    return text;
  };
  removeFirst();
  std::string text = dump();
  EXPECT_NE(text.find("\"count\" = dword:2"), std::string::npos) << text;
  EXPECT_NE(text.find("\"1\" = dword:"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"2\" = dword:"), std::string::npos) << text;
  removeFirst();
  removeFirst();
  text = dump();
  EXPECT_NE(text.find("\"count\" = dword:0"), std::string::npos) << text;
  EXPECT_EQ(text.find("Turn"), std::string::npos) << text;
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  EXPECT_EQ(lib->count, 0u);
}

TEST_F(UsetLibraryTest, ImportRefusesDamagedFilesAndKeepsTheLibrary) {
  ASSERT_EQ(Save(u"Kept"), 1);
  WriteRawFile(u"C:\\Lib\\Broken.pvx", "[ZD_SETTING LIBRARY NAME]\r\nname=*Broken*\r\n");
  WriteEntryFile(u"C:\\Lib\\Preset.pvx", "Preset", "attributes=0\r\n");
  WriteEntryFile(u"C:\\Lib\\Other.pvx", "Other", "");
  std::string before;
  zttest::DumpKey(Profile(), "", &before);
  {
    Library lib(UsetLibOpenLoad(nullptr, ctx));
    ASSERT_NE(lib.lib, nullptr);
    PlatUiReset();
    EXPECT_EQ(UsetLibImportFile(lib.lib, kFolder, u"Broken", u"pvx"), 0);
    EXPECT_EQ(UsetLibImportFile(lib.lib, kFolder, u"Preset", u"pvx"), 0);
    EXPECT_EQ(UsetLibImportFile(lib.lib, kFolder, u"kept", u"pvx"), 0);  // the name is in the library
    ASSERT_EQ(PlatUiMessageBoxCount(), 3u);
    PLATUI_MSGBOX box{};
    ASSERT_TRUE(PlatUiMessageBox(0, &box));
    EXPECT_EQ(std::u16string(box.text), StrGet(25706));
    ASSERT_TRUE(PlatUiMessageBox(1, &box));
    EXPECT_EQ(std::u16string(box.text), StrGet(25707));
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Kept"}));
    UsetLibSaveIndex(lib.lib);
  }
  std::string after;
  zttest::DumpKey(Profile(), "", &after);
  EXPECT_EQ(after, before);
  {
    Library lib(UsetLibOpenLoad(nullptr, ctx));
    EXPECT_EQ(UsetLibImportFile(lib.lib, kFolder, u"Other", u"pvx"), 1);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"Kept", u"Other"}));
  }
}

TEST_F(UsetLibraryTest, DamagedIndexCountsAndEntries) {
  ASSERT_EQ(Save(u"One"), 1);
  // A stored count above 25 is cut, not a library blocked for good; an entry
  // whose file is gone drops out and the index is written without it.
  UsetLibrary probe{};
  probe.settings = ctx;
  UsetRegBuildKeyPaths(&probe);
  ASSERT_EQ(UsetRegWriteCount(&probe, 400), 1);
  ASSERT_EQ(UsetRegWriteTurn(&probe, 1, 7), 1);
  ASSERT_EQ(UsetRegWriteFileInfo(&probe, 7, kFolder, u"Gone", u"pvx", 1), 1);
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  ASSERT_NE(lib.lib, nullptr);
  EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"One"}));
  EXPECT_EQ(UsetRegReadCount(&probe), 1u);
  EXPECT_TRUE(lib->indexDamage & USETINDEX_COUNT);
  EXPECT_EQ(lib->leftOut[7], USETLEFT_MISSING) << "an entry left out is named";
}

// A value of the index written as it stands, of any type and size.
void SetRawValue(const std::u16string& key, const char16_t* name, DWORD type, const void* bytes, DWORD size) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
  RegCloseKey(k);
}
void SetRawText(const std::u16string& key, const char16_t* name, const std::u16string& text, DWORD extraBytes = 0) {
  SetRawValue(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)) + extraBytes);
}

// A damaged count hides no entry: the index is rebuilt from its records,
// said to be damaged, and the next save keeps every entry.
TEST_F(UsetLibraryTest, ADamagedCountIsRebuiltFromTheRecords) {
  const std::u16string count = Profile() + u"\\Locate Info\\Count";
  const uint16_t two = 2;
  struct Case {
    const char* what;
    DWORD type;
    const void* bytes;
    DWORD size;
  } cases[] = {
      {"text", REG_SZ, u"2", 4},
      {"two bytes", REG_DWORD, &two, 2},
      {"binary", REG_BINARY, &two, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Save(u"e1"), 1);
    ASSERT_EQ(Save(u"e2"), 1);
    SetRawValue(count, u"count", c.type, c.bytes, c.size);
    {
      Library lib(UsetLibOpenNoLoad(nullptr, ctx));
      ASSERT_NE(lib.lib, nullptr);
      EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"e1", u"e2"}));
      EXPECT_EQ(lib->indexDamage & USETINDEX_COUNT, USETINDEX_COUNT);
    }
    ASSERT_EQ(Save(u"n1"), 1);
    Library lib(UsetLibOpenNoLoad(nullptr, ctx));
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"e1", u"e2", u"n1"}));
    EXPECT_EQ(lib->indexDamage, 0) << "the index was written whole again";
    for (int p = 2; p >= 0; --p) ASSERT_EQ(UsetLibArrangeEntry(lib.lib, p, USETARRANGE_REMOVE), 1);
    UsetLibSaveIndex(lib.lib);
  }
}

// A record that names no file of the machine's drive C: is left out, and
// why is noted; every other entry stays.
TEST_F(UsetLibraryTest, RecordsThatNameNoFileAreLeftOutAndNamed) {
  const std::u16string record = Profile() + u"\\Locate Info\\File Info 01";
  const std::u16string lone = std::u16string(u"e") + char16_t(0xD800);
  struct Case {
    const char* what;
    const char16_t* value;
    std::u16string text;
    DWORD extraBytes;
    uint8_t why;
  } cases[] = {
      {"an odd number of bytes", u"Name", u"e2", 1, USETLEFT_NAME},
      {"a lone surrogate", u"Name", lone, 0, USETLEFT_NAME},
      {"5,000 characters", u"Name", std::u16string(5000, u'n'), 0, USETLEFT_NAME},
      {"an empty name", u"Name", u"", 0, USETLEFT_NAME},
      {"a folder that climbs out", u"Path", u"C:\\..\\..\\..\\etc", 0, USETLEFT_OUTSIDE},
      {"the host's drive", u"Path", u"Z:\\tmp", 0, USETLEFT_OUTSIDE},
      {"the file of the entry before it", u"Name", u"e1", 0, USETLEFT_SAME_FILE},
      {"a file that is not there", u"Name", u"gone", 0, USETLEFT_MISSING},
      {"a text after the end", u"Extent", std::u16string(u"pvx") + u'\0' + u"x", 0, USETLEFT_EXTENT},
  };
  ASSERT_EQ(Save(u"e1"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Save(u"e2"), 1);
    ASSERT_EQ(Save(u"e3"), 1);
    SetRawText(record, c.value, c.text, c.extraBytes);
    Library lib(UsetLibOpenNoLoad(nullptr, ctx));
    ASSERT_NE(lib.lib, nullptr);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"e1", u"e3"}));
    EXPECT_EQ(lib->leftOut[1], c.why);
    EXPECT_EQ(lib->indexDamage, 0) << "the index itself was whole";
    // The next case saves e2 and e3 anew.
    ASSERT_EQ(UsetLibArrangeEntry(lib.lib, 1, USETARRANGE_REMOVE), 1);
    UsetLibSaveIndex(lib.lib);
  }
}

// One name finds one entry. Of entries whose files carry one name, the one
// whose file is so named keeps it, though shown later; another is shown
// under its file's name, or left out when that is taken too. A library
// opened with its entries' settings writes that name into the file, so
// that it stays when the other entry's name changes; one opened without
// them leaves the file as it was.
TEST_F(UsetLibraryTest, OneNameFindsOneEntry) {
  ASSERT_EQ(Save(u"e1"), 1);
  ASSERT_EQ(Save(u"e2"), 1);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Lib2", nullptr));
  WriteEntryFile(u"C:\\Lib\\x.pvx", "e1", "");
  WriteEntryFile(u"C:\\Lib2\\e1.pvx", "e1", "");
  UsetLibrary probe{};
  probe.settings = ctx;
  UsetRegBuildKeyPaths(&probe);
  ASSERT_EQ(UsetRegWriteFileInfo(&probe, 2, kFolder, u"x", u"pvx", USETFILE_USABLE), 1);
  ASSERT_EQ(UsetRegWriteFileInfo(&probe, 3, u"C:\\Lib2", u"e1", u"pvx", USETFILE_USABLE), 1);
  for (int p = 0; p < 4; ++p) ASSERT_EQ(UsetRegWriteTurn(&probe, p, static_cast<uint16_t>(p == 3 ? 3 : (p + 2) % 3)), 1);
  ASSERT_EQ(UsetRegWriteCount(&probe, 4), 1);
  // Without settings, with them, and once more: x's record stays slot 2
  // until the first opening writes the index compacted (slot 0).
  const uint8_t told[] = {USETLEFT_FILE_NAME, USETLEFT_FILE_NAME_KEPT, USETLEFT_NONE};
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    Library lib(opening == 0 ? UsetLibOpenNoLoad(nullptr, ctx) : UsetLibOpenLoad(nullptr, ctx));
    ASSERT_NE(lib.lib, nullptr);
    EXPECT_EQ(Names(lib.lib), (std::vector<std::u16string>{u"x", u"e1", u"e2"}));
    EXPECT_EQ(std::u16string(UsetLibEntryAt(lib.lib, 1)->folder), kFolder);
    EXPECT_EQ(lib->leftOut[opening == 0 ? 2 : 0], told[opening]);
    EXPECT_EQ(lib->leftOut[3], opening == 0 ? USETLEFT_SAME_NAME : USETLEFT_NONE) << "left out of the index";
    EXPECT_EQ(lib->indexSaveError, 0u);
    if (opening == 0) {
      EXPECT_EQ(ReadRawFile(u"C:\\Lib\\x.pvx").find("name=*e1*"), 27u) << "the file stays as it was";
    }
  }
  EXPECT_NE(ReadRawFile(u"C:\\Lib\\x.pvx").find("name=*x*"), std::string::npos);
}

TEST_F(UsetLibraryTest, RenameWritesTheNewFileAndDropsTheOld) {
  ASSERT_EQ(Save(u"Old"), 1);
  ASSERT_EQ(Save(u"Other"), 1);
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  ASSERT_NE(lib.lib, nullptr);
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"other"), 0);  // another entry's file name
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"Old"), 1);    // unchanged
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"New"), 1);
  EXPECT_EQ(ReadRawFile(u"C:\\Lib\\Old.pvx"), "<missing>");
  EXPECT_NE(ReadRawFile(u"C:\\Lib\\New.pvx").find("name=*New*"), std::string::npos);
  // The index names the new file before the old one goes, not only at the
  // next save of the index.
  WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
  ASSERT_EQ(UsetRegReadFileInfo(lib.lib, lib->order[0], folder, name, ext), 1);
  EXPECT_EQ(std::u16string(name), u"New");
  EXPECT_EQ(UsetLibSetComment(lib.lib, 0, u"note"), 1);
  EXPECT_EQ(UsetLibEntryAt(lib.lib, 0)->state, USETENTRY_CHANGED);
}

TEST_F(UsetLibraryTest, EntryNamesAreFileNames) {
  const std::u16string forty(40, u'a');
  struct Case {
    std::u16string name;
    UsetNameFault fault;
  } cases[] = {
      {u"Weekly report", USETNAME_OK},  {forty, USETNAME_OK},          {u"my.settings", USETNAME_OK},
      {u"CONSOLE", USETNAME_OK},        {u"COM10", USETNAME_OK},       {u"", USETNAME_EMPTY},
      {forty + u"b", USETNAME_TOO_LONG}, {u"a\\b", USETNAME_RESERVED_CHAR}, {u"../x", USETNAME_RESERVED_CHAR},
      {u"a:b", USETNAME_RESERVED_CHAR}, {u"a*b", USETNAME_RESERVED_CHAR}, {u"a?b", USETNAME_RESERVED_CHAR},
      {u"a\"b", USETNAME_RESERVED_CHAR}, {u"x<y", USETNAME_RESERVED_CHAR}, {u"x>y", USETNAME_RESERVED_CHAR},
      {u"a|b", USETNAME_RESERVED_CHAR}, {u"a\tb", USETNAME_CONTROL_CHAR}, {u"a\x7f", USETNAME_CONTROL_CHAR},
      {u"x.", USETNAME_TRAILING},       {u"x ", USETNAME_TRAILING},    {u"..", USETNAME_TRAILING},
      {u"CON", USETNAME_DEVICE},        {u"nul", USETNAME_DEVICE},     {u"Com1", USETNAME_DEVICE},
      {u"LPT9", USETNAME_DEVICE},       {u"aux.txt", USETNAME_DEVICE}, {u"prn .x", USETNAME_DEVICE},
      {u"COM0", USETNAME_DEVICE},       {u"conin$", USETNAME_DEVICE},  {u"LPT\u00B9", USETNAME_DEVICE},
      // The file keeps the display name in the system's code page (932).
      {u"\u65E5\u672C\uFF71", USETNAME_OK}, {u"na\u00EFve\u65E5\u672C", USETNAME_CODEPAGE},
      {u"\U0001F600", USETNAME_CODEPAGE},
  };
  for (const Case& c : cases) EXPECT_EQ(UsetLibCheckName(c.name.c_str()), c.fault) << plat::ToUtf8(c.name);
  // Saving under such a name is refused before anything is written.
  PlatUiReset();
  EXPECT_EQ(Save(u"a:b"), 0);
  EXPECT_EQ(Save((forty + u"b").c_str()), 0);
  EXPECT_EQ(PlatUiMessageBoxCount(), 2u);
  Library lib(UsetLibOpenNoLoad(nullptr, ctx));
  EXPECT_EQ(lib->count, 0u);
}

TEST_F(UsetLibraryTest, ARenameThatFailsChangesNothing) {
  ASSERT_EQ(Save(u"Old", u"kept"), 1);
  WriteRawFile(u"C:\\Lib\\Stray.pvx", "someone's file");
  const std::string old = ReadRawFile(u"C:\\Lib\\Old.pvx");
  auto unchanged = [&](UsetLibrary* lib, const char* why) {
    UsetEntry* e = UsetLibEntryAt(lib, 0);
    EXPECT_EQ(std::u16string(e->displayName), u"Old") << why;
    EXPECT_EQ(std::u16string(e->name), u"Old") << why;
    EXPECT_EQ(std::u16string(e->prevName), u"Old") << why;
    EXPECT_EQ(ReadRawFile(u"C:\\Lib\\Old.pvx"), old) << why;
    EXPECT_EQ(ReadRawFile(u"C:\\Lib\\New.pvx"), "<missing>") << why;
    EXPECT_EQ(ReadRawFile(u"C:\\Lib\\Stray.pvx"), "someone's file") << why;
    WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
    ASSERT_EQ(UsetRegReadFileInfo(lib, lib->order[0], folder, name, ext), 1);
    EXPECT_EQ(std::u16string(name), u"Old") << why;
  };
  {
    // Without its own settings loaded an entry's file cannot be written.
    Library lib(UsetLibOpenNoLoad(nullptr, ctx));
    EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"New"), 0);
    unchanged(lib.lib, "no settings");
  }
  Library lib(UsetLibOpenLoad(nullptr, ctx));
  ASSERT_NE(lib.lib, nullptr);
  PlatUiReset();
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"a/b"), 0);
  unchanged(lib.lib, "no file name");
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"stray"), 0);
  unchanged(lib.lib, "a file of the folder");
  // The old file cannot go: the new one goes again, the index and the entry
  // are as they were.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Lib\\Old.pvx", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"New"), 0);
  unchanged(lib.lib, "the old file stays");
  EXPECT_EQ(UsetLibEntryAt(lib.lib, 0)->state, USETENTRY_CLEAN);
  ASSERT_EQ(PlatUiMessageBoxCount(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    PLATUI_MSGBOX box{};
    ASSERT_TRUE(PlatUiMessageBox(i, &box));
    EXPECT_EQ(std::u16string(box.text), StrGet(25704));
  }
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Lib\\Old.pvx", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(UsetLibRenameEntry(lib.lib, 0, u"New"), 1);
  EXPECT_NE(ReadRawFile(u"C:\\Lib\\New.pvx").find("0=*kept*"), std::string::npos);
}

}  // namespace
