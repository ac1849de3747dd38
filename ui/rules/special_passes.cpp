// The solver's special passes: the paper-type partners, chapters without
// duplex, the device-dependent centre-finish list, the paper sizes queued
// again after a layout is switched off, linked defaults, the binding-margin
// mode, the partner staple and punch lists and the forced position pairs.
#include <algorithm>

#include "settings/option_ids.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/bindmargin_range.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/solver.h"

// Staple and punch positions that cannot stand together, with a replacement for either side. Every
// replacement leads to a pair the table does not list: staple 2 with punch 3 becomes 3 with 3 or 2
// with 1. Keep that for new rows, because CheckStaplePunchPositions stops at the first match and
// does not test its result.
const PositionPairRule kPositionPairRules[kPositionPairRuleRows + 1] = {
    {2, 3, 3, 1}, {3, 1, 2, 3}, {4, 2, 5, 1}, {4, 3, 3, 1}, {5, 1, 2, 2},
    {5, 3, 3, 2}, {6, 1, 2, 3}, {6, 2, 5, 3}, {0, 0, 0, 0}};

namespace {

constexpr uint16_t kNoValue = 65535;

// The user's own entries.
auto UserEntries(const ChangeList& list) {
  // Holds pointers into list.entries, so a range is good only until the vector grows;
  // RequeuePaperSize appends after its loops have ended.
  struct Range {
    const ChangeEntry* b;
    const ChangeEntry* e;
    const ChangeEntry* begin() const { return b; }
    const ChangeEntry* end() const { return e; }
  };
  const size_t n = std::min<size_t>(list.firstCount, list.entries.size());
  return Range{list.entries.data(), list.entries.data() + n};
}

bool UserChanged(const ChangeList& list, uint16_t item) {
  for (const ChangeEntry& e : UserEntries(list))
    if (e.item == item) return true;
  return false;
}

bool Enabled(uint16_t item) { return IsItemEnabled(item) != 0; }

// Walks the queued changes in order and lets the first one that would leave the two paper types
// apart decide which list gives way. Both lists must be enabled.
uint32_t SyncPaperTypeWithBypass(ChangeRecord& record, const ChangeList& list) {
  if (!Enabled(kIdcSetupPaperTypeList) || !Enabled(kIdcCoverPaperTypeList)) return 0;
  const uint16_t type = GetItemValue(kIdcSetupPaperTypeList), bypass = GetItemValue(kIdcCoverPaperTypeList);
  uint16_t newType = kNoValue, newBypass = kNoValue;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const ChangeEntry& e = list.entries[i];
    if (e.item == kIdcSetupPaperTypeList && e.newValue != bypass) {
      // First in the queue, the change leads and the cover list follows: type 5 with the cover at
      // 2 forces the cover to 5. Further down the queue, the setup list is pulled back to the
      // cover's 2 instead.
      if (i == 0) newBypass = e.newValue;
      else newType = bypass;
    } else if ((e.item == kIdcCoverFrontCheck || e.item == kIdcCoverBackCheck || e.item == kIdcCoverInsertCheck ||
                e.item == kIdcCoverFrontTrayList || e.item == kIdcCoverBackTrayList) &&
               type != bypass) {
      newBypass = type;
    } else if (e.item == kIdcCoverPaperTypeList && e.newValue != type) {
      // Mirrors the first case: a leading cover change moves the setup list. A later one goes back
      // to the setup type if the cover list offers it; if not, both lists fall to type 1, so they
      // agree either way.
      if (i == 0) newType = e.newValue;
      else if (GetItemOptions(kIdcCoverPaperTypeList).find(type) >= 0) newBypass = type;
      else newType = newBypass = 1;
    } else {
      continue;
    }
    break;
  }
  if (newType == kNoValue && newBypass == kNoValue) return 0;
  if (newType != kNoValue) AddForced(record, kIdcSetupPaperTypeList, newType, FORCED_RULE);
  if (newBypass != kNoValue) AddForced(record, kIdcCoverPaperTypeList, newBypass, FORCED_RULE);
  return 1;
}

// Duplex can be used but is off, and the chapter box is greyed while still ticked. The user could
// not clear it by hand, so it is cleared here.
uint32_t ClearChaptersWithoutDuplex(ChangeRecord& record) {
  if (!(Enabled(kIdcFinishingDuplexCheck) && GetItemValue(kIdcFinishingDuplexCheck) == 0 &&
        !Enabled(kIdcFinishingChapterCheck) && GetItemValue(kIdcFinishingChapterCheck) == 1))
    return 0;
  AddForced(record, kIdcFinishingChapterCheck, 0, FORCED_CHAPTERS_OFF);
  return 1;
}

// Whether the installed options allow `value` of a list: no rule row whose
// other items are all installed options (Options page) and hold prohibits it.
bool InstalledOptionsAllow(UiContext* ctx, uint16_t item, uint16_t value) {
  // Asks for rows of two to five terms. Items sit at the even places of a row, so r[2 * i] is the
  // item of term i; term 0 is passed over as the item being judged. One accepted row is enough to
  // refuse the value.
  for (uint16_t terms = 2; terms <= 5; ++terms)
    if (FindHoldingRow(
            ctx, item, value, terms,
            [](const uint16_t* r, uint16_t n, void*) {
              for (uint16_t i = 1; i < n; ++i)
                if (GetItemPage(r[2 * i]) != kOptionsPageId) return false;
              return true;
            },
            nullptr))
      return false;
  return true;
}

// The last forced change (not this pass's own) that resets the master check
// box to its default.
bool MasterResetForced(const ChangeRecord& record, uint16_t m, uint16_t mDefault) {
  for (size_t i = record.forced.size(); i-- > 0;) {
    const ForcedChange& f = record.forced[i];
    // The kinds this pass writes itself are left out, so a master reset for one list is not taken
    // for an outside reset when another list with the same master comes next.
    if (f.item == m && f.value == mDefault && f.kind != FORCED_DEVICE_LIST && f.kind != FORCED_DEVICE_MASTER) return true;
  }
  return false;
}

// One device-dependent list L with its enable master M. The value the user
// stored stays while it is allowed; while M is off the list is not in effect
// and only the installed options judge it (the other settings do when M is
// switched on). A value the list must leave is recorded with kind 20, which
// the messages always list.
uint32_t ResolveDeviceList(HWND window, UiContext* ctx, ChangeRecord& record, uint16_t l, bool fromOptions) {
  const uint16_t m = GetEnableMaster(l);
  const bool mIsItem = m != 65535 && GetItemType(m) != 65535;
  // Both items are switched on while the options are judged, so their states are kept here and put
  // back at the very end. The function must not gain an early return in between.
  const uint32_t mWas = mIsItem ? IsItemEnabled(m) : 0, lWas = IsItemEnabled(l);
  if (mIsItem) SetItemEnabled(m, 1);
  SetItemEnabled(l, 1);
  UpdateItemAvailability(ctx, l);
  const bool mCheck = mIsItem && GetItemType(m) == kItemCheck;
  const uint16_t mDefault = mIsItem ? static_cast<uint16_t>(GetItemDefault(m)) : 0;
  const bool mResetFound = mCheck && MasterResetForced(record, m, mDefault);
  const bool dormant = mCheck && GetItemValue(m) != 1;
  const ItemOptions options = GetItemOptions(l);
  auto allowed = [&](uint16_t v) {
    if (dormant) return options.find(v) >= 0 && InstalledOptionsAllow(ctx, l, v);
    const int i = options.find(v);
    return i >= 0 && options.state(static_cast<size_t>(i)) == OPTSTATE_ALLOWED;
  };
  const uint16_t current = GetItemValue(l);
  const uint16_t saved = static_cast<uint16_t>(GetSavedUiItemValue(ctx, l));
  const uint16_t lDefault = static_cast<uint16_t>(GetItemDefault(l));
  uint16_t take = kNoValue;
  bool resetMaster = false;
  uint32_t decided = 0;
  // A stored choice that is allowed comes back first. decided stays 0 for it, unlike for a value
  // that is not allowed.
  if (allowed(saved) && current != saved) {
    take = saved;
  } else if (!allowed(current)) {
    for (uint16_t i = 0; i < options.count() && take == kNoValue; ++i)
      if (allowed(options.value(i))) take = options.value(i);
    decided = 2;
    // Nothing is allowed after a change on the Options page: the list goes to its default and the
    // master is reset with it. If the list already stood at its default, the master is reset only
    // when no earlier forced change has done so.
    if (take == kNoValue && fromOptions) {
      if (current != lDefault) take = lDefault, resetMaster = true;
      else if (!mResetFound) resetMaster = true;
    } else if (take == kNoValue) {
      if (current == lDefault) decided = 0;
      else take = lDefault;  // a choice the solver made: reported like the others
    }
  }
  if (take != kNoValue) {
    // A row of the value map for the current value outranks the value chosen above, but the map is
    // asked only once a move is decided.
    const uint16_t mapped = MapDeviceListValue(window, ctx, l, current);
    AddForced(record, l, mapped != kNoValue ? mapped : take, FORCED_DEVICE_LIST);
  }
  if (resetMaster && mCheck && GetItemValue(m) != mDefault) AddForced(record, m, mDefault, FORCED_DEVICE_MASTER);
  if (mIsItem) SetItemEnabled(m, mWas);
  SetItemEnabled(l, lWas);
  return decided;
}

// Judges a list only if the user changed its master or something on the Options page. fromOptions
// looks at the trigger alone, userOnOptions at every user entry.
uint32_t ResolveDeviceOptionLists(HWND window, UiContext* ctx, const ChangeList& list, ChangeRecord& record) {
  uint32_t decided = 0;
  const bool fromOptions = GetItemPage(list.trigger) == kOptionsPageId;
  bool userOnOptions = false;
  for (const ChangeEntry& e : UserEntries(list)) userOnOptions |= GetItemPage(e.item) == kOptionsPageId;
  for (size_t r = 0; r < g_deviceEnableRuleCount; ++r) {
    const DeviceEnableRule& row = kDeviceEnableRules[r];
    const uint16_t l = row.control;
    if (l == 0 || !row.recheck || GetItemType(l) != kItemList) continue;
    const uint16_t m = GetEnableMaster(l);
    const bool mIsItem = m != 65535 && GetItemType(m) != 65535;
    if (!(mIsItem && UserChanged(list, m)) && !userOnOptions) continue;
    if (GetItemType(list.trigger) == kItemRestore && GetItemPage(list.trigger) == GetItemPage(l)) continue;
    decided |= ResolveDeviceList(window, ctx, record, l, fromOptions);
  }
  return decided;
}

void RequeuePaperSize(ChangeList& list) {
  bool layoutOff = false;
  for (const ChangeEntry& e : UserEntries(list)) {
    if ((e.item == kIdcFinishingCombineCheck || e.item == kIdcFinishingBookletCheck) && e.newValue == 0)
      layoutOff = true;
    if (e.item == kIdcFinishingCheck && e.newValue == 0 &&
        (GetItemValue(kIdcFinishingCombineCheck) == 1 || GetItemValue(kIdcFinishingBookletCheck) == 1))
      layoutOff = true;
  }
  if (!layoutOff) return;
  // Looks at all entries, not just the user's, so a paper size already queued is not queued twice.
  for (const ChangeEntry& e : list.entries)
    if (e.item == kIdcSetupDocumentSizeList || e.item == kIdcSetupOutputPaperList) return;
  // When the output follows the document, the document size is what sets the sheet, so that list
  // is queued. The entry carries the value the list already has.
  if (GetItemValue(kIdcSetupOutputPaperList) == kFollowDocumentPaper)
    list.entries.push_back({kIdcSetupDocumentSizeList, 0, GetItemValue(kIdcSetupDocumentSizeList)});
  else
    list.entries.push_back({kIdcSetupOutputPaperList, 0, GetItemValue(kIdcSetupOutputPaperList)});
}

// Acts only on a restore button. An item may lead several pairs, so the whole table is searched
// for each user entry.
void ResetLinkedDefaults(const ChangeList& list, ChangeRecord& record) {
  if (GetItemType(list.trigger) != kItemRestore) return;
  for (const ChangeEntry& e : UserEntries(list))
    for (size_t r = 0; r < g_hardCounts.linked; ++r) {
      const LinkedDefaultPair& pair = kLinkedDefaultPairs[r];
      if (pair.first != e.item) continue;
      const uint16_t def = static_cast<uint16_t>(GetItemDefault(pair.second));
      if (GetItemValue(pair.second) != def) AddForced(record, pair.second, def, FORCED_HARD_CODED);
    }
}

// Only the flags matter, so all out pointers are null. One flag on either side, no room or
// adjusted, is enough.
void ForceBindMarginMode(UiContext* ctx, ChangeRecord& record) {
  const uint32_t flags = ComputeBindMarginRange(ctx, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (flags & (BINDRANGE_FRONT_NO_ROOM | BINDRANGE_BACK_NO_ROOM | BINDRANGE_FRONT_ADJUSTED | BINDRANGE_BACK_ADJUSTED))
    AddForced(record, kIdcBindShift, 1, FORCED_RULE);
}

void CheckStaplePunchPositions(const ChangeList& list, ChangeRecord& record, size_t from) {
  if (GetItemType(list.trigger) == kItemRestore) return;
  bool stapleUser = false, punchUser = false;
  for (const ChangeEntry& e : UserEntries(list)) {
    stapleUser |= e.item == kIdcSetupStapleCheck || e.item == kIdcSetupStapleList ||
                  e.item == kIdcFinishingStapleCheck || e.item == kIdcFinishingStapleList;
    punchUser |= e.item == kIdcSetupPunchCheck || e.item == kIdcSetupPunchList || e.item == kIdcFinishingPunchCheck ||
                 e.item == kIdcFinishingPunchList;
  }
  std::vector<size_t> stapleForced, punchForced;
  for (size_t i = from; i < record.forced.size(); ++i) {
    const uint16_t item = record.forced[i].item;
    if (item == kIdcSetupStapleList || item == kIdcFinishingStapleList) stapleForced.push_back(i);
    if (item == kIdcSetupPunchList || item == kIdcFinishingPunchList) punchForced.push_back(i);
  }
  // Both sides must have moved, by the user or by a forced change; if one is untouched, the pair
  // is left as it is.
  if (!(stapleUser || !stapleForced.empty()) || !(punchUser || !punchForced.empty())) return;
  const int16_t a = static_cast<int16_t>(stapleForced.empty() ? GetItemValue(kIdcSetupStapleList)
                                                              : record.forced[stapleForced.back()].value);
  const int16_t b = static_cast<int16_t>(punchForced.empty() ? GetItemValue(kIdcSetupPunchList)
                                                             : record.forced[punchForced.back()].value);
  for (size_t r = 0; r < kPositionPairRuleRows; ++r) {
    const PositionPairRule& row = kPositionPairRules[r];
    if (row.staple != a || row.punch != b) continue;
    // With one side forced, only that side takes its replacement and the other keeps its value:
    // staple forced to 4 with punch 2 becomes 5. With both forced, both go to their defaults. With
    // neither forced, the loops have nothing to change.
    const bool both = !stapleForced.empty() && !punchForced.empty();
    for (size_t i : stapleForced)
      record.forced[i].value = both ? static_cast<uint16_t>(GetItemDefault(record.forced[i].item)) : row.stapleReplacement;
    for (size_t i : punchForced)
      record.forced[i].value = both ? static_cast<uint16_t>(GetItemDefault(record.forced[i].item)) : row.punchReplacement;
    return;
  }
}

// Carries a forced paper type over to the other list if that one is enabled and holds another
// value. Values are gathered first and added after the loop, because f refers into record.forced,
// which AddForced may grow. The latest forced value wins.
void FollowPaperTypeChanges(ChangeRecord& record, size_t from) {
  uint16_t type = kNoValue, bypass = kNoValue;
  for (size_t i = from; i < record.forced.size(); ++i) {
    const ForcedChange& f = record.forced[i];
    if (f.item == kIdcSetupPaperTypeList && f.value != GetItemValue(kIdcCoverPaperTypeList) && Enabled(kIdcCoverPaperTypeList)) bypass = f.value;
    if (f.item == kIdcCoverPaperTypeList && f.value != GetItemValue(kIdcSetupPaperTypeList) && Enabled(kIdcSetupPaperTypeList)) type = f.value;
  }
  if (type != kNoValue) AddForced(record, kIdcSetupPaperTypeList, type, FORCED_RULE);
  if (bypass != kNoValue) AddForced(record, kIdcCoverPaperTypeList, bypass, FORCED_RULE);
}

}  // namespace

// The result packs the passes into bits: 1 for the paper types, 2 for the device lists, 4 for
// chapters; the last three passes report nothing. Requeueing appends to the list, so the passes
// before it do not see the added entry.
uint32_t RunSpecialPasses(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record) {
  uint32_t bits = SyncPaperTypeWithBypass(record, list);
  bits |= ClearChaptersWithoutDuplex(record) ? 4 : 0;
  bits |= ResolveDeviceOptionLists(window, ctx, list, record);
  RequeuePaperSize(list);
  ResetLinkedDefaults(list, record);
  ForceBindMarginMode(ctx, record);
  return bits;
}

// Returns how many check boxes it puts back. Only boxes whose device state is off and whose value
// differs from the default are forced.
uint16_t ResetUnavailableDeviceChecks(HWND, UiContext*, ChangeList&, ChangeRecord& record) {
  uint16_t forced = 0;
  for (size_t r = 0; r < g_deviceEnableRuleCount; ++r) {
    const uint16_t control = kDeviceEnableRules[r].control;
    if (control == 0 || GetItemType(control) != kItemCheck || GetDeviceEnableState(control)) continue;
    const uint16_t def = static_cast<uint16_t>(GetItemDefault(control));
    if (GetItemValue(control) == def) continue;
    AddForced(record, control, def, FORCED_RECALL_DEVICE);
    ++forced;
  }
  return forced;
}

// Goes through all entries, the solver's own included. With the staple list changed and its box
// ticked, a greyed punch list is enabled if its device state is on, and the other way round. Lists
// are only switched on here.
void EnablePartnerPositionLists(HWND, UiContext*, ChangeList& list) {
  struct Partner {
    uint16_t list, check, partner;
  };
  static constexpr Partner kPartners[] = {{kIdcSetupStapleList, kIdcSetupStapleCheck, kIdcSetupPunchList},
                                          {kIdcSetupPunchList, kIdcSetupPunchCheck, kIdcSetupStapleList},
                                          {kIdcFinishingStapleList, kIdcFinishingStapleCheck, kIdcFinishingPunchList},
                                          {kIdcFinishingPunchList, kIdcFinishingPunchCheck, kIdcFinishingStapleList}};
  for (const ChangeEntry& e : list.entries)
    for (const Partner& p : kPartners)
      if (e.item == p.list && GetItemValue(p.check) == 1 && Enabled(p.check) && !Enabled(p.partner) &&
          GetDeviceEnableState(p.partner))
        SetItemEnabled(p.partner, 1);
}

void RunPostIterationPasses(HWND, UiContext*, ChangeList& list, ChangeRecord& record, size_t from) {
  CheckStaplePunchPositions(list, record, from);
  FollowPaperTypeChanges(record, from);
}

// The first row matching both item and value wins. No match gives kNoValue, which
// ResolveDeviceList reads as keeping the value already chosen.
uint16_t MapDeviceListValue(HWND, UiContext*, uint16_t item, uint16_t value) {
  for (size_t r = 0; r < g_hardCounts.deviceMap; ++r)
    if (kDeviceListValueMap[r].item == item && static_cast<uint16_t>(kDeviceListValueMap[r].value) == value)
      return static_cast<uint16_t>(kDeviceListValueMap[r].replacement);
  return kNoValue;
}
