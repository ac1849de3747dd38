// Template of the Recall dialog (2520).
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"
#include "ui/library/usetdlg.h"

namespace {
using namespace tpl;
// Lays out a list of saved settings over read-only name and comment boxes on the left, and a
// tabbed summary with two owner-drawn previews on the right, so entries can be looked at but not
// edited.
const PLAT_DLGITEM kItems[] = {
    Label(kIdcRecallListLabel, u"登録済みの設定(&L):", 7, 7, 110), Label(kIdcRecallCount, u"", 130, 7, 42),
    List(kIdcRecallList, 7, 18, 165, 112),
    Label(kIdcRecallNameLabel, u"名前:", 7, 136, 60), MultiEdit(kIdcRecallName, 7, 146, 165, 13, ES_READONLY),
    Label(kIdcRecallCommentLabel, u"ｺﾒﾝﾄ:", 7, 164, 60), MultiEdit(kIdcRecallComment, 7, 174, 165, 44, ES_READONLY),
    Label(kIdcRecallFolderLabel, u"保存先:", 7, 224, 60), Label(kIdcRecallFolder, u"", 7, 234, 165, 16),
    Tabs(kIdcRecallTabs, 180, 7, 243, 133), MultiEdit(kIdcRecallTabText, 185, 36, 233, 100, ES_READONLY),
    Picture(kIdcLayoutPreview, 180, 144, 134, 106), Picture(kIdcMachinePreview, 318, 144, 105, 53),
    Button(kIdcRecallDetails, u"詳細設定(&D)...", 7, 254, 70),
    Button(IDOK, u"呼出", 260, 254), Button(IDCANCEL, u"ｷｬﾝｾﾙ", 316, 254), Button(kIdcRecallHelp, u"ﾍﾙﾌﾟ(&H)", 372, 254),
};
}  // namespace

// The right column ends at 423 in both rows: 180 + 243 for the tabs, 318 + 105 for the second
// preview.
const PLAT_DLGTEMPLATE kTplUsetRecall = Dialog(u"設定の呼出", 430, 274, kItems);
