// Option availability against the four prohibition-rule tables and the
// hard-coded option rules; the remembered paper sizes.
#include "ui/rules/availability.h"

#include "settings/option_ids.h"
#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"

namespace {

// Rules between two options-page items are judged differently from rules that cross pages, so
// RowProhibits asks this about both sides of a row.
bool OnOptionsPage(uint16_t item) { return GetItemPage(item) == kOptionsPageId; }
bool IsStapleList(uint16_t item) { return item == kIdcSetupStapleList || item == kIdcFinishingStapleList; }
bool IsPunchList(uint16_t item) { return item == kIdcSetupPunchList || item == kIdcFinishingPunchList; }

// Whether a row that the option would complete prohibits it.
bool RowProhibits(uint16_t x, const uint16_t* row, uint16_t terms) {
  // A row holds item and value pairs: term 0 is the option under test, row[2 * i] is the item of
  // term i, and the slot after the last term, row[2 * terms], is the item that the row changes.
  const bool engineOnly = GetItemEngineOnly(x) != 0;
  if (terms == 2) {
    const uint16_t y = row[2];
    const bool xOn = IsSettingEnabled(x) != 0, yOn = IsSettingEnabled(y) != 0;
    // An engine-only item is judged without looking at the enabled states: only a two-term row
    // against the engine list counts, and only when the item itself is off the options page.
    if (engineOnly) return !OnOptionsPage(x) && y == kIdcOptionsEngineList;
    // With either side disabled the row has no effect, with one exception: an enabled item is
    // still prohibited by a disabled item of the options page.
    if (!xOn || !yOn) return OnOptionsPage(y) && xOn;
    // An options-page item yields only to another options-page item, and not to one that it
    // enables itself. Otherwise a master could be prohibited by its own dependent.
    if (OnOptionsPage(x)) return OnOptionsPage(y) && GetEnableMaster(y) != x;
    // Staple and punch lists don't prohibit each other's options here, in either direction and
    // whichever of the two pages the lists are on.
    return !((IsStapleList(x) && IsPunchList(y)) || (IsPunchList(x) && IsStapleList(y)));
  }
  // Rows of three to five terms are stricter than pairs: the option's item and every other item
  // named must be enabled, with no exception for a disabled options-page item.
  if (engineOnly || !IsSettingEnabled(x)) return false;
  for (uint16_t i = 1; i < terms; ++i)
    if (!IsSettingEnabled(row[2 * i])) return false;
  if (!OnOptionsPage(x)) return true;
  // For an options-page item, one other term off that page, or one whose enable master is this
  // item, is enough to make the row harmless.
  for (uint16_t i = 1; i < terms; ++i) {
    uint16_t other = row[2 * i];
    if (!OnOptionsPage(other) || GetEnableMaster(other) == x) return false;
  }
  return true;
}

}  // namespace

namespace {

// Whether one of a row's other items is an item of `page`.
bool NamesItemOf(const uint16_t* row, uint16_t terms, uint16_t page) {
  // Starts at term 1 because term 0 is the option itself, whose own page must not count as a
  // match.
  for (uint16_t i = 1; i < terms; ++i)
    if (GetItemPage(row[2 * i]) == page) return true;
  return false;
}

// The first prohibition row the option would complete that holds, prohibits
// and passes the wanted target and page (0: any).
const uint16_t* FindProhibitingRow(UiContext* ctx, uint16_t x, uint16_t v, uint16_t* termsOut, uint16_t target,
                                   uint16_t page) {
  struct Want {
    uint16_t x, target, page;
  } want{x, target, page};
  // Two-term rows are searched before longer ones, so when several rows prohibit the option the
  // one with the fewest terms is returned.
  for (uint16_t terms = 2; terms <= 5; ++terms) {
    const uint16_t* row = FindHoldingRow(
        ctx, x, v, terms,
        [](const uint16_t* r, uint16_t n, void* c) {
          const Want& w = *static_cast<Want*>(c);
          // Returning false makes the search go on to the next holding row, so a row that holds
          // but fails the target, the page or RowProhibits doesn't hide a later one that passes.
          return (w.target == 0 || r[2 * n] == w.target) && (w.page == 0 || NamesItemOf(r, n, w.page)) &&
                 RowProhibits(w.x, r, n);
        },
        &want);
    if (row) {
      *termsOut = terms;
      return row;
    }
  }
  return nullptr;
}

}  // namespace

const uint16_t* FindCompletedRule(UiContext* ctx, uint16_t x, uint16_t v, uint16_t* termsOut, uint16_t target) {
  return FindProhibitingRow(ctx, x, v, termsOut, target, 0);
}

const uint16_t* FindCompletedRuleNaming(UiContext* ctx, uint16_t x, uint16_t v, uint16_t page, uint16_t* termsOut) {
  return FindProhibitingRow(ctx, x, v, termsOut, 0, page);
}

namespace {

// The hard-coded option rules in their order, with their names.
struct OptionRuleEntry {
  OptionRule rule;
  const char* name;
};
// The order matters to Decide, which stops at the first rule that prohibits: when several do, the
// name reported is the earliest in this table.
constexpr OptionRuleEntry kOptionRules[] = {
    {ManualTrayPaperTypeRule, "the manual-tray paper type"},
    {StapleOptionRule, "the staple positions of the paper"},
    {PunchOptionRule, "the punch positions of the paper"},
    {FoldOptionRule, "the centre finish of the paper"},
    {OnePerSheetOptionRule, "the one-per-sheet layout of the paper"},
    {BookletOptionRule, "the booklet layout of the paper"},
    {OutputTrayOptionRule, "the centre finish and the output tray"},
};

// The prohibition tests run on the option; the option's state ends 4 when
// one of them prohibits it.
OptionVerdict Decide(UiContext* ctx, uint16_t item, uint16_t optionIndex, bool explain) {
  OptionVerdict verdict;
  ItemOptions o = GetItemOptions(item);
  if (!o || optionIndex >= o.count()) return verdict;
  uint16_t terms = 0;
  // A prohibition row settles the matter, so the hard-coded rules don't run after one is found and
  // the verdict gives the row, not a rule name.
  if (const uint16_t* row = FindCompletedRule(ctx, item, o.value(optionIndex), &terms)) {
    o.state(optionIndex) = OPTSTATE_PROHIBITED;
    verdict = OptionVerdict{1, terms, row, nullptr};
    return verdict;
  }
  for (const OptionRuleEntry& r : kOptionRules) {
    const uint16_t before = o.state(optionIndex);
    // A rule reports only through the option's state. When explaining, the state may still be 4
    // from an earlier update, so it is set to allowed first; otherwise the first rule in the table
    // would be named whether or not it prohibits.
    if (explain) o.state(optionIndex) = OPTSTATE_ALLOWED;
    r.rule(ctx, item, optionIndex);
    if (o.state(optionIndex) == OPTSTATE_PROHIBITED) {
      verdict = OptionVerdict{2, 0, nullptr, r.name};
      return verdict;
    }
    // The rule passed, so the state found before it is put back: explaining an allowed option
    // leaves its state as it was.
    if (explain) o.state(optionIndex) = before;
  }
  return verdict;
}

// One pair for the whole process, not one for each settings object; both are 0 until
// RememberPaperSize stores a code.
int16_t g_remembered[2] = {0, 0};  // the document size and the output paper

}  // namespace

OptionReasons ExplainOptionFully(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  struct Walk {
    uint16_t x;
    OptionReasons found;
  } walk{item, {}};
  BindItems(ctx);
  ItemOptions o = GetItemOptions(item);
  if (!o || optionIndex >= o.count()) return {};
  for (uint16_t terms = 2; terms <= 5; ++terms)
    FindHoldingRow(
        ctx, item, o.value(optionIndex), terms,
        [](const uint16_t* r, uint16_t n, void* c) {
          auto& w = *static_cast<Walk*>(c);
          // Collecting and then returning false makes the search visit every holding row, where
          // FindProhibitingRow stops at the first that passes.
          if (RowProhibits(w.x, r, n)) w.found.rows.push_back({r, n});
          return false;  // on to the next row
        },
        &walk);
  // Each hard-coded rule on the option as if nothing prohibited it; its state stays.
  const uint16_t before = o.state(optionIndex);
  for (const OptionRuleEntry& r : kOptionRules) {
    o.state(optionIndex) = OPTSTATE_ALLOWED;
    r.rule(ctx, item, optionIndex);
    if (o.state(optionIndex) == OPTSTATE_PROHIBITED) walk.found.rules.push_back(r.name);
  }
  o.state(optionIndex) = before;
  return walk.found;
}

void UpdateOptionAvailability(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  BindItems(ctx);
  Decide(ctx, item, optionIndex, false);
}

OptionVerdict ExplainOptionAvailability(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  BindItems(ctx);
  return Decide(ctx, item, optionIndex, true);
}

void UpdateItemAvailability(UiContext* ctx, uint16_t item) {
  BindItems(ctx);
  ItemOptions o = GetItemOptions(item);
  for (uint16_t i = 0; i < o.count(); ++i) {
    // List positions aren't closed up around hidden options: with three options and the second
    // prohibited, the indexes become 0, kOptionItemHidden, 2.
    o.setListIndex(i, i);
    // The reset has to come before Decide, which can set the prohibited state but doesn't clear
    // one left from the previous values.
    o.state(i) = OPTSTATE_ALLOWED;
    // The items stay bound to ctx from option to option: the tests of an
    // option bind no other settings object.
    Decide(ctx, item, i, false);
    if (o.state(i) == OPTSTATE_PROHIBITED) o.setListIndex(i, kOptionItemHidden);
  }
}

void UpdateAllOptionAvailability(UiContext* ctx) {
  for (size_t i = 0; i < g_uiItemCount; ++i)
    if (kUiItems[i].kind == kItemList) UpdateItemAvailability(ctx, kUiItems[i].id);
}

// 515 (0x203) gives 256, and 9 stays 9. The result 256 lacks bit 0x200, so normalizing a code
// twice does no harm.
int16_t NormalizeUdPaperCode(int16_t code) { return (code & 0x200) ? kUserPaper10 : code; }

void RememberPaperSize(uint16_t item, int16_t code) {
  if (item == kIdcSetupDocumentSizeList) g_remembered[0] = code;
  if (item == kIdcSetupOutputPaperList) g_remembered[1] = code;
}

int16_t GetRememberedPaperSize(uint16_t item) {
  return item == kIdcSetupDocumentSizeList ? g_remembered[0] : item == kIdcSetupOutputPaperList ? g_remembered[1] : 0;
}

uint32_t RestoreRememberedPaperSize(HWND, UiContext* ctx, ChangeList* list) {
  if (!ctx || !list || list->entries.empty()) return 0;
  // Only the first entry is examined; a placeholder further down the list is left alone.
  ChangeEntry& first = list->entries[0];
  if ((first.item != kIdcSetupDocumentSizeList && first.item != kIdcSetupOutputPaperList) ||
      first.newValue != kPaperCustomSizeChoice)
    return 0;
  uint16_t code = static_cast<uint16_t>(GetRememberedPaperSize(first.item));
  first.newValue = code;
  // The list's current value is set along with the change entry, so that the settings and the
  // change list name the same paper.
  OptionList* target = first.item == kIdcSetupDocumentSizeList ? ctx->lpMediaSize : ctx->lpOutputPaper;
  if (target) target->current = code;
  return 1;
}

uint32_t CheckTrayForCustomSize(HWND, UiContext* ctx, uint16_t* count) {
  if (!ctx) return 0;
  BindItems(ctx);
  OptionList* paper = ctx->lpOutputPaper;
  if (!paper) return 0;
  // The answer comes from a trial: the paper is set to the user-defined size, the tray options are
  // recomputed and read, and then everything is put back. Each return below this point must
  // restore both kept values.
  const uint16_t keptPaper = paper->current;
  const uint32_t keptEnabled = IsItemEnabled(kIdcSetupPaperTrayList);
  paper->current = kUserPaper10;
  // The tray list is enabled for the trial because RowProhibits ignores most rows for a disabled
  // item, which would make trays look allowed.
  SetItemEnabled(kIdcSetupPaperTrayList, 1);
  UpdateItemAvailability(ctx, kIdcSetupPaperTrayList);
  ItemOptions trays = GetItemOptions(kIdcSetupPaperTrayList);
  int current = trays.find(GetItemValue(kIdcSetupPaperTrayList));
  // A current tray that isn't among the options counts as allowed; only one found and prohibited
  // gives 0.
  uint32_t answer = (current >= 0 && trays.state(current) == OPTSTATE_PROHIBITED) ? 0 : 1;
  if (count) {
    uint16_t n = 0;
    for (uint16_t i = 0; i < trays.count(); ++i) n += trays.state(i) == OPTSTATE_ALLOWED;
    *count = n;
  }
  paper->current = keptPaper;
  SetItemEnabled(kIdcSetupPaperTrayList, keptEnabled);
  // Recomputed after both values are back, since the option states still describe the trial paper
  // until then.
  UpdateItemAvailability(ctx, kIdcSetupPaperTrayList);
  return answer;
}

uint32_t EnsureAllowedValue(HWND, UiContext* ctx, uint16_t item) {
  if (!ctx) return 0;
  BindItems(ctx);
  const uint32_t keptEnabled = IsItemEnabled(item);
  // Enabled for the test, as in CheckTrayForCustomSize, so that the rules apply even to an item
  // that is disabled at the moment.
  SetItemEnabled(item, 1);
  UpdateItemAvailability(ctx, item);
  uint32_t moved = 0;
  ItemOptions o = GetItemOptions(item);
  const uint16_t current = GetItemValue(item);
  bool allowed = false;
  int firstAllowed = -1;
  for (uint16_t i = 0; i < o.count(); ++i) {
    if (o.state(i) != OPTSTATE_ALLOWED) continue;
    if (firstAllowed < 0) firstAllowed = i;
    if (o.value(i) == current) allowed = true;
  }
  // With options 1, 2, 3 and only 1 prohibited, a current value of 1 moves to 2. When no option is
  // allowed the value stays and the result is 0, so 0 doesn't prove that the value is allowed.
  if (!allowed && firstAllowed >= 0) {
    SetItemValue(item, o.value(firstAllowed));
    moved = 1;
  }
  // Only the enabled flag goes back; the option states remain those computed with the item
  // enabled.
  SetItemEnabled(item, keptEnabled);
  return moved;
}
