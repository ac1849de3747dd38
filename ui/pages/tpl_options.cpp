// Template 800: the Options page of the device sheet. The installed units and
// the printer language on the left, the picture of the machine with them on
// the right; the network address and restore-defaults buttons below.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = std::to_array<PLAT_DLGITEM>({
    Group(kIdcOptionsGroup, u"ｵﾌﾟｼｮﾝ", {7, 4, 340, 204}),
    Label(kIdcOptionsSourceUnitLabel, u"給紙ﾕﾆｯﾄ(&P)", {16, 22, 70, 8}),
    DropList(kIdcOptionsSourceUnitList, {88, 20, 84, 15}),
    Label(kIdcOptionsOutputUnitLabel, u"排紙ﾕﾆｯﾄ(&O)", {16, 42, 70, 8}),
    DropList(kIdcOptionsOutputUnitList, {88, 40, 84, 15}),
    Label(kIdcOptionsCoverFeederLabel, u"ｶﾊﾞｰｼｰﾄﾌｨｰﾀﾞ(&C)", {16, 62, 70, 8}),
    DropList(kIdcOptionsCoverFeederList, {88, 60, 84, 15}),
    Label(kIdcOptionsTrimmerLabel, u"ﾄﾘﾏｰﾕﾆｯﾄ(&T)", {16, 82, 70, 8}),
    DropList(kIdcOptionsTrimmerList, {88, 80, 84, 15}),
    Label(kIdcOptionsPunchUnitLabel, u"ﾊﾟﾝﾁﾕﾆｯﾄ(&N)", {16, 102, 70, 8}),
    DropList(kIdcOptionsPunchUnitList, {88, 100, 84, 15}),
    Label(kIdcOptionsLanguageLabel, u"ﾌﾟﾘﾝﾀ言語", {16, 124, 70, 8}),
    Radio(kIdcOptionsPcl5e, u"PCL 5e", {88, 123, 40, 10}, true),
    Radio(kIdcOptionsPclXl, u"PCL XL", {132, 123, 40, 10}),
    Push(kIdcOptionsNetAddressButton, u"ﾈｯﾄﾜｰｸｱﾄﾞﾚｽ(&A)...", {16, 186, 96, 14}),
    OwnerButton(kIdcOptionsDevicePreview, {180, 18, 160, 180}),
    Push(kIdcOptionsDefaultsButton, u"標準に戻す(&D)", kDefaultsButton),
    OwnerButton(kIdcOptionsMessageTrigger, kTriggerButton),
});

}  // namespace

extern const PLAT_DLGTEMPLATE kOptionsPageTemplate = Page(u"ｵﾌﾟｼｮﾝ", kItems);
