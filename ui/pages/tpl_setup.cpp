// Dialog template 100: the Setup page, 354 x 230 dialog units. Three columns:
// paper and quick finishing, output, and the previews with the page's buttons.
#include "ui/pages/page_templates.h"
#include "win/commctrl.h"

namespace {

constexpr DWORD kV = WS_VISIBLE;
constexpr DWORD kLabel = kV | SS_LEFT;
constexpr DWORD kGroup = kV | BS_GROUPBOX;
constexpr DWORD kCheck = kV | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = kV | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kPush = kV | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kList = kV | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kPictureList = kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD kEdit = kV | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kSpin = kV | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr DWORD kArea = SS_LEFT;  // hidden: the place of a state picture
constexpr DWORD kOwner = kV | BS_OWNERDRAW;

constexpr PLAT_DLGITEM kItems[] = {
    // Orientation.
    {105, u"Static", u"用紙方向", kLabel, 0, 8, 7, 40, 8},
    {106, u"Button", u"縦(&P)", kRadio | WS_GROUP, 0, 50, 6, 34, 10},
    {107, u"Button", u"横(&L)", kRadio, 0, 86, 6, 34, 10},
    {108, u"Static", nullptr, kArea, 0, 120, 2, 16, 16},
    // Paper.
    {148, u"Button", u"用紙", kGroup, 0, 4, 20, 148, 90},
    {110, u"Static", u"原稿ｻｲｽﾞ(&G)", kLabel, 0, 8, 33, 52, 8},
    {111, u"ComboBox", nullptr, kList, 0, 60, 31, 88, 120},
    {113, u"Static", u"出力用紙(&O)", kLabel, 0, 8, 48, 52, 8},
    {114, u"ComboBox", nullptr, kList, 0, 60, 46, 88, 120},
    {115, u"Static", u"ｽﾞｰﾑ(&Z)", kLabel, 0, 8, 63, 52, 8},
    {116, u"Edit", nullptr, kEdit, 0, 60, 61, 28, 13},
    {117, UPDOWN_CLASSW, nullptr, kSpin | UDS_NOTHOUSANDS, 0, 88, 61, 10, 13},
    {118, u"Static", u"%", kLabel, 0, 100, 63, 10, 8},
    {119, u"Static", u"給紙ﾄﾚｲ(&F)", kLabel, 0, 8, 78, 52, 8},
    {120, u"ComboBox", nullptr, kList, 0, 60, 76, 88, 120},
    {121, u"Static", u"用紙種類(&M)", kLabel, 0, 8, 93, 52, 8},
    {122, u"ComboBox", nullptr, kList, 0, 60, 91, 88, 120},
    // Quick finishing.
    {149, u"Button", nullptr, kGroup, 0, 4, 112, 148, 118},
    {123, u"Button", u"簡易加工(&Y)", kCheck, 0, 10, 120, 80, 10},
    {124, u"Button", u"ﾍﾟｰｼﾞ割付(&N)", kCheck, 0, 10, 136, 62, 10},
    {125, u"ComboBox", nullptr, kPictureList, 0, 74, 132, 74, 120},
    {126, u"Static", u"順序/境界(&J)", kLabel, 0, 10, 155, 62, 8},
    {127, u"ComboBox", nullptr, kPictureList, 0, 74, 150, 34, 120},
    {129, u"ComboBox", nullptr, kPictureList, 0, 110, 150, 38, 120},
    {130, u"Button", u"ｽﾃｲﾌﾟﾙ(&S)", kCheck, 0, 10, 171, 62, 10},
    {131, u"ComboBox", nullptr, kList, 0, 74, 169, 74, 120},
    {132, u"Button", u"両面(&X)", kCheck, 0, 10, 186, 62, 10},
    {133, u"ComboBox", nullptr, kList, 0, 74, 184, 74, 120},
    {136, u"Button", u"ﾊﾟﾝﾁ(&I)", kCheck, 0, 10, 201, 62, 10},
    {137, u"ComboBox", nullptr, kList, 0, 74, 199, 74, 120},
    {155, u"Button", u"とじしろ(&H)", kCheck, 0, 10, 216, 62, 10},
    {156, u"ComboBox", nullptr, kList, 0, 74, 214, 74, 120},
    // Output.
    {150, u"Button", u"出力", kGroup, 0, 156, 4, 84, 194},
    {101, u"Static", u"部数(&C)", kLabel, 0, 162, 18, 34, 8},
    {103, u"Edit", nullptr, kEdit, 0, 197, 16, 27, 12},
    {104, UPDOWN_CLASSW, nullptr, kSpin | UDS_NOTHOUSANDS, 0, 224, 16, 10, 12},
    {102, u"Static", u"(1-9999)", kLabel, 0, 197, 30, 41, 8},
    {138, u"Static", u"排紙ﾄﾚｲ(&T)", kLabel, 0, 162, 44, 72, 8},
    {139, u"ComboBox", nullptr, kList, 0, 162, 54, 72, 120},
    {140, u"Static", u"排紙ﾓｰﾄﾞ(&E)", kLabel, 0, 162, 70, 72, 8},
    {141, u"ComboBox", nullptr, kList, 0, 162, 80, 72, 120},
    {142, u"Button", u"ｿｰﾄ(&R)", kCheck, 0, 162, 100, 56, 10},
    {146, u"Static", nullptr, kArea, 0, 220, 96, 18, 16},
    {143, u"Button", u"仕分け(&Q)", kCheck, 0, 162, 118, 56, 10},
    {147, u"Static", nullptr, kArea, 0, 220, 114, 18, 16},
    {157, u"Button", u"白紙抑制(&2)", kCheck, 0, 162, 136, 56, 10},
    {158, u"Static", nullptr, kArea, 0, 220, 132, 18, 16},
    {144, u"Button", u"親展出力(&W)", kCheck, 0, 162, 154, 56, 10},
    {2362, u"Static", nullptr, kArea, 0, 220, 150, 18, 16},
    {145, u"Button", u"ﾕｰｻﾞｰ設定(&B)...", kPush, 0, 162, 174, 72, 14},
    // Previews and the page's buttons.
    {165, u"Button", nullptr, kV | WS_DISABLED | BS_PUSHBUTTON, 0, 244, 4, 106, 168},
    {166, u"Button", nullptr, kOwner, 0, 248, 8, 98, 106},
    {167, u"Button", nullptr, kOwner, 0, 248, 116, 98, 52},
    {168, u"Static", u"ﾋﾞｭｰ：", kLabel, 0, 246, 177, 24, 8},
    {163, u"Button", u"用紙(&U)", kRadio | WS_GROUP, 0, 270, 176, 38, 10},
    {164, u"Button", u"本体(&V)", kRadio, 0, 314, 176, 36, 10},
    {170, u"Button", u"設定の保存／呼出(&K)...", kPush, 0, 244, 193, 106, 14},
    {151, u"Button", u"標準に戻す(&D)", kPush, 0, 244, 211, 106, 14},
    {154, u"Button", nullptr, kOwner, 0, 352, 228, 1, 1},
};

}  // namespace

const PLAT_DLGTEMPLATE kSetupTemplate = {
    PLAT_DLGTEMPLATE_VERSION, WS_CHILD | DS_CONTROL, 0, 0, 0, 354, 230, u"ｾｯﾄｱｯﾌﾟ", sizeof kItems / sizeof kItems[0],
    kItems};
