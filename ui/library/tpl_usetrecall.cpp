// Template of the Recall dialog (2520).
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"
#include "ui/library/usetdlg.h"

namespace {
using namespace tpl;
const PLAT_DLGITEM kItems[] = {
    Label(2522, u"登録済みの設定(&L):", 7, 7, 110), Label(kIdcRecallCount, u"", 130, 7, 42),
    List(kIdcRecallList, 7, 18, 165, 80),
    Label(2524, u"名前:", 7, 104, 60), MultiEdit(kIdcRecallName, 7, 114, 165, 13, ES_READONLY),
    Label(2526, u"ｺﾒﾝﾄ:", 7, 132, 60), MultiEdit(kIdcRecallComment, 7, 142, 165, 36, ES_READONLY),
    Label(2528, u"保存先:", 7, 184, 60), Label(kIdcRecallFolder, u"", 7, 195, 165, 16),
    Tabs(kIdcRecallTabs, 180, 7, 230, 122), MultiEdit(kIdcRecallTabs + 1, 185, 36, 220, 88, ES_READONLY),
    Picture(kIdcLayoutPreview, 180, 134, 112, 74), Picture(kIdcMachinePreview, 298, 134, 112, 74),
    Button(kIdcRecallDetails, u"詳細設定(&D)...", 7, 215, 70),
    Button(IDOK, u"呼出", 248, 215), Button(IDCANCEL, u"ｷｬﾝｾﾙ", 304, 215), Button(kIdcRecallHelp, u"ﾍﾙﾌﾟ(&H)", 360, 215),
};
}  // namespace

const PLAT_DLGTEMPLATE kTplUsetRecall = Dialog(u"設定の呼出", 417, 236, kItems);
