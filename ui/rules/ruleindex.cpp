// The sorted index of the prohibition-rule tables, the rule values of items,
// the table checks of a change list, and the counting of the static tables.
#include "ui/rules/ruleindex.h"

#include <array>
#include <cstring>
#include <vector>

#include "settings/option_ids.h"
#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"

uint16_t g_prohibitCount[4] = {kProhibitRows[0], kProhibitRows[1], kProhibitRows[2], kProhibitRows[3]};

const uint16_t* ProhibitRow(uint16_t terms, size_t row) {
  if (terms < 2 || terms > 5 || row >= kProhibitRows[terms - 2]) return nullptr;
  switch (terms) {
    case 2: return kProhibit2[row];
    case 3: return kProhibit3[row];
    case 4: return kProhibit4[row];
    default: return kProhibit5[row];
  }
}

namespace {

template <size_t W>
uint16_t CountRuleRows(const uint16_t (*rows)[W]) {
  uint16_t n = 0;
  while (rows[n][0] != 0) ++n;
  return n;
}

// The sort key of a row: its first pair, item unsigned then value signed.
struct Key {
  uint16_t item;
  int16_t value;
};
Key GetRuleKey(uint16_t terms, uint16_t row) {
  const uint16_t* r = ProhibitRow(terms, row);
  return r ? Key{r[0], static_cast<int16_t>(r[1])} : Key{0, 0};
}
bool Greater(Key a, Key b) { return a.item > b.item || (a.item == b.item && a.value > b.value); }
bool Equal(Key a, Key b) { return a.item == b.item && a.value == b.value; }

}  // namespace

void CountStaticTables(void) {
  g_prohibitCount[0] = CountRuleRows(kProhibit2);
  g_prohibitCount[1] = CountRuleRows(kProhibit3);
  g_prohibitCount[2] = CountRuleRows(kProhibit4);
  g_prohibitCount[3] = CountRuleRows(kProhibit5);
  g_uiItemCount = CountUntil(kUiItems, [](const UiItem& r) { return r.id == 0; });
  g_valueCaptionCount = CountUntil(kValueCaptions, [](const ValueCaption& r) { return r.item == 0; });
  g_radioButtonValueCount = CountUntil(kRadioButtonValues, [](const RadioButtonValue& r) { return r.control == 0; });
  g_enableRuleCount = CountUntil(kEnableRules, [](const EnableRule& r) { return r.control == 0xFFFF; });
  g_deviceEnableRuleCount = CountUntil(kDeviceEnableRules, [](const DeviceEnableRule& r) { return r.control == 0xFFFF; });
  g_auxEnableRuleCount = CountUntil(kAuxEnableRules, [](const AuxEnableRule& r) { return r.control == 0xFFFF; });
  CountHardRuleTables();
}

void SortRuleRows(uint16_t count, uint16_t terms, uint16_t** out) {
  auto* rows = static_cast<uint16_t*>(GlobalAlloc(GPTR, sizeof(uint16_t) * (count ? count : 1)));
  *out = rows;
  if (!rows) return;
  // Each row's key, read once.
  std::vector<Key> keys(count);
  for (uint16_t i = 0; i < count; ++i) {
    rows[i] = i;
    keys[i] = GetRuleKey(terms, i);
  }
  int h = 1;
  while (h < count / 3) h = 3 * h + 1;
  while (h > 0) {
    for (int i = h; i < count; ++i) {
      for (int j = i - h; j >= 0; j -= h) {
        Key a = keys[rows[j]], b = keys[rows[j + h]];
        if (a.item < b.item) break;
        if (Greater(a, b)) {
          uint16_t t = rows[j];
          rows[j] = rows[j + h];
          rows[j + h] = t;
        }
      }
    }
    h /= 3;
  }
}

void BuildRuleDirectory(uint16_t count, uint16_t terms, const uint16_t* sorted, RuleKey** out, uint16_t* outCount) {
  *out = nullptr;
  *outCount = 0;
  if (!sorted || count == 0) return;
  auto* scratch = static_cast<RuleKey*>(GlobalAlloc(GPTR, sizeof(RuleKey) * count));
  if (!scratch) return;
  uint16_t n = 0;
  Key k0 = GetRuleKey(terms, sorted[0]);
  scratch[n++] = RuleKey{0, k0.item, k0.value, 0, 0};
  for (uint16_t i = 1; i < count; ++i) {
    Key k = GetRuleKey(terms, sorted[i]), prev = GetRuleKey(terms, sorted[i - 1]);
    if (!Equal(k, prev)) {
      scratch[n - 1].last = i - 1;
      scratch[n++] = RuleKey{0, k.item, k.value, i, i};
    } else if (i == count - 1) {
      scratch[n - 1].last = i;
    }
  }
  RuleKey* dir = (terms >= 2 && terms <= 5) ? static_cast<RuleKey*>(GlobalAlloc(GPTR, sizeof(RuleKey) * n)) : nullptr;
  if (dir) {
    std::memcpy(dir, scratch, sizeof(RuleKey) * n);
    *out = dir;
    *outCount = n;
  }
  GlobalFree(scratch);
}

namespace {

// The sorted rows of each whole table, worked out once (empty where that
// could not be allocated): every settings object gets its own copy of the
// same order.
const std::array<std::vector<uint16_t>, 4>& SortedWholeTables() {
  static const std::array<std::vector<uint16_t>, 4> sorted = [] {
    std::array<std::vector<uint16_t>, 4> s;
    for (uint16_t t = 0; t < 4; ++t) {
      uint16_t* rows = nullptr;
      SortRuleRows(kProhibitRows[t], t + 2, &rows);
      if (rows) s[t].assign(rows, rows + kProhibitRows[t]);
      if (rows) GlobalFree(rows);
    }
    return s;
  }();
  return sorted;
}

// SortRuleRows, from the order worked out once where the table is whole.
void CopySortedRows(uint16_t count, uint16_t terms, uint16_t** out) {
  const std::vector<uint16_t>& sorted = SortedWholeTables()[terms - 2];
  if (count == 0 || count != kProhibitRows[terms - 2] || sorted.size() != count) {
    SortRuleRows(count, terms, out);
    return;
  }
  auto* rows = static_cast<uint16_t*>(GlobalAlloc(GPTR, sizeof(uint16_t) * count));
  *out = rows;
  if (rows) std::memcpy(rows, sorted.data(), sizeof(uint16_t) * count);
}

}  // namespace

void BuildRuleIndexes(UiContext* ctx) {
  if (!ctx) return;
  auto* index = static_cast<RuleIndex*>(GlobalAlloc(GPTR, sizeof(RuleIndex)));
  ctx->ruleIndex = index;
  if (!index) return;
  for (uint16_t t = 0; t < 4; ++t) CopySortedRows(g_prohibitCount[t], t + 2, &index->rows[t]);
  for (uint16_t t = 0; t < 4; ++t)
    BuildRuleDirectory(g_prohibitCount[t], t + 2, index->rows[t], &index->keys[t], &index->keyCount[t]);
}

void FreeRuleIndexes(UiContext* ctx) {
  if (!ctx || !ctx->ruleIndex) return;
  RuleIndex* index = ctx->ruleIndex;
  for (int t = 0; t < 4; ++t) {
    if (index->keys[t]) GlobalFree(index->keys[t]);
    if (index->rows[t]) GlobalFree(index->rows[t]);
  }
  GlobalFree(index);
  ctx->ruleIndex = nullptr;
}

int FindRuleRange(uint16_t item, int16_t value, uint16_t, const RuleKey* directory, int16_t count, uint16_t* first,
                  uint16_t* last) {
  *first = 0;
  *last = 0;
  if (!directory || count <= 0) return 0;
  int16_t lo = 0, hi = static_cast<int16_t>(count - 1);
  while (lo <= hi) {
    int16_t mid = static_cast<int16_t>((lo + hi) / 2);
    const RuleKey& k = directory[mid];
    if (k.item == item && k.value == value) {
      *first = k.first;
      *last = k.last;
      return 1;
    }
    if (k.item < item || (k.item == item && k.value < value)) lo = static_cast<int16_t>(mid + 1);
    else hi = static_cast<int16_t>(mid - 1);
  }
  return 0;
}

namespace {

// One-per-sheet or booklet layout of bookbinding finishing.
bool LayoutCondition() {
  return GetItemValue(kIdcFinishingCheck) == 1 &&
         (GetItemValue(kIdcFinishingCombineCheck) == 1 || GetItemValue(kIdcFinishingBookletCheck) == 1);
}

uint16_t Fold(uint16_t code) {
  return static_cast<uint16_t>(
      FoldSheetPaper(static_cast<int16_t>(GetItemValue(kIdcFinishingCombineList)), static_cast<int16_t>(code)));
}

uint16_t Normalize(uint16_t item, uint16_t v) {
  return (item == kIdcSetupDocumentSizeList || item == kIdcSetupOutputPaperList)
             ? static_cast<uint16_t>(NormalizeUdPaperCode(static_cast<int16_t>(v)))
             : v;
}

}  // namespace

void GetRuleTermValues(UiContext*, uint16_t item, uint16_t value, uint16_t* values, uint16_t terms, uint16_t row,
                       uint16_t mode) {
  if (!values) return;
  if (mode == 1) {
    uint16_t v = value;
    if (LayoutCondition() &&
        ((item == kIdcSetupDocumentSizeList && GetItemValue(kIdcSetupOutputPaperList) == kFollowDocumentPaper) ||
         item == kIdcSetupOutputPaperList))
      v = Fold(v);
    values[0] = Normalize(item, v);
    return;
  }
  if (mode != 2) return;
  const uint16_t* r = ProhibitRow(terms, row);
  if (!r) return;
  uint16_t items[5];
  items[0] = item;
  values[0] = value;
  for (uint16_t i = 1; i < terms; ++i) {
    items[i] = r[2 * i];
    values[i] = GetItemValue(items[i]);
  }
  int p111 = -1, p114 = -1;
  for (int i = 0; i < terms; ++i) {
    if (items[i] == kIdcSetupDocumentSizeList && p111 < 0) p111 = i;
    if (items[i] == kIdcSetupOutputPaperList && p114 < 0) p114 = i;
  }
  if (LayoutCondition()) {
    if (p111 >= 0 && p114 >= 0 && values[p114] == kFollowDocumentPaper) values[p111] = Fold(values[p111]);
    else if (p114 >= 0) values[p114] = Fold(values[p114]);
  }
  for (int i = 0; i < terms; ++i) values[i] = Normalize(items[i], values[i]);
}

const uint16_t* FindHoldingRow(UiContext* ctx, uint16_t item, uint16_t value, uint16_t terms, RowFilter accept,
                               void* context) {
  if (!ctx || !ctx->ruleIndex || terms < 2 || terms > 5) return nullptr;
  const RuleIndex& index = *ctx->ruleIndex;
  const uint16_t t = terms - 2;
  uint16_t v = 0;
  GetRuleTermValues(ctx, item, value, &v, terms, 0, 1);
  uint16_t first = 0, last = 0;
  if (!FindRuleRange(item, static_cast<int16_t>(v), terms, index.keys[t], static_cast<int16_t>(index.keyCount[t]),
                     &first, &last))
    return nullptr;
  for (uint16_t p = first; p <= last; ++p) {
    const uint16_t rowNo = index.rows[t][p];
    const uint16_t* row = ProhibitRow(terms, rowNo);
    if (!row || row[0] != item || row[1] != v) continue;
    uint16_t values[5] = {};
    GetRuleTermValues(ctx, item, v, values, terms, rowNo, 2);
    bool holds = true;
    for (uint16_t i = 1; i < terms && holds; ++i) holds = row[2 * i + 1] == values[i];
    if (holds && accept(row, terms, context)) return row;
  }
  return nullptr;
}

uint32_t IsSettingEnabled(uint16_t item) {
  int r = FindEnableRow(item);
  if (r >= 0) return kEnableRules[r].alwaysEnabled ? 1 : IsItemEnabled(item);
  return GetItemPage(item) != 65535 ? 1 : 0;
}

namespace {

bool OnOptionsPage(uint16_t item) { return GetItemPage(item) == kOptionsPageId; }

bool IsUserEntry(const ChangeList& list, uint16_t item) {
  size_t n = std::min<size_t>(list.firstCount, list.entries.size());
  for (size_t i = 0; i < n; ++i)
    if (list.entries[i].item == item) return true;
  return false;
}

// The items under which a change of `item` looks its rows up: the item
// itself, and for a radio button every button of its group, since a row
// names the group's value under one of its buttons.
size_t TriggerItems(uint16_t item, uint16_t (&out)[8]) {
  out[0] = item;
  if (GetItemType(item) != kItemRadio || !GetItemStorage(item)) return 1;
  size_t n = 1;
  const void* slot = GetItemStorage(item);
  for (size_t row = 0; row < g_uiItemCount && n < 8; ++row)
    if (kUiItems[row].kind == kItemRadio && kUiItems[row].id != item && ItemRowStorage(row) == slot)
      out[n++] = kUiItems[row].id;
  return n;
}

// Whether the row takes part under the enable rules, and the kind of its
// forced change; false to skip it.
bool RowTakesPart(const uint16_t* r, uint16_t terms, uint16_t* kind) {
  const uint16_t trigger = r[0], target = r[2 * terms];
  *kind = FORCED_RULE;
  const bool deviceOn = OnOptionsPage(target) || GetDeviceEnableState(target) != 0;
  if (!deviceOn && OnOptionsPage(trigger)) {
    const uint16_t master = GetEnableMaster(target);
    if (master != 65535 && master != 0 && GetItemType(target) == kItemList) return false;
    *kind = FORCED_DEVICE_OFF;
    return true;
  }
  if (trigger == kIdcImageRasterMode) return true;
  if (terms == 2) {
    const uint16_t c2 = r[2];
    if (!OnOptionsPage(c2) && !IsSettingEnabled(c2)) return false;
    if (!OnOptionsPage(trigger) && !IsSettingEnabled(trigger)) return false;
    return !(OnOptionsPage(c2) && OnOptionsPage(trigger) && !IsSettingEnabled(trigger));
  }
  bool enabled = IsSettingEnabled(trigger) != 0;
  for (uint16_t i = 1; i < terms && enabled; ++i) enabled = IsSettingEnabled(r[2 * i]) != 0;
  return enabled;
}

// Records the row's forced change and, when it puts one of the user's own
// items back where it was, the other conditions as what blocks the change.
void RecordRow(const uint16_t* r, uint16_t terms, uint16_t kind, const ChangeList& list, ChangeRecord* record) {
  const uint16_t target = r[2 * terms], forced = r[2 * terms + 1];
  record->forced.push_back(ForcedChange{target, GetItemStorage(target), forced, kind});
  const size_t users = std::min<size_t>(list.firstCount, list.entries.size());
  for (size_t u = 0; u < users; ++u) {
    const ChangeEntry& own = list.entries[u];
    if (own.item != target || own.oldValue != forced) continue;
    for (uint16_t i = 1; i < terms; ++i) {
      const uint16_t c = r[2 * i];
      if (OnOptionsPage(c) || IsUserEntry(list, c)) continue;
      record->blocking.push_back(BlockingSetting{c, GetItemValue(c)});
    }
    if (terms == 3 && (r[2] == kIdcImageRasterMode || r[4] == kIdcImageRasterMode))
      record->kind = RESOLVE_RASTER_CONFLICT;
  }
  if (terms == 2 && r[2] == kIdcImageRasterMode) record->kind = RESOLVE_RASTER_CONFLICT;
}

// The rows of one table that the change of `item` to `newValue` completes.
struct CheckContext {
  ChangeList* list;
  ChangeRecord* record;
};
void CheckEntry(UiContext* ctx, uint16_t item, uint16_t newValue, uint16_t terms, ChangeList* list,
                ChangeRecord* record) {
  CheckContext context{list, record};
  FindHoldingRow(
      ctx, item, newValue, terms,
      [](const uint16_t* r, uint16_t n, void* c) {
        const CheckContext& check = *static_cast<CheckContext*>(c);
        uint16_t kind = FORCED_RULE;
        if (RowTakesPart(r, n, &kind)) RecordRow(r, n, kind, *check.list, check.record);
        return false;
      },
      &context);
}

void CheckRuleTable(UiContext* ctx, ChangeList* list, ChangeRecord* record, uint16_t terms) {
  if (!ctx || !list || !record || !ctx->ruleIndex) return;
  // Entries appended by this check are checked too: the list is read by index.
  for (size_t e = 0; e < list->entries.size(); ++e) {
    const ChangeEntry entry = list->entries[e];
    uint16_t items[8];
    const size_t n = TriggerItems(entry.item, items);
    for (size_t i = 0; i < n; ++i) CheckEntry(ctx, items[i], entry.newValue, terms, list, record);
  }
}

}  // namespace

void CheckRuleTable2(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) { CheckRuleTable(ctx, list, record, 2); }
void CheckRuleTable3(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) { CheckRuleTable(ctx, list, record, 3); }
void CheckRuleTable4(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) { CheckRuleTable(ctx, list, record, 4); }
void CheckRuleTable5(HWND, UiContext* ctx, ChangeList* list, ChangeRecord* record) { CheckRuleTable(ctx, list, record, 5); }
