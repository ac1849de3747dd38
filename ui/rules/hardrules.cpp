// The hard-coded option rules, their solver passes and the check of the
// inserted-sheet entries.
#include "ui/rules/hardrules.h"

#include <algorithm>
#include <vector>

#include "settings/listgroup.h"
#include "settings/listrecords.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/uicontext.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/storage/lists.h"

namespace {

bool On(uint16_t item) { return IsItemEnabled(item) != 0; }
uint16_t Val(uint16_t item) { return GetItemValue(item); }
bool IsPaperItem(uint16_t item) { return item == kIdcSetupDocumentSizeList || item == kIdcSetupOutputPaperList; }

// The value of the option under test when the rule runs for `item`.
uint16_t OptionValue(uint16_t item, uint16_t optionIndex) {
  ItemOptions o = GetItemOptions(item);
  return (o && optionIndex < o.count()) ? o.value(optionIndex) : Val(item);
}

void Prohibit(uint16_t item, uint16_t optionIndex) {
  ItemOptions o = GetItemOptions(item);
  if (o && optionIndex < o.count()) o.state(optionIndex) = OPTSTATE_PROHIBITED;
}

// The paper, orientation and finishing state that the staple and punch rules
// look at. `item` 0 means the current values only.
struct Sheet {
  int16_t paper = 0;
  bool cross = false;
  bool folded = false;
  uint16_t orientation = 1;
};

int16_t EffectivePaper(uint16_t item, uint16_t optionIndex) {
  uint16_t out = item == kIdcSetupOutputPaperList ? OptionValue(kIdcSetupOutputPaperList, optionIndex)
                                                  : Val(kIdcSetupOutputPaperList);
  if (out == kFollowDocumentPaper)
    out = item == kIdcSetupDocumentSizeList ? OptionValue(kIdcSetupDocumentSizeList, optionIndex)
                                            : Val(kIdcSetupDocumentSizeList);
  return NormalizeUdPaperCode(static_cast<int16_t>(out));
}

uint16_t Swap(uint16_t o) { return o == 1 ? 2 : o == 2 ? 1 : o; }

Sheet SheetFor(uint16_t item, uint16_t optionIndex) {
  Sheet s;
  s.paper = EffectivePaper(item, optionIndex);
  if (On(kIdcFinishingCombineList) || (On(kIdcFinishingBookletCheck) && Val(kIdcFinishingBookletCheck) == 1))
    s.paper = FoldSheetPaper(static_cast<int16_t>(Val(kIdcFinishingCombineList)), s.paper);
  s.cross = IsCrossFeedPaper(s.paper);
  const uint16_t centre = Val(kIdcFinishingCenterFinishList);
  if (On(kIdcFinishingCenterFinishCheck) && On(kIdcFinishingCenterFinishList) && (centre == 5 || centre == 6)) {
    s.folded = true;
    if (centre == 5 && PaperIsRotated(s.paper) && s.cross) {
      s.paper = PaperGetUnrotated(s.paper);
      s.cross = false;
    } else if (centre == 6 && PaperHasRotated(s.paper) && !s.cross) {
      s.paper = PaperGetRotated(s.paper);
      s.cross = true;
    }
  }
  s.orientation = Val(kIdcSetupPortrait);
  if ((On(kIdcSetupLayoutList) || On(kIdcFinishingLayoutList)) &&
      (Val(kIdcSetupLayoutList) == 5 || Val(kIdcSetupLayoutList) == 8))
    s.orientation = Swap(s.orientation);
  if (On(kIdcFinishingCombineList) ? (Val(kIdcFinishingCombineList) == 1 || Val(kIdcFinishingCombineList) == 2)
                                   : (On(kIdcFinishingBookletCheck) && Val(kIdcFinishingBookletCheck) == 1))
    s.orientation = Swap(s.orientation);
  return s;
}

// The two position classes: class 1 is impossible on a portrait cross-feed
// or a landscape long-edge sheet, class 2 the other way round.
bool ClassBlocked(int cls, const Sheet& s) {
  const uint16_t o = s.orientation;
  if (cls == 1) return (o == 1 && s.cross) || (o == 2 && !s.cross);
  if (cls == 2) return (o == 2 && s.cross) || (o == 1 && !s.cross);
  return false;
}

// Staple classes A and B for staple value v; a = 4 when the paper cannot be stapled.
struct StapleClass {
  int r = 0, a = 0, b = 0;
};
int BFromStaple(uint16_t v) { return (v == 3 || v == 5) ? 1 : v == 4 ? 2 : v == 6 ? 3 : 0; }

StapleClass StapleClassOf(UiContext* ctx, const Sheet& s, uint16_t item, uint16_t optionIndex, uint16_t v) {
  StapleClass c;
  c.r = LookupFinishCapabilityForOption(ctx, s.paper, kFinishStaple, item, optionIndex);
  if (c.r == 1 || (c.r == 0 && s.folded)) c.a = (v == 4 || v == 6) ? 1 : v == 5 ? 2 : 0;
  else if (c.r == 2) c.a = v > 3 ? 3 : 0;
  else if (c.r == 3) c.a = 4;
  else if (c.r == 4) c.b = BFromStaple(v);
  if (c.a != 4 && ((Val(kIdcSetupPaperTrayList) == 4 && Val(kIdcSetupPaperTypeList) == 8) ||
                   (On(kIdcCoverPaperTypeList) && Val(kIdcCoverPaperTypeList) == 8)))
    c.b = BFromStaple(v);
  return c;
}

bool StaplePositionBlocked(const StapleClass& c, const Sheet& s) {
  if (c.a == 3 || (c.a == 1 && ClassBlocked(1, s)) || (c.a == 2 && ClassBlocked(2, s))) return true;
  return c.b == 3 || (c.b == 2 && ClassBlocked(1, s)) || (c.b == 1 && ClassBlocked(2, s));
}

int PFromPunch(uint16_t p) { return (p == 1 || p == 3) ? 1 : p == 2 ? 2 : 0; }

// The punch class: 1 or 2 positions, 3 the paper cannot be punched with the
// staple list on, 4 the paper cannot be punched at all.
int PunchClassOf(UiContext* ctx, const Sheet& s, uint16_t v) {
  const int16_t r = LookupFinishCapability(ctx, s.paper, kFinishPunch);
  const bool stapleOn = On(kIdcSetupStapleList) || On(kIdcFinishingStapleList);
  switch (r) {
    case 1: return PFromPunch(v);
    case 2:
      if (s.folded) return (stapleOn && s.cross) ? 3 : PFromPunch(v);
      return stapleOn ? PFromPunch(v) : 0;
    case 3: return stapleOn ? 3 : PFromPunch(v);
    case 4: return 4;
    default: return s.folded ? PFromPunch(v) : 0;
  }
}

bool BookletModeOn() {
  return (On(kIdcFinishingCombineCheck) && Val(kIdcFinishingCombineCheck) == 1) ||
         (On(kIdcFinishingBookletCheck) && Val(kIdcFinishingBookletCheck) == 1);
}

// Booklet orientation and direction D.
struct Booklet {
  uint16_t orientation;
  int d;
  bool cap;
};
Booklet BookletOf(int16_t paper, uint16_t bookletValue) {
  Booklet b{};
  b.orientation = Val(kIdcSetupPortrait);
  if (On(kIdcFinishingLayoutList) && (Val(kIdcSetupLayoutList) == 5 || Val(kIdcSetupLayoutList) == 8))
    b.orientation = Swap(b.orientation);
  b.cap = LookupSheetCapability(paper, 6) == 1;
  b.d = (bookletValue == 0 || bookletValue == 1) ? 1 : bookletValue == 2 ? 2 : (b.cap ? 3 : 0);
  return b;
}
bool BookletDirectionWrong(const Booklet& b) { return (b.orientation != 1 && b.d == 1) || (b.orientation == 1 && b.d == 2); }

int FoldCapabilityNow(int16_t paper, uint16_t f) {
  return ((f >= 1 && f <= 4) || f == 7) ? FindFinishCapability(kFinishFold, paper, f) : 0;
}

}  // namespace

void ManualTrayPaperTypeRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (item != kIdcSetupPaperTypeList || !On(kIdcSetupPaperTypeList) || !On(kIdcCoverPaperTypeList)) return;
  ItemOptions cover = GetItemOptions(kIdcCoverPaperTypeList);
  if (cover.find(OptionValue(kIdcSetupPaperTypeList, optionIndex)) < 0) Prohibit(item, optionIndex);
}

void StapleOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  const bool stapleItem = item == kIdcSetupStapleList || item == kIdcFinishingStapleList;
  if ((!IsPaperItem(item) && !stapleItem) || !(On(kIdcSetupStapleList) || On(kIdcFinishingStapleList))) return;
  const Sheet s = SheetFor(item, optionIndex);
  const uint16_t v = stapleItem ? OptionValue(item, optionIndex) : Val(kIdcSetupStapleList);
  const StapleClass c = StapleClassOf(ctx, s, item, optionIndex, v);
  if (c.a == 4) {
    if (IsPaperItem(item)) Prohibit(item, optionIndex);
    return;
  }
  if (stapleItem && StaplePositionBlocked(c, s)) Prohibit(item, optionIndex);
}

void PunchOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  const bool punchItem = item == kIdcSetupPunchList || item == kIdcFinishingPunchList;
  if ((!IsPaperItem(item) && !punchItem) || !(On(kIdcSetupPunchList) || On(kIdcFinishingPunchList))) return;
  const Sheet s = SheetFor(item, optionIndex);
  const uint16_t v = punchItem ? OptionValue(item, optionIndex) : Val(kIdcSetupPunchList);
  const int p = PunchClassOf(ctx, s, v);
  if (p >= 3) {
    if (IsPaperItem(item)) Prohibit(item, optionIndex);
    return;
  }
  if (punchItem && ((p == 1 && ClassBlocked(1, s)) || (p == 2 && ClassBlocked(2, s)))) Prohibit(item, optionIndex);
}

void FoldOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(kIdcFinishingCenterFinishCheck) || !On(kIdcFinishingCenterFinishList) ||
      (!IsPaperItem(item) && item != kIdcFinishingCenterFinishList))
    return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  const uint16_t f = item == kIdcFinishingCenterFinishList ? OptionValue(kIdcFinishingCenterFinishList, optionIndex)
                                                           : Val(kIdcFinishingCenterFinishList);
  const int r = FoldCapabilityNow(paper, f);
  const bool booklet = BookletModeOn();
  if (r == 3 || (r == 1 && booklet) || (r == 2 && !booklet)) Prohibit(item, optionIndex);
}

void OnePerSheetOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(kIdcFinishingCombineList) || !IsPaperItem(item)) return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  if (LookupSheetCapability(paper, 4) == 1 || LookupSheetCapability(paper, 5) == 1) Prohibit(item, optionIndex);
}

void BookletOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(kIdcFinishingBookletList) || (!IsPaperItem(item) && item != kIdcFinishingBookletList)) return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  const Booklet b =
      BookletOf(paper, item == kIdcFinishingBookletList ? OptionValue(kIdcFinishingBookletList, optionIndex)
                                                        : Val(kIdcFinishingBookletList));
  if (b.cap && IsPaperItem(item)) {
    Prohibit(item, optionIndex);
    return;
  }
  if (item == kIdcFinishingBookletList && BookletDirectionWrong(b)) Prohibit(item, optionIndex);
}

void OutputTrayOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (item != kIdcSetupOutputTrayList) return;
  const int16_t tray = static_cast<int16_t>(OptionValue(kIdcSetupOutputTrayList, optionIndex));
  for (uint16_t i = 0; i < g_hardCounts.outputTray; ++i) {
    const OutputTrayFinishRule& r = kOutputTrayFinishRules[i];
    if (r.tray == tray && IsItemEnabled(r.item) == r.enabled && Val(r.item) == r.value) {
      Prohibit(item, optionIndex);
      return;
    }
  }
}

namespace {

void Force(ChangeRecord* record, uint16_t item, uint16_t value) {
  record->forced.push_back(ForcedChange{item, GetItemStorage(item), value, FORCED_HARD_CODED});
}

// Forces the first of the two items that is enabled.
void ForceFirstEnabled(ChangeRecord* record, uint16_t a, uint16_t b, uint16_t value) {
  if (On(a)) Force(record, a, value);
  else if (On(b)) Force(record, b, value);
}

void PaperConflict(ChangeRecord* record) {
  if (Val(kIdcSetupOutputPaperList) == kFollowDocumentPaper)
    record->blocking.push_back(BlockingSetting{kIdcSetupDocumentSizeList, Val(kIdcSetupDocumentSizeList)});
  record->blocking.push_back(BlockingSetting{kIdcSetupOutputPaperList, Val(kIdcSetupOutputPaperList)});
}

// The user's change began with `check`, or was two entries beginning with `list`.
bool StartedBy(const ChangeList* list, uint16_t check1, uint16_t check2, uint16_t list1, uint16_t list2) {
  if (!list || list->entries.empty()) return false;
  const uint16_t first = list->entries[0].item;
  return first == check1 || first == check2 || (list->firstCount == 2 && (first == list1 || first == list2));
}

}  // namespace

void StaplePass(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) {
  if (!record || !((On(kIdcSetupStapleCheck) && On(kIdcSetupStapleList)) ||
                   (On(kIdcFinishingStapleCheck) && On(kIdcFinishingStapleList))))
    return;
  const Sheet s = SheetFor(0, 0);
  const StapleClass c = StapleClassOf(ctx, s, 0, 0, Val(kIdcSetupStapleList));
  if (c.r == 3) {
    if (StartedBy(list, kIdcSetupStapleCheck, kIdcFinishingStapleCheck, kIdcSetupStapleList, kIdcFinishingStapleList))
      PaperConflict(record);
    ForceFirstEnabled(record, kIdcSetupStapleCheck, kIdcFinishingStapleCheck, 0);
  } else if (StaplePositionBlocked(c, s)) {
    ForceFirstEnabled(record, kIdcSetupStapleList, kIdcFinishingStapleList, 2);
  }
}

void PunchPass(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) {
  if (!record || !((On(kIdcSetupPunchCheck) && On(kIdcSetupPunchList)) ||
                   (On(kIdcFinishingPunchCheck) && On(kIdcFinishingPunchList))))
    return;
  const Sheet s = SheetFor(0, 0);
  const int q = PunchClassOf(ctx, s, Val(kIdcSetupPunchList));
  if (q == 3 || q == 4) {
    if (StartedBy(list, kIdcSetupPunchCheck, kIdcFinishingPunchCheck, kIdcSetupPunchList, kIdcFinishingPunchList))
      PaperConflict(record);
    ForceFirstEnabled(record, kIdcSetupPunchCheck, kIdcFinishingPunchCheck, 0);
  }
  if (q == 1 && ClassBlocked(1, s))
    ForceFirstEnabled(record, kIdcSetupPunchList, kIdcFinishingPunchList, 2);
  else if (q == 2 && ClassBlocked(2, s))
    ForceFirstEnabled(record, kIdcSetupPunchList, kIdcFinishingPunchList, 1);
}

void FoldPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(kIdcFinishingCenterFinishCheck) || !On(kIdcFinishingCenterFinishList)) return;
  const int r = FoldCapabilityNow(EffectivePaper(0, 0), Val(kIdcFinishingCenterFinishList));
  const bool onePerSheet = On(kIdcFinishingCombineCheck) && Val(kIdcFinishingCombineCheck) == 1,
             booklet = On(kIdcFinishingBookletCheck) && Val(kIdcFinishingBookletCheck) == 1;
  int k = 0;
  if (r == 1) k = onePerSheet ? 1 : booklet ? 2 : 0;
  else if (r == 2) k = (onePerSheet || booklet) ? 0 : 3;
  else if (r == 3) k = 3;
  const size_t before = record->forced.size();
  if (k == 1)
    Force(record, kIdcFinishingCombineCheck, 0);
  else if (k == 2)
    Force(record, kIdcFinishingBookletCheck, 0);
  else if (k == 3 && On(kIdcFinishingCenterFinishCheck))
    Force(record, kIdcFinishingCenterFinishCheck, 0);
  if (record->forced.size() == before || !list) return;
  const uint16_t lastItem = record->forced.back().item;
  const size_t users = std::min<size_t>(list->firstCount, list->entries.size());
  for (size_t i = 0; i < users; ++i) {
    if (list->entries[i].item != lastItem) continue;
    if (k == 1 || k == 2) {
      // The mode that the user switched on stays; the centre finish yields.
      if (On(kIdcFinishingCenterFinishCheck))
        record->forced.back() = ForcedChange{kIdcFinishingCenterFinishCheck,
                                             GetItemStorage(kIdcFinishingCenterFinishCheck), 0, FORCED_HARD_CODED};
    } else if (k == 3) {
      PaperConflict(record);
    }
  }
}

void OnePerSheetPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(kIdcFinishingCombineCheck) || !On(kIdcFinishingCombineList)) return;
  const int16_t paper = EffectivePaper(0, 0);
  if (LookupSheetCapability(paper, 4) != 1 && LookupSheetCapability(paper, 5) != 1) return;
  if (StartedBy(list, kIdcFinishingCombineCheck, kIdcFinishingCombineCheck, kIdcFinishingCombineList,
                kIdcFinishingCombineList))
    PaperConflict(record);
  if (On(kIdcFinishingCombineCheck)) Force(record, kIdcFinishingCombineCheck, 0);
}

void BookletPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(kIdcFinishingBookletCheck) || !On(kIdcFinishingBookletList)) return;
  const Booklet b = BookletOf(EffectivePaper(0, 0), Val(kIdcFinishingBookletList));
  if (b.cap) {
    if (StartedBy(list, kIdcFinishingBookletCheck, kIdcFinishingBookletCheck, kIdcFinishingBookletList,
                  kIdcFinishingBookletList))
      PaperConflict(record);
    if (On(kIdcFinishingBookletCheck)) Force(record, kIdcFinishingBookletCheck, 0);
  }
  if (b.orientation != 1 && b.d == 1)
    Force(record, kIdcFinishingBookletList, 2);
  else if (b.orientation == 1 && b.d == 2)
    Force(record, kIdcFinishingBookletList, 1);
}

namespace {

struct KeptValue {
  uint16_t item, value;
};

std::vector<KeptValue> Keep(std::initializer_list<uint16_t> items) {
  std::vector<KeptValue> kept;
  for (uint16_t i : items) kept.push_back(KeptValue{i, Val(i)});
  return kept;
}
void PutBack(const std::vector<KeptValue>& kept) {
  for (const KeptValue& k : kept) SetItemValue(k.item, k.value);
}

void WriteForced(const ChangeRecord* record, std::initializer_list<uint16_t> items) {
  for (uint16_t item : items)
    for (const ForcedChange& f : record->forced)
      if (f.item == item) SetItemValue(item, f.value);
}

// Makes `value` the forced value of the item: every forced change of it is
// updated, or one is added.
void SetForced(ChangeRecord* record, uint16_t item, uint16_t value) {
  bool found = false;
  for (ForcedChange& f : record->forced)
    if (f.item == item) {
      f.value = value;
      found = true;
    }
  if (!found) Force(record, item, value);
}

// The first allowed option after a recomputation; -1 when the current value
// is allowed, -2 when nothing is.
int FirstAllowedUnlessCurrent(UiContext* ctx, uint16_t item) {
  UpdateItemAvailability(ctx, item);
  ItemOptions o = GetItemOptions(item);
  const uint16_t current = Val(item);
  int first = -2;
  for (uint16_t i = 0; i < o.count(); ++i) {
    if (o.state(i) != OPTSTATE_ALLOWED) continue;
    if (o.value(i) == current) return -1;
    if (first == -2) first = i;
  }
  return first;
}

}  // namespace

void TrayReselectPass(HWND window, UiContext* ctx, ChangeList*, ChangeRecord* record) {
  if (!ctx || !record) return;
  const auto kept = Keep({kIdcCoverFrontTrayList, kIdcCoverBackTrayList, kIdcSetupPaperTrayList, kIdcCoverFrontCheck,
                          kIdcCoverBackCheck, kIdcCoverInsertCheck, kIdcCoverPaperTypeList, kIdcSetupDuplexCheck,
                          kIdcFinishingDuplexCheck});
  WriteForced(record, {kIdcCoverFrontTrayList, kIdcCoverBackTrayList, kIdcSetupPaperTrayList});
  WriteForced(record, {kIdcCoverFrontCheck, kIdcCoverBackCheck, kIdcCoverInsertCheck, kIdcCoverPaperTypeList,
                       kIdcSetupDuplexCheck, kIdcFinishingDuplexCheck});
  EvaluateEnableRules(window, ctx);
  for (uint16_t i = 0; i < g_hardCounts.reselect; ++i) {
    if (!record->blocking.empty() && ctx->SolverMode != 2) break;
    const uint16_t tray = kReselectTrayItems[i];
    if (!On(tray)) continue;
    const int pick = FirstAllowedUnlessCurrent(ctx, tray);
    if (pick == -1) continue;
    if (pick == -2) {
      record->kind = RESOLVE_COVER;
      break;
    }
    const uint16_t value = GetItemOptions(tray).value(static_cast<size_t>(pick));
    SetForced(record, tray, value);
    SetItemValue(tray, value);
  }
  PutBack(kept);
  EvaluateEnableRules(window, ctx);
}

// The output tray is judged with everything the iteration forced, not only
// its own and the centre finish: a rule that switches offset or stapling
// off for the top tray must not make the pass take the top tray back.
void OutputTrayPass(HWND window, UiContext* ctx, ChangeList*, ChangeRecord* record) {
  if (!ctx || !record) return;
  std::vector<KeptValue> kept;
  for (const ForcedChange& f : record->forced) kept.push_back(KeptValue{f.item, Val(f.item)});
  for (uint16_t item : std::initializer_list<uint16_t>{kIdcSetupOutputTrayList, kIdcFinishingCenterFinishCheck,
                                                      kIdcFinishingCenterFinishList})
    kept.push_back(KeptValue{item, Val(item)});
  for (const ForcedChange& f : record->forced) SetItemValue(f.item, f.value);
  EvaluateEnableRules(window, ctx);
  if (On(kIdcSetupOutputTrayList)) {
    const int pick = FirstAllowedUnlessCurrent(ctx, kIdcSetupOutputTrayList);
    if (pick >= 0) {
      const uint16_t value = GetItemOptions(kIdcSetupOutputTrayList).value(static_cast<size_t>(pick));
      SetForced(record, kIdcSetupOutputTrayList, value);
      SetItemValue(kIdcSetupOutputTrayList, value);
    }
  } else if (Val(kIdcSetupOutputTrayList) != static_cast<uint16_t>(GetItemDefault(kIdcSetupOutputTrayList))) {
    Force(record, kIdcSetupOutputTrayList, static_cast<uint16_t>(GetItemDefault(kIdcSetupOutputTrayList)));
  }
  PutBack(kept);
  EvaluateEnableRules(window, ctx);
}

namespace {

// The tab paper size of the named list chosen in lpInterSheetList; 0 when
// there is none.
uint16_t ChosenTabPaper(UiContext* ctx) {
  const OptionList* chosen = ctx->lpInterSheetList;
  ListGroup* group = ctx->listGroup;
  if (!chosen || !group || !group->interSheet || !group->interSheet->lists) return 0;
  const uint16_t n = chosen->current;
  if (n < 1 || n > kISListCount) return 0;
  const TabSettingRec* tab = group->interSheet->lists[n - 1].tabSetting;
  return tab ? static_cast<uint16_t>(tab->TabPaperSize) : 0;
}

uint16_t StateOf(uint16_t item, uint16_t value) {
  ItemOptions o = GetItemOptions(item);
  int i = o.find(value);
  return i < 0 ? static_cast<uint16_t>(OPTSTATE_ALLOWED) : o.state(static_cast<size_t>(i));
}

}  // namespace

int16_t CheckInsertEntries(HWND /*window: marking shows no message*/, UiContext* ctx, uint16_t mode) {
  if (!ctx || !CheckFeature(2) || !ctx->listGroup || !ctx->listGroup->interSheet || !ctx->insertTable) return 0;
  BindItems(ctx);
  const uint16_t count = std::min<uint16_t>(ctx->InterSheetListData_PageListNum, kInsertTableRows);
  if (!On(kIdcCoverInsertList) || count == 0) return 0;
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  int16_t before = 0;
  if (mode == 2)
    for (uint16_t i = 0; i < count; ++i) before += static_cast<uint16_t>(rows[i].Stat) == 4;

  constexpr uint16_t kWork[] = {kIdcSheetTrayList, kIdcSheetPrintTypeList, kIdcSheetBindingList,
                                kIdcSheetIndexPaperCheck};
  const auto kept = Keep({kIdcSheetTrayList, kIdcSheetPrintTypeList, kIdcSheetBindingList, kIdcSheetIndexPaperCheck});
  uint32_t keptEnabled[4];
  for (int i = 0; i < 4; ++i) {
    keptEnabled[i] = IsItemEnabled(kWork[i]);
    SetItemEnabled(kWork[i], 1);
  }
  const bool duplex = (On(kIdcSetupDuplexCheck) && On(kIdcSetupDuplexList)) ||
                      (On(kIdcFinishingDuplexCheck) && On(kIdcFinishingDuplexList));
  const uint16_t tabPaper = ChosenTabPaper(ctx);
  const uint16_t keptPaper = Val(kIdcSetupOutputPaperList);
  bool stapleBlocked = false;
  if ((On(kIdcSetupStapleCheck) && On(kIdcSetupStapleList)) ||
      (On(kIdcFinishingStapleCheck) && On(kIdcFinishingStapleList))) {
    const uint32_t keptStaple = IsItemEnabled(kIdcSetupStapleList);
    SetItemValue(kIdcSetupOutputPaperList, tabPaper);
    SetItemEnabled(kIdcSetupStapleList, 1);
    UpdateItemAvailability(ctx, kIdcSetupStapleList);
    stapleBlocked = StateOf(kIdcSetupStapleList, Val(kIdcSetupStapleList)) == OPTSTATE_PROHIBITED;
    SetItemValue(kIdcSetupOutputPaperList, keptPaper);
    SetItemEnabled(kIdcSetupStapleList, keptStaple);
    UpdateItemAvailability(ctx, kIdcSetupStapleList);
  }
  const bool punch = (On(kIdcSetupPunchCheck) && On(kIdcSetupPunchList)) ||
                     (On(kIdcFinishingPunchCheck) && On(kIdcFinishingPunchList));
  const bool onePerSheet = On(kIdcFinishingCombineCheck) && On(kIdcFinishingCombineList),
             centre = On(kIdcFinishingCenterFinishCheck) && On(kIdcFinishingCenterFinishList);

  int16_t conflicts = 0;
  for (uint16_t i = 0; i < count; ++i) {
    InsertEntry& e = rows[i];
    const uint16_t type = e.Type, tray = e.Tray, binding = e.Binding, index = e.PrnTabIndex;
    SetItemValue(kIdcSheetPrintTypeList, type);
    SetItemValue(kIdcSheetTrayList, tray);
    SetItemValue(kIdcSheetBindingList, binding);
    SetItemValue(kIdcSheetIndexPaperCheck, index);
    if (Val(kIdcSetupOutputPaperList) == kFollowDocumentPaper)
      SetItemValue(kIdcSetupOutputPaperList, static_cast<uint16_t>(Val(kIdcSetupDocumentSizeList) & ~0x1000));
    if (index == 1) SetItemValue(kIdcSetupOutputPaperList, tabPaper);
    UpdateItemAvailability(ctx, kIdcSheetTrayList);
    UpdateItemAvailability(ctx, kIdcSheetPrintTypeList);
    UpdateItemAvailability(ctx, kIdcSheetBindingList);
    bool conflict = StateOf(kIdcSheetTrayList, tray) == OPTSTATE_PROHIBITED ||
                    StateOf(kIdcSheetPrintTypeList, type) == OPTSTATE_PROHIBITED ||
                    StateOf(kIdcSheetBindingList, binding) == OPTSTATE_PROHIBITED;
    if (!conflict && index == 1)
      conflict = stapleBlocked ||
                 (tray == kSourceManualFeed && On(kIdcCoverPaperTypeList) &&
                  Val(kIdcCoverPaperTypeList) != kStockIndexPaper) ||
                 punch || onePerSheet || centre || (ctx->Mixplex_Check.current == 0 && duplex) ||
                 Val(kIdcImageRasterMode) == 1;  // the graphics mode: 1 raster
    e.Stat = static_cast<uint16_t>(conflict ? 4 : 1);
    conflicts += conflict ? 1 : 0;
    SetItemValue(kIdcSetupOutputPaperList, keptPaper);
  }

  PutBack(kept);
  for (int i = 0; i < 4; ++i) SetItemEnabled(kWork[i], keptEnabled[i]);
  UpdateItemAvailability(ctx, kIdcSheetTrayList);
  UpdateItemAvailability(ctx, kIdcSheetPrintTypeList);
  UpdateItemAvailability(ctx, kIdcSheetBindingList);
  return mode == 1 ? conflicts : mode == 2 ? static_cast<int16_t>(conflicts - before) : 0;
}
