// Template 600: the Image page. Halftoning with its picture on top, density,
// graphics mode, smoothing and resolution below, print intensity beside
// them; the two halftone buttons share the list box 616 without room of
// its own, which carries their keyboard focus. Tab goes down the left
// column, then down the right one.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 // The left column, top to bottom.
                                 Group(kIdcImageHalftoneGroup, u"ﾊｰﾌﾄｰﾝ", {4, 2, 144, 62}),
                                 OwnerButton(kIdcImageDitherButton, {11, 13, 64, 18}),
                                 OwnerButton(kIdcImageDiffusionButton, {78, 13, 64, 18}),
                                 // No room of its own (a list of one dialog unit squared
                                 // would show as a dot of its selection): it only takes the
                                 // keys, at the place of the buttons it stands for, which
                                 // is where Tab reaches them.
                                 Control(kIdcImageHalftoneFocus, u"ListBox", nullptr, LBS_NOTIFY | WS_TABSTOP,
                                         {11, 13, 0, 0}),
                                 Group(kIdcImageDitherGroup, u"ﾃﾞｨｻﾞﾊﾟﾀｰﾝ", {11, 34, 131, 26}),
                                 Radio(kIdcImageDitherFine, u"細密(&F)", {17, 45, 40, 10}, true),
                                 Radio(kIdcImageDitherDense, u"密(&H)", {59, 45, 40, 10}),
                                 Radio(kIdcImageDitherCoarse, u"粗(&L)", {101, 45, 38, 10}),
                                 Group(kIdcImageDensityGroup, u"印刷濃度(&I)", {4, 66, 144, 38}),
                                 Slider(kIdcImageDensitySlider, {11, 76, 130, 14}),
                                 Label(kIdcImageDensityLight, u"薄い", {11, 92, 30, 8}),
                                 Label(kIdcImageDensityStandard, u"標準", {111, 92, 30, 8}, SS_RIGHT),
                                 Group(kIdcImageGraphicsGroup, u"ｸﾞﾗﾌｨｯｸｽ", {4, 106, 144, 28}),
                                 Radio(kIdcImageVectorMode, u"ﾍﾞｸﾀｰﾓｰﾄﾞ(&Q)", {11, 118, 64, 10}, true),
                                 Radio(kIdcImageRasterMode, u"ﾗｽﾀｰﾓｰﾄﾞ(&R)", {78, 118, 64, 10}),
                                 Label(kIdcImageSmoothingLabel, u"ｽﾑｰｼﾞﾝｸﾞ(&S)", {11, 143, 50, 8}),
                                 DropList(kIdcImageSmoothingList, {63, 141, 85, 15}),
                                 Label(kIdcImageResolutionLabel, u"解像度(&J)", {11, 161, 50, 8}),
                                 DropList(kIdcImageResolutionList, {63, 159, 85, 15}),
                                 Check(kIdcImageWindowsDitherCheck, u"Windowsのﾃﾞｨｻﾞを使う(&M)", {11, 180, 137, 10}),
                                 // The right column, top to bottom.
                                 Group(kIdcImagePictureGroup, u"ｲﾒｰｼﾞ", {152, 2, 88, 62}),
                                 Place(kIdcImagePictureArea, {159, 12, 74, 46}),
                                 Check(kIdcImageSaveTonerCheck, u"ﾄﾅｰ節約ﾓｰﾄﾞ(&T)", {152, 70, 86, 10}),
                                 Check(kIdcImagePrintBlackCheck, u"黒で印刷(&B)", {152, 86, 86, 10}),
                                 Radio(kIdcImageBlackTextGraphics, u"文字と図形(&G)", {161, 98, 77, 10}, true),
                                 Radio(kIdcImageBlackAll, u"全て(&W)", {161, 110, 77, 10}),
                                 Group(kIdcImageIntensityGroup, u"明暗(&N)", {152, 124, 88, 40}),
                                 Slider(kIdcImageIntensitySlider, {157, 134, 78, 14}),
                                 Label(kIdcImageIntensityLight, u"明るい", {158, 151, 36, 8}),
                                 Label(kIdcImageIntensityDark, u"暗い", {198, 151, 36, 8}, SS_RIGHT),
                             }),
                             ViewColumn(),
                             std::to_array<PLAT_DLGITEM>({
                                 Push(kIdcImageRecallButton, u"設定の保存／呼出(&K)...", kRecallButton),
                                 Push(kIdcImageDefaultsButton, u"標準に戻す(&D)", kDefaultsButton),
                                 OwnerButton(kIdcImageMessageTrigger, kTriggerButton),
                             }));

}  // namespace

extern const PLAT_DLGTEMPLATE kImagePageTemplate = Page(u"画像", kItems);
