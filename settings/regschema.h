// The static registry schemas of the list settings and the making of their
// run-time rows. One table per list names the list's registry keys and values
// (a key row or a value row, its name at one of three levels, the repeat range
// and the item holding the count of a counted range); rows without a name
// describe fields inside a block value and serve the item lookup only.
// Both modules carry the same tables. The user papers' rows stand with their
// list in settings/udpaper.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/uiparam_rt.h"

// List ids.
inline constexpr uint16_t LIST_INTERSHEET = 4097;
inline constexpr uint16_t LIST_FORM = 4098;
inline constexpr uint16_t LIST_WATERMARK = 4099;
inline constexpr uint16_t LIST_FONTSUB = 4100;
inline constexpr uint16_t LIST_FAXCOVER = 4101;
inline constexpr uint16_t LIST_UDPAPER = 8198;  // rows and members in settings/udpaper.h

// Row kinds.
inline constexpr uint8_t kSchemaKeyRow = 32;
inline constexpr uint8_t kSchemaValueRow = 19;

// Rows of each table before its zero row.
inline constexpr size_t kISListSchemaRows = 33;
inline constexpr size_t kFormListSchemaRows = 10;
inline constexpr size_t kWmListSchemaRows = 12;
inline constexpr size_t kFontSubSchemaRows = 7;
inline constexpr size_t kFaxCoverSchemaRows = 23;

extern const RegSchemaDef kISListSchema[kISListSchemaRows + 1];
extern const RegSchemaDef kFormListSchema[kFormListSchemaRows + 1];
extern const RegSchemaDef kWmListSchema[kWmListSchemaRows + 1];
extern const RegSchemaDef kFontSubSchema[kFontSubSchemaRows + 1];
extern const RegSchemaDef kFaxCoverSchema[kFaxCoverSchemaRows + 1];

// Rows of a table before its zero row.
uint16_t SchemaDefCount(const RegSchemaDef* table);
// The run-time rows of a table: count + 1 zeroed rows (the end row included)
// in one GlobalAlloc block, each definition copied, the three cross-link
// indexes set to kNoIndex and the count-parent flag set on every row that
// another row names as its count item. The slice gets the block and the
// count; it stays empty when the block cannot be had.
void SchemaRowsCreate(const RegSchemaDef* table, SchemaSlice* out);
// Frees the rows through their cell and clears it.
void SchemaRowsFree(RegSchemaRt** rows);
