// Run-time tables of a settings object: copies of the descriptor table, of
// the settings-file key table and of the list registry schemas, cross-linked
// by row index so that a key finds its parameter or list field and back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/uiparam.h"
#include "win/windef.h"

// One row of a list's registry schema.
struct RegSchemaDef {
  uint16_t itemId;        // unique over all lists; 0 ends a table
  uint8_t kind;           // 32 key row, 19 value row
  uint8_t zero;
  WCHAR level1[64];
  WCHAR level2[64];
  WCHAR level3[64];
  uint16_t first;
  uint16_t last;
  uint16_t countItem;     // item holding the number of entries; 0 fixed range
  uint16_t listId;
};
static_assert(sizeof(RegSchemaDef) == 396);

// Its run-time form (416 bytes).
struct RegSchemaRt {
  RegSchemaDef def;
  uint32_t countParent;   // another row of the list names this row as its count item
  uint32_t defaultOffset; // slot in the list default table
  uint32_t hasDefault;
  uint16_t descIndex;     // descriptor row that references this item
  uint16_t ownIndex;
  uint16_t keyIndex;      // that descriptor row's settings-file key row
};
static_assert(sizeof(RegSchemaRt) == 416);

// Consecutive run-time schema rows.
struct SchemaSlice {
  RegSchemaRt* rows;
  uint16_t count;
  uint16_t zero;
};

// All rows in one block, then one slice per list inside it.
inline constexpr size_t kSchemaListCount = 6;
inline constexpr uint16_t kSchemaListIds[kSchemaListCount] = {4097, 4098, 4099, 4100, 4101, 8198};
struct RegSchemaSet {
  SchemaSlice all;
  SchemaSlice list[kSchemaListCount];
};

// One row of the settings-file key table (268 bytes).
struct UsetKeyDef {
  uint16_t keyId;         // 0 ends the table
  WCHAR section[64];      // non-empty in a section row
  WCHAR key[64];          // non-empty in a key row
  uint16_t first;
  uint16_t last;
  uint16_t countKey;      // key id holding the number of entries; 0 fixed range
  uint16_t category;      // 1..8
  uint16_t group;         // UsetKeyGroup 0..8
};
static_assert(sizeof(UsetKeyDef) == 268);

// Its run-time form (288 bytes).
struct UsetKeyRt {
  UsetKeyDef def;
  uint32_t countParent;   // another row names this one as its count key
  uint32_t countRead;     // walk flags
  uint32_t countValid;
  uint16_t descIndex;
  uint16_t schemaIndex;
  uint16_t ownIndex;
};
static_assert(sizeof(UsetKeyRt) == 288);

// A list's schema creator and its release: build the list's run-time rows
// into the slice (nothing when the list is disabled), and free them.
typedef void (*SchemaCreateFn)(SchemaSlice* out);
typedef void (*SchemaFreeFn)(RegSchemaRt** rows);

// Where the run-time tables come from besides the descriptor table: the
// settings-file key table and the six list-schema creators in list order.
struct RuntimeTableSources {
  const UsetKeyDef* keyDefs;
  SchemaCreateFn createSchema[kSchemaListCount];
  SchemaFreeFn freeSchema[kSchemaListCount];
};

// The sources of this build: set by the settings-storage code that owns the
// key table and the schemas; empty until then.
const RuntimeTableSources& DefaultRuntimeTableSources();
void SetRuntimeTableSources(const RuntimeTableSources& sources);

// Descriptor rows before the end row; each table's copy is one zeroed block
// of (count + 1) rows, null when it cannot be allocated.
uint16_t CountParamDescs(const UiParamDesc* table);
UiParamRt* CopyParamDescTable(const UiParamDesc* table, uint16_t count);
uint16_t CountKeyDefs(const UsetKeyDef* table);
UsetKeyRt* CopyKeyDefTable(const UsetKeyDef* table, uint16_t count);
void CreateRegSchemaSet(RegSchemaSet* set, const RuntimeTableSources& src);
void LinkRuntimeTables(UiParamRt* desc, uint16_t descCount, RegSchemaSet* set, UsetKeyRt* keys, uint16_t keyCount);

void BuildRuntimeTables(UiParamRt** desc, uint16_t* descCount, RegSchemaSet* set, UsetKeyRt** keys,
                        uint16_t* keyCount, const RuntimeTableSources& src = DefaultRuntimeTableSources());
void FreeRuntimeTables(UiParamRt** desc, RegSchemaSet* set, UsetKeyRt** keys);
// Frees one block through its cell and clears the cell.
void FreeGlobalBlock(void** cell);
