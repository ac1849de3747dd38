// Registry index of the settings library: key paths and the primitive reads
// and writes of the count, the display order, the file records, the driver
// identity and the free texts.
#include "ui/storage/usetreg.h"

#include <initializer_list>
#include <vector>

#include "settings/devmode_default.h"
#include "settings/oswrap.h"
#include "settings/uicontext.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

// The profile key ends in this name and the index key is its subkey kIndexName, so the driver
// identity and the free texts lie one level above the count, the order and the file records.
constexpr const WCHAR* kProfileName = u"ZD_UIPROFILE";
constexpr const WCHAR* kIndexName = u"Locate Info";
constexpr int kNameCellUnits = static_cast<int>(kPrinterNameBlockSize / sizeof(WCHAR));

// Appends the parts to an empty buffer of `units`; false (and an empty buffer)
// when they do not fit.
bool Join(LPWSTR buf, int units, std::initializer_list<LPCWSTR> parts) {
  // One unit is kept back for the terminator: with units 4, "abc" fits, and a fourth character
  // fails because n + 1 is then 4.
  int n = 0;
  for (LPCWSTR p : parts) {
    for (; *p; ++p) {
      if (n + 1 >= units) {
        // A cut path could name some other key, so an overflow leaves the buffer empty, which
        // SubPath then refuses.
        buf[0] = 0;
        return false;
      }
      buf[n++] = *p;
    }
  }
  buf[n] = 0;
  return true;
}

// Key paths the location rule picks for reads.
LPCWSTR ReadIndexKey(const UsetLibrary* lib) { return lib->oldLocation ? lib->formerIndexKey : lib->indexKey; }
// Only reads follow oldLocation. The write functions below go to indexKey and profileKey whatever
// the flag says, so while it is set a value just written is not what these readers return.
LPCWSTR ReadProfileKey(const UsetLibrary* lib) { return lib->oldLocation ? lib->formerProfileKey : lib->profileKey; }

// path + "\" + sub (sub may be null) into buf of kUsetKeyPathUnits.
bool SubPath(LPWSTR buf, LPCWSTR path, LPCWSTR sub) {
  if (!path[0]) return false;  // no library paths: never touch the root key
  return sub ? Join(buf, kUsetKeyPathUnits, {path, u"\\", sub}) : Join(buf, kUsetKeyPathUnits, {path});
}

// Null for an empty path, a missing key or a refused access alike; callers treat them all as "not
// there". The caller closes the key.
HKEY OpenRead(const UsetLibrary* lib, LPCWSTR path, LPCWSTR sub) {
  WCHAR full[kUsetKeyPathUnits];
  HKEY key = nullptr;
  if (!SubPath(full, path, sub)) return nullptr;
  // Inside an open batch the key is opened through the batch's transaction, because a plain open
  // would not see changes the batch has made but not yet committed.
  const HANDLE batch = RegWriteBatch::Current();
  const LONG rc = batch ? OsRegOpenKeyTransacted(lib->ctx, RegUserRoot(), full, KEY_READ, &key, batch)
                        : OsRegOpenKeyEx(lib->ctx, RegUserRoot(), full, 0, KEY_READ, &key);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

// Creates the key with any missing levels above it. The handle has write access only, so a
// function that must also look at values opens the key with OpenRead first. The caller closes it.
HKEY CreateWrite(const UsetLibrary* lib, LPCWSTR path, LPCWSTR sub) {
  WCHAR full[kUsetKeyPathUnits];
  HKEY key = nullptr;
  if (!SubPath(full, path, sub)) return nullptr;
  const HANDLE batch = RegWriteBatch::Current();
  const LONG rc = batch ? OsRegCreateKeyTransacted(lib->ctx, RegUserRoot(), full, KEY_WRITE, &key, batch)
                        : OsRegCreateKeyEx(lib->ctx, RegUserRoot(), full, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                           nullptr);
  if (rc != ERROR_SUCCESS) {
    // Registry functions return their error instead of setting the last error, so it is stored
    // here for callers that report why a write failed.
    SetLastError(static_cast<DWORD>(rc));
    return nullptr;
  }
  return key;
}

// Deletes a key at a full path below HKEY_CURRENT_USER (in the open batch, when there is one).
LONG DeleteKey(const UsetLibrary* lib, LPCWSTR path) {
  const HANDLE batch = RegWriteBatch::Current();
  return batch ? OsRegDeleteKeyTransacted(lib->ctx, RegUserRoot(), path, batch)
               : OsRegDeleteKey(lib->ctx, RegUserRoot(), path);
}

// A REG_DWORD of exactly four bytes; anything else counts as missing.
bool QueryDword(const UsetLibrary* lib, HKEY key, LPCWSTR name, DWORD* out) {
  DWORD type = 0, value = 0, size = sizeof value;
  // The buffer has room for four bytes, so a longer value fails in the query itself, while a
  // shorter one succeeds and is caught by the size test. Out is written only after both tests.
  if (OsRegQueryValueEx(lib->ctx, key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return false;
  *out = value;
  return true;
}

// A REG_SZ of at most units - 1 characters, terminated in out; a longer or
// other value counts as missing and leaves out alone.
bool QueryText(const UsetLibrary* lib, HKEY key, LPCWSTR name, LPWSTR out, int units) {
  if (units <= 0) return false;
  // The value goes to a buffer of its own first, so that a default the caller has put in out
  // survives a failed read.
  std::vector<WCHAR> tmp(static_cast<size_t>(units));
  DWORD type = 0, size = static_cast<DWORD>(units) * sizeof(WCHAR);
  if (OsRegQueryValueEx(lib->ctx, key, name, nullptr, &type, reinterpret_cast<LPBYTE>(tmp.data()), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  // A REG_SZ may be stored without its final zero, so the end is searched only within the units
  // that were really read.
  int stored = static_cast<int>(size / sizeof(WCHAR));
  int len = 0;
  while (len < stored && tmp[len]) ++len;
  // With units 4, an unterminated "abcd" fills the 8 bytes and gives len 4, which is refused; an
  // unterminated "abc" gives len 3 and is accepted.
  if (len >= units) return false;  // no room for the terminator: too long
  tmp[len] = 0;
  CopyText16(out, units, tmp.data());
  return true;
}

// A REG_DWORD value with its state: of another type or size it is damaged.
int DwordState(const UsetLibrary* lib, HKEY key, LPCWSTR name, DWORD* out) {
  DWORD type = 0, size = 0;
  // Asking for type and size without data tells an absent value from one that is there but
  // unusable. Any error of this first query counts as missing.
  if (OsRegQueryValueEx(lib->ctx, key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return USETREG_MISSING;
  return QueryDword(lib, key, name, out) ? USETREG_OK : USETREG_DAMAGED;
}

// Whether the units hold a lone surrogate.
bool LoneSurrogate(const std::vector<WCHAR>& text, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    const WCHAR c = text[i];
    // A high unit directly followed by a low one is a pair and both are skipped: D83D DE00 passes,
    // while DE00 D83D is caught at its first unit. A high unit at the very end has no partner and
    // counts as lone.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  }
  return false;
}

// A REG_SZ value with its state: damaged when it is no whole text of at most
// units - 1 characters (another type, an odd number of bytes, a lone
// surrogate, anything but zeros after its end). Out is set only when OK.
int TextState(const UsetLibrary* lib, HKEY key, LPCWSTR name, LPWSTR out, int units) {
  DWORD type = 0, size = 0;
  if (OsRegQueryValueEx(lib->ctx, key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return USETREG_MISSING;
  constexpr DWORD kMostBytes = 64 * 1024;  // far beyond any field; not read
  if (type != REG_SZ || size % sizeof(WCHAR) != 0 || size > kMostBytes) return USETREG_DAMAGED;
  // The extra zero unit terminates a text stored without its final zero and keeps the buffer from
  // being empty when the value has no bytes.
  std::vector<WCHAR> tmp(size / sizeof(WCHAR) + 1, 0);
  // The size still holds the first query's result, so a value that has grown in between fails
  // here. It was present a moment ago, hence damaged and not missing.
  if (OsRegQueryValueEx(lib->ctx, key, name, nullptr, &type, reinterpret_cast<LPBYTE>(tmp.data()), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ || size % sizeof(WCHAR) != 0)
    return USETREG_DAMAGED;
  const size_t stored = size / sizeof(WCHAR);
  size_t len = 0;
  while (len < stored && tmp[len]) ++len;
  // Stored units "ab", 0, "c" give len 2 and a non-zero unit at 3, so the value is damaged;
  // QueryText would take the same value as "ab".
  for (size_t i = len; i < stored; ++i)
    if (tmp[i]) return USETREG_DAMAGED;
  if (len >= static_cast<size_t>(units) || LoneSurrogate(tmp, len)) return USETREG_DAMAGED;
  CopyText16(out, units, tmp.data());
  return USETREG_OK;
}

bool SetDword(const UsetLibrary* lib, HKEY key, LPCWSTR name, DWORD value) {
  return OsRegSetValueEx(lib->ctx, key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

bool SetText(const UsetLibrary* lib, HKEY key, LPCWSTR name, LPCWSTR text) {
  // The size is in bytes and includes the final zero: "ab" is stored as 6 bytes.
  DWORD bytes = static_cast<DWORD>(lstrlenW(text) + 1) * sizeof(WCHAR);
  return OsRegSetValueEx(lib->ctx, key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kUsetLibMaxEntries; }

// "File Info NN" of a slot.
void FileInfoName(LPWSTR buf, int slot) { wsprintfW(buf, u"File Info %02d", slot); }

// Looks at no more than the given number of units and needs the terminator among them: with units
// 4, "abc" fits and "abcd" does not.
bool Fits(LPCWSTR text, int units) {
  for (int n = 0; n < units; ++n)
    if (!text[n]) return true;
  return false;
}

// A printer name without the leading pair of backslashes of a network name.
LPCWSTR KeyName(LPCWSTR name) { return name[0] == u'\\' && name[1] == u'\\' ? name + 2 : name; }

}  // namespace

// Out keeps the leading backslashes of a network name; they are dropped only when a key path is
// built. Without a settings object, or without any name, the result is false.
bool UsetRegPrinterName(const UsetLibrary* lib, LPWSTR out, int units) {
  out[0] = 0;
  const UiContext* s = lib ? lib->settings : nullptr;
  if (!s) return false;
  // Asked of the printer, since the settings object's cell holds only the
  // name's first 31 bytes; the cell where the settings object has no printer.
  if (!s->printer || !GetPrinterNameByHandle(s->printer, out, static_cast<size_t>(units)) || !out[0]) {
    if (!s->printerName) return false;
    CopyText16(out, units, s->printerName, kNameCellUnits);
  }
  // A name that consists of the two backslashes alone leaves nothing to name a key with.
  return KeyName(out)[0] != 0;
}

// Gives both paths or neither. A network name keeps its inner backslash, which the registry takes
// as a level: "\\srv\laser" leads to srv\laser\ZD_UIPROFILE below the product's key.
bool UsetRegPrinterKeyPaths(LPCWSTR printerName, LPWSTR profile, LPWSTR index) {
  profile[0] = index[0] = 0;
  if (!printerName || !KeyName(printerName)[0]) return false;
  WCHAR product[kPrinterKeyPathUnits];
  BuildProductKeyPath(product);
  // No separator is put between the product path and the printer name, so the product path has to
  // bring its own. The index path is built from the finished profile path, so the order of the two
  // joins matters.
  if (Join(profile, kUsetKeyPathUnits, {product, KeyName(printerName), u"\\", kProfileName}) &&
      Join(index, kUsetKeyPathUnits, {profile, u"\\", kIndexName}))
    return true;
  // The profile path may already be complete when the index path does not fit; it is cleared too,
  // so that no caller works with half a pair.
  profile[0] = index[0] = 0;
  return false;
}

bool UsetRegCutNameKeyPaths(LPCWSTR printerName, LPWSTR profile, LPWSTR index) {
  WCHAR cut[kFittedNameUnits];
  // Cleared before the name is looked at, so a null name or one that cannot be fitted leaves empty
  // paths and not those of an earlier call.
  profile[0] = index[0] = 0;
  return printerName && FitPrinterName(printerName, cut) > 0 && UsetRegPrinterKeyPaths(cut, profile, index);
}

// The former paths contain no printer name and are built first, so they are set even when the
// result is 0. In that case the printer's own paths stay empty and SubPath refuses every write.
int UsetRegBuildKeyPaths(UsetLibrary* lib) {
  if (!lib) return 0;
  lib->profileKey[0] = lib->indexKey[0] = 0;
  Join(lib->formerProfileKey, kUsetKeyPathUnits,
       {u"Software\\Varden\\", GetPdlName(), u"\\Varden ZD-735\\Varden ZD-735 QUILM2\\", kProfileName});
  Join(lib->formerIndexKey, kUsetKeyPathUnits, {lib->formerProfileKey, u"\\", kIndexName});
  // The whole printer name (not cut like the list settings' key): printers
  // whose names begin alike keep libraries of their own. A printer name has
  // at most 220 characters, so the path always fits.
  WCHAR printer[kUsetKeyPathUnits];
  if (!UsetRegPrinterName(lib, printer, kUsetKeyPathUnits)) return 0;
  return UsetRegPrinterKeyPaths(printer, lib->profileKey, lib->indexKey) ? 1 : 0;
}

// A null name stands for the library's own printer. The name is stored whole, with the backslashes
// that the key path leaves out.
int UsetRegWriteOwner(UsetLibrary* lib, LPCWSTR printerName) {
  WCHAR printer[kUsetKeyPathUnits];
  if (!printerName && !UsetRegPrinterName(lib, printer, kUsetKeyPathUnits)) return 0;
  return UsetRegWriteValue(lib, kUsetOwnerValue, printerName ? printerName : printer);
}

// Follows the location rule, unlike UsetRegReadValue, which reads the printer's own profile key.
// Out is empty when the value is missing or does not fit.
void UsetRegReadOwner(UsetLibrary* lib, LPWSTR out, int units) {
  out[0] = 0;
  if (HKEY key = lib ? OpenRead(lib, ReadProfileKey(lib), nullptr) : nullptr) {
    QueryText(lib, key, kUsetOwnerValue, out, units);
    OsRegCloseKey(lib->ctx, key);
  }
}

// Damaged comes with a usable count in one case: a stored 30 is reported as damaged with the count
// cut to 25. A value of the wrong type or size is damaged with count 0.
int UsetRegCountState(UsetLibrary* lib, DWORD* count) {
  *count = 0;
  WCHAR path[kUsetKeyPathUnits];
  if (!lib || !SubPath(path, ReadIndexKey(lib), u"Count")) return USETREG_MISSING;
  HKEY key = OpenRead(lib, path, nullptr);
  if (!key) return USETREG_MISSING;
  int state = DwordState(lib, key, u"count", count);
  OsRegCloseKey(lib->ctx, key);
  // A count beyond the library's room still orders the positions it has.
  if (state == USETREG_OK && *count > kUsetLibMaxEntries) {
    *count = kUsetLibMaxEntries;
    return USETREG_DAMAGED;
  }
  if (state != USETREG_OK) *count = 0;
  return state;
}

// Slot 0 is both a valid slot and what *slot holds on failure, so only the returned state tells
// them apart.
int UsetRegTurnState(UsetLibrary* lib, int position, uint16_t* slot) {
  *slot = 0;
  WCHAR path[kUsetKeyPathUnits], value[16];
  if (!lib || !SubPath(path, ReadIndexKey(lib), u"Turn")) return USETREG_MISSING;
  HKEY key = OpenRead(lib, path, nullptr);
  if (!key) return USETREG_MISSING;
  DWORD stored = 0;
  wsprintfW(value, u"%d", position);
  int state = DwordState(lib, key, value, &stored);
  OsRegCloseKey(lib->ctx, key);
  // A stored value beyond the int range turns negative in the cast, 0xFFFFFFFF into -1, and is
  // refused like one that is too high.
  if (state == USETREG_OK && !ValidSlot(static_cast<int>(stored))) state = USETREG_DAMAGED;
  if (state == USETREG_OK) *slot = static_cast<uint16_t>(stored);
  return state;
}

// True means that the slot has a record, not that the record is good; *fault tells that. The
// buffers hold whatever could be read, even when another field is damaged.
bool UsetRegCheckFileInfo(UsetLibrary* lib, int slot, LPWSTR folder, LPWSTR name, LPWSTR extension, uint8_t* fault) {
  folder[0] = name[0] = 0;
  CopyText16(extension, kUsetExtentUnits, kUsetDefaultExtent);
  *fault = USETLEFT_NONE;
  if (!lib || !ValidSlot(slot)) return false;
  WCHAR sub[16];
  FileInfoName(sub, slot);
  HKEY key = OpenRead(lib, ReadIndexKey(lib), sub);
  if (!key) return false;
  const int n = TextState(lib, key, u"Name", name, kUsetNameUnits);
  const int p = TextState(lib, key, u"Path", folder, kUsetFolderUnits);
  const int e = TextState(lib, key, u"Extent", extension, kUsetExtentUnits);
  OsRegCloseKey(lib->ctx, key);
  // Only the first fault is reported, in the order name, path, extension. An empty name or path is
  // as bad as a missing one, but a missing extension is no fault, since the default set above
  // stays in place.
  if (n != USETREG_OK || !name[0]) *fault = USETLEFT_NAME;
  else if (p != USETREG_OK || !folder[0]) *fault = USETLEFT_PATH;
  else if (e == USETREG_DAMAGED) *fault = USETLEFT_EXTENT;
  return true;
}

// Returns the stored number as it is, without the limit that UsetRegCountState applies, so a
// caller must bound it before using it as a number of positions. Every failure reads as 0.
DWORD UsetRegReadCount(UsetLibrary* lib) {
  if (!lib) return 0;
  WCHAR path[kUsetKeyPathUnits];
  DWORD count = 0;
  if (!SubPath(path, ReadIndexKey(lib), u"Count")) return 0;
  HKEY key = OpenRead(lib, path, nullptr);
  if (!key) return 0;
  if (!QueryDword(lib, key, u"count", &count)) count = 0;
  OsRegCloseKey(lib->ctx, key);
  return count;
}

int UsetRegWriteCount(UsetLibrary* lib, DWORD count) {
  if (!lib) return 0;
  WCHAR path[kUsetKeyPathUnits];
  if (!SubPath(path, lib->indexKey, u"Count")) return 0;
  HKEY key = CreateWrite(lib, path, nullptr);
  if (!key) return 0;
  bool ok = SetDword(lib, key, u"count", count);
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

// Every failure reads as slot 0, which is also a real slot. UsetRegTurnState is the variant that
// tells a missing or damaged position from one that names slot 0.
uint16_t UsetRegReadTurn(UsetLibrary* lib, int position) {
  if (!lib) return 0;
  WCHAR path[kUsetKeyPathUnits], value[16];
  if (!SubPath(path, ReadIndexKey(lib), u"Turn")) return 0;
  HKEY key = OpenRead(lib, path, nullptr);
  if (!key) return 0;
  DWORD slot = 0;
  wsprintfW(value, u"%d", position);
  if (!QueryDword(lib, key, value, &slot) || !ValidSlot(static_cast<int>(slot))) slot = 0;
  OsRegCloseKey(lib->ctx, key);
  return static_cast<uint16_t>(slot);
}

int UsetRegWriteTurn(UsetLibrary* lib, int position, uint16_t slot) {
  if (!lib) return 0;
  WCHAR path[kUsetKeyPathUnits], value[16];
  if (!SubPath(path, lib->indexKey, u"Turn")) return 0;
  HKEY key = CreateWrite(lib, path, nullptr);
  if (!key) return 0;
  wsprintfW(value, u"%d", position);
  bool ok = SetDword(lib, key, value, slot);
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

// Removes the order values from position count upward: with count 3, "0" to "2" stay and those
// from "3" on go. Values beyond the count would otherwise outlive the entries they pointed to.
int UsetRegTrimTurn(UsetLibrary* lib, DWORD count) {
  if (!lib) return 0;
  WCHAR path[kUsetKeyPathUnits], value[16];
  if (!SubPath(path, lib->indexKey, u"Turn")) return 0;
  HKEY key = OpenRead(lib, path, nullptr);
  // Without the key there is nothing to trim, which counts as success.
  if (!key) return 1;
  // Only what is there is deleted: a library opened for reading writes nothing more.
  bool stale[kUsetLibMaxEntries] = {}, any = false;
  for (int position = static_cast<int>(count); position < kUsetLibMaxEntries; ++position) {
    DWORD slot = 0;
    wsprintfW(value, u"%d", position);
    stale[position] = QueryDword(lib, key, value, &slot);
    any |= stale[position];
  }
  OsRegCloseKey(lib->ctx, key);
  // An empty library needs no order at all, so the whole key goes. The read handle is closed
  // before this.
  if (count == 0) return DeleteKey(lib, path) == ERROR_SUCCESS ? 1 : 0;
  if (!any) return 1;
  key = CreateWrite(lib, path, nullptr);
  if (!key) return 0;
  bool ok = true;
  for (int position = static_cast<int>(count); position < kUsetLibMaxEntries; ++position) {
    wsprintfW(value, u"%d", position);
    // A value that cannot be deleted does not stop the loop; the rest are still removed and the
    // result is 0.
    if (stale[position]) ok &= OsRegDeleteValue(lib->ctx, key, value) == ERROR_SUCCESS;
  }
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

// Deletes the order and the file records but leaves the count and the identity. The result is 1
// even when a deletion failed, so it does not prove that the index is gone.
int UsetRegDeleteIndex(UsetLibrary* lib) {
  if (!lib) return 1;
  WCHAR path[kUsetKeyPathUnits];
  if (SubPath(path, lib->indexKey, u"Turn")) {
    // The key is opened only to learn whether it exists and closed again before it is deleted.
    if (HKEY key = OpenRead(lib, path, nullptr)) {
      OsRegCloseKey(lib->ctx, key);
      DeleteKey(lib, path);
    }
  }
  // The former keys are shared by every printer: nothing is deleted there.
  LPCWSTR index = lib->indexKey;
  for (int slot = 0; slot < kUsetLibMaxEntries; ++slot) {
    WCHAR sub[16];
    FileInfoName(sub, slot);
    if (!SubPath(path, index, sub)) break;
    HKEY key = OpenRead(lib, path, nullptr);
    // The first slot without a record ends the loop, so the records are taken to be numbered from
    // 0 without gaps.
    if (!key) break;
    OsRegCloseKey(lib->ctx, key);
    if (DeleteKey(lib, path) != ERROR_SUCCESS) break;
  }
  return 1;
}

int UsetRegDeleteFileInfo(UsetLibrary* lib, int slot) {
  if (!lib || !ValidSlot(slot)) return 0;
  WCHAR sub[16], path[kUsetKeyPathUnits];
  FileInfoName(sub, slot);
  if (!SubPath(path, lib->indexKey, sub)) return 0;
  HKEY key = OpenRead(lib, path, nullptr);
  // A record that is already absent counts as deleted; 0 is left for a bad slot, an empty path or
  // a failed deletion.
  if (!key) return 1;
  OsRegCloseKey(lib->ctx, key);
  return DeleteKey(lib, path) == ERROR_SUCCESS ? 1 : 0;
}

// Empties the folder but keeps the slot's other values. UsetRegCheckFileInfo then reports the
// record with USETLEFT_PATH.
int UsetRegClearPath(UsetLibrary* lib, int slot) {
  if (!lib || !ValidSlot(slot)) return 0;
  WCHAR sub[16];
  FileInfoName(sub, slot);
  // The former keys are shared by every printer and stay as they are.
  if (lib->oldLocation) return 1;
  HKEY key = CreateWrite(lib, lib->indexKey, sub);
  if (!key) return 0;
  bool ok = SetText(lib, key, u"Path", u"");
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

int UsetRegWriteFileInfo(UsetLibrary* lib, int slot, LPCWSTR folder, LPCWSTR name, LPCWSTR extension,
                         DWORD fileType) {
  if (!lib || !ValidSlot(slot) || !folder || !name || !extension) return 0;
  // Checked before the key is created, so a text that is too long leaves no half-written record.
  // The limits are those of the readers, which would treat a longer text as missing.
  if (!Fits(folder, kUsetFolderUnits) || !Fits(name, kUsetNameUnits) || !Fits(extension, kUsetExtentUnits)) return 0;
  WCHAR sub[16];
  FileInfoName(sub, slot);
  HKEY key = CreateWrite(lib, lib->indexKey, sub);
  if (!key) return 0;
  // The first failing write ends the chain, and the values written before it stay unless an open
  // batch is undone.
  bool ok = SetText(lib, key, u"Name", name) && SetText(lib, key, u"Extent", extension) &&
            SetText(lib, key, u"Path", folder) && SetDword(lib, key, u"File Type", fileType);
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

// The result is 1 as soon as the slot's key opens, whatever its values are. A missing or overlong
// path or name is left empty and the extension falls back to the default, so callers have to test
// the texts themselves.
int UsetRegReadFileInfo(UsetLibrary* lib, int slot, LPWSTR folder, LPWSTR name, LPWSTR extension) {
  if (!folder || !name || !extension) return 0;
  folder[0] = name[0] = 0;
  CopyText16(extension, kUsetExtentUnits, kUsetDefaultExtent);
  if (!lib || !ValidSlot(slot)) return 0;
  WCHAR sub[16];
  FileInfoName(sub, slot);
  HKEY key = OpenRead(lib, ReadIndexKey(lib), sub);
  if (!key) return 0;
  QueryText(lib, key, u"Path", folder, kUsetFolderUnits);
  QueryText(lib, key, u"Name", name, kUsetNameUnits);
  QueryText(lib, key, u"Extent", extension, kUsetExtentUnits);
  OsRegCloseKey(lib->ctx, key);
  return 1;
}

// A missing type reads as 0, the same number as USETFILE_PLACEHOLDER. Only the low 16 bits are
// returned.
uint16_t UsetRegReadFileType(UsetLibrary* lib, int slot) {
  if (!lib || !ValidSlot(slot)) return 0;
  WCHAR sub[16];
  FileInfoName(sub, slot);
  HKEY key = OpenRead(lib, ReadIndexKey(lib), sub);
  if (!key) return 0;
  DWORD type = 0;
  if (!QueryDword(lib, key, u"File Type", &type)) type = 0;
  OsRegCloseKey(lib->ctx, key);
  return static_cast<uint16_t>(type);
}

// Each text buffer must hold kUsetIdentityUnits units. On a result of 0 the outputs may be partly
// filled and are no identity to compare with.
int UsetRegReadDriverInfo(UsetLibrary* lib, LPWSTR manufacturer, LPWSTR product, LPWSTR system, LPWSTR model,
                          LPWSTR version, DWORD* versionNumber, DWORD* layoutVersion) {
  LPWSTR texts[] = {manufacturer, product, system, model, version};
  static constexpr LPCWSTR kTextNames[] = {u"Manufacture", u"Product", u"System", u"Model", u"Version"};
  for (LPWSTR t : texts)
    if (!t) return 0;
  if (!versionNumber || !layoutVersion) return 0;
  for (LPWSTR t : texts) t[0] = 0;
  *versionNumber = *layoutVersion = 0;
  if (!lib) return 0;
  HKEY key = OpenRead(lib, ReadProfileKey(lib), nullptr);
  if (!key) return 0;
  bool ok = true;
  for (int i = 0; ok && i < 5; ++i) {
    // Reading stops at the first bad value. With "Model" missing, the three texts before it are
    // filled, model becomes "error", version stays empty and both numbers stay 0.
    if (!QueryText(lib, key, kTextNames[i], texts[i], kUsetIdentityUnits)) {
      CopyText16(texts[i], kUsetIdentityUnits, u"error");
      ok = false;
    }
  }
  DWORD* numbers[] = {versionNumber, layoutVersion};
  static constexpr LPCWSTR kNumberNames[] = {u"DrvVersion", u"UsetVersion"};
  // Reached with ok still true only when all five texts were read. An unreadable number becomes
  // 0xFFFFFFFF, which sets it apart from the 0 of a number that was not tried.
  for (int i = 0; ok && i < 2; ++i) {
    if (!QueryDword(lib, key, kNumberNames[i], numbers[i])) {
      *numbers[i] = 0xFFFFFFFFu;
      ok = false;
    }
  }
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

int UsetRegWriteDriverInfo(UsetLibrary* lib, LPCWSTR manufacturer, LPCWSTR product, LPCWSTR system, LPCWSTR model,
                           LPCWSTR version, DWORD versionNumber, DWORD layoutVersion) {
  if (!lib || !manufacturer || !product || !system || !model || !version) return 0;
  HKEY key = CreateWrite(lib, lib->profileKey, nullptr);
  if (!key) return 0;
  // Written in the order UsetRegReadDriverInfo reads. On a fresh key, a chain that breaks off
  // leaves a value missing, so a later read answers 0 instead of accepting part of an identity.
  bool ok = SetText(lib, key, u"Manufacture", manufacturer) && SetText(lib, key, u"Product", product) &&
            SetText(lib, key, u"System", system) && SetText(lib, key, u"Model", model) &&
            SetText(lib, key, u"Version", version) && SetDword(lib, key, u"DrvVersion", versionNumber) &&
            SetDword(lib, key, u"UsetVersion", layoutVersion);
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}

// Always reads the printer's own profile key, not the former one. The size is in bytes: 64 gives
// room for 31 characters and the final zero.
int UsetRegReadValue(UsetLibrary* lib, LPCWSTR valueName, LPWSTR buf, LPCWSTR def, DWORD bufBytes) {
  int units = static_cast<int>(bufBytes / sizeof(WCHAR));
  if (!buf || units <= 0) return 0;
  CopyText16(buf, units, def);
  if (!lib || !valueName) return 0;
  HKEY key = OpenRead(lib, lib->profileKey, nullptr);
  if (!key) return 0;
  // The outcome is not needed: when the value is missing or too long, buf still holds the default
  // copied above. The result 1 therefore says only that the key could be opened.
  QueryText(lib, key, valueName, buf, units);
  OsRegCloseKey(lib->ctx, key);
  return 1;
}

// An empty text is stored as an empty value and does not delete it, so a later read gives the
// empty text and not the default. The length is not limited here; a reader whose buffer is too
// small gets its default.
int UsetRegWriteValue(UsetLibrary* lib, LPCWSTR valueName, LPCWSTR text) {
  if (!lib || !valueName || !text) return 0;
  HKEY key = CreateWrite(lib, lib->profileKey, nullptr);
  if (!key) return 0;
  bool ok = SetText(lib, key, valueName, text);
  OsRegCloseKey(lib->ctx, key);
  return ok ? 1 : 0;
}
