// Template 2720: the tab paper of the current insert list, its four
// distances in millimetres with their ranges, and a picture of the paper.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(2721, nullptr, {7, 4, 180, 170}),
    Label(2723, u"用紙ｻｲｽﾞ(&S)", {14, 19, 54, 8}),
    DropList(2724, {70, 17, 110, 15}),
    Label(2725, u"ﾀﾌﾞ数(&N)", {14, 37, 54, 8}),
    DropList(2726, {70, 35, 50, 15}),
    Label(2728, u"上余白(&T)", {14, 59, 54, 8}),
    Edit(2729, {70, 57, 28, 12}),
    Spin(2730, {98, 57, 10, 12}),
    Label(2748, u"mm", {111, 59, 14, 8}),
    Label(2744, nullptr, {127, 59, 56, 8}),
    Label(2731, u"下余白(&B)", {14, 77, 54, 8}),
    Edit(2732, {70, 75, 28, 12}),
    Spin(2733, {98, 75, 10, 12}),
    Label(2749, u"mm", {111, 77, 14, 8}),
    Label(2745, nullptr, {127, 77, 56, 8}),
    Label(2734, u"ﾀﾌﾞ間隔(&I)", {14, 95, 54, 8}),
    Edit(2735, {70, 93, 28, 12}),
    Spin(2736, {98, 93, 10, 12}),
    Label(2750, u"mm", {111, 95, 14, 8}),
    Label(2746, nullptr, {127, 95, 56, 8}),
    Label(2737, u"文字位置(&P)", {14, 113, 54, 8}),
    Edit(2738, {70, 111, 28, 12}),
    Spin(2739, {98, 111, 10, 12}),
    Label(2751, u"mm", {111, 113, 14, 8}),
    Label(2747, nullptr, {127, 113, 56, 8}),
    Push(2741, u"初期値に戻す(&D)", {70, 136, 72, 14}),
    OwnerButton(2743, {194, 8, 140, 124}),
    DefPush(IDOK, u"OK", {170, 182, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {226, 182, 52, 14}),
    Push(2752, u"ﾍﾙﾌﾟ(&H)", {282, 182, 52, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kIndexPaperTemplate = Dialog(u"ｲﾝﾃﾞｯｸｽ紙の設定", 342, 202, kItems);
