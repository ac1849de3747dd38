// Reading and writing a parameter's value by parameter id, through its
// binder, with conversion between field widths.
#include <cstring>

#include "settings/byteimage.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"

namespace {

// Same value as the Win32 code ERROR_MORE_DATA. It is positive, unlike the failures -1 and -2,
// because the buffer does hold the first part of the field when it is returned.
constexpr int kErrMoreData = 234;

// Asked only when no conversion takes place. Blocks and texts pass here although CanConvert
// refuses them, so they can be copied only as their own type.
bool KnownType(uint16_t t) {
  return t == FT_U8 || t == FT_U16 || t == FT_I16 || t == FT_U32A || t == FT_U32 || t == FT_U32B || t == FT_BLOCK ||
         t == FT_TEXT;
}

// Conversions the typed copy allows (source read, stored in the wanted width).
bool CanConvert(uint16_t from, uint16_t to) {
  // Equal types do not get this far, so most rows leave out their own type. Blocks and texts end
  // in the default as a source and appear in no row as a target. The table is not symmetric:
  // FT_U32 may become FT_U32B, but FT_U32B may become FT_U32A and not FT_U32.
  switch (from) {
    case FT_U8: return to == FT_U16 || to == FT_I16 || to == FT_U32A || to == FT_U32 || to == FT_U32B;
    case FT_U16: return to == FT_U8 || to == FT_I16 || to == FT_U32A || to == FT_U32 || to == FT_U32B;
    case FT_I16: return to == FT_U8 || to == FT_U16 || to == FT_U32A || to == FT_U32 || to == FT_U32B;
    case FT_U32A:
    case FT_U32: return to == FT_U8 || to == FT_U16 || to == FT_I16 || to == FT_U32A || to == FT_U32 || to == FT_U32B;
    case FT_U32B: return to == FT_U8 || to == FT_U16 || to == FT_I16 || to == FT_U32A;
    default: return false;
  }
}

// A numeric value read in its type's width; i16 is sign-extended.
uint32_t ReadNumber(const void* p, uint16_t type) {
  // The sign extension keeps negative values intact on the way to a wider type: the bytes 0xFFFF
  // become 0xFFFFFFFF when read as FT_I16, but 0x0000FFFF when read as FT_U16.
  switch (FieldTypeWidth(type)) {
    case 1: return ImgGetU8(p, 0);
    case 2: return type == FT_I16 ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(ImgGetU16(p, 0))))
                                  : ImgGetU16(p, 0);
    default: return ImgGetU32(p, 0);
  }
}

// Stores the low bits and reports no overflow: 300 written as FT_U8 becomes 44. A sign-extended -1
// written as FT_I16 is 0xFFFF again.
void WriteNumber(void* p, uint16_t type, uint32_t v) {
  switch (FieldTypeWidth(type)) {
    case 1: ImgPutU8(p, 0, static_cast<uint8_t>(v)); break;
    case 2: ImgPutU16(p, 0, static_cast<uint16_t>(v)); break;
    default: ImgPutU32(p, 0, v); break;
  }
}

}  // namespace

// srcType belongs to the side that is read and wantType to the side that is written, so they
// change places between field and buffer with the direction. A wantType of 0 asks for no
// conversion. On entry sizeCell holds the buffer's size; it is overwritten by a size query and by
// a successful copy in, while a copy out leaves it as it was. The result is 0, -1 for bad
// arguments or sizes, -2 for types that do not fit together, or kErrMoreData for a cut block or
// text.
int CopyTypedValue(void* field, uint32_t fieldSize, void* buffer, uint32_t* sizeCell, uint16_t srcType,
                   uint16_t wantType, int direction) {
  // A null field passes this test when its size is given, which lets a size query be answered
  // without an address.
  if ((!field && fieldSize == 0) || !sizeCell) return -1;
  if (direction != kCopyOut && direction != kCopyIn) return -1;
  // A copy out without a buffer asks for the size alone. It is answered before the types are
  // checked, so it succeeds for an unknown type too.
  if (direction == kCopyOut && !buffer) {
    *sizeCell = fieldSize;
    return 0;
  }
  if (!field || !buffer) return -1;
  uint32_t bufSize = *sizeCell;
  // A copy in does not truncate. This holds for numbers as well: a 4-byte buffer for a 2-byte
  // field fails here, before the conversion table is consulted.
  if (direction == kCopyIn && bufSize > fieldSize) return -1;

  bool convert = srcType != wantType && wantType != 0;
  if (convert) {
    if (srcType < FT_U8 || srcType > FT_TEXT) return -2;
    if (!CanConvert(srcType, wantType)) return -2;
  } else if (!KnownType(srcType)) {
    return -2;
  }

  // Field side and buffer side types.
  uint16_t fieldType = direction == kCopyOut ? srcType : (convert ? wantType : srcType);
  // Example: a copy out from FT_I16 to FT_U32 has an FT_I16 field and an FT_U32 buffer; a copy in
  // from FT_U16 to FT_I16 has an FT_U16 buffer and an FT_I16 field.
  uint16_t bufType = direction == kCopyOut ? (convert ? wantType : srcType) : srcType;

  // Testing the field side is enough, since CanConvert lets no block or text through and both
  // sides therefore have the same type.
  if (fieldType == FT_BLOCK || fieldType == FT_TEXT) {
    // Bytes as they are, bounded by the smaller of the two sizes; a field
    // written from a shorter buffer has the rest cleared.
    uint32_t n = bufSize < fieldSize ? bufSize : fieldSize;
    if (direction == kCopyOut) {
      std::memcpy(buffer, field, n);
      // With a 20-byte field and an 8-byte buffer, 8 bytes are copied and kErrMoreData is
      // returned; a text cut this way gets no terminator. A 32-byte buffer has its last 12 bytes
      // left untouched.
      return n < fieldSize ? kErrMoreData : 0;
    }
    std::memcpy(field, buffer, n);
    // Without the clearing, a short text written over a longer one would leave the old tail in the
    // field.
    if (n < fieldSize) std::memset(static_cast<uint8_t*>(field) + n, 0, fieldSize - n);
    *sizeCell = fieldSize;
    return 0;
  }

  // Numbers: both sides must hold their width.
  if (fieldSize < FieldTypeWidth(fieldType) || bufSize < FieldTypeWidth(bufType)) return -1;
  if (direction == kCopyOut) {
    // The value passes through 32 bits, so any pair of widths needs just one read and one write.
    WriteNumber(buffer, bufType, ReadNumber(field, fieldType));
    return 0;
  }
  WriteNumber(field, fieldType, ReadNumber(buffer, bufType));
  *sizeCell = fieldSize;
  return 0;
}

int CopyTypedValueOut(const void* field, uint32_t fieldSize, void* buffer, uint32_t* sizeCell, uint16_t fieldType,
                      uint16_t wantType) {
  // The const_cast holds because a copy out writes to the buffer and the size cell, not to the
  // field.
  return CopyTypedValue(const_cast<void*>(field), fieldSize, buffer, sizeCell, fieldType, wantType, kCopyOut);
}

int CopyTypedValueIn(void* field, uint32_t fieldSize, const void* buffer, uint32_t bufferSize, uint16_t bufferType,
                     uint16_t fieldType) {
  // A local copy takes the size that a copy in writes back, so the caller does not see the field's
  // size.
  uint32_t size = bufferSize;
  return CopyTypedValue(field, fieldSize, const_cast<void*>(buffer), &size, bufferType, fieldType, kCopyIn);
}

namespace {

// The value a selector addresses: the word of a value slot, or the whole slot
// of a data parameter. False when the parameter or its slot is missing.
bool LocateValue(uint16_t paramId, UiContext* ctx, int selector, uint8_t** addr, uint32_t* size, uint16_t* type) {
  if (!ctx || !ctx->paramRt) return false;
  // The row number found here serves both the binder call and the lookup of the parameter's type
  // below.
  uint16_t row = UiContextFindRow(ctx, paramId);
  if (row == kNoIndex) return false;
  uint8_t* slot = nullptr;
  uint32_t slotSize = 0;
  uint16_t slotType = 0;
  // A binder result of 0 means failure. On success slot points at the parameter's storage, so a
  // write through the located address changes the setting itself.
  if (CallParamBinder(paramId, row, ctx, &slot, &slotSize, &slotType) == 0) return false;
  switch (ctx->paramRt[row].type) {
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST:
    case UIPARAM_CHECK:
    case UIPARAM_NUMBER: {
      // A value slot has two addressable words, the current value and the default; any other
      // selector is refused.
      if (!slot || (selector != kParamCurrent && selector != kParamDefault)) return false;
      // The comparison relies on the order of the type constants: among the four types of this
      // case, the two list types must be the ones not above UIPARAM_COMPACT_LIST.
      bool list = ctx->paramRt[row].type <= UIPARAM_COMPACT_LIST;
      // The current value is taken at CheckSlot's offset for lists too, so both slot layouts must
      // keep that word at the same place. Only the default's offset depends on the kind of slot.
      // The size and type from the binder are replaced by 2 and FT_I16, since one word is
      // addressed and not the slot.
      size_t word = selector == kParamCurrent ? offsetof(CheckSlot, current)
                    : list                    ? offsetof(OptionListHeader, defaultValue)
                                              : offsetof(CheckSlot, defaultValue);
      *addr = slot + word;
      *size = 2;
      *type = FT_I16;
      return true;
    }
    case UIPARAM_TEXT:
    case UIPARAM_SCALAR:
    case UIPARAM_TEXT_BLOCK:
    case UIPARAM_PAGE_LIST:
    case UIPARAM_VAR_BLOCK:
    case UIPARAM_RAW:
      // The selector is ignored for these types: asking for the default gives the same slot as
      // asking for the current value.
      if (!slot) return false;
      *addr = slot;
      *size = slotSize;
      *type = slotType;
      return true;
    default:
      return false;
  }
}

}  // namespace

// LocateValue finds the storage and CopyTypedValueOut converts it into the buffer. With a null
// buffer the call yields the size alone, which is 2 for a value slot.
int ParamGetValue(uint16_t paramId, void* buffer, uint32_t* sizeCell, uint16_t wantType, uint8_t** fieldOut,
                  uint32_t* fieldSizeOut, uint16_t* fieldTypeOut, UiContext* ctx, int selector) {
  uint8_t* addr = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  if (!LocateValue(paramId, ctx, selector, &addr, &size, &type)) return -1;
  // The three outputs are set before the copy, so they are valid even when the copy then returns
  // an error or kErrMoreData. The address is that of the live field, not of a copy.
  if (fieldOut) *fieldOut = addr;
  if (fieldSizeOut) *fieldSizeOut = size;
  if (fieldTypeOut) *fieldTypeOut = type;
  return CopyTypedValueOut(addr, size, buffer, sizeCell, type, wantType);
}

int ParamSetValue(uint16_t paramId, const void* buffer, uint32_t bufferSize, uint16_t bufferType, UiContext* ctx,
                  int selector) {
  uint8_t* addr = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  if (!LocateValue(paramId, ctx, selector, &addr, &size, &type)) return -1;
  // The type from LocateValue is the target type, so the caller describes only its own buffer. For
  // a value slot the buffer must be no larger than 2 bytes; a shorter block or text has the rest
  // of its slot cleared.
  return CopyTypedValueIn(addr, size, buffer, bufferSize, bufferType, type);
}
