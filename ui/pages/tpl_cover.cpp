// Template 200: the Cover and insert sheets page. The front and back covers
// with their trays on top, the paper type of covers and inserts from the
// manual tray beside the cover sheet feeder, and the insert-sheet list below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(IDC_STATIC, nullptr, {7, 2, 226, 33}),
                                 Check(201, u"表紙(&F)", {14, 10, 50, 10}),
                                 Radio(202, u"白紙(&J)", {68, 10, 44, 10}, true),
                                 Radio(203, u"印刷(&G)", {114, 10, 44, 10}),
                                 Label(211, u"給紙ﾄﾚｲ(&M)", {26, 22, 46, 8}),
                                 DropList(212, {74, 20, 120, 15}),
                                 Group(IDC_STATIC, nullptr, {7, 36, 226, 33}),
                                 Check(205, u"裏表紙(&B)", {14, 44, 52, 10}),
                                 Radio(206, u"白紙(&Q)", {68, 44, 44, 10}, true),
                                 Radio(207, u"印刷(&R)", {114, 44, 44, 10}),
                                 Label(213, u"給紙ﾄﾚｲ(&P)", {26, 56, 46, 8}),
                                 DropList(214, {74, 54, 120, 15}),
                                 Group(228, u"表紙/裏表紙/挿入紙", {7, 71, 142, 34}),
                                 Label(229, u"用紙種類(&W)", {13, 82, 54, 8}),
                                 Label(230, u"(手差しﾄﾚｲ)", {13, 92, 54, 8}),
                                 DropList(231, {68, 81, 76, 15}),
                                 Group(232, u"PI ｶﾊﾞｰｼｰﾄ", {153, 71, 80, 34}),
                                 Check(233, u"表ｶﾊﾞｰ(&N)", {160, 81, 68, 10}),
                                 Check(235, u"裏ｶﾊﾞｰ(&O)", {160, 92, 68, 10}),
                                 Group(243, nullptr, {7, 106, 226, 102}),
                                 Check(215, u"挿入紙(&T)", {14, 115, 52, 10}),
                                 Label(246, u"ﾘｽﾄ名(&S)", {70, 117, 40, 8}),
                                 DropList(247, {110, 115, 60, 15}),
                                 Push(248, u"初期設定(&L)...", {173, 114, 55, 13}),
                                 Push(255, u"ｲﾝﾃﾞｯｸｽ紙設定(&I)...", {148, 130, 80, 13}),
                                 ListView(249, u"List1", {14, 146, 214, 42}, LVS_OWNERDRAWFIXED),
                                 Push(250, u"追加(&X)...", {14, 191, 44, 13}),
                                 Push(251, u"編集(&Y)...", {61, 191, 44, 13}),
                                 Push(252, u"削除(&Z)", {108, 191, 40, 13}),
                                 Push(253, u"▲", {194, 191, 16, 13}),
                                 Push(254, u"▼", {212, 191, 16, 13}),
                                 Push(237, u"標準に戻す(&D)", {169, 215, 64, 14}),
                                 Push(256, u"設定の保存／呼出(&K)...", {240, 215, 107, 14}),
                                 OwnerButton(239, {352, 228, 1, 1}),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kCoverPageTemplate = Page(u"表紙/挿入紙", kItems);
