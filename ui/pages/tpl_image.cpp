// Template 600: the Image page. Halftoning with its picture on top, density,
// graphics mode, smoothing and resolution below, print intensity beside
// them; the two halftone buttons share the hidden list box 616, which
// carries their keyboard focus.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(619, u"ﾊｰﾌﾄｰﾝ", {4, 2, 144, 62}),
                                 OwnerButton(603, {11, 13, 64, 18}),
                                 OwnerButton(604, {78, 13, 64, 18}),
                                 Group(620, u"ﾃﾞｨｻﾞﾊﾟﾀｰﾝ", {11, 34, 131, 26}),
                                 Radio(605, u"細密(&F)", {17, 45, 40, 10}, true),
                                 Radio(606, u"密(&H)", {59, 45, 40, 10}),
                                 Radio(607, u"粗(&L)", {101, 45, 38, 10}),
                                 Group(618, u"ｲﾒｰｼﾞ", {152, 2, 88, 62}),
                                 Place(601, {159, 12, 74, 46}),
                                 Group(633, u"印刷濃度(&I)", {4, 66, 144, 38}),
                                 Slider(630, {11, 76, 130, 14}),
                                 Label(631, u"薄い", {11, 92, 30, 8}),
                                 Label(632, u"標準", {111, 92, 30, 8}, SS_RIGHT),
                                 Check(602, u"ﾄﾅｰ節約ﾓｰﾄﾞ(&T)", {152, 70, 86, 10}),
                                 Check(637, u"黒で印刷(&B)", {152, 86, 86, 10}),
                                 Radio(638, u"文字と図形(&G)", {161, 98, 77, 10}, true),
                                 Radio(639, u"全て(&W)", {161, 110, 77, 10}),
                                 Group(621, u"明暗(&N)", {152, 124, 88, 40}),
                                 Slider(608, {157, 134, 78, 14}),
                                 Label(609, u"明るい", {158, 151, 36, 8}),
                                 Label(610, u"暗い", {198, 151, 36, 8}, SS_RIGHT),
                                 Group(622, u"ｸﾞﾗﾌｨｯｸｽ", {4, 106, 144, 28}),
                                 Radio(611, u"ﾍﾞｸﾀｰﾓｰﾄﾞ(&Q)", {11, 118, 64, 10}, true),
                                 Radio(612, u"ﾗｽﾀｰﾓｰﾄﾞ(&R)", {78, 118, 64, 10}),
                                 Label(613, u"ｽﾑｰｼﾞﾝｸﾞ(&S)", {11, 143, 50, 8}),
                                 DropList(614, {63, 141, 85, 15}),
                                 Label(624, u"解像度(&J)", {11, 161, 50, 8}),
                                 DropList(625, {63, 159, 85, 15}),
                                 Check(640, u"Windowsのﾃﾞｨｻﾞを使う(&M)", {11, 180, 137, 10}),
                                 Control(616, u"ListBox", nullptr, LBS_NOTIFY | WS_TABSTOP, {0, 0, 1, 1}),
                                 Push(648, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(615, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(636, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kImagePageTemplate = Page(u"画像", kItems);
