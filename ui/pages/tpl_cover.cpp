// Template 200: the Cover and insert sheets page. The front and back covers
// with their trays on top, the paper type of covers and inserts from the
// manual tray beside the cover sheet feeder (its trays and cover insertion),
// and the insert-sheet list below with its arrows beside it.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// The cover source 210 offers no choice on this model: the page keeps it,
// out of sight.
constexpr PLAT_DLGITEM Hidden(PLAT_DLGITEM it) {
  // Only the visible bit is cleared; the other style bits, the id and the rectangle stay. The
  // control is therefore still created with the page and can be reached by its id, although the
  // user cannot see it or tab to it. The item is passed by value, so the change applies to the
  // returned copy, which is what goes into the table below.
  it.style &= ~static_cast<DWORD>(WS_VISIBLE);
  return it;
}

// The order of the items is also the tab order, and a label's access key moves to the control
// after it, so a label must stay directly before its list. The letters after & differ throughout
// this table; a repeated one would make its key step between controls. Rectangles are x, y, width
// and height in dialog units: the back cover block repeats the front one 34 units lower, and the
// insert list ends at 151 + 54 = 205, just above its buttons at 209.
constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(IDC_STATIC, nullptr, {4, 2, 236, 32}),
                                 Check(kIdcCoverFrontCheck, u"表紙(&F)", {11, 9, 50, 10}),
                                 Radio(kIdcCoverFrontBlank, u"白紙(&J)", {65, 9, 44, 10}, true),
                                 Radio(kIdcCoverFrontPrinted, u"印刷(&G)", {111, 9, 44, 10}),
                                 Label(kIdcCoverFrontTrayLabel, u"給紙ﾄﾚｲ(&M)", {14, 21, 48, 8}),
                                 DropList(kIdcCoverFrontTrayList, {64, 19, 110, 15}),
                                 Hidden(DropList(kIdcCoverSourceList, {178, 19, 56, 15})),
                                 Group(IDC_STATIC, nullptr, {4, 36, 236, 32}),
                                 Check(kIdcCoverBackCheck, u"裏表紙(&B)", {11, 43, 52, 10}),
                                 Radio(kIdcCoverBackBlank, u"白紙(&Q)", {65, 43, 44, 10}, true),
                                 Radio(kIdcCoverBackPrinted, u"印刷(&R)", {111, 43, 44, 10}),
                                 Label(kIdcCoverBackTrayLabel, u"給紙ﾄﾚｲ(&P)", {14, 55, 48, 8}),
                                 DropList(kIdcCoverBackTrayList, {64, 53, 110, 15}),
                                 Group(kIdcCoverPaperTypeGroup, u"表紙/裏表紙/挿入紙", {4, 70, 104, 54}),
                                 Label(kIdcCoverPaperTypeLabel, u"用紙種類(&W)", {10, 80, 92, 8}),
                                 Label(kIdcCoverManualTrayLabel, u"(手差しﾄﾚｲ)", {10, 90, 92, 8}),
                                 DropList(kIdcCoverPaperTypeList, {10, 102, 92, 15}),
                                 Group(kIdcCoverFeederGroup, u"PI ｶﾊﾞｰｼｰﾄ", {112, 70, 128, 54}),
                                 Check(kIdcCoverFeederFrontCheck, u"表ｶﾊﾞｰ(&N)", {118, 79, 56, 10}),
                                 DropList(kIdcCoverFeederFrontList, {176, 77, 58, 15}),
                                 Check(kIdcCoverFeederBackCheck, u"裏ｶﾊﾞｰ(&O)", {118, 95, 56, 10}),
                                 DropList(kIdcCoverFeederBackList, {176, 93, 58, 15}),
                                 Check(kIdcCoverInsertionCheck, u"ｶﾊﾞｰ挿入(&C)", {118, 111, 56, 10}),
                                 Push(kIdcCoverInsertionButton, u"設定(&A)...", {176, 109, 58, 13}),
                                 Group(kIdcCoverInsertGroup, nullptr, {4, 126, 236, 100}),
                                 Check(kIdcCoverInsertCheck, u"挿入紙(&T)", {11, 134, 52, 10}),
                                 Label(kIdcCoverListNameLabel, u"ﾘｽﾄ名(&S)", {67, 136, 40, 8}),
                                 DropList(kIdcCoverListNameList, {107, 134, 66, 15}),
                                 Push(kIdcCoverInsertDefaultsButton, u"初期設定(&L)...", {177, 133, 57, 13}),
                                 // The list with its arrows beside it, its buttons below.
                                 ListView(kIdcCoverInsertList, u"List1", {11, 151, 203, 54}, LVS_OWNERDRAWFIXED),
                                 Push(kIdcCoverInsertUp, u"▲", {218, 151, 16, 13}),
                                 Push(kIdcCoverInsertDown, u"▼", {218, 166, 16, 13}),
                                 Push(kIdcCoverInsertAdd, u"追加(&X)...", {11, 209, 44, 13}),
                                 Push(kIdcCoverInsertEdit, u"編集(&Y)...", {58, 209, 44, 13}),
                                 Push(kIdcCoverInsertDelete, u"削除(&Z)", {105, 209, 40, 13}),
                                 Push(kIdcCoverIndexPaperButton, u"ｲﾝﾃﾞｯｸｽ紙設定(&I)...", {150, 209, 84, 13}),
                             }),
                             ViewColumn(),
                             std::to_array<PLAT_DLGITEM>({
                                 Push(kIdcCoverRecallButton, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(kIdcCoverDefaultsButton, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(kIdcCoverMessageTrigger, kTriggerButton),
                             }));

}  // namespace

// A const object at namespace scope is local to its unit unless declared extern, and the resource
// table in templates.cpp takes this one's address for page 200, so the keyword has to stay. The
// items lie in a constant with static lifetime, so they remain valid as long as the template does.
// The caption is the same text that PageCaption returns for 200; a change to one needs the same
// change in the other.
extern const PLAT_DLGTEMPLATE kCoverPageTemplate = Page(u"表紙/挿入紙", kItems);
