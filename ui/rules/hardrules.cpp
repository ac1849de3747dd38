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
#include "ui/rules/availability.h"
#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/storage/lists.h"

namespace {

bool On(uint16_t item) { return IsItemEnabled(item) != 0; }
uint16_t Val(uint16_t item) { return GetItemValue(item); }
bool IsPaperItem(uint16_t item) { return item == 111 || item == 114; }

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
  uint16_t out = item == 114 ? OptionValue(114, optionIndex) : Val(114);
  if (out == kFollowDocumentPaper) out = item == 111 ? OptionValue(111, optionIndex) : Val(111);
  return NormalizeUdPaperCode(static_cast<int16_t>(out));
}

uint16_t Swap(uint16_t o) { return o == 1 ? 2 : o == 2 ? 1 : o; }

Sheet SheetFor(uint16_t item, uint16_t optionIndex) {
  Sheet s;
  s.paper = EffectivePaper(item, optionIndex);
  if (On(309) || (On(312) && Val(312) == 1)) s.paper = FoldSheetPaper(static_cast<int16_t>(Val(309)), s.paper);
  s.cross = IsCrossFeedPaper(s.paper);
  const uint16_t centre = Val(318);
  if (On(317) && On(318) && (centre == 5 || centre == 6)) {
    s.folded = true;
    if (centre == 5 && PaperIsRotated(s.paper) && s.cross) {
      s.paper = PaperGetUnrotated(s.paper);
      s.cross = false;
    } else if (centre == 6 && PaperHasRotated(s.paper) && !s.cross) {
      s.paper = PaperGetRotated(s.paper);
      s.cross = true;
    }
  }
  s.orientation = Val(106);
  if ((On(125) || On(303)) && (Val(125) == 5 || Val(125) == 8)) s.orientation = Swap(s.orientation);
  if (On(309) ? (Val(309) == 1 || Val(309) == 2) : (On(312) && Val(312) == 1)) s.orientation = Swap(s.orientation);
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
  if (c.a != 4 && ((Val(120) == 4 && Val(122) == 8) || (On(231) && Val(231) == 8))) c.b = BFromStaple(v);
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
  const bool stapleOn = On(131) || On(320);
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

bool BookletModeOn() { return (On(308) && Val(308) == 1) || (On(312) && Val(312) == 1); }

// Booklet orientation and direction D.
struct Booklet {
  uint16_t orientation;
  int d;
  bool cap;
};
Booklet BookletOf(int16_t paper, uint16_t bookletValue) {
  Booklet b{};
  b.orientation = Val(106);
  if (On(303) && (Val(125) == 5 || Val(125) == 8)) b.orientation = Swap(b.orientation);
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
  if (item != 122 || !On(122) || !On(231)) return;
  ItemOptions cover = GetItemOptions(231);
  if (cover.find(OptionValue(122, optionIndex)) < 0) Prohibit(item, optionIndex);
}

void StapleOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  const bool stapleItem = item == 131 || item == 320;
  if ((!IsPaperItem(item) && !stapleItem) || !(On(131) || On(320))) return;
  const Sheet s = SheetFor(item, optionIndex);
  const uint16_t v = stapleItem ? OptionValue(item, optionIndex) : Val(131);
  const StapleClass c = StapleClassOf(ctx, s, item, optionIndex, v);
  if (c.a == 4) {
    if (IsPaperItem(item)) Prohibit(item, optionIndex);
    return;
  }
  if (stapleItem && StaplePositionBlocked(c, s)) Prohibit(item, optionIndex);
}

void PunchOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex) {
  const bool punchItem = item == 137 || item == 322;
  if ((!IsPaperItem(item) && !punchItem) || !(On(137) || On(322))) return;
  const Sheet s = SheetFor(item, optionIndex);
  const uint16_t v = punchItem ? OptionValue(item, optionIndex) : Val(137);
  const int p = PunchClassOf(ctx, s, v);
  if (p >= 3) {
    if (IsPaperItem(item)) Prohibit(item, optionIndex);
    return;
  }
  if (punchItem && ((p == 1 && ClassBlocked(1, s)) || (p == 2 && ClassBlocked(2, s)))) Prohibit(item, optionIndex);
}

void FoldOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(317) || !On(318) || (!IsPaperItem(item) && item != 318)) return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  const uint16_t f = item == 318 ? OptionValue(318, optionIndex) : Val(318);
  const int r = FoldCapabilityNow(paper, f);
  const bool booklet = BookletModeOn();
  if (r == 3 || (r == 1 && booklet) || (r == 2 && !booklet)) Prohibit(item, optionIndex);
}

void OnePerSheetOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(309) || !IsPaperItem(item)) return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  if (LookupSheetCapability(paper, 4) == 1 || LookupSheetCapability(paper, 5) == 1) Prohibit(item, optionIndex);
}

void BookletOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (!On(313) || (!IsPaperItem(item) && item != 313)) return;
  const int16_t paper = EffectivePaper(item, optionIndex);
  const Booklet b = BookletOf(paper, item == 313 ? OptionValue(313, optionIndex) : Val(313));
  if (b.cap && IsPaperItem(item)) {
    Prohibit(item, optionIndex);
    return;
  }
  if (item == 313 && BookletDirectionWrong(b)) Prohibit(item, optionIndex);
}

void OutputTrayOptionRule(UiContext*, uint16_t item, uint16_t optionIndex) {
  if (item != 139) return;
  const int16_t tray = static_cast<int16_t>(OptionValue(139, optionIndex));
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
  if (Val(114) == kFollowDocumentPaper) record->blocking.push_back(BlockingSetting{111, Val(111)});
  record->blocking.push_back(BlockingSetting{114, Val(114)});
}

// The user's change began with `check`, or was two entries beginning with `list`.
bool StartedBy(const ChangeList* list, uint16_t check1, uint16_t check2, uint16_t list1, uint16_t list2) {
  if (!list || list->entries.empty()) return false;
  const uint16_t first = list->entries[0].item;
  return first == check1 || first == check2 || (list->firstCount == 2 && (first == list1 || first == list2));
}

}  // namespace

void StaplePass(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) {
  if (!record || !((On(130) && On(131)) || (On(319) && On(320)))) return;
  const Sheet s = SheetFor(0, 0);
  const StapleClass c = StapleClassOf(ctx, s, 0, 0, Val(131));
  if (c.r == 3) {
    if (StartedBy(list, 130, 319, 131, 320)) PaperConflict(record);
    ForceFirstEnabled(record, 130, 319, 0);
  } else if (StaplePositionBlocked(c, s)) {
    ForceFirstEnabled(record, 131, 320, 2);
  }
}

void PunchPass(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) {
  if (!record || !((On(136) && On(137)) || (On(321) && On(322)))) return;
  const Sheet s = SheetFor(0, 0);
  const int q = PunchClassOf(ctx, s, Val(137));
  if (q == 3 || q == 4) {
    if (StartedBy(list, 136, 321, 137, 322)) PaperConflict(record);
    ForceFirstEnabled(record, 136, 321, 0);
  }
  if (q == 1 && ClassBlocked(1, s)) ForceFirstEnabled(record, 137, 322, 2);
  else if (q == 2 && ClassBlocked(2, s)) ForceFirstEnabled(record, 137, 322, 1);
}

void FoldPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(317) || !On(318)) return;
  const int r = FoldCapabilityNow(EffectivePaper(0, 0), Val(318));
  const bool onePerSheet = On(308) && Val(308) == 1, booklet = On(312) && Val(312) == 1;
  int k = 0;
  if (r == 1) k = onePerSheet ? 1 : booklet ? 2 : 0;
  else if (r == 2) k = (onePerSheet || booklet) ? 0 : 3;
  else if (r == 3) k = 3;
  const size_t before = record->forced.size();
  if (k == 1) Force(record, 308, 0);
  else if (k == 2) Force(record, 312, 0);
  else if (k == 3 && On(317)) Force(record, 317, 0);
  if (record->forced.size() == before || !list) return;
  const uint16_t lastItem = record->forced.back().item;
  const size_t users = std::min<size_t>(list->firstCount, list->entries.size());
  for (size_t i = 0; i < users; ++i) {
    if (list->entries[i].item != lastItem) continue;
    if (k == 1 || k == 2) {
      // The mode that the user switched on stays; the centre finish yields.
      if (On(317)) record->forced.back() = ForcedChange{317, GetItemStorage(317), 0, FORCED_HARD_CODED};
    } else if (k == 3) {
      PaperConflict(record);
    }
  }
}

void OnePerSheetPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(308) || !On(309)) return;
  const int16_t paper = EffectivePaper(0, 0);
  if (LookupSheetCapability(paper, 4) != 1 && LookupSheetCapability(paper, 5) != 1) return;
  if (StartedBy(list, 308, 308, 309, 309)) PaperConflict(record);
  if (On(308)) Force(record, 308, 0);
}

void BookletPass(HWND, UiContext*, ChangeList* list, ChangeRecord* record) {
  if (!record || !On(312) || !On(313)) return;
  const Booklet b = BookletOf(EffectivePaper(0, 0), Val(313));
  if (b.cap) {
    if (StartedBy(list, 312, 312, 313, 313)) PaperConflict(record);
    if (On(312)) Force(record, 312, 0);
  }
  if (b.orientation != 1 && b.d == 1) Force(record, 313, 2);
  else if (b.orientation == 1 && b.d == 2) Force(record, 313, 1);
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
  const auto kept = Keep({212, 214, 120, 201, 205, 215, 231, 132, 310});
  WriteForced(record, {212, 214, 120});
  WriteForced(record, {201, 205, 215, 231, 132, 310});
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
  for (uint16_t item : {139, 317, 318}) kept.push_back(KeptValue{item, Val(item)});
  for (const ForcedChange& f : record->forced) SetItemValue(f.item, f.value);
  EvaluateEnableRules(window, ctx);
  if (On(139)) {
    const int pick = FirstAllowedUnlessCurrent(ctx, 139);
    if (pick >= 0) {
      const uint16_t value = GetItemOptions(139).value(static_cast<size_t>(pick));
      SetForced(record, 139, value);
      SetItemValue(139, value);
    }
  } else if (Val(139) != static_cast<uint16_t>(GetItemDefault(139))) {
    Force(record, 139, static_cast<uint16_t>(GetItemDefault(139)));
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
  if (!On(249) || count == 0) return 0;
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  int16_t before = 0;
  if (mode == 2)
    for (uint16_t i = 0; i < count; ++i) before += static_cast<uint16_t>(rows[i].Stat) == 4;

  constexpr uint16_t kWork[] = {2407, 2405, 2409, 2411};
  const auto kept = Keep({2407, 2405, 2409, 2411});
  uint32_t keptEnabled[4];
  for (int i = 0; i < 4; ++i) {
    keptEnabled[i] = IsItemEnabled(kWork[i]);
    SetItemEnabled(kWork[i], 1);
  }
  const bool duplex = (On(132) && On(133)) || (On(310) && On(311));
  const uint16_t tabPaper = ChosenTabPaper(ctx);
  const uint16_t keptPaper = Val(114);
  bool stapleBlocked = false;
  if ((On(130) && On(131)) || (On(319) && On(320))) {
    const uint32_t kept131 = IsItemEnabled(131);
    SetItemValue(114, tabPaper);
    SetItemEnabled(131, 1);
    UpdateItemAvailability(ctx, 131);
    stapleBlocked = StateOf(131, Val(131)) == OPTSTATE_PROHIBITED;
    SetItemValue(114, keptPaper);
    SetItemEnabled(131, kept131);
    UpdateItemAvailability(ctx, 131);
  }
  const bool punch = (On(136) && On(137)) || (On(321) && On(322));
  const bool onePerSheet = On(308) && On(309), centre = On(317) && On(318);

  int16_t conflicts = 0;
  for (uint16_t i = 0; i < count; ++i) {
    InsertEntry& e = rows[i];
    const uint16_t type = e.Type, tray = e.Tray, binding = e.Binding, index = e.PrnTabIndex;
    SetItemValue(2405, type);
    SetItemValue(2407, tray);
    SetItemValue(2409, binding);
    SetItemValue(2411, index);
    if (Val(114) == kFollowDocumentPaper) SetItemValue(114, static_cast<uint16_t>(Val(111) & ~0x1000));
    if (index == 1) SetItemValue(114, tabPaper);
    UpdateItemAvailability(ctx, 2407);
    UpdateItemAvailability(ctx, 2405);
    UpdateItemAvailability(ctx, 2409);
    bool conflict = StateOf(2407, tray) == OPTSTATE_PROHIBITED || StateOf(2405, type) == OPTSTATE_PROHIBITED ||
                    StateOf(2409, binding) == OPTSTATE_PROHIBITED;
    if (!conflict && index == 1)
      conflict = stapleBlocked || (tray == 4 && On(231) && Val(231) != 8) || punch || onePerSheet || centre ||
                 (ctx->Mixplex_Check.current == 0 && duplex) || Val(611) == 1;
    e.Stat = static_cast<uint16_t>(conflict ? 4 : 1);
    conflicts += conflict ? 1 : 0;
    SetItemValue(114, keptPaper);
  }

  PutBack(kept);
  for (int i = 0; i < 4; ++i) SetItemEnabled(kWork[i], keptEnabled[i]);
  UpdateItemAvailability(ctx, 2407);
  UpdateItemAvailability(ctx, 2405);
  UpdateItemAvailability(ctx, 2409);
  return mode == 1 ? conflicts : mode == 2 ? static_cast<int16_t>(conflicts - before) : 0;
}
