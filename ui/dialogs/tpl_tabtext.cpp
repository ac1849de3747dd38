// Template 2450: how the tab text is printed, beside a picture of the tab.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

// Puts five labelled fields on the left, the owner-drawn picture on the right and the buttons
// below. Only the typeface list is sorted, since its rows come from font enumeration; the size
// edit takes digits only.
constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Label(kIdcTabTextDirectionLabel, u"文字方向(&O)", {10, 12, 54, 8}),
    DropList(kIdcTabTextDirectionList, {66, 10, 106, 15}),
    Label(kIdcTabTextAlignLabel, u"文字位置(&A)", {10, 30, 54, 8}),
    DropList(kIdcTabTextAlignList, {66, 28, 106, 15}),
    Label(kIdcTabTextFaceLabel, u"ﾌｫﾝﾄ名(&F)", {10, 48, 54, 8}),
    DropList(kIdcTabTextFaceList, {66, 46, 106, 15}, CBS_SORT),
    Label(kIdcTabTextStyleLabel, u"ｽﾀｲﾙ(&Y)", {10, 66, 54, 8}),
    DropList(kIdcTabTextStyleList, {66, 64, 106, 15}),
    Label(kIdcTabTextSizeLabel, u"ｻｲｽﾞ(&S)", {10, 84, 54, 8}),
    Edit(kIdcTabTextSizeEdit, {66, 82, 24, 12}, ES_AUTOHSCROLL | ES_NUMBER),
    Spin(kIdcTabTextSizeSpin, {90, 82, 10, 12}),
    Push(kIdcTabTextDefaultsButton, u"初期値に戻す(&D)", {66, 104, 72, 14}),
    OwnerButton(kIdcTabTextPreview, {180, 8, 110, 120}),
    DefPush(IDOK, u"OK", {124, 160, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {180, 160, 52, 14}),
    Push(kIdcTabTextHelp, u"ﾍﾙﾌﾟ(&H)", {236, 160, 52, 14}),
});

}  // namespace

// The buttons end at 236 + 52 = 288 across and 160 + 14 = 174 down, leaving margins of 10 and 8
// units.
extern const PLAT_DLGTEMPLATE kTabTextTemplate = Dialog(u"見出し文字の詳細", 298, 182, kItems);
