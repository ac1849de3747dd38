// Template 1100: the watermark editor. The list of watermarks, the text and
// its font and angle on the left; the page with the text's position and the
// density of the text on the right.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

// Lays out the list, text, font and angle on the left, and the page and density on the right. The
// two Place items only reserve room: the editor measures them at start and paints the miniature
// page and the grey sample there itself. The scroll bars share the page area's extent, 152 wide
// and 120 high, so their thumbs run along its sides. The texts "8", "400", "-90" and "+90" repeat
// limits set in the editor's code and must change with them.
constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(kIdcWmEditListGroup, u"現在のｳｫｰﾀｰﾏｰｸ(&W)", {7, 4, 160, 76}),
    ListBox(kIdcWmEditList, {14, 15, 100, 60}, WS_HSCROLL | LBS_NOINTEGRALHEIGHT),
    Push(kIdcWmEditNew, u"新規(&N)", {118, 15, 44, 14}),
    Push(kIdcWmEditDelete, u"削除(&D)", {118, 33, 44, 14}),
    Group(kIdcWmEditMessageGroup, u"ｳｫｰﾀｰﾏｰｸﾒｯｾｰｼﾞ(&M)", {7, 82, 160, 28}),
    Edit(kIdcWmEditText, {14, 93, 146, 12}),
    Group(kIdcWmEditFontGroup, u"ﾌｫﾝﾄ設定", {7, 112, 160, 66}),
    Label(kIdcWmEditFaceLabel, u"ﾌｫﾝﾄ名(&F)", {14, 124, 40, 8}),
    DropList(kIdcWmEditFaceList, {56, 122, 104, 15}, CBS_SORT),
    Label(kIdcWmEditStyleLabel, u"ｽﾀｲﾙ(&Y)", {14, 142, 40, 8}),
    DropList(kIdcWmEditStyleList, {56, 140, 104, 15}),
    Label(kIdcWmEditSizeLabel, u"ｻｲｽﾞ(&S)", {14, 160, 40, 8}),
    Edit(kIdcWmEditSizeEdit, {56, 158, 24, 12}, ES_AUTOHSCROLL | ES_NUMBER),
    Spin(kIdcWmEditSizeSpin, {80, 158, 10, 12}),
    Label(kIdcWmEditSizeMinLabel, u"8", {94, 160, 8, 8}, SS_RIGHT),
    ScrollBar(kIdcWmEditSizeScroll, {104, 159, 39, 10}, false),
    Label(kIdcWmEditSizeMaxLabel, u"400", {145, 160, 17, 8}),
    Group(kIdcWmEditAngleGroup, u"文字の角度(&A)", {7, 180, 160, 40}),
    Edit(kIdcWmEditAngleEdit, {14, 192, 24, 12}),
    Spin(kIdcWmEditAngleSpin, {38, 192, 10, 12}),
    Label(kIdcWmEditDegreeLabel, u"度", {50, 194, 10, 8}),
    Slider(kIdcWmEditAngleSlider, {64, 190, 98, 16}),
    Label(kIdcWmEditAngleMinLabel, u"-90", {62, 207, 16, 8}),
    Label(kIdcWmEditAngleZeroLabel, u"0", {109, 207, 8, 8}),
    Label(kIdcWmEditAngleMaxLabel, u"+90", {146, 207, 16, 8}),
    Group(kIdcWmEditPositionGroup, u"位置", {172, 4, 181, 160}),
    Place(kIdcWmEditPagePlace, {180, 14, 152, 120}),
    ScrollBar(kIdcWmEditCentreYScroll, {336, 14, 10, 120}, true),
    ScrollBar(kIdcWmEditCentreXScroll, {180, 136, 152, 10}, false),
    Label(kIdcWmEditXLabel, u"x:", {180, 151, 10, 8}),
    Label(kIdcWmEditX, u"0mm", {190, 151, 40, 8}),
    Label(kIdcWmEditYLabel, u"y:", {232, 151, 10, 8}),
    Label(kIdcWmEditY, u"0mm", {242, 151, 40, 8}),
    Push(kIdcWmEditCentreButton, u"中央に戻す(&C)", {288, 147, 58, 14}),
    Group(kIdcWmEditDensityGroup, u"文字の濃さ(&B)", {172, 166, 181, 34}),
    Place(kIdcWmEditDensitySample, {180, 178, 20, 16}),
    Label(kIdcWmEditDensityLight, u"淡", {206, 182, 10, 8}),
    Slider(kIdcWmEditDensitySlider, {216, 177, 112, 18}),
    Label(kIdcWmEditDensityDark, u"濃", {330, 182, 10, 8}),
    Push(kIdcWmEditDefaultsButton, u"初期値に戻す", {172, 208, 64, 14}),
    DefPush(IDOK, u"OK", {245, 208, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {301, 208, 52, 14}),
});

}  // namespace

// The right-hand groups end at 172 + 181 = 353, leaving 7 units, and the buttons at 208 + 14 =
// 222, leaving 6. The "0" under the angle slider is centred on it: the slider's middle is 64 + 98
// / 2 = 113, and so is the label's, 109 + 8 / 2.
extern const PLAT_DLGTEMPLATE kWatermarkEditTemplate = Dialog(u"ｳｫｰﾀｰﾏｰｸ編集", 360, 228, kItems);
