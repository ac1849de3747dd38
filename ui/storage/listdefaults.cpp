// The list default table (defaults of list fields for settings files) and
// the decimal parser of default texts and settings-file values.
#include <cstring>

#include "settings/byteimage.h"
#include "settings/regschema.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/listsetting.h"
#include "ui/storage/regwalk.h"

namespace {

// Supplies default values for list fields as one packed block of bytes. ListDefaultsSize gives
// each schema row that has a default its offset, ListDefaultsFill turns the default texts into
// values at those offsets, and ListDefaultsFind looks a row up again. The offsets live in the
// schema rows, so the block is only good together with the rows it was built from.
// ParseSignedValue does the number conversion and serves other callers too.
constexpr const char16_t kGothic[] = u"ＭＳ Ｐゴシック";

}  // namespace

// The closing row lies beyond kListDefaultRows, so FindListDefault never compares it. A new row
// needs a higher kListDefaultRows. The text for a number field must parse as a decimal that fits
// its type, because ListDefaultsFill does not check the result and a refused text leaves the slot
// as it was.
const ListDefaultDef kListDefaults[kListDefaultRows + 1] = {
    // Inter-sheet lists.
    {39, u"", 0}, {40, u"0", 0}, {41, u"0", 0}, {43, u"", 0}, {44, u"4096", 0}, {45, u"6", 0}, {46, u"1", 0},
    {47, u"1", 0}, {48, u"0", 0}, {49, u"", 0}, {50, u"0", 0}, {51, u"1", 0}, {52, u"2", 0}, {53, u"2", 0},
    {54, kGothic, 0}, {55, u"1", 0}, {56, u"12", 0}, {58, u"2", 0}, {59, u"2", 0}, {60, kGothic, 0},
    {61, u"1", 0}, {62, u"12", 0}, {64, u"1033", 0}, {65, u"5", 0}, {66, u"34", 0}, {67, u"34", 0},
    {68, u"10", 0}, {69, u"0", 0},
    // Form overlays.
    {3, u"", 0}, {4, u"", 0}, {5, u"", 0}, {6, u"", 0}, {7, u"4132", 0}, {9, u"0", 0}, {10, u"", 0},
    // Watermarks.
    {12, u"1", 0}, {15, u"", 0}, {17, kGothic, 0}, {19, u"1", 0}, {21, u"72", 0}, {23, u"0", 0}, {99, u"0", 0},
    {25, u"126", 0}, {27, u"0", 0}, {29, u"0", 0},
    // Font substitution.
    {31, u"0", 0}, {32, u"0", 0}, {34, u"", 0}, {36, u"", 0},
    // Fax cover sheet.
    {71, u"", 0}, {72, u"", 0}, {73, u"", 0}, {74, u"", 0}, {75, u"", 0}, {76, u"", 0}, {77, u"", 0},
    {78, u"", 0}, {79, u"", 0}, {80, u"", 0}, {81, u"", 0}, {82, u"", 0}, {83, u"1", 0}, {84, u"1", 0},
    {85, u"5", 0}, {86, u"", 0}, {87, u"100", 0}, {88, u"0", 0}, {89, u"0", 0}, {90, u"", 0}, {91, u"0", 0},
    {92, u"", 0},
    // User papers.
    {94, u"8267", 0}, {95, u"8267", 0}, {96, u"1", 0}, {97, u"", 0},
    {0, nullptr, 0},
};

const ListDefaultDef* FindListDefault(uint16_t item) {
  for (size_t i = 0; i < kListDefaultRows; ++i)
    if (kListDefaults[i].itemId == item) return &kListDefaults[i];
  return nullptr;
}

namespace {

// A position inside every list (list 1, entry 1, record 0), for asking the
// size and type of a field.
constexpr RegWalkPos kProbe{0, 0, 0, 0, 1, 1};

// Only an answer of exactly 1 counts as found. Callers pass null for the results they do not want.
bool ProbeField(const RegSchemaRt& row, ListGroup* g, uint8_t** addr, uint32_t* size, uint16_t* type) {
  return ListGetField(row.def.itemId, row.def.listId, &kProbe, addr, size, type, g) == 1;
}

}  // namespace

uint32_t ListDefaultsSize(ListGroup* group, SchemaSlice* all) {
  if (!group || !all || !all->rows) return 0;
  uint32_t offset = 0;
  for (uint16_t r = 0; r < all->count; ++r) {
    RegSchemaRt& row = all->rows[r];
    // Cleared first, so a row skipped below does not keep an offset from an earlier run.
    row.defaultOffset = 0;
    row.hasDefault = 0;
    if (!FindListDefault(row.def.itemId)) continue;
    uint32_t size = 0;
    if (!ProbeField(row, group, nullptr, &size, nullptr) || size == 0) continue;
    // Slots follow each other without padding: sizes 4, 2 and 66 get the offsets 0, 4 and 6, and
    // the total is 72. A slot may therefore be unaligned for its type.
    row.defaultOffset = offset;
    row.hasDefault = 1;
    offset += size;
  }
  return offset;
}

void ListDefaultsFill(ListGroup* group, const SchemaSlice* all, uint8_t* table, uint32_t tableSize) {
  if (!group || !all || !all->rows || !table) return;
  for (uint16_t r = 0; r < all->count; ++r) {
    const RegSchemaRt& row = all->rows[r];
    if (!row.hasDefault) continue;
    const ListDefaultDef* def = FindListDefault(row.def.itemId);
    uint32_t size = 0;
    uint16_t type = 0;
    if (!def || !ProbeField(row, group, nullptr, &size, &type)) continue;
    // The size is asked for anew, so it is checked against the block again. Subtracting keeps the
    // test from wrapping: with a table of 100 and an offset of 96, a size of 8 exceeds the 4 bytes
    // left and the row is skipped.
    if (row.defaultOffset > tableSize || size > tableSize - row.defaultOffset) continue;
    uint8_t* slot = table + row.defaultOffset;
    if (FieldTypeWidth(type) != 0) {
      if (size >= FieldTypeWidth(type)) ParseSignedValue(slot, type, def->text);
    } else if (type == FT_TEXT && def->text) {
      // The block is zero-filled: copying at most size/2 - 1 units keeps it terminated.
      size_t units = size / 2;
      for (size_t i = 0; i + 1 < units && def->text[i]; ++i) ImgPutU16(slot, 2 * i, def->text[i]);
    }
  }
}

uint8_t* ListDefaultsBuild(ListGroup* group, SchemaSlice* all) {
  if (!group || !all || !all->rows) return nullptr;
  uint32_t size = ListDefaultsSize(group, all);
  if (size == 0) return nullptr;
  // The zero fill matters: it terminates the texts and is the value of a slot that gets nothing.
  // The caller owns the block and releases it with GlobalFree.
  auto* table = static_cast<uint8_t*>(GlobalAlloc(GPTR, size));
  if (!table) return nullptr;
  ListDefaultsFill(group, all, table, size);
  return table;
}

// Answers 1 for a valid row even when it has no default, so the caller has to look at `ptr` or
// `hasDefault`. An offset of 0 is a real one, which is why the flag is separate. The pointer leads
// into `table` and lives as long as it does.
int ListDefaultsFind(const SchemaSlice* all, uint16_t row, ListDefaultRef* out, const uint8_t* table) {
  if (!all || !all->rows || !out || !table || row >= all->count) return 0;
  const RegSchemaRt& r = all->rows[row];
  out->hasDefault = r.hasDefault;
  out->ptr = r.hasDefault ? table + r.defaultOffset : nullptr;
  return 1;
}

// The target is written only after every check has passed, so a refused text leaves it untouched.
// Spaces and other non-digits are refused, while a text without characters counts as 0.
int ParseSignedValue(void* target, uint16_t type, LPCWSTR text) {
  if (!target || !text) return 0;
  size_t width = FieldTypeWidth(type);
  if (width == 0) return 0;
  bool negative = false;
  size_t i = 0;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    i = 1;
    if (!text[i]) return 0;  // a sign alone
  }
  uint64_t magnitude = 0;
  for (; text[i]; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - u'0');
    // Tested after each digit, so the 64-bit product cannot overflow on a long text.
    if (magnitude > 0xFFFFFFFFull) return 0;
  }
  if (type == FT_U32B) negative = false;  // the sign is ignored
  // Bounds of the width: signed types keep their signed range; the others
  // take negatives down to the signed minimum and positives up to the
  // unsigned maximum.
  uint64_t unsignedMax = width == 4 ? 0xFFFFFFFFull : (1ull << (8 * width)) - 1;
  uint64_t signedMin = 1ull << (8 * width - 1);  // magnitude of the smallest value
  bool isSigned = type == FT_I16 || type == FT_U32A;
  // A one-byte unsigned type takes -128 to 255, a two-byte signed one -32768 to 32767.
  if (negative ? magnitude > signedMin : magnitude > (isSigned ? signedMin - 1 : unsignedMax)) return 0;
  uint32_t v = static_cast<uint32_t>(magnitude);
  // Two's complement in 32 bits: -5 becomes 0xFFFFFFFB, and a one-byte target then gets the low
  // byte 0xFB.
  if (negative) v = 0u - v;
  auto* out = static_cast<uint8_t*>(target);
  if (width == 1) out[0] = static_cast<uint8_t>(v);
  else if (width == 2) ImgPutU16(out, 0, static_cast<uint16_t>(v));
  else ImgPutU32(out, 0, v);
  return 1;
}
