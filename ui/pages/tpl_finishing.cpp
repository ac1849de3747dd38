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
                                 Group(332, nullptr, {7, 0, 226, 17}),
                                 Check(301, u"製本加工(&O)：簡易加工が無効となります", {13, 5, 200, 10}),
                                 Group(333, u"ﾚｲｱｳﾄ", {7, 19, 112, 195}),
                                 Check(302, u"ﾍﾟｰｼﾞ割付(&N)", {13, 29, 90, 10}),
                                 PictureList(303, {13, 40, 100, 18}),
                                 Label(305, u"順序/境界(&J)", {13, 61, 90, 8}),
                                 PictureList(304, {13, 70, 49, 18}),
                                 PictureList(306, {64, 70, 49, 18}),
                                 Check(308, u"１枚集約(&L)", {13, 91, 90, 10}),
                                 PictureList(309, {13, 102, 100, 18}),
                                 Check(310, u"両面(&X)", {13, 124, 44, 10}),
                                 DropList(311, {59, 122, 54, 15}),
                                 Check(312, u"小冊子(&B)", {13, 140, 47, 10}),
                                 DropList(313, {62, 138, 51, 15}),
                                 Check(342, u"とじしろ(&H)", {13, 156, 50, 10}),
                                 DropList(343, {65, 154, 48, 15}),
                                 Check(314, u"章分け(&C)", {13, 172, 46, 10}),
                                 Label(316, u"ﾍﾟｰｼﾞ指定(&G)", {60, 173, 53, 8}),
                                 Edit(315, {13, 183, 100, 12}),
                                 Label(391, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {13, 197, 100, 15}),
                                 Group(335, u"仕上げ", {123, 19, 110, 74}),
                                 Check(317, u"綴じ/折り/断裁(&F)", {129, 29, 98, 10}),
                                 DropList(318, {129, 40, 98, 15}),
                                 Check(319, u"ｽﾃｲﾌﾟﾙ(&S)", {129, 59, 48, 10}),
                                 DropList(320, {179, 57, 48, 15}),
                                 Check(321, u"ﾊﾟﾝﾁ(&P)", {129, 76, 48, 10}),
                                 DropList(322, {179, 74, 48, 15}),
                                 Group(336, u"ｼﾞｮﾌﾞｺﾝﾄﾛｰﾙ", {123, 95, 110, 119}),
                                 Check(323, u"一時停止(&M)", {129, 105, 56, 10}),
                                 Label(346, u"確認出力", {189, 106, 34, 8}),
                                 Radio(324, u"あり(&R)", {139, 117, 40, 10}, true),
                                 Radio(325, u"なし(&W)", {181, 117, 40, 10}),
                                 Check(328, u"ｲﾒｰｼﾞｼﾌﾄ(&T)", {129, 130, 58, 10}),
                                 Push(345, u"設定(&I)...", {189, 128, 38, 13}),
                                 Check(326, u"画像保存(&Q)", {129, 145, 56, 10}),
                                 Radio(340, u"保存のみ(&Y)", {139, 157, 56, 10}, true),
                                 Radio(341, u"保存＆印刷(&Z)", {139, 168, 64, 10}),
                                 Push(327, u"ｼﾞｮﾌﾞID/ﾊﾟｽﾜｰﾄﾞ設定(&E)...", {129, 180, 98, 13}),
                                 Place(2363, {131, 196, 16, 15}, SS_WHITEFRAME),
                                 Place(2365, {153, 193, 22, 20}, SS_WHITEFRAME),
                                 Place(2364, {181, 196, 16, 15}, SS_WHITEFRAME),
                                 Place(2372, {203, 193, 22, 20}, SS_WHITEFRAME),
                                 Push(338, u"標準に戻す(&D)", {169, 215, 64, 14}),
                                 Push(347, u"設定の保存／呼出(&K)...", {240, 215, 107, 14}),
                                 OwnerButton(344, {352, 228, 1, 1}),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kFinishingPageTemplate = Page(u"製本加工", kItems);
