// Template 2400: one insert sheet. Its pages, print type, tray and binding;
// the index paper with its tab text and position; the picture of the sheet
// (2417) or, with index paper, of its tab (2418) in the same place.
#include "ui/dialogs/templates.h"
#include "ui/dlgkit.h"

namespace {
using namespace dlgkit;

constexpr PLAT_DLGITEM Hidden(PLAT_DLGITEM it) {
  it.style &= ~static_cast<DWORD>(WS_VISIBLE);
  return it;
}

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(2401, nullptr, {7, 4, 190, 170}),
    Label(2402, u"ﾍﾟｰｼﾞ指定(&P)", {14, 17, 56, 8}),
    Edit(2403, {72, 15, 118, 12}),
    Label(393, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", {72, 29, 118, 8}),
    Label(2404, u"印刷ﾀｲﾌﾟ(&T)", {14, 45, 56, 8}),
    DropList(2405, {72, 43, 118, 15}),
    Label(2406, u"給紙ﾄﾚｲ(&R)", {14, 63, 56, 8}),
    DropList(2407, {72, 61, 118, 15}),
    Label(2408, u"とじ方向(&B)", {14, 81, 56, 8}),
    DropList(2409, {72, 79, 118, 15}),
    Check(2411, u"ｲﾝﾃﾞｯｸｽ紙を使用する(&U)", {14, 101, 130, 10}),
    Label(2412, u"見出し文字(&X)", {24, 117, 56, 8}),
    Edit(2413, {82, 115, 108, 12}),
    Label(2414, u"ﾀﾌﾞ位置(&O)", {24, 135, 56, 8}),
    DropList(2415, {82, 133, 60, 15}),
    Push(2416, u"見出し文字の詳細(&D)...", {100, 153, 90, 14}),
    OwnerButton(2417, {204, 8, 110, 110}),
    Hidden(OwnerButton(2418, {204, 8, 110, 110})),
    OwnerButton(2429, {318, 198, 1, 1}),
    DefPush(IDOK, u"OK", {150, 180, 52, 14}),
    Push(IDCANCEL, u"ｷｬﾝｾﾙ", {206, 180, 52, 14}),
    Push(2419, u"ﾍﾙﾌﾟ(&H)", {262, 180, 52, 14}),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kInsertSheetTemplate = Dialog(u"挿入紙設定", 320, 200, kItems);
