// Stand-ins for the rule checks, option availability and hard-coded rules
// that are not built yet: nothing is prohibited and nothing is forced.
// Remove a stand-in when its code defines the function.
#include "ui/rules/change.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/rules_pending.h"

uint32_t IsSettingEnabled(uint16_t item) { return GetItemType(item) != 0xFFFF; }
void CheckRuleTable2(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void CheckRuleTable3(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void CheckRuleTable4(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void CheckRuleTable5(HWND, UiContext*, ChangeList*, ChangeRecord*) {}

void UpdateItemAvailability(UiContext*, uint16_t) {}
uint32_t RestoreRememberedPaperSize(HWND, UiContext*, ChangeList*) { return 0; }
uint32_t EnsureAllowedValue(HWND, UiContext*, uint16_t) { return 0; }

void StaplePass(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void PunchPass(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void FoldPass(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void OnePerSheetPass(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void BookletPass(HWND, UiContext*, ChangeList*, ChangeRecord*) {}
void TrayReselectPass(HWND, UiContext*, ChangeRecord*) {}
void OutputTrayPass(HWND, UiContext*, ChangeRecord*) {}
int16_t CheckInsertEntries(HWND, UiContext*, uint16_t) { return 0; }
