// The parameter descriptor table: every setting the driver keeps has a
// parameter id, and one static row per parameter names its device option, its
// registry-schema item, its settings-file key, the kind of slot it has in the
// settings object and its binder. A binder knows where the parameter lives in
// the driver DEVMODE and in the settings object (UiContext); everything that
// moves settings between the DEVMODE, the settings object, settings files and
// the registry walks this table and asks the binders.
//
// Both modules carry the table (the graphics module as its own copy).
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

struct UiContext;

// Kind of slot a parameter has in the settings object.
enum UiParamType : uint32_t {
  UIPARAM_OPTION_LIST = 1,          // OptionList
  UIPARAM_COMPACT_LIST = 2,         // CompactOptionList
  UIPARAM_CHECK = 4,                // CheckSlot
  UIPARAM_NUMBER = 8,               // NumberSlot
  UIPARAM_TEXT = 64,                // fixed-length UTF-16 text
  UIPARAM_SCALAR = 256,             // plain scalar
  UIPARAM_TEXT_BLOCK = 512,         // text block (132 or 64 bytes)
  UIPARAM_PAGE_LIST = 0x1000000,    // PageListBlock
  UIPARAM_VAR_BLOCK = 0x2000000,    // block in the variable area, and every list item
  UIPARAM_RAW = 0x4000000,          // accepted by ParamGetValue/ParamSetValue; no row uses it
};

// Value type of a field.
enum FieldType : uint16_t {
  FT_U8 = 1,
  FT_U16 = 2,
  FT_I16 = 4,     // a two-byte value read sign-extended
  FT_U32A = 8,
  FT_U32 = 16,
  FT_U32B = 32,
  FT_BLOCK = 64,  // bytes copied as they are
  FT_TEXT = 128,  // UTF-16 text, copied as bytes
};

// Width in bytes of a numeric field type, 0 for blocks, texts and unknown codes.
constexpr size_t FieldTypeWidth(uint16_t t) {
  return t == FT_U8 ? 1 : (t == FT_U16 || t == FT_I16) ? 2 : (t == FT_U32A || t == FT_U32 || t == FT_U32B) ? 4 : 0;
}

inline constexpr uint16_t kNoOption = 65535;
inline constexpr uint16_t kNoIndex = 65535;
// Parameter ids of the list items (fields of the list settings).
inline constexpr uint16_t kFirstListItemParam = 10000;

// The request handed to a binder. Every out field may be null; the binder
// writes only those given.
struct BinderRequest {
  uint16_t paramId;
  uint16_t rowIndex;            // row in the settings object's run-time table
  UiContext* ctx;               // null: ask about the DEVMODE only
  uint8_t* dmBase;              // public part and base part; null: settings object only
  uint8_t* dmExt;               // base for fields at DEVMODE bytes 1416 and up
  uint16_t* valueOut;           // the value read from the DEVMODE (value slots)
  uint8_t** dmFieldOut;
  uint32_t* dmSizeOut;
  uint16_t* dmTypeOut;          // FieldType
  uint8_t** slotOut;
  uint32_t* slotSizeOut;
  uint16_t* slotTypeOut;        // FieldType
  uint32_t bind;                // non-zero: first store the parameter's pointer cell
};

// 0 for a null request, else 1.
typedef int (*ParamBinder)(BinderRequest* req);

// One row of the descriptor table.
struct UiParamDesc {
  uint16_t paramId;      // 1..243 settings; 10000..10078 list items; 0 ends the table
  uint16_t optionId;     // kNoOption: none
  uint16_t schemaItem;   // registry-schema item of a list item; 0 for settings
  uint16_t keyId;        // settings-file key id; 0 none
  uint32_t type;         // UiParamType
  uint32_t reserved;
  ParamBinder binder;    // null for list items
};

// Text default and range of a parameter that has no device option.
struct UiParamDefault {
  uint32_t paramId;      // 0 ends the table
  const WCHAR* text;
  int32_t minimum;       // -1 and -1: no range
  int32_t maximum;
  uint32_t reserved;
};

// Row counts of the static tables, end rows not counted.
inline constexpr size_t kUiParamDescCount = 322;
inline constexpr size_t kUiParamSettingCount = 243;
inline constexpr size_t kUiParamListItemCount = 79;
inline constexpr size_t kUiParamDefaultCount = 29;

extern const UiParamDesc kUiParamDescs[kUiParamDescCount + 1];
extern const UiParamDefault kUiParamDefaults[kUiParamDefaultCount + 1];

// Finds the default row of a parameter; null when it has none.
const UiParamDefault* FindParamDefault(uint16_t paramId);

// The run-time row, one per descriptor row plus the end row, owned by a
// settings object.
struct UiParamRt {
  uint16_t paramId;
  uint16_t optionId;
  uint16_t schemaItem;
  uint16_t keyId;
  uint32_t type;
  uint32_t reserved;
  ParamBinder binder;
  uint32_t slotOffset;     // list in the fixed part (types 1, 2) or block in the variable area
  uint32_t defaultOffset;  // place of the default in the default area
  uint32_t hasDefault;
  uint16_t ownIndex;
  uint16_t schemaIndex;    // run-time schema row with the same item; kNoIndex none
  uint16_t keyIndex;       // run-time key row with the same key id; kNoIndex none
};

// Parameters that live in the variable area or are filled by their own
// steps: skipped when the fixed part is sized and when the value slots are
// filled from a DEVMODE. 1 or 0.
int IsVarAreaParamId(uint16_t paramId);
int IsVarAreaParam(const BinderRequest* req);

// The binder of every settings row.
int BindParam(BinderRequest* req);

// Asks a row's binder about the settings object only (no DEVMODE, bind 0).
// The binder's result; 0 when the row has no binder or the object is null.
int CallParamBinder(uint16_t paramId, uint16_t rowIndex, UiContext* ctx, uint8_t** slotOut, uint32_t* slotSizeOut,
                    uint16_t* slotTypeOut);

// A parameter's slot in a settings object as its row's binder gives it: the
// address (null when the object has no such row or binder), its size, the
// field type, and the row's parameter type (UIPARAM_...).
struct BoundSlot {
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t fieldType = 0;
  uint32_t type = 0;
};
BoundSlot BindParamSlot(UiContext* ctx, uint16_t paramId);

// Selectors of ParamGetValue and ParamSetValue.
inline constexpr int kParamCurrent = 1;
inline constexpr int kParamDefault = 2;

// Reads the current value (selector 1) or the default (selector 2) of a value
// slot, or the whole slot of a data parameter, converted to wantType.
// The typed copy's result; -1 on error.
int ParamGetValue(uint16_t paramId, void* buffer, uint32_t* sizeCell, uint16_t wantType, uint8_t** fieldOut,
                  uint32_t* fieldSizeOut, uint16_t* fieldTypeOut, UiContext* ctx, int selector);
// Writes it. Changes neither a list's current index nor any committed value.
int ParamSetValue(uint16_t paramId, const void* buffer, uint32_t bufferSize, uint16_t bufferType, UiContext* ctx,
                  int selector);

// Typed copy between a field and a buffer. Direction 1 field to buffer,
// direction 2 buffer to field. 0 done, 234 (ERROR_MORE_DATA) the field was cut
// on the way out, -1 bad arguments, -2 unknown type or impossible conversion.
inline constexpr int kCopyOut = 1;
inline constexpr int kCopyIn = 2;
int CopyTypedValue(void* field, uint32_t fieldSize, void* buffer, uint32_t* sizeCell, uint16_t srcType,
                   uint16_t wantType, int direction);
int CopyTypedValueOut(const void* field, uint32_t fieldSize, void* buffer, uint32_t* sizeCell, uint16_t fieldType,
                      uint16_t wantType);
int CopyTypedValueIn(void* field, uint32_t fieldSize, const void* buffer, uint32_t bufferSize, uint16_t bufferType,
                     uint16_t fieldType);
