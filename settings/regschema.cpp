// Run-time rows of a list's registry schema.
#include <cstring>

#include "settings/regschema.h"
#include "win/kernel32.h"

uint16_t SchemaDefCount(const RegSchemaDef* table) {
  uint16_t n = 0;
  if (table)
    while (table[n].itemId != 0) ++n;
  return n;
}

void SchemaRowsCreate(const RegSchemaDef* table, SchemaSlice* out) {
  if (!out) return;
  *out = SchemaSlice{};
  uint16_t count = SchemaDefCount(table);
  if (!table || count == 0) return;
  auto* rows = static_cast<RegSchemaRt*>(GlobalAlloc(GPTR, (count + 1u) * sizeof(RegSchemaRt)));
  if (!rows) return;
  for (uint16_t i = 0; i <= count; ++i) {
    RegSchemaRt& r = rows[i];
    if (i < count) {
      r.def = table[i];
      r.def.zero = 0;
    }
    r.countParent = 0;
    r.descIndex = r.ownIndex = r.keyIndex = kNoIndex;
  }
  // A row that another row of the table names as its count item is read
  // before the rows it counts.
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t parent = rows[i].def.countItem;
    if (parent == 0) continue;
    for (uint16_t j = 0; j < count; ++j)
      if (rows[j].def.itemId == parent) rows[j].countParent = 1;
  }
  out->rows = rows;
  out->count = count;
}

void SchemaRowsFree(RegSchemaRt** rows) {
  if (!rows || !*rows) return;
  GlobalFree(*rows);
  *rows = nullptr;
}
