// Shared steps of the list members (internal to the list code).
#pragma once
#include <cstdint>
#include <cstring>

#include "settings/option_engine.h"
#include "settings/regschema.h"
#include "settings/uiparam.h"
#include "ui/storage/listsetting.h"
#include "win/kernel32.h"

namespace liststore {

inline bool Enabled(uint16_t listId) { return IsListEnabled(listId) != 0; }

// Hands a located field to the optional outputs; always 1.
inline int FieldOut(uint8_t** addr, uint32_t* size, uint16_t* type, const void* at, uint32_t n, uint16_t t) {
  if (addr) *addr = static_cast<uint8_t*>(const_cast<void*>(at));
  if (size) *size = n;
  if (type) *type = t;
  return 1;
}

// The GetValue member over a GetField call `locate(addr, size, type)`: -1
// when the field is not found, else the typed copy's result.
template <typename Locate>
int ValueVia(Locate locate, void* buf, uint32_t* sizeCell, uint16_t want, uint8_t** addr, uint32_t* size,
             uint16_t* type) {
  uint8_t* at = nullptr;
  uint32_t n = 0;
  uint16_t t = 0;
  if (!locate(&at, &n, &t) || !at) return -1;
  FieldOut(addr, size, type, at, n, t);
  return CopyTypedValueOut(at, n, buf, sizeCell, t, want);
}

// A field of a record located by a table of {item, offset, size, type}.
struct RecordField {
  uint16_t item;
  uint16_t offset;
  uint16_t size;
  uint16_t type;
};
template <size_t N>
const RecordField* FindRecordField(const RecordField (&table)[N], uint16_t item) {
  for (const RecordField& f : table)
    if (f.item == item) return &f;
  return nullptr;
}

// Zero-filled global memory; every list block is made and freed this way.
template <typename T>
T* AllocZeroed(size_t count = 1) {
  return static_cast<T*>(GlobalAlloc(GPTR, count * sizeof(T)));
}
template <typename T>
void FreeBlock(T*& p) {
  if (p) GlobalFree(p);
  p = nullptr;
}


// Read and write members: nothing (1) for a switched-off list.
inline int MemberWalk(uint16_t listId, void* object, const SchemaSlice* slice, LPCWSTR printerName, int mode) {
  if (!Enabled(listId)) return 1;
  return ListWalkOne(listId, object, slice, printerName, mode);
}

// The WriteDefaults member: a temporary object with the factory content,
// walked in write-defaults mode.
template <typename T>
int MemberWriteDefaults(uint16_t listId, T* (*create)(), int (*setDefaults)(T*), void (*release)(T**),
                        const SchemaSlice* slice, LPCWSTR printerName) {
  if (!Enabled(listId)) return 1;
  if (!slice || !slice->rows || slice->count == 0 || !printerName || !*printerName) return 0;
  T* object = create();
  if (!object) return 0;
  setDefaults(object);
  const int written = ListWalkOne(listId, object, slice, printerName, REGWALK_WRITE_DEFAULTS);
  release(&object);
  return written;
}

// The schema members over a list's static table.
inline uint16_t MemberSchemaCount(uint16_t listId, const RegSchemaDef* table, SchemaSlice* out) {
  uint16_t n = Enabled(listId) ? SchemaDefCount(table) : 0;
  if (out) out->count = n;
  return n;
}
inline void MemberSchemaCreate(uint16_t listId, const RegSchemaDef* table, SchemaSlice* out) {
  if (!out) return;
  *out = SchemaSlice{};
  if (Enabled(listId)) SchemaRowsCreate(table, out);
}

}  // namespace liststore
