// Template 200: the Cover and insert sheets page. The front and back covers
// with their trays on top, the paper type of covers and inserts from the
// manual tray beside the cover sheet feeder, and the insert-sheet list below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(IDC_STATIC, nullptr, {4, 2, 236, 33}),
                                 Check(201, u"表紙(&F)", {11, 10, 50, 10}),
                                 Radio(202, u"白紙(&J)", {65, 10, 44, 10}, true),
                                 Radio(203, u"印刷(&G)", {111, 10, 44, 10}),
                                 Label(211, u"給紙ﾄﾚｲ(&M)", {23, 22, 46, 8}),
                                 DropList(212, {71, 20, 130, 15}),
                                 Group(IDC_STATIC, nullptr, {4, 37, 236, 33}),
                                 Check(205, u"裏表紙(&B)", {11, 45, 52, 10}),
                                 Radio(206, u"白紙(&Q)", {65, 45, 44, 10}, true),
                                 Radio(207, u"印刷(&R)", {111, 45, 44, 10}),
                                 Label(213, u"給紙ﾄﾚｲ(&P)", {23, 57, 46, 8}),
                                 DropList(214, {71, 55, 130, 15}),
                                 Group(228, u"表紙/裏表紙/挿入紙", {4, 72, 148, 34}),
                                 Label(229, u"用紙種類(&W)", {10, 83, 54, 8}),
                                 Label(230, u"(手差しﾄﾚｲ)", {10, 93, 54, 8}),
                                 DropList(231, {66, 82, 80, 15}),
                                 Group(232, u"PI ｶﾊﾞｰｼｰﾄ", {156, 72, 84, 34}),
                                 Check(233, u"表ｶﾊﾞｰ(&N)", {163, 82, 70, 10}),
                                 Check(235, u"裏ｶﾊﾞｰ(&O)", {163, 93, 70, 10}),
                                 Group(243, nullptr, {4, 108, 236, 118}),
                                 Check(215, u"挿入紙(&T)", {11, 117, 52, 10}),
                                 Label(246, u"ﾘｽﾄ名(&S)", {67, 119, 40, 8}),
                                 DropList(247, {107, 117, 66, 15}),
                                 Push(248, u"初期設定(&L)...", {177, 116, 57, 13}),
                                 Push(255, u"ｲﾝﾃﾞｯｸｽ紙設定(&I)...", {154, 132, 80, 13}),
                                 ListView(249, u"List1", {11, 148, 223, 56}, LVS_OWNERDRAWFIXED),
                                 Push(250, u"追加(&X)...", {11, 208, 44, 13}),
                                 Push(251, u"編集(&Y)...", {58, 208, 44, 13}),
                                 Push(252, u"削除(&Z)", {105, 208, 40, 13}),
                                 Push(253, u"▲", {200, 208, 16, 13}),
                                 Push(254, u"▼", {218, 208, 16, 13}),
                                 Push(256, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(237, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(239, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kCoverPageTemplate = Page(u"表紙/挿入紙", kItems);
