// Option availability: which options of a list item the rules allow under
// the current values of all other items (state 1), and which they prohibit
// (state 4). Also the remembered user-defined paper sizes of the two paper
// lists and two tests for the feature dialogs and the apply-time checks.
#pragma once
#include <cstdint>
#include <vector>

#include "win/windef.h"

struct UiContext;
struct ChangeList;

// Sets the option's state to 4 when a rule prohibits it (never to 1).
void UpdateOptionAvailability(UiContext* ctx, uint16_t item, uint16_t optionIndex);
// Recomputes every option of the item's list.
void UpdateItemAvailability(UiContext* ctx, uint16_t item);
// The same for every list item, in table order (the items must be bound).
void UpdateAllOptionAvailability(UiContext* ctx);

// 256 for every user-defined size (bit 0x200 set), else the code.
int16_t NormalizeUdPaperCode(int16_t code);

void RememberPaperSize(uint16_t item, int16_t code);
int16_t GetRememberedPaperSize(uint16_t item);
uint32_t RestoreRememberedPaperSize(HWND window, UiContext* ctx, ChangeList* list);

// Whether the current paper tray stays allowed for a user-defined output
// size; count (may be null) receives the number of trays then allowed.
uint32_t CheckTrayForCustomSize(HWND window, UiContext* ctx, uint16_t* count);
// Moves the item to its first allowed option when its value is prohibited; 1 when it did.
uint32_t EnsureAllowedValue(HWND window, UiContext* ctx, uint16_t item);

// What prohibits one option of a list: the rule found first, for messages
// ("lpStaple 4 is prohibited by lpOutputPaper 88"). kind is 0 when the option
// is allowed, 1 for a prohibition row (terms, row and the other items given),
// 2 for a hard-coded rule (name given).
struct OptionVerdict {
  uint16_t kind = 0;
  uint16_t terms = 0;
  const uint16_t* row = nullptr;
  const char* rule = nullptr;
};
OptionVerdict ExplainOptionAvailability(UiContext* ctx, uint16_t item, uint16_t optionIndex);
// The first prohibition row whose trigger is (item, value) and whose other
// conditions hold now, as option availability judges it; null when none.
// With `target` given, only rows that change that item count.
const uint16_t* FindCompletedRule(UiContext* ctx, uint16_t item, uint16_t value, uint16_t* terms,
                                  uint16_t target = 0);
// The first prohibition row whose trigger is (item, value), whose other
// conditions hold now and which names an item of `page` among them: every
// row that holds is looked at, not only the first. Null when none does.
const uint16_t* FindCompletedRuleNaming(UiContext* ctx, uint16_t item, uint16_t value, uint16_t page,
                                        uint16_t* terms);
// Everything that prohibits one option of a list, where
// ExplainOptionAvailability gives the first: every prohibition row the
// option would complete (with its number of terms), in FindCompletedRule's
// order, and the names of the hard-coded rules that prohibit it.
struct CompletedRule {
  const uint16_t* row;
  uint16_t terms;
};
struct OptionReasons {
  std::vector<CompletedRule> rows;
  std::vector<const char*> rules;
};
OptionReasons ExplainOptionFully(UiContext* ctx, uint16_t item, uint16_t optionIndex);
