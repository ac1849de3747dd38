// Template 2430: the name of the current insert list and its per-page
// simplex/duplex switch, with the warning that changing it clears the list.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(2431, nullptr, {7, 4, 236, 68}),
    Label(2432, u"ﾘｽﾄ名(&N)", {14, 18, 40, 8}),
    Edit(2433, {56, 16, 100, 12}),
    Check(2434, u"片面/両面印刷をﾍﾟｰｼﾞ毎に指定(&M)", {14, 34, 220, 10}),
    Label(2435, u"※設定を変更してOKを押すと、このﾘｽﾄの挿入紙はすべて削除されます。", {24, 48, 212, 18}),
    DefPush(IDOK, u"OK", {80, 78, 50, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {136, 78, 50, 14}),
    Push(2436, u"ﾍﾙﾌﾟ(&H)", {192, 78, 50, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kInsertDefaultsTemplate = Dialog(u"挿入紙の初期設定", 250, 98, kItems);
