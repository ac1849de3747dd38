// Template 300: the Finishing page. Bookbinding finishing switches the page
// on; the layout group holds N-up, combining, two-sided, booklet, binding
// margin and chapters, beside it the finishing unit and the job control,
// whose last row holds the state pictures of pause, image shift, image save
// and chapters.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(332, nullptr, {4, 0, 236, 17}),
                                 Check(301, u"製本加工(&O)：簡易加工が無効となります", {10, 5, 200, 10}),
                                 Group(333, u"ﾚｲｱｳﾄ", {4, 19, 116, 207}),
                                 Check(302, u"ﾍﾟｰｼﾞ割付(&N)", {10, 29, 90, 10}),
                                 PictureList(303, {10, 40, 104, 18}),
                                 Label(305, u"順序/境界(&J)", {10, 61, 90, 8}),
                                 PictureList(304, {10, 70, 51, 18}),
                                 PictureList(306, {63, 70, 51, 18}),
                                 Check(308, u"１枚集約(&L)", {10, 91, 90, 10}),
                                 PictureList(309, {10, 102, 104, 18}),
                                 Check(310, u"両面(&X)", {10, 124, 44, 10}),
                                 DropList(311, {56, 122, 58, 15}),
                                 Check(312, u"小冊子(&B)", {10, 140, 47, 10}),
                                 DropList(313, {59, 138, 55, 15}),
                                 Check(342, u"とじしろ(&H)", {10, 156, 50, 10}),
                                 DropList(343, {62, 154, 52, 15}),
                                 Check(314, u"章分け(&C)", {10, 173, 46, 10}),
                                 Label(316, u"ﾍﾟｰｼﾞ指定(&G)", {60, 174, 54, 8}),
                                 Edit(315, {10, 185, 104, 12}),
                                 Label(391, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {10, 200, 104, 16}),
                                 Group(335, u"仕上げ", {124, 19, 116, 74}),
                                 Check(317, u"綴じ/折り/断裁(&F)", {130, 29, 100, 10}),
                                 DropList(318, {130, 40, 104, 15}),
                                 Check(319, u"ｽﾃｲﾌﾟﾙ(&S)", {130, 59, 50, 10}),
                                 DropList(320, {182, 57, 52, 15}),
                                 Check(321, u"ﾊﾟﾝﾁ(&P)", {130, 76, 50, 10}),
                                 DropList(322, {182, 74, 52, 15}),
                                 Group(336, u"ｼﾞｮﾌﾞｺﾝﾄﾛｰﾙ", {124, 95, 116, 131}),
                                 Check(323, u"一時停止(&M)", {130, 105, 56, 10}),
                                 Label(346, u"確認出力", {192, 106, 34, 8}),
                                 Radio(324, u"あり(&R)", {140, 117, 40, 10}, true),
                                 Radio(325, u"なし(&W)", {184, 117, 40, 10}),
                                 Check(328, u"ｲﾒｰｼﾞｼﾌﾄ(&T)", {130, 131, 58, 10}),
                                 Push(345, u"設定(&I)...", {192, 129, 42, 13}),
                                 Check(326, u"画像保存(&Q)", {130, 147, 56, 10}),
                                 Radio(340, u"保存のみ(&Y)", {140, 159, 56, 10}, true),
                                 Radio(341, u"保存＆印刷(&Z)", {140, 170, 64, 10}),
                                 Push(327, u"ｼﾞｮﾌﾞID/ﾊﾟｽﾜｰﾄﾞ設定(&E)...", {130, 183, 104, 13}),
                                 Place(2363, {134, 204, 16, 15}, SS_WHITEFRAME),
                                 Place(2365, {158, 201, 22, 20}, SS_WHITEFRAME),
                                 Place(2364, {188, 204, 16, 15}, SS_WHITEFRAME),
                                 Place(2372, {210, 201, 22, 20}, SS_WHITEFRAME),
                                 Push(347, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(338, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(344, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kFinishingPageTemplate = Page(u"製本加工", kItems);
