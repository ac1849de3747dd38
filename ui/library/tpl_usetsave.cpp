// Template of the Save dialog (2500).
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"
#include "ui/library/usetdlg.h"

namespace {
using namespace tpl;
const PLAT_DLGITEM kItems[] = {
    Label(2502, u"登録済みの設定(&L):", 7, 7, 110), Label(kIdcSaveCount, u"", 130, 7, 42),
    List(kIdcSaveList, 7, 18, 165, 80),
    Label(kIdcSaveNameLabel, u"名前(&N):", 7, 104, 60), Edit(kIdcSaveName, 7, 114, 165),
    Label(kIdcSaveCommentLabel, u"ｺﾒﾝﾄ(&C):", 7, 132, 60), MultiEdit(kIdcSaveComment, 7, 142, 165, 36),
    Label(kIdcSaveFolderLabel, u"保存先:", 7, 184, 60), Label(kIdcSaveFolder, u"", 7, 195, 128, 16),
    Button(kIdcSaveBrowse, u"参照(&B)...", 138, 192, 34),
    Tabs(kIdcSaveTabs, 180, 7, 230, 122), MultiEdit(kIdcSaveTabs + 1, 185, 36, 220, 88, ES_READONLY),
    Picture(kIdcLayoutPreview, 180, 134, 112, 74), Picture(kIdcMachinePreview, 298, 134, 112, 74),
    Button(IDOK, u"保存", 248, 215), Button(IDCANCEL, u"ｷｬﾝｾﾙ", 304, 215), Button(kIdcSaveHelp, u"ﾍﾙﾌﾟ(&H)", 360, 215),
};
}  // namespace

const PLAT_DLGTEMPLATE kTplUsetSave = Dialog(u"設定の保存", 417, 236, kItems);
