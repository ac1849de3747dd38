// Template of the Recall-details dialog (2540).
#include "ui/library/recallmenu.h"
#include "ui/library/tpl_library.h"
#include "ui/library/tplkit.h"

namespace {
using namespace tpl;
// Lays out five check boxes inside one group frame, with buttons to select all and to restore the
// defaults, as rows that the template below refers to.
const PLAT_DLGITEM kItems[] = {
    Group(kIdcDetailsGroup, u"呼び出す項目", 7, 7, 190, 84),
    Check(kIdcDetailsSizes, u"原稿ｻｲｽﾞ､用紙方向､部数(&S)", 14, 20, 176),
    Check(kIdcDetailsCustomSize, u"用紙の［不定形ｻｲｽﾞ情報］(&U)", 14, 34, 176),
    Check(kIdcDetailsInsertList, u"挿入紙の［ﾘｽﾄ情報］(&I)", 14, 48, 176),
    Check(kIdcDetailsWatermark, u"ｳｫｰﾀｰﾏｰｸの［ﾒｯｾｰｼﾞﾘｽﾄ情報］(&W)", 14, 62, 176),
    Check(kIdcDetailsFormList, u"ﾌｫｰﾑの［ﾌｧｲﾙ参照ﾘｽﾄ情報］(&F)", 14, 76, 176),
    Button(kIdcDetailsSelectAll, u"全て選択", 7, 98, 60), Button(kIdcDetailsDefaults, u"初期値に戻す", 71, 98, 60),
    Button(IDOK, u"OK", 91, 122), Button(IDCANCEL, u"ｷｬﾝｾﾙ", 147, 122),
};
}  // namespace

// The extern declaration in tpl_library.h gives this const external linkage; without that include
// it would be private to this file.
const PLAT_DLGTEMPLATE kTplRecallDetails = Dialog(u"呼出の詳細設定", 204, 143, kItems);
