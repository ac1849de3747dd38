// Dialog template 1000: the Version page, the size of the Setup page.
#include "ui/ids/pages.h"
#include "ui/pages/page_templates.h"

namespace {

// Places the Version page's logo, its centred text rows and the message trigger, leaving the model
// and number rows empty for the page's code to fill.
constexpr DWORD kCentred = WS_VISIBLE | SS_CENTER;

// Everything but the trigger is centred on x 177, half of 354: 20 + 314 / 2 for the texts, 165 +
// 24 / 2 for the logo.
constexpr PLAT_DLGITEM kItems[] = {
    {kIdcVersionLogo, u"Button", nullptr, WS_VISIBLE | BS_OWNERDRAW, 0, 165, 40, 24, 23},
    {kIdcVersionModel, u"Static", nullptr, kCentred, 0, 20, 76, 314, 10},
    {kIdcVersionDriverName, u"Static", u"QUILM2 Driver", kCentred, 0, 20, 90, 314, 10},
    {kIdcVersionNumber, u"Static", nullptr, kCentred, 0, 20, 104, 314, 10},
    {kIdcVersionCopyright, u"Static", u"Copyright (C) VARDEN. All rights reserved.", kCentred, 0, 20, 140, 314, 10},
    {kIdcVersionNotice, u"Static", u"このソフトウェアの一部または全部を無断で複製することを禁じます。", kCentred, 0, 20, 154, 314, 10},
    {kIdcVersionMessageTrigger, u"Button", nullptr, WS_VISIBLE | BS_OWNERDRAW, 0, 352, 228, 1, 1},
};

}  // namespace

// The trigger's single unit at 352, 228 still lies inside these 354 by 230 units; outside them it
// would not be painted.
const PLAT_DLGTEMPLATE kVersionTemplate = {
    PLAT_DLGTEMPLATE_VERSION, WS_CHILD | DS_CONTROL, 0, 0, 0, 354, 230, u"ﾊﾞｰｼﾞｮﾝ", sizeof kItems / sizeof kItems[0],
    kItems};
