// Template 2400: one insert sheet. Its pages, print type, tray and binding;
// the index paper with its tab text and position; the picture of the sheet
// (2417) or, with index paper, of its tab (2418) in the same place.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"
#include "ui/ids/dialogs.h"

namespace {
using namespace dlgkit;

constexpr PLAT_DLGITEM Hidden(PLAT_DLGITEM it) {
  it.style &= ~static_cast<DWORD>(WS_VISIBLE);
  return it;
}

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(kIdcSheetGroup, nullptr, {7, 4, 190, 170}),
    Label(kIdcSheetPagesLabel, u"ﾍﾟｰｼﾞ指定(&P)", {14, 17, 56, 8}),
    Edit(kIdcSheetPagesEdit, {72, 15, 118, 12}),
    Label(kIdcSheetExample, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {72, 29, 118, 8}),
    Label(kIdcSheetPrintTypeLabel, u"印刷ﾀｲﾌﾟ(&T)", {14, 45, 56, 8}),
    DropList(kIdcSheetPrintTypeList, {72, 43, 118, 15}),
    Label(kIdcSheetTrayLabel, u"給紙ﾄﾚｲ(&R)", {14, 63, 56, 8}),
    DropList(kIdcSheetTrayList, {72, 61, 118, 15}),
    Label(kIdcSheetBindingLabel, u"とじ方向(&B)", {14, 81, 56, 8}),
    DropList(kIdcSheetBindingList, {72, 79, 118, 15}),
    Check(kIdcSheetIndexPaperCheck, u"ｲﾝﾃﾞｯｸｽ紙を使用する(&U)", {14, 101, 130, 10}),
    Label(kIdcSheetTabTextLabel, u"見出し文字(&X)", {24, 117, 56, 8}),
    Edit(kIdcSheetTabTextEdit, {82, 115, 108, 12}),
    Label(kIdcSheetTabPositionLabel, u"ﾀﾌﾞ位置(&O)", {24, 135, 56, 8}),
    DropList(kIdcSheetTabPositionList, {82, 133, 60, 15}),
    Push(kIdcSheetTabTextButton, u"見出し文字の詳細(&D)...", {100, 153, 90, 14}),
    OwnerButton(kIdcSheetPreview, {204, 8, 110, 110}),
    Hidden(OwnerButton(kIdcSheetTabPreview, {204, 8, 110, 110})),
    OwnerButton(kIdcSheetMessageTrigger, {318, 198, 1, 1}),
    DefPush(IDOK, u"OK", {150, 180, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {206, 180, 52, 14}),
    Push(kIdcSheetHelp, u"ﾍﾙﾌﾟ(&H)", {262, 180, 52, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kInsertSheetTemplate = Dialog(u"挿入紙設定", 320, 200, kItems);
