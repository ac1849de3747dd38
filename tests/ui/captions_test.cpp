// The words of the resource module against the tables they name: every list
// tells its values apart, a caption shown outside its control carries no
// access-key mark, and one setting has one name wherever the pages show it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/option_ids.h"
#include "settings/option_tables.h"
#include "settings/paper.h"
#include "settings/optslot.h"
#include "settings/strres.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/uictx_sheet_fixture.h"

namespace {

class Captions : public zttest::SheetContextTest {
 protected:
  static std::u16string Text(uint32_t id) { return StrGet(id); }
};

std::string Show(const std::u16string& s) { return testing::PrintToString(s); }

// The options of every list, and the paper lists, name each of their rows
// differently: a person tells the choices apart by their captions alone.
TEST_F(Captions, NoTwoRowsOfAnOptionShareACaption) {
  std::map<uint16_t, std::map<std::u16string, uint16_t>> seen;  // option -> caption -> value
  for (const OptChoiceRow& row : kOptChoiceTable) {
    if (row.optionId == kOptEndId) break;
    if (!row.stringId) continue;
    const std::u16string caption = Text(row.stringId);
    EXPECT_FALSE(caption.empty()) << "option " << row.optionId << " value " << row.value;
    const auto [at, fresh] = seen[row.optionId].emplace(caption, row.value);
    EXPECT_TRUE(fresh) << "option " << row.optionId << ": values " << at->second << " and " << row.value
                       << " are both " << Show(caption);
  }
  std::map<uint16_t, std::set<std::u16string>> papers;
  for (const OptPaperRow& row : kOptPaperTable) {
    if (row.optionId == kOptEndId) break;
    EXPECT_TRUE(papers[row.optionId].insert(Text(row.stringId)).second)
        << "paper option " << row.optionId << ": code " << row.paperCode << " repeats " << Show(Text(row.stringId));
  }
}

// The captions the summary and the messages give the values of an item are
// as distinct as the values.
TEST_F(Captions, NoTwoValuesOfAnItemShareAValueCaption) {
  std::map<uint16_t, std::map<std::u16string, uint16_t>> seen;
  for (const ValueCaption* c = kValueCaptions; c->item; ++c) {
    const std::u16string caption = Text(c->text);
    const auto [at, fresh] = seen[c->item].emplace(caption, c->value);
    // Paper types 5 and 9 are one paper (coloured) under two codes.
    const bool samePaper = (c->item == 122 || c->item == 231) && at->second == 5 && c->value == 9;
    EXPECT_TRUE(fresh || at->second == c->value || samePaper)
        << "item " << c->item << ": values " << at->second << " and " << c->value << " are both " << Show(caption);
  }
}

// Captions drawn outside a control (summary rows, message captions, list
// entries) carry no access-key mark and no trailing colon.
TEST_F(Captions, CaptionsShownOutsideTheirControlsCarryNoAccessKey) {
  auto plain = [](const std::u16string& s) {
    return s.find(u'&') == std::u16string::npos && (s.empty() || (s.back() != u':' && s.back() != u'：'));
  };
  for (const UiItem* item = kUiItems; item->id; ++item)
    EXPECT_TRUE(plain(GetItemCaption(item->id))) << "item " << item->id << " " << Show(GetItemCaption(item->id));
  for (const ValueCaption* c = kValueCaptions; c->item; ++c)
    EXPECT_TRUE(plain(Text(c->text))) << "item " << c->item << " value " << c->value;
  for (const OptChoiceRow& row : kOptChoiceTable) {
    if (row.optionId == kOptEndId) break;
    if (row.stringId) {
      EXPECT_TRUE(plain(Text(row.stringId))) << "option " << row.optionId << " value " << row.value;
    }
  }
}

// One setting, one name: the items of the pages that edit the same setting
// (a list on the Setup page and on the Finishing page, a check box and its
// list) are called alike, and the message captions given two
// ids for read the same.
TEST_F(Captions, ASettingHasOneNameOnEveryPage) {
  std::map<uint16_t, std::pair<uint16_t, std::u16string>> byParam;  // param -> first item and its caption
  for (const UiItem* item = kUiItems; item->id; ++item) {
    if (item->kind == kItemRadio || item->kind == kItemRestore || item->page > 800) continue;
    const std::u16string caption = GetItemCaption(item->id);
    const auto [at, fresh] = byParam.emplace(item->param, std::pair{item->id, caption});
    EXPECT_TRUE(fresh || at->second.second == caption)
        << "items " << at->second.first << " and " << item->id << ": " << Show(at->second.second) << " / "
        << Show(caption);
  }
  // A check box and the list it switches: N-up, staple, duplex, punch,
  // binding margin on both pages.
  const std::pair<uint16_t, uint16_t> kSwitched[] = {{124, 125}, {130, 131}, {132, 133}, {136, 137}, {155, 156},
                                                     {302, 303}, {319, 320}, {310, 311}, {321, 322}, {342, 343},
                                                     {124, 302}, {317, 318}, {312, 313}, {308, 309}};
  for (const auto& [check, list] : kSwitched)
    EXPECT_EQ(Show(GetItemCaption(check)), Show(GetItemCaption(list))) << check << " / " << list;
  // Texts given twice for one thing: the paper type, the custom size, the
  // cover insertion, the front and back of a sheet, the zoom field.
  const std::pair<uint32_t, uint32_t> kTwins[] = {{20010, 20011}, {21008, 25006}, {20165, 20167}, {21112, 21482},
                                                  {21113, 21483}, {21016, 20006}, {21009, 21480}, {20208, 21480}};
  for (const auto& [a, b] : kTwins) EXPECT_EQ(Show(Text(a)), Show(Text(b))) << a << " / " << b;
}

// A paper list names each paper as the paper table does (postcards are
// postcards, F4 is F4), and the paper type lists name each type as the
// messages and the summary do; index paper, the type the inserted sheets
// take (kStockIndexPaper), by the name of the index-paper setting itself.
TEST_F(Captions, PaperAndPaperTypeCaptionsAgreeWithTheirTables) {
  for (const OptChoiceRow& row : kOptChoiceTable) {
    if (row.optionId == kOptEndId) break;
    if (row.optionId != kOptOutputPaper || row.value == 512) continue;
    if (const PaperEntry* e = PaperFind(static_cast<int16_t>(row.value))) {
      EXPECT_EQ(Show(Text(row.stringId)), Show(Text(e->stringId))) << "output paper " << row.value;
    }
  }
  for (const OptPaperRow& row : kOptPaperTable) {
    if (row.optionId == kOptEndId) break;
    if (row.paperCode == 512) continue;
    if (const PaperEntry* e = PaperFind(static_cast<int16_t>(row.paperCode))) {
      EXPECT_EQ(Show(Text(row.stringId)), Show(Text(e->stringId))) << "paper " << row.paperCode;
    }
  }
  const std::pair<uint16_t, uint16_t> kTypeLists[] = {{39, 122}, {40, 231}};  // option, item
  for (const auto& [option, item] : kTypeLists)
    for (const OptChoiceRow& row : kOptChoiceTable) {
      if (row.optionId == kOptEndId) break;
      if (row.optionId == option) {
        EXPECT_EQ(Show(Text(row.stringId)), Show(GetValueCaption(item, row.value))) << item << " " << row.value;
      }
    }
  EXPECT_EQ(Show(GetValueCaption(122, kStockIndexPaper)), Show(GetItemCaption(2411)));
  EXPECT_EQ(Show(GetValueCaption(231, kStockIndexPaper)), Show(GetItemCaption(2411)));
}

// The two-up orders read across a turned sheet and down an upright one: the
// summary and the messages call orders 1 and 2 what the order list shows for
// the orientation (its first two options upright, its next two turned).
TEST_F(Captions, TwoUpOrderCaptionsFollowTheSheet) {
  BindItems(ctx);
  SetCur(ctx->lpLayout, 8);
  const OptionItem* options = ctx->lpOrder->Items();
  auto nameOf = [](const OptionItem& o) {
    return std::u16string(o.name, o.name + std::char_traits<char16_t>::length(o.name));
  };
  for (uint16_t orientation : {1, 2})
    for (uint16_t value : {1, 2}) {
      SetCur(ctx->lpOrientation, orientation);
      const OptionItem& shown = options[(orientation == 2 ? 2 : 0) + value - 1];
      ASSERT_EQ(shown.value, value);
      EXPECT_EQ(Show(GetValueCaption(127, value)), Show(nameOf(shown))) << orientation;
      EXPECT_EQ(Show(GetValueCaption(304, value)), Show(nameOf(shown))) << orientation;
    }
}

}  // namespace
