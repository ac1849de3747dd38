// Template 600: the Image page. Halftoning with its picture on top, density,
// graphics mode, smoothing and resolution below; the two halftone buttons
// share the hidden list box 616, which carries their keyboard focus.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(619, u"ﾊｰﾌﾄｰﾝ", {7, 2, 140, 62}),
                                 OwnerButton(603, {14, 13, 62, 18}),
                                 OwnerButton(604, {80, 13, 62, 18}),
                                 Group(620, u"ﾃﾞｨｻﾞﾊﾟﾀｰﾝ", {14, 34, 128, 26}),
                                 Radio(606, u"密(&H)", {22, 45, 44, 10}, true),
                                 Radio(607, u"粗(&L)", {72, 45, 44, 10}),
                                 Group(618, u"ｲﾒｰｼﾞ", {151, 2, 82, 62}),
                                 Place(601, {158, 12, 68, 46}),
                                 Group(633, u"印刷濃度(&I)", {7, 66, 140, 38}),
                                 Slider(630, {14, 76, 126, 14}),
                                 Label(631, u"薄い", {14, 92, 30, 8}),
                                 Label(632, u"標準", {110, 92, 30, 8}, SS_RIGHT),
                                 Check(602, u"ﾄﾅｰ節約ﾓｰﾄﾞ(&T)", {151, 70, 82, 10}),
                                 Check(637, u"黒で印刷(&B)", {151, 86, 82, 10}),
                                 Radio(638, u"文字と図形(&G)", {160, 98, 73, 10}, true),
                                 Radio(639, u"全て(&W)", {160, 110, 73, 10}),
                                 Group(622, u"ｸﾞﾗﾌｨｯｸｽ", {7, 106, 140, 28}),
                                 Radio(611, u"ﾍﾞｸﾀｰﾓｰﾄﾞ(&Q)", {14, 118, 64, 10}, true),
                                 Radio(612, u"ﾗｽﾀｰﾓｰﾄﾞ(&R)", {80, 118, 64, 10}),
                                 Label(613, u"ｽﾑｰｼﾞﾝｸﾞ(&S)", {14, 143, 50, 8}),
                                 DropList(614, {66, 141, 81, 15}),
                                 Label(624, u"解像度(&J)", {14, 161, 50, 8}),
                                 DropList(625, {66, 159, 81, 15}),
                                 Check(640, u"Windowsのﾃﾞｨｻﾞを使う(&M)", {14, 180, 133, 10}),
                                 Control(616, u"ListBox", nullptr, LBS_NOTIFY | WS_TABSTOP, {0, 0, 1, 1}),
                                 Push(615, u"標準に戻す(&D)", {169, 215, 64, 14}),
                                 Push(648, u"設定の保存／呼出(&K)...", {240, 215, 107, 14}),
                                 OwnerButton(636, {352, 228, 1, 1}),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kImagePageTemplate = Page(u"画像", kItems);
