// Template of the Organise dialog (2560).
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"
#include "ui/library/usetdlg.h"

namespace {
using namespace tpl;
// Lays out two columns: the entry list with its editable name and comment on the left, the tabbed
// summary text and two owner-drawn previews on the right.
const PLAT_DLGITEM kItems[] = {
    Label(kIdcEditListLabel, u"登録済みの設定(&L):", 7, 7, 110), Label(kIdcEditCount, u"", 130, 7, 42),
    List(kIdcEditList, 7, 18, 126, 128),
    Button(kIdcEditUp, u"上へ(&U)", 138, 18, 34), Button(kIdcEditDown, u"下へ(&D)", 138, 36, 34),
    Button(kIdcEditRemove, u"削除(&R)", 138, 64, 34), Button(kIdcEditRegister, u"登録(&A)...", 138, 82, 34),
    Label(kIdcEditNameLabel, u"名前(&N):", 7, 152, 60), Edit(kIdcEditName, 7, 162, 165),
    Label(kIdcEditCommentLabel, u"ｺﾒﾝﾄ(&C):", 7, 180, 60), MultiEdit(kIdcEditComment, 7, 190, 165, 58),
    Tabs(kIdcEditTabs, 180, 7, 243, 133), MultiEdit(kIdcEditTabText, 185, 36, 233, 100, ES_READONLY),
    Picture(kIdcLayoutPreview, 180, 144, 134, 106), Picture(kIdcMachinePreview, 318, 144, 105, 53),
    Button(kIdcEditClose, u"閉じる", 316, 254), Button(kIdcEditHelp, u"ﾍﾙﾌﾟ(&H)", 372, 254),
};
}  // namespace

// No row carries IDOK, so Button makes none of them the default button, and the closing button
// reports its own id.
const PLAT_DLGTEMPLATE kTplUsetEdit = Dialog(u"ﾗｲﾌﾞﾗﾘの整理", 430, 274, kItems);
