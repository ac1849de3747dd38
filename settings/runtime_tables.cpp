// Run-time copies of the descriptor table, the settings-file key table and
// the list registry schemas, cross-linked by row index. A settings object
// owns one set; a table that cannot be allocated stays null and the others
// are still made.
#include <cstring>

#include "settings/byteimage.h"
#include "settings/uiparam_rt.h"
#include "win/kernel32.h"

namespace {

// Shared by the whole process and zeroed at first. Until SetRuntimeTableSources is called, a build
// from these sources yields the descriptor rows but no key or schema rows.
RuntimeTableSources g_sources{};

template <typename T>
T* AllocRows(size_t rows) {
  // GPTR gives zeroed memory, and the copy functions rely on that for end rows and for fields they
  // do not set. No constructor runs, so a row type must be valid as all zeroes. The block is
  // released with GlobalFree.
  return static_cast<T*>(GlobalAlloc(GPTR, rows * sizeof(T)));
}

}  // namespace

// Returns a reference to the shared object, so a later SetRuntimeTableSources shows through it.
const RuntimeTableSources& DefaultRuntimeTableSources() { return g_sources; }
void SetRuntimeTableSources(const RuntimeTableSources& sources) { g_sources = sources; }

// Counts up to the row with paramId 0, which must exist; a null table counts as empty.
uint16_t CountParamDescs(const UiParamDesc* table) {
  uint16_t n = 0;
  if (table)
    while (table[n].paramId != 0) ++n;
  return n;
}

// Makes count + 1 rows, the last one with zero ids, so the copy can be walked to its end row like
// the source. The three indexes stay at kNoIndex until LinkRuntimeTables fills them.
UiParamRt* CopyParamDescTable(const UiParamDesc* table, uint16_t count) {
  if (!table) return nullptr;
  UiParamRt* rt = AllocRows<UiParamRt>(count + 1u);
  if (!rt) return nullptr;
  for (uint16_t i = 0; i <= count; ++i) {
    const UiParamDesc& d = table[i];
    UiParamRt& r = rt[i];
    r.paramId = i < count ? d.paramId : 0;
    r.optionId = i < count ? d.optionId : 0;
    r.schemaItem = i < count ? d.schemaItem : 0;
    r.keyId = i < count ? d.keyId : 0;
    r.type = i < count ? d.type : 0;
    r.reserved = i < count ? d.reserved : 0;
    r.binder = i < count ? d.binder : nullptr;
    r.ownIndex = r.schemaIndex = r.keyIndex = kNoIndex;
  }
  return rt;
}

uint16_t CountKeyDefs(const UsetKeyDef* table) {
  uint16_t n = 0;
  if (table)
    while (table[n].keyId != 0) ++n;
  return n;
}

// Same shape as the descriptor copy: count + 1 rows with a zeroed end row, whose indexes are
// nevertheless set to kNoIndex, since 0 would be a valid row number.
UsetKeyRt* CopyKeyDefTable(const UsetKeyDef* table, uint16_t count) {
  if (!table) return nullptr;
  UsetKeyRt* rt = AllocRows<UsetKeyRt>(count + 1u);
  if (!rt) return nullptr;
  for (uint16_t i = 0; i <= count; ++i) {
    UsetKeyRt& r = rt[i];
    r.descIndex = r.schemaIndex = r.ownIndex = kNoIndex;
    if (i == count) continue;  // the zeroed end row
    const UsetKeyDef& d = table[i];
    r.def.keyId = d.keyId;
    CopyText16(r.def.section, 64, d.section);
    CopyText16(r.def.key, 64, d.key);
    r.def.first = d.first;
    r.def.last = d.last;
    r.def.countKey = d.countKey;
    r.def.category = d.category;
    r.def.group = d.group;
  }
  // A row named by another row as its count key is a count parent.
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t parent = rt[i].def.countKey;
    if (parent == 0) continue;
    for (uint16_t j = 0; j < count; ++j)
      if (rt[j].def.keyId == parent) {
        // If row 4 names key 9 as its count key and key 9 stands in row 2, row 2 gets the flag.
        // Several rows may name the same parent; setting the flag again changes nothing.
        rt[j].countParent = 1;
        break;
      }
  }
  return rt;
}

// Has each list make its own rows, then joins them in one block so that a single row index reaches
// any list's row. The per-list slices point into that block and own nothing.
void CreateRegSchemaSet(RegSchemaSet* set, const RuntimeTableSources& src) {
  if (!set) return;
  *set = RegSchemaSet{};
  SchemaSlice temp[kSchemaListCount]{};
  size_t total = 0;
  for (size_t l = 0; l < kSchemaListCount; ++l) {
    if (src.createSchema[l]) src.createSchema[l](&temp[l]);
    // The lists' own end rows are not counted; the joined block gets one zeroed end row through
    // total + 1.
    if (temp[l].rows) total += temp[l].count;
  }
  RegSchemaRt* all = total ? AllocRows<RegSchemaRt>(total + 1) : nullptr;
  size_t at = 0;
  for (size_t l = 0; l < kSchemaListCount; ++l) {
    if (all && temp[l].rows) {
      // If the first two lists have 33 and 10 rows, they start at 0 and 33, and the next one at
      // 43.
      std::memcpy(&all[at], temp[l].rows, temp[l].count * sizeof(RegSchemaRt));
      set->list[l].rows = &all[at];
      set->list[l].count = temp[l].count;
      at += temp[l].count;
    }
    // Stands outside the copy branch so that the temporary rows are freed even when the joined
    // block could not be allocated; the set then stays empty.
    if (temp[l].rows && src.freeSchema[l]) src.freeSchema[l](&temp[l].rows);
  }
  if (all) {
    set->all.rows = all;
    set->all.count = static_cast<uint16_t>(total);
  }
}

// Links the three tables through the descriptors, the only rows that carry both a schema item and
// a key id. The descriptor pass must come first, because the schema and key passes copy the
// indexes it finds.
void LinkRuntimeTables(UiParamRt* desc, uint16_t descCount, RegSchemaSet* set, UsetKeyRt* keys, uint16_t keyCount) {
  // Without a descriptor table there is nothing to link; a missing schema or
  // key table leaves its indexes at kNoIndex.
  if (!desc) return;
  RegSchemaRt* schema = set ? set->all.rows : nullptr;
  uint16_t schemaCount = schema ? set->all.count : 0;
  if (!keys) keyCount = 0;

  // The end rows are visited too: they find nothing and keep kNoIndex.
  for (uint16_t i = 0; i <= descCount; ++i) {
    UiParamRt& d = desc[i];
    d.ownIndex = i;
    d.schemaIndex = d.keyIndex = kNoIndex;
    // An item of 0 means the parameter has no schema row; the test keeps it from being searched.
    // The first matching row wins, here and in the searches below.
    for (uint16_t s = 0; s < schemaCount && d.schemaItem; ++s)
      if (schema[s].def.itemId == d.schemaItem) {
        d.schemaIndex = s;
        break;
      }
    for (uint16_t k = 0; k < keyCount && d.keyId; ++k)
      if (keys[k].def.keyId == d.keyId) {
        d.keyIndex = k;
        break;
      }
  }
  for (uint16_t s = 0; schema && s <= schemaCount; ++s) {
    RegSchemaRt& r = schema[s];
    r.ownIndex = s;
    r.descIndex = r.keyIndex = kNoIndex;
    for (uint16_t i = 0; i < descCount && r.def.itemId; ++i)
      if (desc[i].schemaItem == r.def.itemId) {
        r.descIndex = i;
        // Schema and key rows are not compared with each other. If descriptor row 5 links schema
        // row 3 and key row 9, schema row 3 takes 9 from it here, and key row 9 takes 3 in the
        // next loop. A row that no descriptor names keeps kNoIndex for both.
        r.keyIndex = desc[i].keyIndex;
        break;
      }
  }
  for (uint16_t k = 0; keys && k <= keyCount; ++k) {
    UsetKeyRt& r = keys[k];
    r.ownIndex = k;
    r.descIndex = r.schemaIndex = kNoIndex;
    for (uint16_t i = 0; i < descCount && r.def.keyId; ++i)
      if (desc[i].keyId == r.def.keyId) {
        r.descIndex = i;
        r.schemaIndex = desc[i].schemaIndex;
        break;
      }
  }
}

// Overwrites the cells without freeing what they hold, so tables from an earlier build must be
// freed first. The counts come from the source tables and stay set even if an allocation fails, so
// test the pointer before relying on a count.
void BuildRuntimeTables(UiParamRt** desc, uint16_t* descCount, RegSchemaSet* set, UsetKeyRt** keys,
                        uint16_t* keyCount, const RuntimeTableSources& src) {
  if (!desc || !descCount || !set || !keys || !keyCount) return;
  *descCount = CountParamDescs(kUiParamDescs);
  *desc = CopyParamDescTable(kUiParamDescs, *descCount);
  CreateRegSchemaSet(set, src);
  *keyCount = CountKeyDefs(src.keyDefs);
  *keys = CopyKeyDefTable(src.keyDefs, *keyCount);
  // Must come last, as it needs the rows and counts of all three tables.
  LinkRuntimeTables(*desc, *descCount, set, *keys, *keyCount);
}

// Clearing the cell makes a second call with it do nothing.
void FreeGlobalBlock(void** cell) {
  if (!cell || !*cell) return;
  GlobalFree(*cell);
  *cell = nullptr;
}

// Takes the tables in any state of completion, since null cells are skipped, and may be called
// again. The two row counts held by the caller are not reset.
void FreeRuntimeTables(UiParamRt** desc, RegSchemaSet* set, UsetKeyRt** keys) {
  if (desc && *desc) {
    GlobalFree(*desc);
    *desc = nullptr;
  }
  if (set) {
    // One call releases the rows of all lists, because the slices point into this block; clearing
    // the whole set drops those pointers with it.
    if (set->all.rows) GlobalFree(set->all.rows);
    *set = RegSchemaSet{};
  }
  if (keys && *keys) {
    GlobalFree(*keys);
    *keys = nullptr;
  }
}
