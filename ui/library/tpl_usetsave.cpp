// Template of the Save dialog (2500).
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"
#include "ui/library/usetdlg.h"

namespace {
using namespace tpl;
// Lays out editable name and comment fields and a target folder under the list of saved settings,
// beside a tabbed read-only summary and two owner-drawn previews.
const PLAT_DLGITEM kItems[] = {
    Label(kIdcSaveListLabel, u"登録済みの設定(&L):", 7, 7, 110), Label(kIdcSaveCount, u"", 130, 7, 42),
    List(kIdcSaveList, 7, 18, 165, 112),
    Label(kIdcSaveNameLabel, u"名前(&N):", 7, 136, 60), Edit(kIdcSaveName, 7, 146, 165),
    Label(kIdcSaveCommentLabel, u"ｺﾒﾝﾄ(&C):", 7, 164, 60), MultiEdit(kIdcSaveComment, 7, 174, 165, 44),
    Label(kIdcSaveFolderLabel, u"保存先:", 7, 224, 60), Label(kIdcSaveFolder, u"", 7, 234, 128, 16),
    Button(kIdcSaveBrowse, u"参照(&B)...", 138, 231, 34),
    Tabs(kIdcSaveTabs, 180, 7, 243, 133), MultiEdit(kIdcSaveTabText, 185, 36, 233, 100, ES_READONLY),
    Picture(kIdcLayoutPreview, 180, 144, 134, 106), Picture(kIdcMachinePreview, 318, 144, 105, 53),
    Button(IDOK, u"保存", 260, 254), Button(IDCANCEL, u"ｷｬﾝｾﾙ", 316, 254), Button(kIdcSaveHelp, u"ﾍﾙﾌﾟ(&H)", 372, 254),
};
}  // namespace

// The folder text stops at 135 (7 + 128) to leave room for the browse button at 138, whose 34
// units end at 172, level with the list (7 + 165).
const PLAT_DLGTEMPLATE kTplUsetSave = Dialog(u"設定の保存", 430, 274, kItems);
