// Template 2430: the name of the current insert list and its per-page
// simplex/duplex switch, with the warning that changing it clears the list.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(kIdcInsertDefaultsGroup, nullptr, {7, 4, 236, 68}),
    Label(kIdcInsertDefaultsNameLabel, u"ﾘｽﾄ名(&N)", {14, 18, 40, 8}),
    Edit(kIdcInsertDefaultsNameEdit, {56, 16, 100, 12}),
    Check(kIdcInsertDefaultsPerPageCheck, u"片面/両面印刷をﾍﾟｰｼﾞ毎に指定(&M)", {14, 34, 220, 10}),
    Label(kIdcInsertDefaultsWarning, u"※設定を変更してOKを押すと、このﾘｽﾄの挿入紙はすべて削除されます。", {24, 48, 212, 18}),
    DefPush(IDOK, u"OK", {80, 78, 50, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {136, 78, 50, 14}),
    Push(kIdcInsertDefaultsHelp, u"ﾍﾙﾌﾟ(&H)", {192, 78, 50, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kInsertDefaultsTemplate = Dialog(u"挿入紙の初期設定", 250, 98, kItems);
