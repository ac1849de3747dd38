// Template 2720: the tab paper of the current insert list, its four
// distances in millimetres with their ranges, and a picture of the paper.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

// Lays out the paper settings on the left, the owner-drawn picture on the right and the buttons
// below. The four distances share one grid, 18 units apart: label, edit, spin button, unit and a
// range label that starts without text. Item order matters as in other dialog templates: it is the
// tab order, and a label's access key moves to the next control that can take the focus, so a
// label must stay directly before its field.
constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(kIdcIndexGroup, nullptr, {7, 4, 180, 170}),
    Label(kIdcIndexSizeLabel, u"用紙ｻｲｽﾞ(&S)", {14, 19, 54, 8}),
    DropList(kIdcIndexSizeList, {70, 17, 110, 15}),
    Label(kIdcIndexTabsLabel, u"ﾀﾌﾞ数(&N)", {14, 37, 54, 8}),
    DropList(kIdcIndexTabsList, {70, 35, 50, 15}),
    Label(kIdcIndexTopLabel, u"上余白(&T)", {14, 59, 54, 8}),
    Edit(kIdcIndexTopEdit, {70, 57, 28, 12}),
    Spin(kIdcIndexTopSpin, {98, 57, 10, 12}),
    Label(kIdcIndexTopUnit, u"mm", {111, 59, 14, 8}),
    Label(kIdcIndexTopRange, nullptr, {127, 59, 56, 8}),
    Label(kIdcIndexBottomLabel, u"下余白(&B)", {14, 77, 54, 8}),
    Edit(kIdcIndexBottomEdit, {70, 75, 28, 12}),
    Spin(kIdcIndexBottomSpin, {98, 75, 10, 12}),
    Label(kIdcIndexBottomUnit, u"mm", {111, 77, 14, 8}),
    Label(kIdcIndexBottomRange, nullptr, {127, 77, 56, 8}),
    Label(kIdcIndexSpacingLabel, u"ﾀﾌﾞ間隔(&I)", {14, 95, 54, 8}),
    Edit(kIdcIndexSpacingEdit, {70, 93, 28, 12}),
    Spin(kIdcIndexSpacingSpin, {98, 93, 10, 12}),
    Label(kIdcIndexSpacingUnit, u"mm", {111, 95, 14, 8}),
    Label(kIdcIndexSpacingRange, nullptr, {127, 95, 56, 8}),
    Label(kIdcIndexTextLabel, u"文字位置(&P)", {14, 113, 54, 8}),
    Edit(kIdcIndexTextEdit, {70, 111, 28, 12}),
    Spin(kIdcIndexTextSpin, {98, 111, 10, 12}),
    Label(kIdcIndexTextUnit, u"mm", {111, 113, 14, 8}),
    Label(kIdcIndexTextRange, nullptr, {127, 113, 56, 8}),
    Push(kIdcIndexDefaultsButton, u"初期値に戻す(&D)", {70, 136, 72, 14}),
    OwnerButton(kIdcIndexPreview, {194, 8, 140, 124}),
    DefPush(IDOK, u"OK", {170, 182, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {226, 182, 52, 14}),
    Push(kIdcIndexHelp, u"ﾍﾙﾌﾟ(&H)", {282, 182, 52, 14}),
});

}  // namespace

// The help button ends at 282 + 52 = 334, which leaves 8 units at the right; the button row ends
// at 182 + 14 = 196, which leaves 6 below.
extern const PLAT_DLGTEMPLATE kIndexPaperTemplate = Dialog(u"ｲﾝﾃﾞｯｸｽ紙の設定", 342, 202, kItems);
