// Template 1100: the watermark editor. The list of watermarks, the text and
// its font and angle on the left; the page with the text's position and the
// density of the text on the right.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(1102, u"現在のｳｫｰﾀｰﾏｰｸ(&W)", {7, 4, 160, 76}),
    ListBox(1103, {14, 15, 100, 60}, WS_HSCROLL | LBS_NOINTEGRALHEIGHT),
    Push(1104, u"新規(&N)", {118, 15, 44, 14}),
    Push(1105, u"削除(&D)", {118, 33, 44, 14}),
    Group(1101, u"ｳｫｰﾀｰﾏｰｸﾒｯｾｰｼﾞ(&M)", {7, 82, 160, 28}),
    Edit(1106, {14, 93, 146, 12}),
    Group(1138, u"ﾌｫﾝﾄ設定", {7, 112, 160, 66}),
    Label(1107, u"ﾌｫﾝﾄ名(&F)", {14, 124, 40, 8}),
    DropList(1108, {56, 122, 104, 15}, CBS_SORT),
    Label(1109, u"ｽﾀｲﾙ(&Y)", {14, 142, 40, 8}),
    DropList(1110, {56, 140, 104, 15}),
    Label(1111, u"ｻｲｽﾞ(&S)", {14, 160, 40, 8}),
    Edit(1114, {56, 158, 24, 12}, ES_AUTOHSCROLL | ES_NUMBER),
    Spin(1116, {80, 158, 10, 12}),
    Label(1112, u"8", {94, 160, 8, 8}, SS_RIGHT),
    ScrollBar(1115, {104, 159, 39, 10}, false),
    Label(1113, u"400", {145, 160, 17, 8}),
    Group(1119, u"文字の角度(&A)", {7, 180, 160, 40}),
    Edit(1117, {14, 192, 24, 12}),
    Spin(1118, {38, 192, 10, 12}),
    Label(1124, u"度", {50, 194, 10, 8}),
    Slider(1120, {64, 190, 98, 16}),
    Label(1121, u"-90", {62, 207, 16, 8}),
    Label(1122, u"0", {109, 207, 8, 8}),
    Label(1123, u"+90", {146, 207, 16, 8}),
    Group(1139, u"位置", {172, 4, 181, 160}),
    Place(1125, {180, 14, 152, 120}),
    ScrollBar(1130, {336, 14, 10, 120}, true),
    ScrollBar(1131, {180, 136, 152, 10}, false),
    Label(1126, u"x:", {180, 151, 10, 8}),
    Label(1127, u"0mm", {190, 151, 40, 8}),
    Label(1128, u"y:", {232, 151, 10, 8}),
    Label(1129, u"0mm", {242, 151, 40, 8}),
    Push(1132, u"中央に戻す(&C)", {288, 147, 58, 14}),
    Group(1137, u"文字の濃さ(&B)", {172, 166, 181, 34}),
    Place(1133, {180, 178, 20, 16}),
    Label(1135, u"淡", {206, 182, 10, 8}),
    Slider(1134, {216, 177, 112, 18}),
    Label(1136, u"濃", {330, 182, 10, 8}),
    Push(1140, u"初期値に戻す", {172, 208, 64, 14}),
    DefPush(IDOK, u"OK", {245, 208, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {301, 208, 52, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kWatermarkEditTemplate = Dialog(u"ｳｫｰﾀｰﾏｰｸ編集", 360, 228, kItems);
