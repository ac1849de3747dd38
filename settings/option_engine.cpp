// The device option engine over the choice, paper and range tables, and the
// product feature queries.
#include "settings/option_engine.h"

#include <array>
#include <cstring>

namespace {

// Copies bytewise, so the caller's buffer needs no alignment; slot counts 4-byte units, so slot 3
// is byte 12.
void PutU32(void* out, size_t slot, uint32_t v) { std::memcpy(static_cast<uint8_t*>(out) + 4 * slot, &v, 4); }
void PutU16(void* out, size_t slot, uint16_t v) { std::memcpy(static_cast<uint8_t*>(out) + 2 * slot, &v, 2); }

// An unknown table reads as the end row, so loops that stop at kOptEndId finish at once.
uint16_t RowOption(int table, size_t row) {
  switch (table) {
    case OPT_TABLE_CHOICE: return kOptChoiceTable[row].optionId;
    case OPT_TABLE_PAPER: return kOptPaperTable[row].optionId;
    case OPT_TABLE_RANGE: return kOptRangeTable[row].optionId;
    default: return kOptEndId;
  }
}

// Range rows carry their default as a value, not as a flag, so no range row counts as the default
// here.
bool RowIsDefault(int table, size_t row) {
  switch (table) {
    case OPT_TABLE_CHOICE: return kOptChoiceTable[row].isDefault != 0;
    case OPT_TABLE_PAPER: return kOptPaperTable[row].isDefault != 0;
    default: return false;
  }
}

uint16_t RowStringId(int table, size_t row) {
  switch (table) {
    case OPT_TABLE_CHOICE: return kOptChoiceTable[row].stringId;
    case OPT_TABLE_PAPER: return kOptPaperTable[row].stringId;
    default: return 0;
  }
}

// The value a row hands out: a choice value sign-extended, a paper code
// zero-extended.
uint32_t RowValue32(int table, size_t row) {
  if (table == OPT_TABLE_CHOICE)
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(kOptChoiceTable[row].value)));
  if (table == OPT_TABLE_PAPER) return kOptPaperTable[row].paperCode;
  return 0;
}

// The stored 16 bits unchanged; the sign matters only when RowValue32 widens a choice value.
uint16_t RowValue16(int table, size_t row) {
  if (table == OPT_TABLE_CHOICE) return kOptChoiceTable[row].value;
  if (table == OPT_TABLE_PAPER) return kOptPaperTable[row].paperCode;
  return 0;
}

// Loads one display text into an entry of size characters. The entry's first
// size bytes are cleared first, so a missing text reads as empty. The graphics
// module has no display texts: its entries stay empty.
uint32_t LoadText(StrDllHandle h, uint16_t stringId, WCHAR* out, uint16_t size) {
  std::memset(out, 0, size);
#if ZT735_KERNEL_MODE
  (void)h;
  (void)stringId;
  return 0;
#else
  // A size of 0 would ask for a pointer into the module instead of a copy.
  if (size == 0 || stringId == 0) return 0;
  HMODULE module = h ? *h : nullptr;
  if (!module) return 0;
  int n = LoadModuleString(module, stringId, out, size);
  if (n <= 0) return 0;
  // Keeps the returned length within the entry, in characters.
  return n > size ? size : static_cast<uint32_t>(n);
#endif
}

// Where an option's rows start: the first table that holds it, and its first
// row there.
struct OptPlace {
  // A place left untouched means that no table holds the option.
  int table = OPT_TABLE_NONE;
  uint16_t row = 0;
};

// Walks the tables row by row for ids of 1024 and above, which the index of OptPlaces does not
// cover.
OptPlace ScanForOption(uint16_t optionId) {
  for (int table : {OPT_TABLE_CHOICE, OPT_TABLE_PAPER, OPT_TABLE_RANGE})
    for (size_t row = 0; RowOption(table, row) != kOptEndId; ++row)
      if (RowOption(table, row) == optionId) return {table, static_cast<uint16_t>(row)};
  return {};
}

// The place of every option id below the bound, found once: the engine looks
// options up for every list of every settings object it makes.
constexpr uint16_t kOptPlaceBound = 1024;
// The local static is filled on the first call, and later calls read it without touching the
// tables.
const std::array<OptPlace, kOptPlaceBound>& OptPlaces() {
  static const std::array<OptPlace, kOptPlaceBound> places = [] {
    std::array<OptPlace, kOptPlaceBound> p{};
    for (int table : {OPT_TABLE_CHOICE, OPT_TABLE_PAPER, OPT_TABLE_RANGE})
      for (size_t row = 0; RowOption(table, row) != kOptEndId; ++row) {
        const uint16_t id = RowOption(table, row);
        // Keeps only the first row met: option 3 fills choice rows 0 and 1, and its place stays at
        // row 0. An id held by two tables would belong to the earlier one.
        if (id < kOptPlaceBound && p[id].table == OPT_TABLE_NONE) p[id] = {table, static_cast<uint16_t>(row)};
      }
    return p;
  }();
  return places;
}

}  // namespace

// Rejects the end id first, so the closing row of a table can't be found as an option. When the
// option is absent, *firstRow keeps the caller's value.
int OptFind(uint16_t optionId, uint16_t* firstRow) {
  if (optionId == kOptEndId) return OPT_TABLE_NONE;
  const OptPlace place = optionId < kOptPlaceBound ? OptPlaces()[optionId] : ScanForOption(optionId);
  if (place.table != OPT_TABLE_NONE && firstRow) *firstRow = place.row;
  return place.table;
}

// Counts on the rows of one option standing together, since the run ends at the first different
// id. Option 62 has two rows with the second flagged, giving count 2 and default index 1. With no
// flagged row the index is 0; with several, the last one wins.
uint32_t OptCountChoices(int table, uint16_t firstRow, uint16_t* defaultIndex, bool wantDefault) {
  if (wantDefault && !defaultIndex) return 0;
  const uint16_t id = RowOption(table, firstRow);
  // Needed before the loop: for an unknown table RowOption gives the end id for every row, so the
  // loop below would never stop.
  if (id == kOptEndId) return 0;
  uint32_t count = 0;
  uint32_t def = 0;
  while (RowOption(table, firstRow + count) == id) {
    if (RowIsDefault(table, firstRow + count)) def = count;
    ++count;
  }
  if (wantDefault && table != OPT_TABLE_RANGE) *defaultIndex = static_cast<uint16_t>(def);
  return count;
}

// The result is the room filled, not the length of the texts: option 7 has 2 rows, so a size of 64
// gives 128. The buffer must hold that many characters.
uint32_t OptLoadStrings(StrDllHandle h, const OptRun& run, WCHAR* out, uint16_t size) {
  if (run.table != OPT_TABLE_CHOICE && run.table != OPT_TABLE_PAPER) return 0;
  for (uint16_t i = 0; i < run.count; ++i)
    LoadText(h, RowStringId(run.table, run.first + i), out + static_cast<size_t>(i) * size, size);
  return static_cast<uint32_t>(run.count) * size;
}

// Also serves the default text, with the default's index passed in by OptDispatch.
uint32_t OptLoadString(StrDllHandle h, const OptRun& run, uint16_t index, WCHAR* out, uint16_t size) {
  if (index >= run.count) return 0;
  if (run.table == OPT_TABLE_RANGE) {
    std::memset(out, 0, size);
    return 0;
  }
  return LoadText(h, RowStringId(run.table, run.first + index), out, size);
}

// Gives 0 on success too, so the caller takes the number of values from OPTQ_COUNT. Here size
// picks the width of an element: 2 for 16 bits, anything else for 32.
uint32_t OptGetValues(const OptRun& run, void* out, uint16_t size) {
  if (run.table != OPT_TABLE_CHOICE && run.table != OPT_TABLE_PAPER) return 0;
  for (uint16_t i = 0; i < run.count; ++i) {
    if (size == 2)
      PutU16(out, i, RowValue16(run.table, run.first + i));
    else
      PutU32(out, i, RowValue32(run.table, run.first + i));
  }
  return 0;
}

// A range option has one row and no list of values, so only the default request gives a number:
// option 26 gives 100 as its default and 0 as value 0.
uint32_t OptGetValue(const OptRun& run, uint16_t index, void* out, bool isDefault) {
  if (index >= run.count) return 0;
  if (out) PutU32(out, 0, 0);
  uint32_t v = 0;
  if (run.table == OPT_TABLE_RANGE)
    v = isDefault ? kOptRangeTable[run.first].defaultValue : 0;
  else
    v = RowValue32(run.table, run.first + index);
  if (out) PutU32(out, 0, v);
  return v;
}

// Minimum and maximum are signed 16-bit numbers kept in unsigned fields. Option 223 stores -10 as
// 0xFFF6, which is widened to 0xFFFFFFF6, so a caller can read the result as a signed 32-bit
// number.
uint32_t OptGetRange(const OptRun& run, uint16_t op, void* out) {
  if (run.table != OPT_TABLE_RANGE || run.count != 1) return 0;
  const OptRangeRow& r = kOptRangeTable[run.first];
  uint32_t v = 0;
  switch (op) {
    case OPTQ_MIN: v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(r.minimum))); break;
    case OPTQ_MAX: v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(r.maximum))); break;
    case OPTQ_STEP: v = r.step; break;
    default: return 0;
  }
  if (out) PutU32(out, 0, v);
  return v;
}

// Writes 8 bytes per paper without a bound, so the buffer must fit the whole run: 73 papers of
// option 0 take 584 bytes.
uint32_t OptGetPaperSizes(const OptRun& run, void* out) {
  if (run.table != OPT_TABLE_PAPER) return 0;
  for (uint16_t i = 0; i < run.count; ++i) OptGetPaperSize(run, i, static_cast<uint8_t*>(out) + 8 * i);
  return run.count;
}

// The first paper returns 0, the same as a refused index.
uint32_t OptGetPaperSize(const OptRun& run, uint16_t index, void* out) {
  if (run.table != OPT_TABLE_PAPER || index >= run.count) return 0;
  const OptPaperRow& p = kOptPaperTable[run.first + index];
  PutU32(out, 0, p.width);
  PutU32(out, 1, p.length);
  return index;
}

// Needs 16 bytes per paper, 1168 for the 73 papers of option 0.
uint32_t OptGetPaperAreas(const OptRun& run, void* out) {
  if (run.table != OPT_TABLE_PAPER) return 0;
  for (uint16_t i = 0; i < run.count; ++i) OptGetPaperArea(run, i, static_cast<uint8_t*>(out) + 16 * i);
  return run.count;
}

// The four numbers are edges measured from the sheet's top left corner, not a width and a height.
uint32_t OptGetPaperArea(const OptRun& run, uint16_t index, void* out) {
  if (run.table != OPT_TABLE_PAPER || index >= run.count) return 0;
  const OptPaperRow& p = kOptPaperTable[run.first + index];
  PutU32(out, 0, p.left);
  PutU32(out, 1, p.top);
  PutU32(out, 2, p.right);
  PutU32(out, 3, p.bottom);
  return index;
}

uint32_t OptDispatch(StrDllHandle h, uint16_t optionId, uint16_t op, void* out, uint16_t index, uint16_t size) {
  // Codes 6 to 10 return their number as the result as well, so the buffer may be left out; the
  // rest of the codes, apart from the count, deliver through it.
  const bool outOptional = op == OPTQ_COUNT || (op >= OPTQ_VALUE && op <= OPTQ_STEP);
  if (!out && !outOptional) return 0;
  uint16_t first = 0;
  const int table = OptFind(optionId, &first);
  if (table == OPT_TABLE_NONE) return 0;
  // Stays 0 for a range option, which is the index of its single row, so the default request below
  // passes the index check.
  uint16_t def = 0;
  const uint32_t count = OptCountChoices(table, first, &def, true);
  const OptRun run{table, first, static_cast<uint16_t>(count)};
  WCHAR* text = static_cast<WCHAR*>(out);

  switch (op) {
    case OPTQ_COUNT: return count;
    case OPTQ_STRINGS: return OptLoadStrings(h, run, text, size);
    case OPTQ_STRING: return OptLoadString(h, run, index, text, size);
    case OPTQ_DEFAULT_STRING: return OptLoadString(h, run, def, text, size);
    case OPTQ_VALUES: return OptGetValues(run, out, size);
    case OPTQ_VALUE: return OptGetValue(run, index, out, false);
    case OPTQ_DEFAULT_VALUE: return OptGetValue(run, def, out, true);
    case OPTQ_MIN:
    case OPTQ_MAX:
    case OPTQ_STEP: return OptGetRange(run, op, out);
    case OPTQ_PAPER_SIZES: return OptGetPaperSizes(run, out);
    case OPTQ_PAPER_SIZE: return OptGetPaperSize(run, index, out);
    case OPTQ_DEFAULT_PAPER_SIZE: return OptGetPaperSize(run, def, out);
    case OPTQ_PAPER_AREAS: return OptGetPaperAreas(run, out);
    case OPTQ_PAPER_AREA: return OptGetPaperArea(run, index, out);
    case OPTQ_DEFAULT_PAPER_AREA: return OptGetPaperArea(run, def, out);
    default: return 0;
  }
}

// The handle check applies to numeric operations too; OptDispatch is the way in without a handle.
uint32_t OptQuery(StrDllHandle h, uint16_t optionId, uint16_t op, void* out, uint16_t index, uint16_t size) {
  if (!h) return 0;
  return OptDispatch(h, optionId, op, out, index, size);
}

// Returns the value, not the row index: option 155 has its default in row 3 and gives 5.
uint32_t OptGetDefault(StrDllHandle h, uint16_t optionId) {
  return OptQuery(h, optionId, OPTQ_DEFAULT_VALUE, nullptr, 0, 0);
}

namespace {

// The map must end with a row whose key is 0. An unmapped key gives feature 0, which IsFeatureOn
// answers with 0.
uint16_t MapFeature(const FeatureMapRow* map, uint16_t key) {
  for (; map->key != 0; ++map)
    if (map->key == key) return map->feature;
  return 0;
}

}  // namespace

namespace {
// Features from 16 up can't be overridden; OverrideFeature ignores them.
constexpr uint16_t kOverridable = 16;
// -1 means no override, so the table's flag counts.
int g_featureOverride[kOverridable] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}  // namespace

void OverrideFeature(uint16_t feature, int on) {
  if (feature < kOverridable) g_featureOverride[feature] = on < 0 ? -1 : (on ? 1 : 0);
}

// An override is looked at before the table, so it also works for an id that the table lacks.
uint32_t IsFeatureOn(uint16_t feature) {
  if (feature == 0) return 0;
  if (feature < kOverridable && g_featureOverride[feature] >= 0) return static_cast<uint32_t>(g_featureOverride[feature]);
  for (const FeatureRow& r : kFeatureTable) {
    // Id 0 closes the used rows; whatever follows it is not searched.
    if (r.featureId == 0) break;
    if (r.featureId == feature) return r.flags[kFeatureThisModel];
  }
  return 0;
}

// Goes from list id to feature to flag, so an override of the feature reaches its lists as well.
uint32_t IsListEnabled(uint16_t listId) {
  if (listId == 0) return 0;
  return IsFeatureOn(MapFeature(kListFeatureMap.data(), listId));
}

uint32_t IsKeyCategoryEnabled(uint16_t category) {
  if (category == 0) return 0;
  return IsFeatureOn(MapFeature(kKeyCategoryFeatureMap.data(), category));
}

uint32_t CheckFeature(uint16_t feature) { return IsFeatureOn(feature); }
