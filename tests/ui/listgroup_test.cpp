// The list group: factory content in the registry, round trips through the
// registry, deep copies, bounded counts and damaged values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "list_fixture.h"
#include "settings/udpaper.h"
#include "settings/uicontext.h"
#include "ui/storage/listpattern.h"

namespace {

using zttest::GroupHolder;
using zttest::KeyExists;
using zttest::PrinterKey;

// The first difference between two groups ("" when equal). Only what the
// registry keeps is compared, unless `all` asks for the unstored parts too.
std::string Diff(const ListGroup* a, const ListGroup* b, bool all) {
  auto same = [](const void* x, const void* y, size_t n) { return std::memcmp(x, y, n) == 0; };
  for (int n = 0; n < kISListCount; ++n) {
    const ISNamedList& x = a->interSheet->lists[n];
    const ISNamedList& y = b->interSheet->lists[n];
    std::string at = "inter-sheet list " + std::to_string(n) + ": ";
    if (!same(x.name, y.name, sizeof x.name)) return at + "name";
    if (x.pageCount != y.pageCount) return at + "page count";
    if (x.Mixplex != y.Mixplex) return at + "Mixplex";
    size_t rows = all ? kISPageRows : x.pageCount;
    if (!same(x.rows, y.rows, rows * sizeof(InsertEntry))) return at + "rows";
    if (!same(x.tabSetting, y.tabSetting, sizeof(TabSettingRec))) return at + "tab settings";
    if (!same(x.tabText, y.tabText, sizeof(TabTextSetting))) return at + "tab text";
    if (all && !same(x.work, y.work, kISWorkSize)) return at + "work block";
  }
  const FormListTable& f = *a->form;
  const FormListTable& g = *b->form;
  if (!same(f.CreateFileName, g.CreateFileName, sizeof f.CreateFileName)) return "CreateFileName";
  if (!same(f.PrintFileName, g.PrintFileName, sizeof f.PrintFileName)) return "PrintFileName";
  if (f.FormListNum != g.FormListNum) return "FormListNum";
  if (!same(f.names, g.names, (all ? kFormNames : f.FormListNum) * sizeof *f.names)) return "overlay names";
  for (int r = 0; r < kFormTexts; ++r) {
    if ((all || r > 0) && !same(f.texts[r].Caption, g.texts[r].Caption, sizeof f.texts[r].Caption))
      return "caption " + std::to_string(r);
    if (!same(f.texts[r].Message, g.texts[r].Message, sizeof f.texts[r].Message)) return "message";
    if (f.texts[r].Style != g.texts[r].Style) return "style";
  }
  if (all && !same(f.area, g.area, sizeof f.area)) return "form area";
  const WmListTable& w = *a->watermark;
  const WmListTable& v = *b->watermark;
  if (w.count != v.count) return "watermark count";
  if (!same(w.entries, v.entries, (all ? kWmEntries : w.count) * sizeof(WmItem))) return "watermarks";
  if (all && !same(w.work, v.work, sizeof(WmItem))) return "work watermark";
  const FontSubTable& s = *a->fontSub;
  const FontSubTable& t = *b->fontSub;
  if (s.count != t.count || s.Index != t.Index) return "font pair count or index";
  if (!same(s.pairs, t.pairs, (all ? kFontSubPairs : s.count) * sizeof(FontSubEntry))) return "font pairs";
  if (!same(a->udPaper, b->udPaper, sizeof(UdPaperList))) return "user papers";
  return "";
}

// Factory content with edits in every list.
void FillEdited(ListGroup* g) {
  StrDllLoad();
  ISListSetDefaults(g->interSheet);
  FormListSetDefaults(g->form);
  WmListSetDefaults(g->watermark);
  FontSubSetDefaults(g->fontSub);
  StrDllUnload();
  ISNamedList& l = g->interSheet->lists[2];
  l.pageCount = 3;
  l.Mixplex = 1;
  for (int p = 0; p < 3; ++p) {
    InsertEntry& e = l.rows[p];
    e.Page.Set(p == 0 ? u"1-3" : p == 1 ? u"7" : u"12,14");
    e.Type = 2;
    e.Tray = 259;
    e.Stat = 1;
    e.TabText.Set(u"第2章");
    e.TabIndexAutoNo = 70000;
    e.TabTextFontName.Set(u"ＭＳ Ｐゴシック");
  }
  l.tabSetting->TabTextPosition = -10;
  l.tabSetting->TabIndexNum = 13;
  l.tabText->TabTextFontName.Set(u"Arial");
  FormListTable& f = *g->form;
  CopyText16(f.CreateFileName, kFormNameUnits, u"C:\\forms\\new.qmr");
  f.FormListNum = 2;
  CopyText16(f.names[0], kFormNameUnits, u"C:\\forms\\a.qmr");
  CopyText16(f.names[1], kFormNameUnits, u"C:\\forms\\b.qmr");
  f.texts[2].Style = 36;
  WmListTable& w = *g->watermark;
  w.count = 17;
  w.entries[16].text.Set(u"DRAFT");
  w.entries[16].font.Set(u"Arial");
  w.entries[16].angle = -450;
  w.entries[16].size = 48;
  FontSubTable& s = *g->fontSub;
  s.count = 33;
  s.Index = 5;
  s.pairs[32].TTFaceName.Set(u"Century");
  s.pairs[32].DevFaceName.Set(u"Times");
}

class ListGroupTest : public zttest::ListTest {
 protected:
  void Read(ListGroup* g) { ASSERT_EQ(ListsRegRead(g, &set, printerName, printer), 1); }
};

TEST_F(ListGroupTest, FactoryListsMatchTheStoredDump) {
  ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
  std::string dump = zttest::DumpPrinterKey(printerName);
  std::string fixture = std::string(ZT_TEST_DIR) + "/fixtures/factory_lists.txt";
  if (std::getenv("ZT_UPDATE_FIXTURES")) std::ofstream(fixture, std::ios::binary) << dump;
  std::ifstream in(fixture, std::ios::binary);
  ASSERT_TRUE(in) << fixture;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(dump, golden.str());
  // The switched-off fax cover sheet leaves no key.
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"Fax Cover Sheet")));
}

TEST_F(ListGroupTest, FactoryListsReadBackAsTheFactoryContent) {
  ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
  GroupHolder stored, factory;
  Read(stored.g);
  UdPaperReadPrinterData(factory->udPaper, 0, printer);
  StrDllLoad();
  ISListSetDefaults(factory->interSheet);
  FormListSetDefaults(factory->form);
  WmListSetDefaults(factory->watermark);
  FontSubSetDefaults(factory->fontSub);
  StrDllUnload();
  EXPECT_EQ(Diff(stored.g, factory.g, false), "");
  EXPECT_EQ(stored->watermark->count, 16);
  EXPECT_EQ(stored->watermark->entries[0].text.Str(), u"");
  EXPECT_EQ(stored->fontSub->count, 32);
  EXPECT_EQ(stored->fontSub->pairs[12].DevFaceName.Str(), u"Courier");
  const TabSettingRec& ts = *stored->interSheet->lists[9].tabSetting;
  EXPECT_EQ((std::vector<int>{ts.TabPaperSize, ts.TabIndexNum, ts.TabTopMargin, ts.TabBottomMargin, ts.TabIndexSpace,
                              ts.TabTextPosition}),
            (std::vector<int>{1033, 5, 34, 34, 10, 0}));
  EXPECT_EQ(stored->form->texts[1].Style, 4132u);
}

TEST_F(ListGroupTest, WrittenGroupReadsBackEqual) {
  GroupHolder edited, back;
  FillEdited(edited.g);
  UdPaperReadPrinterData(edited->udPaper, 0, printer);
  ASSERT_EQ(ListsRegWrite(edited.g, &set, printerName), 1);
  Read(back.g);
  EXPECT_EQ(Diff(edited.g, back.g, false), "");
  EXPECT_EQ(back->watermark->entries[16].angle, -450);
  EXPECT_EQ(back->interSheet->lists[2].tabSetting->TabTextPosition, -10);
  // Rows past the page count are not stored.
  DWORD type = 0, cb = 0;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, PrinterKey(printerName, u"InterSheet", u"InterSheetList3").c_str(), 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, u"ISPageListData2", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
  EXPECT_EQ(cb, sizeof(InsertEntry));
  EXPECT_NE(RegQueryValueExW(key, u"ISPageListData3", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(ListGroupTest, CopyIsDeepAndKeepsTheTargetsBlocks) {
  GroupHolder src, dst;
  FillEdited(src.g);
  src->interSheet->lists[4].work[7] = 0x5A;
  src->watermark->work->size = 99;
  src->form->area[3] = 1;
  InsertEntry* rows = dst->interSheet->lists[2].rows;
  WmItem* entries = dst->watermark->entries;
  FontSubEntry* pairs = dst->fontSub->pairs;
  ListGroupCopy(dst.g, src.g);
  EXPECT_EQ(Diff(src.g, dst.g, true), "");
  EXPECT_EQ(dst->interSheet->lists[2].rows, rows);
  EXPECT_EQ(dst->watermark->entries, entries);
  EXPECT_EQ(dst->fontSub->pairs, pairs);
  // Changing the source leaves the copy alone.
  src->interSheet->lists[2].rows[0].Page.Set(u"99");
  src->interSheet->lists[2].tabSetting->TabIndexNum = 2;
  src->watermark->entries[16].angle = 0;
  src->fontSub->pairs[0].TTFaceName.Set(u"x");
  CopyText16(src->form->names[1], kFormNameUnits, u"y");
  src->udPaper->entry[0].width = 1;
  EXPECT_EQ(dst->interSheet->lists[2].rows[0].Page.Str(), u"1-3");
  EXPECT_EQ(dst->interSheet->lists[2].tabSetting->TabIndexNum, 13);
  EXPECT_EQ(dst->watermark->entries[16].angle, -450);
  EXPECT_EQ(dst->fontSub->pairs[0].TTFaceName.Str(), u"ＭＳ Ｐ明朝");
  EXPECT_EQ(std::u16string(dst->form->names[1]), u"C:\\forms\\b.qmr");
  EXPECT_NE(dst->udPaper->entry[0].width, 1u);
}

TEST_F(ListGroupTest, FaxCoverSlotIsEmptyAndSkipped) {
  GroupHolder g, h;
  EXPECT_EQ(g->faxCover, nullptr);
  EXPECT_EQ(FaxCoverCreate(), nullptr);
  EXPECT_EQ(FaxCoverRegRead(nullptr, &set.list[4], printerName), 1);
  EXPECT_EQ(FaxCoverWriteDefaults(&set.list[4], printerName), 1);
  ListGroupCopy(h.g, g.g);
  EXPECT_EQ(ListsRegWrite(g.g, &set, printerName), 1);
  Read(g.g);
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"Fax Cover Sheet")));
}

TEST_F(ListGroupTest, StoredCountsAboveTheCapacityAreCut) {
  ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
  // Counts far beyond the blocks, and one negative, with values beyond them.
  std::u16string list1 = PrinterKey(printerName, u"InterSheet", u"InterSheetList1");
  SetDword(list1, u"ISPageListNum", 500);
  InsertEntry row{};
  row.Page.Set(u"5");
  SetBytes(list1, u"ISPageListData127", REG_BINARY, &row, sizeof row);
  SetBytes(list1, u"ISPageListData128", REG_BINARY, &row, sizeof row);
  SetDword(PrinterKey(printerName, u"WaterMark"), u"WMarkListNum", 60);
  SetDword(PrinterKey(printerName, u"WaterMark", u"WMarkListData51"), u"Watermark Size", 9);
  SetDword(PrinterKey(printerName, u"FontSubTbl"), u"FontSubTblNum", 70000);
  SetDword(PrinterKey(printerName, u"Form", u"Overlay File"), u"FormListNum", 0xFFFFFFFFu);
  GroupHolder g;
  Read(g.g);
  EXPECT_EQ(g->interSheet->lists[0].pageCount, kISPageRows);
  EXPECT_EQ(g->interSheet->lists[0].rows[127].Page.Str(), u"5");
  EXPECT_EQ(g->watermark->count, kWmEntries);
  EXPECT_EQ(g->fontSub->count, kFontSubPairs);
  EXPECT_EQ(g->form->FormListNum, 0);
  // Written back, the bounded counts stay within the blocks.
  ASSERT_EQ(ListsRegWrite(g.g, &set, printerName), 1);
  GroupHolder again;
  Read(again.g);
  EXPECT_EQ(Diff(g.g, again.g, false), "");
}

TEST_F(ListGroupTest, CountsDecideWhatIsReadAndWritten) {
  // A list of three pages reads rows 0..2 only.
  std::u16string list1 = PrinterKey(printerName, u"InterSheet", u"InterSheetList1");
  SetDword(list1, u"ISPageListNum", 3);
  InsertEntry row{};
  row.Page.Set(u"4");
  for (LPCWSTR name : {u"ISPageListData0", u"ISPageListData2", u"ISPageListData3"})
    SetBytes(list1, name, REG_BINARY, &row, sizeof row);
  GroupHolder g;
  Read(g.g);
  EXPECT_EQ(g->interSheet->lists[0].rows[0].Page.Str(), u"4");
  EXPECT_EQ(g->interSheet->lists[0].rows[1].Page.Str(), u"");
  EXPECT_EQ(g->interSheet->lists[0].rows[2].Page.Str(), u"4");
  EXPECT_EQ(g->interSheet->lists[0].rows[3].Page.Str(), u"");

  // An empty watermark list stores its count and no entry key.
  GroupHolder empty;
  ASSERT_EQ(WmListRegWrite(empty->watermark, &set.list[2], printerName), 1);
  DWORD count = 7;
  EXPECT_TRUE(RegReadValue(HKEY_CURRENT_USER, PrinterKey(printerName, u"WaterMark").c_str(), REG_DWORD,
                           u"WMarkListNum", &count, sizeof count));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData0")));
}

TEST_F(ListGroupTest, DamagedValuesLeaveTheirFieldsAlone) {
  GroupHolder g;
  FillEdited(g.g);
  ASSERT_EQ(ListsRegWrite(g.g, &set, printerName), 1);
  std::u16string list3 = PrinterKey(printerName, u"InterSheet", u"InterSheetList3");
  std::u16string wm16 = PrinterKey(printerName, u"WaterMark", u"WMarkListData16");
  uint8_t shortRow[100] = {1, 0};
  SetBytes(list3, u"ISPageListData1", REG_BINARY, shortRow, sizeof shortRow);    // a block of the wrong size
  std::u16string longName(40, u'n');
  SetBytes(list3, u"InterSheetListName", REG_SZ, longName.c_str(), 82);          // larger than the field
  SetBytes(wm16, u"Watermark Size", REG_SZ, u"12", 6);                           // text where a number belongs
  SetBytes(wm16, u"Watermark Angle", REG_BINARY, "\x01\x02\x03\x04\x05", 5);     // block where a number belongs
  std::u16string full(32, u'f');                                                 // fills the field, no terminator
  SetBytes(wm16, u"Watermark Font", REG_SZ, full.c_str(), 64);
  GroupHolder back;
  FillEdited(back.g);
  back->interSheet->lists[2].rows[1].Page.Set(u"kept");
  Read(back.g);
  EXPECT_EQ(back->interSheet->lists[2].rows[1].Page.Str(), u"kept");
  EXPECT_EQ(std::u16string(back->interSheet->lists[2].name), std::u16string(g->interSheet->lists[2].name));
  EXPECT_EQ(back->watermark->entries[16].size, 48u);
  EXPECT_EQ(back->watermark->entries[16].angle, -450);
  EXPECT_EQ(back->watermark->entries[16].font.Str(), std::u16string(31, u'f'));  // cut and terminated
}

TEST_F(ListGroupTest, DispatchRefusesUnknownListsItemsAndIndexes) {
  GroupHolder g;
  RegWalkPos pos{0, 0, 0, 3, 1, 0};
  uint8_t* addr = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  uint32_t value = 0, cell = 4;
  for (uint16_t list : {uint16_t{4102}, uint16_t{8197}, uint16_t{0}}) {
    EXPECT_EQ(ListGetField(40, list, &pos, &addr, &size, &type, g.g), 0) << list;
    EXPECT_EQ(ListGetValue(40, list, &value, &cell, FT_U32, &pos, nullptr, nullptr, nullptr, g.g), -1) << list;
  }
  EXPECT_EQ(WmListGetField(14, 0, &addr, &size, &type, g->watermark), 0);
  EXPECT_EQ(WmListGetField(15, kWmEntries, &addr, &size, &type, g->watermark), 0);
  EXPECT_EQ(ISListGetField(42, 0, kISPageRows, &addr, &size, &type, g->interSheet), 0);
  EXPECT_EQ(ISListGetField(39, kISListCount, 0, &addr, &size, &type, g->interSheet), 0);
  EXPECT_EQ(FormListGetField(2, 0, 0, &addr, &size, &type, g->form), 0);
  EXPECT_EQ(FontSubGetField(33, 0, &addr, &size, &type, g->fontSub), 0);
  EXPECT_EQ(FontSubGetField(34, kFontSubPairs, &addr, &size, &type, g->fontSub), 0);
  EXPECT_EQ(WmListGetField(15, 0, &addr, &size, &type, nullptr), 0);
  // The position's indexes become the list's own: list n = i2 - 1, page i3.
  ASSERT_EQ(ListGetField(42, 4097, &pos, &addr, &size, &type, g.g), 1);
  EXPECT_EQ(addr, reinterpret_cast<uint8_t*>(&g->interSheet->lists[0].rows[0]));
  EXPECT_EQ(size, sizeof(InsertEntry));
  EXPECT_EQ(type, FT_BLOCK);
  pos.i3 = 3;  // caption, message and style take i3 - 1; names take i3
  ASSERT_EQ(ListGetField(5, 4098, &pos, &addr, &size, &type, g.g), 1);
  EXPECT_EQ(addr, reinterpret_cast<uint8_t*>(g->form->texts[2].Caption));
  ASSERT_EQ(ListGetField(10, 4098, &pos, &addr, &size, &type, g.g), 1);
  EXPECT_EQ(addr, reinterpret_cast<uint8_t*>(g->form->names[3]));
  // Reads of a disabled or null list are refused by the members.
  EXPECT_EQ(ISListRegRead(nullptr, &set.list[0], printerName), 0);
  EXPECT_EQ(ISListRegRead(g->interSheet, &set.list[0], nullptr), 0);
  SchemaSlice empty{};
  EXPECT_EQ(ISListRegWrite(g->interSheet, &empty, printerName), 0);
  EXPECT_EQ(ListsRegRead(nullptr, &set, printerName, printer), 0);
}

TEST_F(ListGroupTest, SettingsObjectWritesItsListsAndUserPapersUnlessRemoteAndTitled) {
  // A bare settings object carrying only what the list operations use.
  std::vector<uint64_t> block((sizeof(UiContext) + 7) / 8, 0);
  auto* ctx = reinterpret_cast<UiContext*>(block.data());
  GroupHolder g;
  FillEdited(g.g);
  UdPaperReadPrinterData(g->udPaper, 0, printer);
  g->udPaper->entry[4].width = 4000;
  ctx->printerName = printerName;
  ctx->printer = printer;
  ctx->listGroup = g.g;
  ctx->schemaSet = set;
  ASSERT_EQ(ListGroupRegWrite(ctx), 1);
  GroupHolder back;
  ctx->listGroup = back.g;
  ASSERT_EQ(ListGroupRegRead(ctx), 1);
  EXPECT_EQ(Diff(g.g, back.g, false), "");

  // A printer reached over the network with the title flag set keeps its papers.
  WCHAR remote[] = u"\\\\srv\\ZD Lists";
  ctx->printerName = remote;
  ctx->titleSuffixFlag = 1;
  ctx->listGroup = g.g;
  g->udPaper->entry[4].width = 3000;
  ASSERT_EQ(ListGroupRegWrite(ctx), 1);
  uint32_t width = 0, length = 0;
  EXPECT_EQ(UdPaperReadEntry(printer, 5, &width, &length, nullptr, 0), 1);
  EXPECT_EQ(width, 4000u);
  ctx->listGroup = nullptr;
  EXPECT_EQ(ListGroupRegRead(ctx), 0);
  EXPECT_EQ(ListGroupRegWrite(nullptr), 0);
}

// A user paper that cannot be stored fails the write: through a handle that
// may only use the printer, papers as a read gives them (the factory ones,
// none stored) need no write and pass, a changed one is refused.
TEST_F(ListGroupTest, AUserPaperThatCannotBeStoredFailsTheWrite) {
  std::vector<uint64_t> block((sizeof(UiContext) + 7) / 8, 0);
  auto* ctx = reinterpret_cast<UiContext*>(block.data());
  HANDLE user = nullptr;
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(printerName, &user, &use));
  GroupHolder g;
  UdPaperReadPrinterData(g->udPaper, 0, user);
  ctx->printerName = printerName;
  ctx->printer = user;
  ctx->listGroup = g.g;
  ctx->schemaSet = set;
  EXPECT_EQ(ListGroupRegWrite(ctx), 1);
  BYTE paper[64];
  DWORD type = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"UDPaper8"), &type, paper, sizeof paper, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  g->udPaper->entry[7].width = 7874;
  EXPECT_EQ(ListGroupRegWrite(ctx), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
}

TEST_F(ListGroupTest, UserPaperEntryFallsBackToTheFactoryRow) {
  StrDllLoad();
  std::u16string factoryName = StrGet(21550 + 2);
  StrDllUnload();
  uint32_t width = 0, length = 0;
  WCHAR name[17] = {};
  EXPECT_EQ(UdPaperReadEntry(printer, 3, &width, &length, name, sizeof name), 1);
  EXPECT_EQ(width, 8267u);
  EXPECT_EQ(length, 8267u);
  EXPECT_EQ(std::u16string(name), factoryName);

  StoreTestUserPaper(printer, 3, 5000, 7000, 2, u"Label");
  WCHAR small[4] = {};
  EXPECT_EQ(UdPaperReadEntry(printer, 3, &width, &length, small, sizeof small), 1);
  EXPECT_EQ(width, 5000u);
  EXPECT_EQ(length, 7000u);
  EXPECT_EQ(std::u16string(small), u"Lab");  // cut to the buffer with its terminator
  for (int n : {0, 11}) EXPECT_EQ(UdPaperReadEntry(printer, n, &width, &length, name, sizeof name), 0) << n;
}

}  // namespace
