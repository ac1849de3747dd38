// Template 300: the Finishing page. Bookbinding finishing switches the page
// on; the layout group holds N-up, combining, two-sided, booklet, binding
// margin (its list on a row of its own, wide enough for the margin's
// width) and chapters, beside it the finishing unit and the job control,
// whose last row holds the state pictures of pause, image shift, image save
// and chapters.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// Lists the Finishing page's controls as one constant table joined from three runs: the page's own
// controls, the shared view column, and the recall, defaults and message-trigger buttons. A
// rectangle is x, y, width and height in dialog units. Row order is behaviour as well as layout,
// because Windows tabs through a dialog in the order of its controls. A label's access key hands
// the focus to the next control that can take it, so the label with J has to stand before the
// order list and the one with G before the chapter edit. The row count follows from the list
// itself.
constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(kIdcFinishingTopGroup, nullptr, {4, 0, 236, 17}),
                                 Check(kIdcFinishingCheck, u"製本加工(&O)：簡易加工が無効となります", {10, 5, 200, 10}),
                                 Group(kIdcFinishingLayoutGroup, u"ﾚｲｱｳﾄ", {4, 19, 116, 207}),
                                 Check(kIdcFinishingNupCheck, u"ﾍﾟｰｼﾞ割付(&N)", {10, 29, 90, 10}),
                                 PictureList(kIdcFinishingLayoutList, {10, 40, 104, 18}),
                                 Label(kIdcFinishingOrderLabel, u"順序/境界(&J)", {10, 61, 90, 8}),
                                 PictureList(kIdcFinishingOrderList, {10, 70, 51, 18}),
                                 PictureList(kIdcFinishingBorderList, {63, 70, 51, 18}),
                                 Check(kIdcFinishingCombineCheck, u"１枚集約(&L)", {10, 91, 90, 10}),
                                 PictureList(kIdcFinishingCombineList, {10, 102, 104, 18}),
                                 Check(kIdcFinishingDuplexCheck, u"両面(&X)", {10, 124, 44, 10}),
                                 DropList(kIdcFinishingDuplexList, {56, 122, 58, 15}),
                                 Check(kIdcFinishingBookletCheck, u"小冊子(&B)", {10, 140, 47, 10}),
                                 DropList(kIdcFinishingBookletList, {59, 138, 55, 15}),
                                 Check(kIdcFinishingBindMarginCheck, u"とじしろ(&H)", {10, 156, 50, 10}),
                                 DropList(kIdcFinishingBindMarginList, {10, 167, 104, 15}),
                                 Check(kIdcFinishingChapterCheck, u"章分け(&C)", {10, 185, 46, 10}),
                                 Label(kIdcFinishingChapterLabel, u"ﾍﾟｰｼﾞ指定(&G)", {60, 186, 54, 8}),
                                 Edit(kIdcFinishingChapterEdit, {10, 197, 104, 12}),
                                 Label(kIdcFinishingChapterExample, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {10, 212, 104, 10}),
                                 Group(kIdcFinishingUnitGroup, u"仕上げ", {124, 19, 116, 74}),
                                 Check(kIdcFinishingCenterFinishCheck, u"綴じ/折り/断裁(&F)", {130, 29, 100, 10}),
                                 DropList(kIdcFinishingCenterFinishList, {130, 40, 104, 15}),
                                 Check(kIdcFinishingStapleCheck, u"ｽﾃｲﾌﾟﾙ(&S)", {130, 59, 50, 10}),
                                 DropList(kIdcFinishingStapleList, {182, 57, 52, 15}),
                                 Check(kIdcFinishingPunchCheck, u"ﾊﾟﾝﾁ(&P)", {130, 76, 50, 10}),
                                 DropList(kIdcFinishingPunchList, {182, 74, 52, 15}),
                                 Group(kIdcFinishingJobControlGroup, u"ｼﾞｮﾌﾞｺﾝﾄﾛｰﾙ", {124, 95, 116, 131}),
                                 Check(kIdcFinishingPauseCheck, u"一時停止(&M)", {130, 105, 56, 10}),
                                 Label(kIdcFinishingProofLabel, u"確認出力", {192, 106, 34, 8}),
                                 Radio(kIdcFinishingProofOn, u"あり(&R)", {140, 117, 40, 10}, true),
                                 Radio(kIdcFinishingProofOff, u"なし(&W)", {184, 117, 40, 10}),
                                 Check(kIdcFinishingImageShiftCheck, u"ｲﾒｰｼﾞｼﾌﾄ(&T)", {130, 131, 58, 10}),
                                 Push(kIdcFinishingImageShiftButton, u"設定(&I)...", {192, 129, 42, 13}),
                                 Check(kIdcFinishingImageSaveCheck, u"画像保存(&Q)", {130, 147, 56, 10}),
                                 Radio(kIdcFinishingSaveOnly, u"保存のみ(&Y)", {140, 159, 56, 10}, true),
                                 Radio(kIdcFinishingSaveAndPrint, u"保存＆印刷(&Z)", {140, 170, 64, 10}),
                                 Push(kIdcFinishingJobPasswordButton, u"ｼﾞｮﾌﾞID/ﾊﾟｽﾜｰﾄﾞ設定(&E)...", {130, 183, 104, 13}),
                                 Place(kIdcFinishingPauseArea, {134, 204, 16, 15}, SS_WHITEFRAME),
                                 Place(kIdcFinishingImageShiftArea, {158, 201, 22, 20}, SS_WHITEFRAME),
                                 Place(kIdcFinishingImageSaveArea, {188, 204, 16, 15}, SS_WHITEFRAME),
                                 Place(kIdcFinishingChapterArea, {210, 201, 22, 20}, SS_WHITEFRAME),
                             }),
                             ViewColumn(),
                             std::to_array<PLAT_DLGITEM>({
                                 Push(kIdcFinishingRecallButton, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(kIdcFinishingDefaultsButton, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(kIdcFinishingMessageTrigger, kTriggerButton),
                             }));

}  // namespace

// The word extern is needed because a const at namespace scope is otherwise private to its file.
// Moved rows have to fit the table's grid: the left groups end at 4 + 116 = 120, the right ones
// run from 124 to 240, and both columns end at 19 + 207 = 95 + 131 = 226. The access keys in the
// table's captions all differ and leave only A, U and V over, of which the Setup page gives U and
// V to its view radios. A letter used twice would make Windows move the focus between the two
// controls instead of pressing one.
extern const PLAT_DLGTEMPLATE kFinishingPageTemplate = Page(u"製本加工", kItems);
