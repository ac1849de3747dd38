// Template 400: the Form overlay page. The form mode with its state pictures,
// the two options, the chosen file and the list of stored form files.
#include "ui/dlgkit.h"
#include "ui/ids/pages.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

// Describes the Form page as its own controls, the shared view column, and a closing run with the
// recall button and the message trigger but no defaults button. The three mode radios follow one
// another, with true passed on the first alone, and their picture places of 22 by 20 units stand
// 32 units apart beside them. The folder edit is read-only and scrolls sideways, so a path longer
// than its 181 units can still be read.
constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(kIdcFormModeGroup, u"ﾌｫｰﾑ印刷", {4, 2, 236, 50}),
                                 Radio(kIdcFormNone, u"なし(&N)", {11, 13, 100, 10}, true),
                                 Radio(kIdcFormCreate, u"ﾌｫｰﾑを作成する(&E)", {11, 25, 100, 10}),
                                 Radio(kIdcFormPrint, u"ﾌｫｰﾑを印刷する(&P)", {11, 37, 100, 10}),
                                 Place(kIdcFormNoneArea, {132, 18, 22, 20}),
                                 Place(kIdcFormCreateArea, {164, 18, 22, 20}),
                                 Place(kIdcFormPrintArea, {196, 18, 22, 20}),
                                 Check(kIdcFormPromptCheck, u"印刷前に確認する(&Q)", {11, 57, 104, 10}),
                                 Check(kIdcFormTransparentCheck, u"透過にする(&T)", {124, 57, 104, 10}),
                                 Label(kIdcFormFolderLabel, u"ﾌｫﾙﾀﾞ名", {11, 75, 40, 8}),
                                 Edit(kIdcFormFolderEdit, {53, 73, 181, 12}, ES_AUTOHSCROLL | ES_READONLY),
                                 Label(kIdcFormFileLabel, u"ﾌｧｲﾙ名", {11, 91, 40, 8}),
                                 Edit(kIdcFormFileEdit, {53, 89, 123, 12}),
                                 Push(kIdcFormBrowseButton, u"ﾌｧｲﾙ参照(&S)...", {180, 88, 54, 13}),
                                 ListView(kIdcFormList, nullptr, {11, 106, 223, 96}, 0),
                                 Push(kIdcFormDeleteButton, u"ﾌｫｰﾑの削除(&D)", {11, 208, 64, 14}),
                             }),
                             ViewColumn(),
                             std::to_array<PLAT_DLGITEM>({
                                 Push(kIdcFormRecallButton, u"設定の保存／呼出(&K)...", kRecallButton),
                                 OwnerButton(kIdcFormMessageTrigger, kTriggerButton),
                             }));

}  // namespace

// Without extern this const would have internal linkage, and a reference to it from another file
// would not link.
extern const PLAT_DLGTEMPLATE kFormPageTemplate = Page(u"ﾌｫｰﾑ", kItems);
