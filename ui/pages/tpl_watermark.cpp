// Template 500: the Watermark page. The watermark choice and its options on
// top, the picture of the chosen watermark on the job's paper below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Check(501, u"ｳｫｰﾀｰﾏｰｸを使う(&W)", {14, 6, 110, 10}),
                                 DropList(502, {14, 20, 150, 15}),
                                 Push(503, u"編集(&E)...", {170, 20, 58, 14}),
                                 Group(509, u"重ね合わせ", {7, 40, 130, 28}),
                                 Radio(504, u"上書き(&O)", {14, 52, 56, 10}, true),
                                 Radio(505, u"透過(&T)", {74, 52, 56, 10}),
                                 Place(2369, {150, 44, 22, 20}),
                                 Check(506, u"最初のﾍﾟｰｼﾞのみ(&F)", {14, 74, 110, 10}),
                                 Group(510, u"ｲﾒｰｼﾞ", {7, 88, 226, 118}),
                                 Place(507, {14, 99, 212, 102}),
                                 Push(512, u"設定の保存／呼出(&K)...", {240, 215, 107, 14}),
                                 OwnerButton(511, {352, 228, 1, 1}),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kWatermarkPageTemplate = Page(u"ｳｫｰﾀｰﾏｰｸ", kItems);
