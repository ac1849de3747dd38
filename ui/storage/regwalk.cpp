// The registry walk over the list schemas and the transfer of one value.
#include "ui/storage/regwalk.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "settings/oswrap.h"
#include "settings/regschema.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/listsetting.h"
#include "win/advapi32.h"

namespace {

constexpr size_t kNameUnits = 80;  // a level name (63 units) with its number

bool Named(const WCHAR* level) { return level[0] != 0; }

int FindRow(const SchemaSlice* s, uint16_t item) {
  for (uint16_t r = 0; r < s->count; ++r)
    if (s->rows[r].def.itemId == item) return r;
  return -1;
}

// The nearest row at or above `from` of the same list with a name at the level.
int NearestNamed(const SchemaSlice* s, int from, int level) {
  uint16_t list = s->rows[from].def.listId;
  for (int r = from; r >= 0; --r) {
    const RegSchemaDef& d = s->rows[r].def;
    if (d.listId != list) break;
    if (Named(level == 1 ? d.level1 : d.level2)) return r;
  }
  return -1;
}

// The name with its first "%d" replaced by the number.
void FormatName(const WCHAR* pattern, int number, WCHAR* out) {
  size_t o = 0;
  bool done = false;
  for (size_t i = 0; i < 64 && pattern[i] && o + 1 < kNameUnits; ++i) {
    if (!done && pattern[i] == u'%' && pattern[i + 1] == u'd') {
      char digits[16];
      int n = 0;
      unsigned v = static_cast<unsigned>(number);
      do digits[n++] = static_cast<char>('0' + v % 10), v /= 10;
      while (v && n < 15);
      while (n > 0 && o + 1 < kNameUnits) out[o++] = static_cast<WCHAR>(digits[--n]);
      ++i;
      done = true;
      continue;
    }
    out[o++] = pattern[i];
  }
  out[o] = 0;
}

bool CreateListKey(LPCWSTR printerName, LPCWSTR level1, LPCWSTR level2) {
  WCHAR path[kPrinterKeyPathUnits];
  return BuildPrinterKeyPath(path, printerName, level1, level2) && RegCreateKeyPath(RegUserRoot(), path);
}

// The keys a read walk opened, kept open until the walk ends (the values of
// a list entry stand under one key, read row by row), so that each is opened
// once rather than for every value. A read walk writes nothing.
class WalkKeys {
 public:
  WalkKeys() : outer_(current_) { current_ = this; }
  ~WalkKeys() {
    for (const auto& [path, key] : keys_) RegCloseKey(key);
    current_ = outer_;
  }
  WalkKeys(const WalkKeys&) = delete;
  WalkKeys& operator=(const WalkKeys&) = delete;

  // The open key at path, or null when it cannot be opened.
  HKEY Open(LPCWSTR path) {
    const auto found = keys_.find(path);
    if (found != keys_.end()) return found->second;
    HKEY key = nullptr;
    if (RegOpenKeyExW(RegUserRoot(), path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
    keys_.emplace(path, key);
    return key;
  }
  // The walk's keys of this thread, or null outside a read walk.
  static WalkKeys* Current() { return current_; }

 private:
  static thread_local WalkKeys* current_;
  WalkKeys* outer_;
  std::map<std::u16string, HKEY> keys_;
};
// In the static TLS block (a pointer is small enough): a module unloaded with
// a dynamic TLS block leaves a stale range that the leak checker reads at exit.
__attribute__((tls_model("initial-exec"))) thread_local WalkKeys* WalkKeys::current_ = nullptr;

// One stored value of the wanted type, at most `size` bytes; the byte count
// goes to *got. The key is opened for this read only, or kept by the read walk.
bool ReadStored(LPCWSTR keyPath, LPCWSTR name, DWORD type, uint8_t* buf, DWORD size, DWORD* got) {
  WalkKeys* walk = WalkKeys::Current();
  HKEY key = nullptr;
  if (walk) key = walk->Open(keyPath);
  else if (RegOpenKeyExW(RegUserRoot(), keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) key = nullptr;
  if (!key) return false;
  DWORD stored = REG_NONE;
  DWORD cb = size;
  LONG rc = RegQueryValueExW(key, name, nullptr, &stored, buf, &cb);
  if (!walk) RegCloseKey(key);
  if (rc != ERROR_SUCCESS || stored != type) return false;
  *got = cb;
  return true;
}

bool IsNumber(uint16_t type) { return FieldTypeWidth(type) != 0; }

// The capacity of the rows a count item counts: the smallest repeat range
// among them.
int CountCapacity(const SchemaSlice* s, uint16_t countItem) {
  int cap = -1;
  for (uint16_t r = 0; r < s->count; ++r) {
    const RegSchemaDef& d = s->rows[r].def;
    if (d.countItem != countItem) continue;
    int range = static_cast<int>(d.last) - static_cast<int>(d.first) + 1;
    if (cap < 0 || range < cap) cap = range;
  }
  return cap;
}

// After a count was read: a value outside 0..capacity is put back inside, so
// nothing that uses the list later steps past its blocks.
void BoundCount(const RegSchemaRt& row, const SchemaSlice* s, const RegWalkPos* pos, ListGroup* g) {
  int cap = CountCapacity(s, row.def.itemId);
  if (cap < 0) return;
  int32_t value = 0;
  uint32_t cell = sizeof value;
  uint8_t* field = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  if (ListGetValue(row.def.itemId, row.def.listId, &value, &cell, FT_U32A, pos, &field, &size, &type, g) != 0 ||
      !field)
    return;
  if (value >= 0 && value <= cap) return;
  uint32_t bounded = value < 0 ? 0u : static_cast<uint32_t>(cap);
  size_t width = FieldTypeWidth(type);
  if (width == 0 || size < width) return;
  if (width == 1) field[0] = static_cast<uint8_t>(bounded);
  else if (width == 2) ImgPutU16(field, 0, static_cast<uint16_t>(bounded));
  else ImgPutU32(field, 0, bounded);
}

}  // namespace

int RegListFindLevels(uint16_t item, RegWalkPos* pos, ListGroup* /*group*/, const SchemaSlice* slice) {
  if (!pos) return 0;
  *pos = RegWalkPos{};
  if (!slice || !slice->rows) return 0;
  int r = FindRow(slice, item);
  if (r < 0) return 0;
  const RegSchemaDef& d = slice->rows[r].def;
  if (Named(d.level1)) {
    pos->depth = 1;
    pos->row1 = static_cast<uint16_t>(r);
    return 1;
  }
  int depth = Named(d.level2) ? 2 : Named(d.level3) ? 3 : 0;
  if (depth == 0) return 0;
  int row1 = NearestNamed(slice, r, 1);
  int row2 = depth == 2 ? r : NearestNamed(slice, r, 2);
  if (row1 < 0 || row2 < 0) return 0;
  pos->depth = static_cast<uint16_t>(depth);
  pos->row1 = static_cast<uint16_t>(row1);
  pos->row2 = static_cast<uint16_t>(row2);
  if (depth == 3) pos->row3 = static_cast<uint16_t>(r);
  return 1;
}

int RegListRepeatEnd(uint16_t item, uint16_t countItem, const RegWalkPos* pos, ListGroup* group,
                     const SchemaSlice* slice) {
  if (!slice || !slice->rows || !pos) return 0;
  int r = FindRow(slice, item);
  if (r < 0) return 0;
  const RegSchemaDef& d = slice->rows[r].def;
  int32_t count = 0;
  uint32_t cell = sizeof count;
  if (ListGetValue(countItem, d.listId, &count, &cell, FT_U32A, pos, nullptr, nullptr, nullptr, group) != 0) return 0;
  if (count < 1) return static_cast<int>(d.first) - 1;
  // Counted rows start at 0; a count beyond the rows stops at the last one.
  int end = count - 1;
  return end > d.last ? d.last : end;
}

int RegListValueIo(uint16_t /*item*/, LPCWSTR keyPath, LPCWSTR valueName, uint8_t* field, uint16_t type,
                   uint32_t size, int mode) {
  if (!keyPath || !valueName || !field) return 0;
  size_t width = FieldTypeWidth(type);
  if (IsNumber(type) && size < width) return 0;
  HKEY root = RegUserRoot();

  if (mode == REGWALK_READ) {
    if (IsNumber(type)) {
      uint8_t dword[4] = {};
      DWORD got = 0;
      if (!ReadStored(keyPath, valueName, REG_DWORD, dword, sizeof dword, &got)) return 0;
      std::memcpy(field, dword, width);  // the low byte, the low 16 bits or the DWORD
      return 1;
    }
    if (type == FT_BLOCK) {
      std::vector<uint8_t> buf(size);
      DWORD got = 0;
      if (!ReadStored(keyPath, valueName, REG_BINARY, buf.data(), size, &got) || got != size) return 0;
      std::memcpy(field, buf.data(), size);
      return 1;
    }
    if (type == FT_TEXT) {
      size_t units = size / 2;
      if (units == 0) return 0;
      std::vector<uint8_t> buf(units * 2, 0);
      DWORD got = 0;
      if (!ReadStored(keyPath, valueName, REG_SZ, buf.data(), static_cast<DWORD>(units * 2), &got)) return 0;
      // Keep the text terminated inside the field; clear what follows it.
      size_t n = 0;
      while (n < units - 1 && n < got / 2 && ImgGetU16(buf.data(), 2 * n) != 0) ++n;
      std::memset(field, 0, size);
      std::memcpy(field, buf.data(), n * 2);
      return 1;
    }
    return 0;
  }
  if (mode != REGWALK_WRITE && mode != REGWALK_WRITE_DEFAULTS) return 0;

  if (IsNumber(type)) {
    uint32_t v = 0;
    switch (type) {
      case FT_U8: v = field[0]; break;
      case FT_U16: v = ImgGetU16(field, 0); break;
      case FT_I16: v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(ImgGetU16(field, 0)))); break;
      default: v = ImgGetU32(field, 0); break;
    }
    uint8_t dword[4];
    ImgPutU32(dword, 0, v);
    return RegWriteValue(root, keyPath, REG_DWORD, valueName, dword, sizeof dword) ? 1 : 0;
  }
  if (type == FT_BLOCK) return RegWriteValue(root, keyPath, REG_BINARY, valueName, field, size) ? 1 : 0;
  if (type == FT_TEXT) {
    size_t units = size / 2;
    if (units == 0) return 0;
    // The text and its terminator; a field filled to the end is cut by one unit.
    size_t n = 0;
    while (n < units - 1 && ImgGetU16(field, 2 * n) != 0) ++n;
    std::vector<uint8_t> buf((n + 1) * 2, 0);
    std::memcpy(buf.data(), field, n * 2);
    return RegWriteValue(root, keyPath, REG_SZ, valueName, buf.data(), static_cast<DWORD>(buf.size())) ? 1 : 0;
  }
  return 0;
}

int RegListItemIo(uint16_t item, LPCWSTR keyPath, LPCWSTR valueName, const RegWalkPos* pos, ListGroup* group,
                  const SchemaSlice* slice, int mode) {
  if (!slice || !slice->rows) return 0;
  int r = FindRow(slice, item);
  if (r < 0) return 0;
  uint8_t* field = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  if (!ListGetField(item, slice->rows[r].def.listId, pos, &field, &size, &type, group) || !field) return 0;
  return RegListValueIo(item, keyPath, valueName, field, type, size, mode);
}

namespace {

// The repeat range of a row: fixed, or up to its count at the position.
void RepeatRange(const RegSchemaRt& row, const RegWalkPos* pos, ListGroup* g, const SchemaSlice* s, int* first,
                 int* last) {
  *first = row.def.first;
  *last = row.def.countItem ? RegListRepeatEnd(row.def.itemId, row.def.countItem, pos, g, s) : row.def.last;
  if (*last > row.def.last) *last = row.def.last;
}

// One named place of a row: a key row makes the key printer\sub1\name (or
// printer\name) in the write modes; a value row moves the value `name` of
// printer\sub1\sub2, and a count read is kept within its rows. False when a
// write mode did not write it (a read passes over what is missing).
bool VisitNamed(const RegSchemaRt& row, LPCWSTR printerName, LPCWSTR sub1, LPCWSTR sub2, LPCWSTR name,
                const RegWalkPos* pos, ListGroup* g, const SchemaSlice* s, int mode) {
  if (row.def.kind == kSchemaKeyRow)
    return mode == REGWALK_READ || CreateListKey(printerName, sub1 ? sub1 : name, sub1 ? name : nullptr);
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, printerName, sub1, sub2)) return mode == REGWALK_READ;
  const bool moved = RegListItemIo(row.def.itemId, path, name, pos, g, s, mode) != 0;
  if (mode == REGWALK_READ && row.countParent) BoundCount(row, s, pos, g);
  return moved || mode == REGWALK_READ;
}

// Every named place of a row; false when a write mode did not write one.
bool WalkRow(const RegSchemaRt& row, ListGroup* g, const SchemaSlice* s, LPCWSTR printerName, int mode) {
  RegWalkPos pos{};
  if (!RegListFindLevels(row.def.itemId, &pos, g, s)) return true;
  if (row.def.kind == kSchemaKeyRow && mode == REGWALK_READ) return true;  // key rows carry no value
  const WCHAR* level1 = s->rows[pos.row1].def.level1;
  if (pos.depth == 1) return VisitNamed(row, printerName, nullptr, nullptr, level1, &pos, g, s, mode);
  bool done = true;
  const RegSchemaRt& row2 = s->rows[pos.row2];
  int first2 = 0, last2 = 0;
  RepeatRange(row2, &pos, g, s, &first2, &last2);
  for (int i2 = first2; i2 <= last2; ++i2) {
    WCHAR name2[kNameUnits];
    FormatName(row2.def.level2, i2, name2);
    pos.i2 = static_cast<uint16_t>(i2);
    if (pos.depth == 2) {
      done = VisitNamed(row, printerName, level1, nullptr, name2, &pos, g, s, mode) && done;
      continue;
    }
    int first3 = 0, last3 = 0;
    pos.i3 = 0;
    RepeatRange(row, &pos, g, s, &first3, &last3);
    for (int i3 = first3; i3 <= last3; ++i3) {
      WCHAR name3[kNameUnits];
      FormatName(row.def.level3, i3, name3);
      pos.i3 = static_cast<uint16_t>(i3);
      done = VisitNamed(row, printerName, level1, name2, name3, &pos, g, s, mode) && done;
    }
  }
  return done;
}

}  // namespace

int RegListWalk(ListGroup* group, const SchemaSlice* slice, uint16_t listFilter, LPCWSTR printerName, int mode) {
  if (!group || !slice || !slice->rows || !printerName || mode < REGWALK_READ || mode > REGWALK_WRITE_DEFAULTS)
    return 0;
  int passes = mode == REGWALK_READ ? 2 : 1;
  // The keys a read opens stay open until the walk ends (no write asks for them).
  WalkKeys keep;
  bool done = true;
  for (int pass = 0; pass < passes; ++pass) {
    for (uint16_t r = 0; r < slice->count; ++r) {
      const RegSchemaRt& row = slice->rows[r];
      uint16_t list = row.def.listId;
      if (listFilter && list != listFilter) continue;
      // The user papers are printer data, not registry values.
      if (list == LIST_UDPAPER || !IsListEnabled(list)) continue;
      // Reading takes every count before the rows it counts.
      if (mode == REGWALK_READ && (pass == 0) != (row.countParent != 0)) continue;
      done = WalkRow(row, group, slice, printerName, mode) && done;
    }
  }
  return done ? 1 : 0;
}
