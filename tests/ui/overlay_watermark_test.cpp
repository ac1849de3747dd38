// The form-overlay settings and the watermark list on their own: stored
// prompt numbering, bounded overlay names, the factory watermarks, the
// editor's working watermark and refusals on missing blocks.
#include <gtest/gtest.h>

#include <string>

#include "list_fixture.h"
#include "ui/storage/listpattern.h"

namespace {

using zttest::KeyExists;
using zttest::PrinterKey;

// Exercises the form-overlay table and the watermark table through their create, defaults,
// registry write, registry read, field lookup and free calls. Most tests fill a table or the
// printer's registry keys by hand, then read back into a freshly created table, so that what they
// see came from storage and not from memory. The fixture supplies the printer name and the schema
// slices that tie each table to its keys. Calls that take factory texts run between StrDllLoad and
// StrDllUnload, and expected strings are copied out before the unload.
constexpr char16_t kGothic[] = u"ＭＳ Ｐゴシック";

class OverlayWatermarkTest : public zttest::ListTest {
 protected:
  // Slices are picked by position in set.list, 1 for the forms and 2 for the watermarks, so
  // reordering that list would point these tests at the wrong schema.
  const SchemaSlice* FormSlice() { return &set.list[1]; }
  const SchemaSlice* WmSlice() { return &set.list[2]; }
  // The byte count includes the terminator: "stray" is five units, so 12 bytes are written. A
  // failed ASSERT returns from this helper only, and the calling test carries on.
  void PutText(const std::u16string& path, LPCWSTR name, const std::u16string& text) {
    ASSERT_TRUE(RegWriteValue(HKEY_CURRENT_USER, path.c_str(), REG_SZ, name, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))));
  }
  void PutDword(const std::u16string& path, LPCWSTR name, DWORD v) {
    ASSERT_TRUE(RegWriteValue(HKEY_CURRENT_USER, path.c_str(), REG_DWORD, name, &v, sizeof v));
  }
};

TEST_F(OverlayWatermarkTest, PromptRecordsReadOnlyTheirOwnStoredNumbers) {
  StrDllLoad();  // the factory texts come from the resource module the caller holds
  std::u16string message0 = StrGet(29543);
  std::u16string caption2 = StrGet(29542);
  // The result is kept and asserted after the unload, because a fatal assertion in between would
  // leave the test with the resource module still loaded.
  int written = FormListWriteDefaults(FormSlice(), printerName);
  StrDllUnload();
  ASSERT_EQ(written, 1);
  std::u16string overlays = PrinterKey(printerName, u"Form", u"Overlays");
  // Record 0 has no stored caption: a value numbered 1 is not its caption.
  PutText(overlays, u"Caption1", u"stray");
  // Stored prompt numbers start at 1 while the array starts at 0, so Caption2 lands in texts[1]
  // and Style3 in texts[2].
  PutText(overlays, u"Caption2", u"Print with the form?");
  PutDword(overlays, u"Style3", 36);

  FormListTable* t = FormListCreate();
  ASSERT_NE(t, nullptr);
  // Marks record 0 before the read: the marker survives only if the read leaves a caption without
  // a stored value alone, and the stray Caption1 would replace it if it were taken.
  CopyText16(t->texts[0].Caption, kFormTextUnits, u"kept");
  ASSERT_EQ(FormListRegRead(t, FormSlice(), printerName), 1);
  EXPECT_EQ(std::u16string(t->texts[0].Caption), u"kept");
  EXPECT_EQ(std::u16string(t->texts[1].Caption), u"Print with the form?");
  EXPECT_EQ(t->texts[2].Style, 36u);
  EXPECT_EQ(t->texts[0].Style, 4132u);
  EXPECT_FALSE(message0.empty());
  EXPECT_EQ(std::u16string(t->texts[0].Message), message0);
  EXPECT_EQ(std::u16string(t->texts[2].Caption), caption2);
  EXPECT_EQ(t->FormListNum, 0);
  FormListFree(&t);
  EXPECT_EQ(t, nullptr);
}

// The write stores only the first FormListNum names, and the read caps a stored count at the size
// of the name block.
TEST_F(OverlayWatermarkTest, OverlayNamesFollowTheCountWithinTheNameBlock) {
  FormListTable* t = FormListCreate();
  ASSERT_NE(t, nullptr);
  t->FormListNum = 2;
  CopyText16(t->names[0], kFormNameUnits, u"C:\\forms\\a.qmr");
  CopyText16(t->names[1], kFormNameUnits, u"C:\\forms\\b.qmr");
  // Lies past the count of 2, so no value "2" may appear in the key.
  CopyText16(t->names[2], kFormNameUnits, u"C:\\forms\\unused.qmr");
  CopyText16(t->PrintFileName, kFormNameUnits, u"C:\\forms\\b.qmr");
  ASSERT_EQ(FormListRegWrite(t, FormSlice(), printerName), 1);
  FormListFree(&t);

  std::u16string names = PrinterKey(printerName, u"Form", u"Overlay File");
  WCHAR buf[kFormNameUnits] = {};
  EXPECT_TRUE(RegReadValue(HKEY_CURRENT_USER, names.c_str(), REG_SZ, u"1", buf, sizeof buf));
  EXPECT_EQ(std::u16string(buf), u"C:\\forms\\b.qmr");
  EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, names.c_str(), REG_SZ, u"2", buf, sizeof buf));

  // A damaged count far above the block reads the 100 names and no more.
  PutDword(names, u"FormListNum", 150);
  // Overlay file values are numbered from 0, unlike the prompts: "99" fills the last slot,
  // names[99], and "100" would be the first one outside the block.
  PutText(names, u"99", u"C:\\forms\\last.qmr");
  PutText(names, u"100", u"C:\\forms\\beyond.qmr");
  FormListTable* back = FormListCreate();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(FormListRegRead(back, FormSlice(), printerName), 1);
  EXPECT_EQ(back->FormListNum, kFormNames);
  EXPECT_EQ(std::u16string(back->names[0]), u"C:\\forms\\a.qmr");
  EXPECT_EQ(std::u16string(back->names[99]), u"C:\\forms\\last.qmr");
  EXPECT_EQ(std::u16string(back->PrintFileName), u"C:\\forms\\b.qmr");
  EXPECT_EQ(FormListRegWrite(back, FormSlice(), printerName), 1);
  FormListFree(&back);
}

TEST_F(OverlayWatermarkTest, FactoryWatermarksLeaveLaterEntriesAndTheWorkWatermarkIsNeverStored) {
  WmListTable* t = WmListCreate();
  ASSERT_NE(t, nullptr);
  // A new list's working watermark is empty with the factory look.
  const WmItem& w = *t->work;
  EXPECT_EQ(w.text.Str(), u"");
  EXPECT_EQ(w.font.Str(), kGothic);
  // The signed angle is cast so that all seven numbers fit one vector; they compare in the order
  // listed, giving size 72 and color 126.
  EXPECT_EQ((std::vector<uint32_t>{w.style, w.size, static_cast<uint32_t>(int32_t{w.angle}), w.selectColor, w.color,
                                   w.centerX, w.centerY}),
            (std::vector<uint32_t>{1, 72, 0, 0, 126, 0, 0}));

  // A count of 21 makes entry 20 part of the list before the defaults are set. Afterwards the
  // count drops to the factory number, yet the text of entry 20 stays in memory.
  t->count = 21;
  t->entries[20].text.Set(u"mine");
  StrDllLoad();
  ASSERT_EQ(WmListSetDefaults(t), 1);
  std::u16string first = StrGet(30002), last = StrGet(30016);
  StrDllUnload();
  EXPECT_EQ(t->count, kWmFactoryEntries);
  EXPECT_EQ(t->entries[0].text.Str(), u"");
  // Entry 0 has an empty text, so the factory strings start one entry later: 30002 goes to entry 1
  // and 30016 to entry 15.
  EXPECT_EQ(t->entries[1].text.Str(), first);
  EXPECT_EQ(t->entries[15].text.Str(), last);
  EXPECT_EQ(t->entries[15].font.Str(), kGothic);
  EXPECT_EQ(t->entries[20].text.Str(), u"mine");

  // Changes the working watermark only in this table; the table read back must still show the
  // factory size of 72.
  t->work->size = 99;
  t->entries[3].angle = -450;
  ASSERT_EQ(WmListRegWrite(t, WmSlice(), printerName), 1);
  EXPECT_TRUE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData15")));
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData16")));
  WmListTable* back = WmListCreate();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(WmListRegRead(back, WmSlice(), printerName), 1);
  EXPECT_EQ(back->count, kWmFactoryEntries);
  // Compares whole records byte for byte, so anything left behind a shorter text would count as a
  // difference too.
  EXPECT_EQ(std::memcmp(back->entries, t->entries, kWmFactoryEntries * sizeof(WmItem)), 0);
  EXPECT_EQ(back->entries[20].text.Str(), u"");
  EXPECT_EQ(back->work->size, 72u);
  // The signed angle comes out of the typed copy as it went in.
  int32_t angle = 0;
  uint32_t cell = sizeof angle;
  // Returns 0 on success and -1 on refusal, unlike the list calls here that return 1 and 0. The
  // index 3 selects the entry whose angle was set above.
  EXPECT_EQ(WmListGetValue(23, &angle, &cell, FT_U32A, 3, nullptr, nullptr, nullptr, back), 0);
  EXPECT_EQ(angle, -450);
  WmListFree(&back);
  WmListFree(&t);
}

// Lookups hand out a pointer into the table itself, so a wrong index must be refused before an
// address is formed.
TEST_F(OverlayWatermarkTest, MissingBlocksAndIndexesOutsideTheListsAreRefused) {
  FormListTable* f = FormListCreate();
  WmListTable* w = WmListCreate();
  ASSERT_TRUE(f && w);
  uint8_t* addr = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  struct Case {
    uint16_t item;
    int k, r;
    int found;
  };
  // Item 10 is indexed by k, from 0 to 99, and item 6 by r, from 0 to 2; each is tried at its last
  // valid index and one past it.
  for (const Case& c : {Case{10, 99, 0, 1}, Case{10, 100, 0, 0}, Case{10, -1, 0, 0}, Case{6, 0, 2, 1},
                        Case{6, 0, 3, 0}, Case{5, 0, -1, 0}, Case{2, 0, 0, 0}, Case{11, 0, 0, 0}})
    EXPECT_EQ(FormListGetField(c.item, c.k, c.r, &addr, &size, &type, f), c.found) << c.item << " " << c.k << " " << c.r;
  ASSERT_EQ(FormListGetField(7, 0, 1, &addr, &size, &type, f), 1);
  EXPECT_EQ(addr, reinterpret_cast<uint8_t*>(&f->texts[1].Style));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, FT_U32);
  for (uint16_t item : {uint16_t{10}, uint16_t{14}, uint16_t{16}, uint16_t{98}, uint16_t{100}})
    EXPECT_EQ(WmListGetField(item, 0, &addr, &size, &type, w), 0) << item;
  ASSERT_EQ(WmListGetField(99, 50, &addr, &size, &type, w), 1);
  EXPECT_EQ(addr, reinterpret_cast<uint8_t*>(&w->entries[50].selectColor));

  // A table without its record block or name block refuses instead of writing through null.
  FormText* texts = f->texts;
  f->texts = nullptr;
  f->FormListNum = 7;
  EXPECT_EQ(FormListSetDefaults(f), 0);
  // The count keeps its 7, which shows that the refusal comes before any field is changed.
  EXPECT_EQ(f->FormListNum, 7);
  EXPECT_EQ(FormListGetField(6, 0, 0, &addr, &size, &type, f), 0);
  f->texts = texts;
  auto* names = f->names;
  f->names = nullptr;
  EXPECT_EQ(FormListGetField(3, 0, 0, &addr, &size, &type, f), 0);
  f->names = names;
  WmItem* entries = w->entries;
  w->entries = nullptr;
  EXPECT_EQ(WmListSetDefaults(w), 0);
  uint32_t count = 0, cell = sizeof count;
  EXPECT_EQ(WmListGetValue(12, &count, &cell, FT_U32, 0, nullptr, nullptr, nullptr, w), -1);
  w->entries = entries;
  EXPECT_EQ(FormListSetDefaults(nullptr), 0);
  EXPECT_EQ(WmListSetDefaults(nullptr), 0);
  EXPECT_EQ(FormListRegRead(nullptr, FormSlice(), printerName), 0);
  EXPECT_EQ(WmListWriteDefaults(WmSlice(), nullptr), 0);
  FormListFree(&f);
  WmListFree(&w);
  FormListFree(&f);  // a cleared cell is left alone
}

}  // namespace
