// Template 700: the Font page. The substitution table fills the page; the
// row chosen in it is edited in the group below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Check(701, u"ﾌﾟﾘﾝﾀﾌｫﾝﾄを使用する(&F)", {7, 6, 150, 10}),
    Group(702, u"TrueTypeﾌｫﾝﾄ置き換えﾃｰﾌﾞﾙ(&T)", {7, 20, 340, 130}),
    Label(703, u"TrueTypeﾌｫﾝﾄ", {16, 31, 120, 8}),
    Label(704, u"使用するﾌﾟﾘﾝﾀﾌｫﾝﾄ", {203, 31, 120, 8}),
    ListBox(705, {14, 41, 326, 101}, LBS_SORT | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT),
    Group(706, u"ﾌｫﾝﾄの置き換え設定(&P)", {7, 154, 340, 50}),
    Label(707, u"TrueTypeﾌｫﾝﾄ", {16, 166, 120, 8}),
    Label(708, u"使用するﾌﾟﾘﾝﾀﾌｫﾝﾄ", {180, 166, 120, 8}),
    Label(710, nullptr, {16, 182, 156, 10}, SS_LEFT | SS_SUNKEN),
    DropList(709, {180, 180, 160, 15}),
    Push(711, u"標準に戻す(&D)", {283, 215, 64, 14}),
    OwnerButton(714, {352, 228, 1, 1}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kFontPageTemplate = Page(u"ﾌｫﾝﾄ", kItems);
