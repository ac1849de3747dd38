// Template 700: the Font page. The substitution table fills the page; the
// row chosen in it is edited in the group below.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// Lays out the Font page as a single run of controls, without the view column. LBS_USETABSTOPS
// lets one list string fill both columns, split by a tab. A group box hands its access key to the
// next control that takes the focus, so T reaches the list box and P the printer font list only
// while they keep this order.
constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Check(kIdcFontUsePrinterFontsCheck, u"ﾌﾟﾘﾝﾀﾌｫﾝﾄを使用する(&F)", {7, 6, 150, 10}),
    Group(kIdcFontTableGroup, u"TrueTypeﾌｫﾝﾄ置き換えﾃｰﾌﾞﾙ(&T)", {7, 20, 340, 130}),
    Label(kIdcFontTableFaceHead, u"TrueTypeﾌｫﾝﾄ", {16, 31, 120, 8}),
    Label(kIdcFontTablePrinterHead, u"使用するﾌﾟﾘﾝﾀﾌｫﾝﾄ", {203, 31, 120, 8}),
    ListBox(kIdcFontTable, {14, 41, 326, 101}, LBS_SORT | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT),
    Group(kIdcFontRowGroup, u"ﾌｫﾝﾄの置き換え設定(&P)", {7, 154, 340, 50}),
    Label(kIdcFontRowFaceLabel, u"TrueTypeﾌｫﾝﾄ", {16, 166, 120, 8}),
    Label(kIdcFontRowPrinterLabel, u"使用するﾌﾟﾘﾝﾀﾌｫﾝﾄ", {180, 166, 120, 8}),
    Label(kIdcFontFace, nullptr, {16, 182, 156, 10}, SS_LEFT | SS_SUNKEN),
    DropList(kIdcFontPrinterFontList, {180, 180, 160, 15}),
    Push(kIdcFontDefaultsButton, u"標準に戻す(&D)", {283, 215, 64, 14}),
    OwnerButton(kIdcFontMessageTrigger, {352, 228, 1, 1}),
});

}  // namespace

// Declared extern, since the const would otherwise be invisible outside this file.
extern const PLAT_DLGTEMPLATE kFontPageTemplate = Page(u"ﾌｫﾝﾄ", kItems);
