// Template 500: the Watermark page. The watermark choice and its options on
// top, the picture of the chosen watermark on the job's paper below.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// Builds the Watermark page from its own controls, the shared view column, and the recall button
// with the message trigger. The two Place rows only reserve room: the page's code paints the
// picture of the overlay state into the small one and the paper with the watermark text into the
// large one. The overwrite and transparent radios form one pair, in which true is passed on the
// first.
constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Check(kIdcWatermarkCheck, u"ｳｫｰﾀｰﾏｰｸを使う(&W)", {11, 6, 110, 10}),
                                 DropList(kIdcWatermarkList, {11, 20, 160, 15}),
                                 Push(kIdcWatermarkEditButton, u"編集(&E)...", {176, 20, 58, 14}),
                                 Group(kIdcWatermarkOrderGroup, u"重ね合わせ", {4, 40, 136, 28}),
                                 Radio(kIdcWatermarkOverwrite, u"上書き(&O)", {11, 52, 56, 10}, true),
                                 Radio(kIdcWatermarkTransparent, u"透過(&T)", {71, 52, 56, 10}),
                                 Place(kIdcWatermarkOrderArea, {150, 44, 22, 20}),
                                 Check(kIdcWatermarkFirstPageCheck, u"最初のﾍﾟｰｼﾞのみ(&F)", {11, 74, 110, 10}),
                                 Group(kIdcWatermarkPictureGroup, u"ｲﾒｰｼﾞ", {4, 88, 236, 138}),
                                 Place(kIdcWatermarkPictureArea, {11, 99, 222, 122}),
                             }),
                             ViewColumn(),
                             std::to_array<PLAT_DLGITEM>({
                                 Push(kIdcWatermarkRecallButton, u"設定の保存／呼出(&K)...", kRecallButton),
                                 OwnerButton(kIdcWatermarkMessageTrigger, kTriggerButton),
                             }));

}  // namespace

// Made extern so that the const can be named outside this file; the table it is built from is
// static and lasts as long as the module.
extern const PLAT_DLGTEMPLATE kWatermarkPageTemplate = Page(u"ｳｫｰﾀｰﾏｰｸ", kItems);
