// Template 800: the Options page of the device sheet. The installed units and
// the printer language on the left, the picture of the machine with them on
// the right; the network address and restore-defaults buttons below.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(817, u"ｵﾌﾟｼｮﾝ", {7, 4, 340, 204}),
    Label(801, u"給紙ﾕﾆｯﾄ(&P)", {16, 22, 70, 8}),
    DropList(802, {88, 20, 84, 15}),
    Label(803, u"排紙ﾕﾆｯﾄ(&O)", {16, 42, 70, 8}),
    DropList(804, {88, 40, 84, 15}),
    Label(823, u"ｶﾊﾞｰｼｰﾄﾌｨｰﾀﾞ(&C)", {16, 62, 70, 8}),
    DropList(824, {88, 60, 84, 15}),
    Label(825, u"ﾄﾘﾏｰﾕﾆｯﾄ(&T)", {16, 82, 70, 8}),
    DropList(826, {88, 80, 84, 15}),
    Label(829, u"ﾊﾟﾝﾁﾕﾆｯﾄ(&N)", {16, 102, 70, 8}),
    DropList(830, {88, 100, 84, 15}),
    Label(843, u"ﾌﾟﾘﾝﾀ言語", {16, 124, 70, 8}),
    Radio(844, u"PCL 5e", {88, 123, 40, 10}, true),
    Radio(845, u"PCL XL", {132, 123, 40, 10}),
    Push(813, u"ﾈｯﾄﾜｰｸｱﾄﾞﾚｽ(&A)...", {16, 186, 96, 14}),
    OwnerButton(816, {180, 18, 160, 180}),
    Push(815, u"標準に戻す(&D)", kDefaultsButton),
    OwnerButton(848, kTriggerButton),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kOptionsPageTemplate = Page(u"ｵﾌﾟｼｮﾝ", kItems);
