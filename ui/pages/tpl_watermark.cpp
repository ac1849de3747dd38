// Template 500: the Watermark page. The watermark choice and its options on
// top, the picture of the chosen watermark on the job's paper below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Check(501, u"ｳｫｰﾀｰﾏｰｸを使う(&W)", {11, 6, 110, 10}),
                                 DropList(502, {11, 20, 160, 15}),
                                 Push(503, u"編集(&E)...", {176, 20, 58, 14}),
                                 Group(509, u"重ね合わせ", {4, 40, 136, 28}),
                                 Radio(504, u"上書き(&O)", {11, 52, 56, 10}, true),
                                 Radio(505, u"透過(&T)", {71, 52, 56, 10}),
                                 Place(2369, {150, 44, 22, 20}),
                                 Check(506, u"最初のﾍﾟｰｼﾞのみ(&F)", {11, 74, 110, 10}),
                                 Group(510, u"ｲﾒｰｼﾞ", {4, 88, 236, 138}),
                                 Place(507, {11, 99, 222, 122}),
                                 Push(512, u"設定の保存／呼出(&K)...", kRecallButton),
                                 OwnerButton(511, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kWatermarkPageTemplate = Page(u"ｳｫｰﾀｰﾏｰｸ", kItems);
