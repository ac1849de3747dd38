// Dialog template 100: the Setup page, 354 x 230 dialog units. Three columns:
// paper and quick finishing, output, and the previews with the page's buttons.
#include "ui/ids/pages.h"
#include "ui/pages/page_templates.h"
#include "win/commctrl.h"

namespace {

// Defines the Setup page as a plain table of windows, each row naming its class, caption, style,
// position and size, and a template that points at the table. The style constants below carry the
// behaviour shared by controls of one kind, so a change to one reaches all its rows. Row order
// sets the Tab order and decides which control a label's access key leads to. WS_GROUP marks where
// a set of radio buttons begins. Texts given as null are left empty by the template.
constexpr DWORD kV = WS_VISIBLE;
// Has no WS_TABSTOP: its access key passes the focus on to the control after it.
constexpr DWORD kLabel = kV | SS_LEFT;
// Draws only a frame and caption; the controls inside are siblings of the group box, not its
// children.
constexpr DWORD kGroup = kV | BS_GROUPBOX;
// The automatic type flips its own mark before the click is reported, so a handler reads the new
// state.
constexpr DWORD kCheck = kV | WS_TABSTOP | BS_AUTOCHECKBOX;
// Clears the other radios of its WS_GROUP run by itself; the first radio of a run must add
// WS_GROUP.
constexpr DWORD kRadio = kV | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kPush = kV | WS_TABSTOP | BS_PUSHBUTTON;
// The height of such a combo includes the dropped list: 120 units from y 31 reach to 151, across
// the rows below, but only while it is open.
constexpr DWORD kList = kV | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// CBS_HASSTRINGS keeps the item texts in the combo although the page has to draw the items.
constexpr DWORD kPictureList = kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// ES_AUTOHSCROLL lets typing go on past the visible width.
constexpr DWORD kEdit = kV | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY is absent, so the edit beside it becomes its buddy only by a message at run time.
constexpr DWORD kSpin = kV | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// SS_LEFT is 0 and WS_VISIBLE is missing; the window serves through its id and rectangle alone.
constexpr DWORD kArea = SS_LEFT;  // hidden: the place of a state picture
// The parent paints it on WM_DRAWITEM; with no tab stop, Tab passes it by.
constexpr DWORD kOwner = kV | BS_OWNERDRAW;

// The run begun by the portrait radio lasts until the next WS_GROUP, at the paper view radio. A
// radio added between them without WS_GROUP would join the orientation choice, and checking it
// would clear both orientations. UDS_NOTHOUSANDS makes a spin write 9999 and not 9,999.
constexpr PLAT_DLGITEM kItems[] = {
    // Orientation.
    {kIdcSetupOrientationLabel, u"Static", u"用紙方向", kLabel, 0, 8, 7, 40, 8},
    {kIdcSetupPortrait, u"Button", u"縦(&P)", kRadio | WS_GROUP, 0, 50, 6, 34, 10},
    {kIdcSetupLandscape, u"Button", u"横(&L)", kRadio, 0, 86, 6, 34, 10},
    {kIdcSetupOrientationArea, u"Static", nullptr, kArea, 0, 120, 2, 16, 16},
    // Paper.
    {kIdcSetupPaperGroup, u"Button", u"用紙", kGroup, 0, 4, 20, 148, 90},
    {kIdcSetupDocumentSizeLabel, u"Static", u"原稿ｻｲｽﾞ(&G)", kLabel, 0, 8, 33, 52, 8},
    {kIdcSetupDocumentSizeList, u"ComboBox", nullptr, kList, 0, 60, 31, 88, 120},
    {kIdcSetupOutputPaperLabel, u"Static", u"出力用紙(&O)", kLabel, 0, 8, 48, 52, 8},
    {kIdcSetupOutputPaperList, u"ComboBox", nullptr, kList, 0, 60, 46, 88, 120},
    {kIdcSetupZoomLabel, u"Static", u"ｽﾞｰﾑ(&Z)", kLabel, 0, 8, 63, 52, 8},
    {kIdcSetupZoomEdit, u"Edit", nullptr, kEdit, 0, 60, 61, 28, 13},
    {kIdcSetupZoomSpin, UPDOWN_CLASSW, nullptr, kSpin | UDS_NOTHOUSANDS, 0, 88, 61, 10, 13},
    {kIdcSetupZoomPercent, u"Static", u"%", kLabel, 0, 100, 63, 10, 8},
    {kIdcSetupPaperTrayLabel, u"Static", u"給紙ﾄﾚｲ(&F)", kLabel, 0, 8, 78, 52, 8},
    {kIdcSetupPaperTrayList, u"ComboBox", nullptr, kList, 0, 60, 76, 88, 120},
    {kIdcSetupPaperTypeLabel, u"Static", u"用紙種類(&M)", kLabel, 0, 8, 93, 52, 8},
    {kIdcSetupPaperTypeList, u"ComboBox", nullptr, kList, 0, 60, 91, 88, 120},
    // Quick finishing.
    {kIdcSetupFinishingGroup, u"Button", nullptr, kGroup, 0, 4, 112, 148, 118},
    {kIdcSetupQuickFinishingCheck, u"Button", u"簡易加工(&Y)", kCheck, 0, 10, 120, 80, 10},
    {kIdcSetupNupCheck, u"Button", u"ﾍﾟｰｼﾞ割付(&N)", kCheck, 0, 10, 136, 62, 10},
    {kIdcSetupLayoutList, u"ComboBox", nullptr, kPictureList, 0, 74, 132, 74, 120},
    {kIdcSetupOrderLabel, u"Static", u"順序/境界(&J)", kLabel, 0, 10, 155, 62, 8},
    {kIdcSetupOrderList, u"ComboBox", nullptr, kPictureList, 0, 74, 150, 34, 120},
    {kIdcSetupBorderList, u"ComboBox", nullptr, kPictureList, 0, 110, 150, 38, 120},
    {kIdcSetupStapleCheck, u"Button", u"ｽﾃｲﾌﾟﾙ(&S)", kCheck, 0, 10, 171, 62, 10},
    {kIdcSetupStapleList, u"ComboBox", nullptr, kList, 0, 74, 169, 74, 120},
    {kIdcSetupDuplexCheck, u"Button", u"両面(&X)", kCheck, 0, 10, 186, 62, 10},
    {kIdcSetupDuplexList, u"ComboBox", nullptr, kList, 0, 74, 184, 74, 120},
    {kIdcSetupPunchCheck, u"Button", u"ﾊﾟﾝﾁ(&I)", kCheck, 0, 10, 201, 62, 10},
    {kIdcSetupPunchList, u"ComboBox", nullptr, kList, 0, 74, 199, 74, 120},
    {kIdcSetupBindMarginCheck, u"Button", u"とじしろ(&H)", kCheck, 0, 10, 216, 62, 10},
    {kIdcSetupBindMarginList, u"ComboBox", nullptr, kList, 0, 74, 214, 74, 120},
    // Output.
    {kIdcSetupOutputGroup, u"Button", u"出力", kGroup, 0, 156, 4, 84, 194},
    {kIdcSetupCopiesLabel, u"Static", u"部数(&C)", kLabel, 0, 162, 18, 34, 8},
    {kIdcSetupCopiesEdit, u"Edit", nullptr, kEdit, 0, 197, 16, 27, 12},
    {kIdcSetupCopiesSpin, UPDOWN_CLASSW, nullptr, kSpin | UDS_NOTHOUSANDS, 0, 224, 16, 10, 12},
    {kIdcSetupCopiesRange, u"Static", u"(1-9999)", kLabel, 0, 197, 30, 41, 8},
    {kIdcSetupOutputTrayLabel, u"Static", u"排紙ﾄﾚｲ(&T)", kLabel, 0, 162, 44, 72, 8},
    {kIdcSetupOutputTrayList, u"ComboBox", nullptr, kList, 0, 162, 54, 72, 120},
    {kIdcSetupOutputModeLabel, u"Static", u"排紙ﾓｰﾄﾞ(&E)", kLabel, 0, 162, 70, 72, 8},
    {kIdcSetupOutputModeList, u"ComboBox", nullptr, kList, 0, 162, 80, 72, 120},
    {kIdcSetupSortCheck, u"Button", u"ｿｰﾄ(&R)", kCheck, 0, 162, 100, 56, 10},
    {kIdcSetupSortArea, u"Static", nullptr, kArea, 0, 220, 96, 18, 16},
    {kIdcSetupGroupCheck, u"Button", u"仕分け(&Q)", kCheck, 0, 162, 118, 56, 10},
    {kIdcSetupGroupArea, u"Static", nullptr, kArea, 0, 220, 114, 18, 16},
    {kIdcSetupBlankPageCheck, u"Button", u"白紙抑制(&2)", kCheck, 0, 162, 136, 56, 10},
    {kIdcSetupBlankPageArea, u"Static", nullptr, kArea, 0, 220, 132, 18, 16},
    {kIdcSetupConfidentialCheck, u"Button", u"親展出力(&W)", kCheck, 0, 162, 154, 56, 10},
    {kIdcSetupConfidentialArea, u"Static", nullptr, kArea, 0, 220, 150, 18, 16},
    {kIdcSetupUserSettingsButton, u"Button", u"ﾕｰｻﾞｰ設定(&B)...", kPush, 0, 162, 174, 72, 14},
    // Previews and the page's buttons.
    {kIdcPreviewFrame, u"Button", nullptr, kV | WS_DISABLED | BS_PUSHBUTTON, 0, 244, 4, 106, 168},
    {kIdcLayoutPreview, u"Button", nullptr, kOwner, 0, 248, 8, 98, 106},
    {kIdcMachinePreview, u"Button", nullptr, kOwner, 0, 248, 116, 98, 52},
    {kIdcViewLabel, u"Static", u"ﾋﾞｭｰ：", kLabel, 0, 244, 177, 22, 8},
    {kIdcViewPaper, u"Button", u"用紙(&U)", kRadio | WS_GROUP, 0, 266, 176, 39, 10},
    {kIdcViewMachine, u"Button", u"本体(&V)", kRadio, 0, 307, 176, 43, 10},
    {kIdcSetupRecallButton, u"Button", u"設定の保存／呼出(&K)...", kPush, 0, 244, 193, 106, 14},
    {kIdcSetupDefaultsButton, u"Button", u"標準に戻す(&D)", kPush, 0, 244, 211, 106, 14},
    {kIdcSetupMessageTrigger, u"Button", nullptr, kOwner, 0, 352, 228, 1, 1},
};

}  // namespace

// DS_CONTROL makes the page work as a child of another dialog, so Tab can move between its
// controls and those outside. The count is computed from the table and follows added rows.
const PLAT_DLGTEMPLATE kSetupTemplate = {
    PLAT_DLGTEMPLATE_VERSION, WS_CHILD | DS_CONTROL, 0, 0, 0, 354, 230, u"ｾｯﾄｱｯﾌﾟ", sizeof kItems / sizeof kItems[0],
    kItems};
