// Template 400: the Form overlay page. The form mode with its state pictures,
// the two options, the chosen file and the list of stored form files.
#include "ui/dlgkit.h"
#include "ui/pages/templates.h"

namespace {
using namespace dlgkit;

constexpr auto kItems = Join(std::to_array<PLAT_DLGITEM>({
                                 Group(414, u"ﾌｫｰﾑ印刷", {4, 2, 236, 50}),
                                 Radio(401, u"なし(&N)", {11, 13, 100, 10}, true),
                                 Radio(402, u"ﾌｫｰﾑを作成する(&E)", {11, 25, 100, 10}),
                                 Radio(403, u"ﾌｫｰﾑを印刷する(&P)", {11, 37, 100, 10}),
                                 Place(2366, {132, 18, 22, 20}),
                                 Place(2367, {164, 18, 22, 20}),
                                 Place(2368, {196, 18, 22, 20}),
                                 Check(404, u"印刷前に確認する(&Q)", {11, 57, 104, 10}),
                                 Check(405, u"透過にする(&T)", {124, 57, 104, 10}),
                                 Label(407, u"ﾌｫﾙﾀﾞ名", {11, 75, 40, 8}),
                                 Edit(417, {53, 73, 181, 12}, ES_AUTOHSCROLL | ES_READONLY),
                                 Label(409, u"ﾌｧｲﾙ名", {11, 91, 40, 8}),
                                 Edit(410, {53, 89, 123, 12}),
                                 Push(411, u"ﾌｧｲﾙ参照(&S)...", {180, 88, 54, 13}),
                                 ListView(412, nullptr, {11, 106, 223, 96}, 0),
                                 Push(406, u"ﾌｫｰﾑの削除(&D)", {11, 208, 64, 14}),
                                 Push(416, u"設定の保存／呼出(&K)...", kRecallButton),
                                 OwnerButton(415, kTriggerButton),
                             }),
                             ViewColumn());

}  // namespace

extern const PLAT_DLGTEMPLATE kFormPageTemplate = Page(u"ﾌｫｰﾑ", kItems);
