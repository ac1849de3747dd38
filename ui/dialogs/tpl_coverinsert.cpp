// Template 2800: the feeder tray of inserted covers and the pages they go
// after.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Label(kIdcInsertionTrayLabel, u"PI ﾄﾚｲ", {10, 12, 56, 8}),
    DropList(kIdcInsertionTrayList, {68, 10, 100, 15}),
    Label(kIdcInsertionPagesLabel, u"ﾍﾟｰｼﾞ指定(&P)", {10, 32, 56, 8}),
    Edit(kIdcInsertionPagesEdit, {68, 30, 164, 12}),
    Label(kIdcInsertionExample, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {68, 45, 164, 8}),
    DefPush(IDOK, u"OK", {126, 66, 50, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {182, 66, 50, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kCoverInsertTemplate = Dialog(u"ｶﾊﾞｰ挿入設定", 240, 88, kItems);
