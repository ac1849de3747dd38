// Template 200: the Cover and insert sheets page. The front and back covers
// with their trays on top, the paper type of covers and inserts from the
// manual tray beside the cover sheet feeder (its trays and cover insertion),
// and the insert-sheet list below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// The cover source 210 offers no choice on this model: the page keeps it,
// out of sight.
constexpr PLAT_DLGITEM Hidden(PLAT_DLGITEM it) {
  it.style &= ~static_cast<DWORD>(WS_VISIBLE);
  return it;
}

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(IDC_STATIC, nullptr, {4, 2, 236, 32}),
                                 Check(201, u"表紙(&F)", {11, 9, 50, 10}),
                                 Radio(202, u"白紙(&J)", {65, 9, 44, 10}, true),
                                 Radio(203, u"印刷(&G)", {111, 9, 44, 10}),
                                 Label(211, u"給紙ﾄﾚｲ(&M)", {14, 21, 48, 8}),
                                 DropList(212, {64, 19, 110, 15}),
                                 Hidden(DropList(210, {178, 19, 56, 15})),
                                 Group(IDC_STATIC, nullptr, {4, 36, 236, 32}),
                                 Check(205, u"裏表紙(&B)", {11, 43, 52, 10}),
                                 Radio(206, u"白紙(&Q)", {65, 43, 44, 10}, true),
                                 Radio(207, u"印刷(&R)", {111, 43, 44, 10}),
                                 Label(213, u"給紙ﾄﾚｲ(&P)", {14, 55, 48, 8}),
                                 DropList(214, {64, 53, 110, 15}),
                                 Group(228, u"表紙/裏表紙/挿入紙", {4, 70, 104, 54}),
                                 Label(229, u"用紙種類(&W)", {10, 80, 92, 8}),
                                 Label(230, u"(手差しﾄﾚｲ)", {10, 90, 92, 8}),
                                 DropList(231, {10, 102, 92, 15}),
                                 Group(232, u"PI ｶﾊﾞｰｼｰﾄ", {112, 70, 128, 54}),
                                 Check(233, u"表ｶﾊﾞｰ(&N)", {118, 79, 56, 10}),
                                 DropList(234, {176, 77, 58, 15}),
                                 Check(235, u"裏ｶﾊﾞｰ(&O)", {118, 95, 56, 10}),
                                 DropList(236, {176, 93, 58, 15}),
                                 Check(240, u"ｶﾊﾞｰ挿入(&C)", {118, 111, 56, 10}),
                                 Push(241, u"設定(&A)...", {176, 109, 58, 13}),
                                 Group(243, nullptr, {4, 126, 236, 100}),
                                 Check(215, u"挿入紙(&T)", {11, 134, 52, 10}),
                                 Label(246, u"ﾘｽﾄ名(&S)", {67, 136, 40, 8}),
                                 DropList(247, {107, 134, 66, 15}),
                                 Push(248, u"初期設定(&L)...", {177, 133, 57, 13}),
                                 Push(255, u"ｲﾝﾃﾞｯｸｽ紙設定(&I)...", {154, 150, 80, 13}),
                                 ListView(249, u"List1", {11, 166, 223, 39}, LVS_OWNERDRAWFIXED),
                                 Push(250, u"追加(&X)...", {11, 209, 44, 13}),
                                 Push(251, u"編集(&Y)...", {58, 209, 44, 13}),
                                 Push(252, u"削除(&Z)", {105, 209, 40, 13}),
                                 Push(253, u"▲", {200, 209, 16, 13}),
                                 Push(254, u"▼", {218, 209, 16, 13}),
                                 Push(256, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(237, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(239, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kCoverPageTemplate = Page(u"表紙/挿入紙", kItems);
