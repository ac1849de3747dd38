// Template 2450: how the tab text is printed, beside a picture of the tab.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Label(2452, u"文字方向(&O)", {10, 12, 54, 8}),
    DropList(2453, {66, 10, 106, 15}),
    Label(2454, u"文字位置(&A)", {10, 30, 54, 8}),
    DropList(2455, {66, 28, 106, 15}),
    Label(2457, u"ﾌｫﾝﾄ名(&F)", {10, 48, 54, 8}),
    DropList(2458, {66, 46, 106, 15}, CBS_SORT),
    Label(2459, u"ｽﾀｲﾙ(&Y)", {10, 66, 54, 8}),
    DropList(2460, {66, 64, 106, 15}),
    Label(2461, u"ｻｲｽﾞ(&S)", {10, 84, 54, 8}),
    Edit(2462, {66, 82, 24, 12}, ES_AUTOHSCROLL | ES_NUMBER),
    Spin(2463, {90, 82, 10, 12}),
    Push(2464, u"初期値に戻す(&D)", {66, 104, 72, 14}),
    OwnerButton(2466, {180, 8, 110, 120}),
    DefPush(IDOK, u"OK", {124, 160, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {180, 160, 52, 14}),
    Push(2465, u"ﾍﾙﾌﾟ(&H)", {236, 160, 52, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kTabTextTemplate = Dialog(u"見出し文字の詳細", 298, 182, kItems);
