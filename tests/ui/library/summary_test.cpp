// The settings summary: each tab's text for the factory settings and for a
// table of setting sets, compared with texts built here from the resource
// strings and the item captions; the lines of the handler rows that depend on
// list settings; and the enable states of the open page left alone.
#include "ui/library/summary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/text.h"

#include "settings/listgroup.h"
#include "settings/listrecords.h"
#include "settings/udpaper.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/storage/lists.h"
#include "ui/uictx_sheet_fixture.h"

namespace zttest {
namespace {

using Text = std::u16string;

Text S(DWORD id) { return StrGet(id); }
Text OnOff(uint16_t v) { return S(v == 1 ? 21110 : 21111); }
const Text kDashes(67, u'-');

class SummaryTest : public SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    PaperLoadNames();
  }

 public:
  Text Build(int tab, UiContext* c = nullptr) {
    std::unique_ptr<WCHAR[]> buffer(new WCHAR[kSummaryBufferUnits]());
    EXPECT_TRUE(BuildSummaryText(buffer.get(), c ? c : ctx, tab));
    return buffer.get();
  }
  uint16_t Value(uint16_t item) {
    BindItems(ctx);
    return GetItemValue(item);
  }
  void Set(uint16_t item, uint16_t value) {
    BindItems(ctx);
    SetItemValue(item, value);
  }
  Text Caption(uint16_t item) { return GetItemCaption(item); }
  Text ValueCaption(uint16_t item) {
    const WCHAR* c = GetValueCaption(item, Value(item));
    return c ? c : u"";
  }
  WmListTable* Watermarks() { return ctx->listGroup->watermark; }
};

TEST_F(SummaryTest, EveryTabOpensWithItsFirstLineAndNoLineBreak) {
  struct Case {
    int tab;
    Text first;
  };
  const Case cases[] = {
      {0, S(20000) + u"\t" + ValueCaption(106)},
      {1, S(20100) + u"\t" + OnOff(Value(201))},
      {2, Caption(301) + u"\t" + OnOff(Value(301))},
      {3, S(26411) + u"\r\n"},
      {4, S(20400) + u"\t" + OnOff(Value(501))},
      {5, Caption(603) + u"\t" + ValueCaption(603)},
      {6, S(26408) + u"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Text text = Build(c.tab);
    EXPECT_EQ(text.substr(0, c.first.size()), c.first);
  }
}

TEST_F(SummaryTest, FactoryFormAndWatermarkTabsWholly) {
  Text form = S(26411) + u"\r\n  " + S(20304) + u"\t" + OnOff(Value(405)) + u"\r\n  " + S(20303) + u"\t" +
              OnOff(Value(404)) + u"\r\n" + kDashes + u"\r\n" + S(26412) + u"\r\n  " + S(21202);
  EXPECT_EQ(Build(3), form);

  Text watermark = S(20400) + u"\t" + S(21111) + u"\r\n" + kDashes + u"\r\n" + S(26423);
  for (int i = 1; i < Watermarks()->count; ++i) watermark += u"\r\n  " + Watermarks()->entries[i].text.Str();
  ASSERT_GT(Watermarks()->count, 1);
  EXPECT_EQ(Build(4), watermark);
}

TEST_F(SummaryTest, SettingSetsGiveTheirLines) {
  struct Case {
    const char* what;
    int tab;
    std::vector<std::pair<uint16_t, uint16_t>> set;
    std::function<Text(SummaryTest&)> line;
    bool present;
  };
  const Case cases[] = {
      {"zoom 100: caption, tab, number, two blanks, percent", 0, {{116, 100}},
       [](SummaryTest& t) { return u"\r\n" + t.Caption(116) + u"\t100  %"; }, true},
      {"duplex on with its binding on the same line", 0, {{132, 1}},
       [](SummaryTest& t) { return u"\r\n  " + t.Caption(132) + u"\t" + OnOff(1) + u"\t" + t.ValueCaption(133); },
       true},
      {"N-up off: its order is not listed", 0, {{124, 0}},
       [](SummaryTest& t) { return u"\r\n    " + t.Caption(127) + u"\t"; }, false},
      {"N-up on: pages per sheet continue its line, the order follows", 0, {{124, 1}},
       [](SummaryTest& t) {
         return u"\r\n  " + t.Caption(124) + u"\t" + OnOff(1) + u"\t" + t.ValueCaption(125) + u"\r\n    " +
                t.Caption(127) + u"\t" + t.ValueCaption(127);
       },
       true},
      {"copies", 0, {{103, 7}}, [](SummaryTest& t) { return u"\r\n" + t.Caption(103) + u"\t7"; }, true},
      {"a check-box handler that is off writes only its ON/OFF line", 1, {{201, 0}},
       [](SummaryTest&) { return S(20100) + u"\t" + OnOff(0) + u"\r\n"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [item, value] : c.set) Set(item, value);
    Text text = Build(c.tab);
    Text line = c.line(*this);
    EXPECT_EQ(text.find(line) != Text::npos, c.present) << plat::ToUtf8(text);
  }
}

TEST_F(SummaryTest, WatermarkOnListsTheCurrentOneWithItsYNegated) {
  WmItem& w = Watermarks()->entries[1];
  w.text.Set(u"COPY");
  w.font.Set(u"Face");
  w.style = 2u;
  w.size = 48u;
  w.angle = 450;
  w.color = 0xCCu;  // grey 204: (255 - 204) * 100 / 255 = 20 %
  w.centerX = 120u;
  w.centerY = 340u;
  ctx->bWatermarkCurrent = 1;
  Set(501, 1);
  Text text = Build(4);
  Text expected = S(20400) + u"\t" + OnOff(1) + u"\r\n  " + S(26414) + u"\t" + u"COPY";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  for (const Text& line : {u"\r\n  " + S(26417) + u"\tFace", u"\r\n  " + S(20153) + u"\t" + S(21116),
                           u"\r\n  " + S(21119) + u"\t48 " + S(26418), u"\r\n  " + S(26419) + u"\t45 " + S(26420),
                           u"\r\n  " + S(26421) + u"\t20 " + S(26422), u"\r\n  " + S(20152) + u"\t(12, -34)"})
    EXPECT_NE(text.find(line), Text::npos) << plat::ToUtf8(line);
}

TEST_F(SummaryTest, InsertListOfTwentyFiveRowsShowsTwentyAndTheMoreLine) {
  ASSERT_TRUE(ctx->listGroup && ctx->listGroup->interSheet);
  ISNamedList& list = ctx->listGroup->interSheet->lists[0];
  list.name[0] = u'L';
  list.name[1] = 0;
  list.pageCount = 25;
  for (int r = 0; r < 25; ++r) {
    list.rows[r].Page.Set(u"3");
    list.rows[r].Type = 5u;  // chapter: no tray line
    list.rows[r].PrnTabIndex = 0u;
  }
  list.rows[0].PrnTabIndex = 1u;
  list.rows[0].TabText.Set(u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  list.rows[0].PrnTabIndexNo = 3u;
  std::unique_ptr<WCHAR[]> b(new WCHAR[kSummaryBufferUnits]());
  SumWriteInsertListRows(b.get(), ctx, 0, 1);
  Text text = b.get();
  size_t rows = 0;
  for (size_t at = 0; (at = text.find(u"\r\n  " + S(21002), at)) != Text::npos; ++at) ++rows;
  EXPECT_EQ(rows, 20u);
  EXPECT_NE(text.find(u"\r\n      " + S(26531) + u"\r\n"), Text::npos);
  EXPECT_NE(text.find(u"\r\n    " + S(20155) + u"\tABCDEFGHIJKLMNOPQRS" + S(21580)), Text::npos);
  EXPECT_NE(text.find(u"\r\n    " + S(26530) + u"\t 3/"), Text::npos);
  EXPECT_NE(text.find(u"\r\n  " + S(26532)), Text::npos);
}

TEST_F(SummaryTest, UserPapersInMillimetresAndInches) {
  UdPaperList* papers = ctx->listGroup->udPaper;
  ASSERT_NE(papers, nullptr);
  auto set = [&](int i, uint32_t w, uint32_t l, uint16_t unit, const char16_t* paperName) {
    papers->entry[i].width = w;
    papers->entry[i].length = l;
    papers->entry[i].unit = unit;
    papers->entry[i].name.Set(paperName);
  };
  set(0, 8268, 11693, 1, u"A4ish");   // 210 x 297 mm, rounded up
  set(1, 8500, 11000, 2, u"Letter");  // 8.5 x 11 inch
  WCHAR b[512] = {};
  uint32_t end = FormatUserPaperSummary(b, ctx, 0, 513, 2);
  EXPECT_EQ(Text(b), u"A4ish (210 x 297mm)");
  EXPECT_EQ(end, Text(b).size());
  FormatUserPaperSummary(b, ctx, 0, 514, 1);
  EXPECT_EQ(Text(b), u"\r\n  Letter\t(8.500 x 11.000inch)");
  EXPECT_EQ(FormatUserPaperSummary(b, ctx, 7, 9, 1), 7u) << "a fixed paper writes nothing";
}

TEST_F(SummaryTest, BuildingLeavesThePageEnableStatesAlone) {
  Set(124, 0);
  EvaluateEnableRules(nullptr, ctx);
  const uint32_t before = IsItemEnabled(127);
  UiContext* other = UiContextClone(ctx);
  ASSERT_NE(other, nullptr);
  BindItems(other);
  SetItemValue(124, 1);
  for (int tab = 0; tab < kSummaryTabCount; ++tab) Build(tab, other);
  EXPECT_EQ(IsItemEnabled(127), before);
  UiContextFree(&other);
  std::unique_ptr<WCHAR[]> b(new WCHAR[kSummaryBufferUnits]());
  EXPECT_FALSE(BuildSummaryText(b.get(), nullptr, 0));
  EXPECT_FALSE(BuildSummaryText(b.get(), ctx, 7));
}

}  // namespace
}  // namespace zttest
