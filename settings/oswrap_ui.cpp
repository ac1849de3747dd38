// The print system and machine calls only the user-interface module makes.
#include "settings/oswrap.h"

#include <cstring>
#include <string>

#include "settings/devmode_default.h"
#include "win/advapi32.h"
#include "win/ktmw32.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace {

// Builds the registry paths that hold a printer's settings, works on the keys and values there,
// and asks the spooler for printer data and the driver's directory. A printer name passes through
// FitPrinterName and PrinterKeyPart before it joins a path, so one printer leads to the same key
// wherever the path is built. RegReadValue, RegWriteValue, RegCreateKeyPath and RegDeleteSubkeys
// look at the thread's t_batch: while a RegWriteBatch has it set they work inside that
// transaction, otherwise they act at once. The Os calls towards the end hand their arguments on to
// Windows and leave t_batch alone.
constexpr WCHAR kBackslash = u'\\';

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The printer's part of the key: the fitted name without a leading "\\".
std::u16string PrinterKeyPart(LPCWSTR printerName) {
  // FitPrinterName may write up to kFittedNameUnits units, terminator included, so the buffer must
  // not be smaller. A null name leaves it empty and the result is the empty string.
  WCHAR fitted[kFittedNameUnits] = {};
  FitPrinterName(printerName, fitted);
  const WCHAR* p = fitted;
  // The prefix is dropped after fitting, so its two characters still count towards the byte limit.
  // "\\server\Laser" gives "server\Laser"; the inner backslash stays and adds a level to the key
  // path.
  if (p[0] == kBackslash && p[1] == kBackslash) p += 2;
  return std::u16string(p);
}

// The path ends in a backslash so that the printer's part can be appended directly.
std::u16string ProductKeyPath() {
  std::u16string s = u"Software\\VARDEN TRUSELO\\";
  s += GetPdlName();
  s += kBackslash;
  s += GetModelName();
  s += kBackslash;
  return s;
}

// All or nothing: a path cut short could name another key, so one that does not fit leaves the
// empty text. With cap 10, nine characters and the terminator just fit. buf must have room for at
// least one unit.
bool CopyOut(const std::u16string& s, LPWSTR buf, size_t cap) {
  if (s.size() + 1 > cap) {
    buf[0] = 0;
    return false;
  }
  std::memcpy(buf, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
  return true;
}

}  // namespace

// SetPrinterDataW returns its error code instead of leaving it in the last error, so the code is
// put there for a caller that sees only FALSE. Missing data or a size of 0 is refused before the
// spooler is asked, and the last error is then left as it was.
BOOL WritePrinterData(HANDLE printer, ULONG_PTR /*ctx*/, LPCWSTR name, const BYTE* data, DWORD size, DWORD type) {
  if (!name || !data || !size) return FALSE;
  const DWORD rc = SetPrinterDataW(printer, const_cast<LPWSTR>(name), type, const_cast<LPBYTE>(data), size);
  if (rc != ERROR_SUCCESS) SetLastError(rc);  // the caller may name the cause
  return rc == ERROR_SUCCESS;
}

// Finds out whether the right to write is there by writing: one value is read and stored back, and
// the return code of the store decides.
uint32_t CanWritePrinterData(HANDLE printer) {
  if (!printer) return 0;
  // The probe stores the value that names the spooler-side module as it
  // stands (missing or not a name, as the printer's set-up writes it): the
  // store writes nothing for a value that holds what it holds already, and
  // no value is ever left that was not there (as a probe value would be when
  // a full disk keeps its deletion from being stored).
  WCHAR value[kUserModeDriverValueBytes / sizeof(WCHAR) + 1] = {};
  DWORD type = 0, size = 0;
  // The read may fill kUserModeDriverValueBytes at most, one unit less than the array holds, so
  // the text stays terminated even when the stored data has no terminator.
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue), &type, reinterpret_cast<LPBYTE>(value),
                      kUserModeDriverValueBytes, &size) != ERROR_SUCCESS ||
      type != REG_SZ || size == 0) {
    // A value of another type has already been read into the buffer by now; its bytes must not
    // remain behind the name.
    for (WCHAR& c : value) c = 0;
    GetDriverFileName(value, kUserModeDriverValueBytes / sizeof(WCHAR), 5, 1);
    type = REG_SZ;
    // The whole fixed size is stored, zeros behind the name included, not just the length of the
    // text.
    size = kUserModeDriverValueBytes;
  }
  const DWORD rc =
      SetPrinterDataW(printer, const_cast<LPWSTR>(kUserModeDriverValue), type, reinterpret_cast<LPBYTE>(value), size);
  // A full disk takes no right away: what is then stored fails and says why.
  return rc == ERROR_SUCCESS || rc == ERROR_DISK_FULL ? 1 : 0;
}

HKEY RegUserRoot(void) { return HKEY_CURRENT_USER; }

// buf must hold kPrinterKeyPathUnits units. Nothing is returned, so a path that was too long shows
// only as an empty text.
void BuildProductKeyPath(LPWSTR buf) {
  if (buf) CopyOut(ProductKeyPath(), buf, kPrinterKeyPathUnits);
}

// Returns the length of the fitted name in bytes of UTF-16, so "Laser" gives 10, and 0 with an
// empty out on failure. out must hold kFittedNameUnits units.
int FitPrinterName(LPCWSTR printerName, LPWSTR out) {
  if (!out) return 0;
  out[0] = 0;
  if (!printerName) return 0;
  // Take whole characters while their ANSI bytes stay within 31, so a
  // double-byte character is never split.
  constexpr int kMaxBytes = kFittedNameUnits - 1;
  int units = 0;
  int bytes = 0;
  while (printerName[units]) {
    // A surrogate pair is measured and taken as one character. Looking one unit ahead stays inside
    // the string, because the current unit is not the terminator.
    int cu = IsHighSurrogate(printerName[units]) && IsLowSurrogate(printerName[units + 1]) ? 2 : 1;
    int cb = WideCharToMultiByte(CP_ACP, 0, printerName + units, cu, nullptr, 0, nullptr, nullptr);
    // A character that cannot be measured counts as one byte, so the total still grows and the
    // loop stays bounded.
    if (cb <= 0) cb = 1;
    // With double-byte characters, 15 of them take 30 bytes and a sixteenth would make 32, so 15
    // are kept and the last byte stays unused.
    if (bytes + cb > kMaxBytes) break;
    bytes += cb;
    units += cu;
  }
  if (units == 0) return 0;
  // Round trip through the code page, as the key name has always been made.
  char mb[kFittedNameUnits] = {};
  // The source length is passed explicitly, so no terminator is written; n is the count of text
  // bytes alone and goes to the way back as it is.
  int n = WideCharToMultiByte(CP_ACP, 0, printerName, units, mb, kMaxBytes, nullptr, nullptr);
  if (n <= 0) return 0;
  WCHAR back[kFittedNameUnits] = {};
  int m = MultiByteToWideChar(CP_ACP, 0, mb, n, back, kMaxBytes);
  if (m <= 0) return 0;
  std::memcpy(out, back, static_cast<size_t>(m) * sizeof(WCHAR));
  // m is at most kFittedNameUnits - 1, so the terminator still falls inside out.
  out[m] = 0;
  return 2 * m;
}

// Puts up to two subkeys below the printer's key; subkey2 counts only when subkey1 is given. A
// null or empty printer name does not fail here: the path then ends at the product key, which is
// why RegDeleteTree checks the name itself.
BOOL BuildPrinterKeyPath(LPWSTR buf, LPCWSTR printerName, LPCWSTR subkey1, LPCWSTR subkey2) {
  if (!buf) return FALSE;
  std::u16string s = ProductKeyPath() + PrinterKeyPart(printerName);
  if (subkey1) {
    s += kBackslash;
    s += subkey1;
    if (subkey2) {
      s += kBackslash;
      s += subkey2;
    }
  }
  return CopyOut(s, buf, kPrinterKeyPathUnits);
}

namespace {

// The transaction of the thread's outermost RegWriteBatch, or null. In the
// static TLS block, as the module's other thread-local pointer is.
__attribute__((tls_model("initial-exec"))) thread_local HANDLE t_batch = nullptr;

}  // namespace

// Inside a batch the key is opened through the transaction, so the read sees what the batch has
// written but not yet committed.
BOOL RegReadValue(HKEY root, LPCWSTR keyPath, DWORD type, LPCWSTR valueName, LPVOID buf, DWORD size) {
  if (!keyPath || !*keyPath || !buf) return FALSE;
  HKEY key = nullptr;
  const LONG opened = t_batch ? RegOpenKeyTransactedW(root, keyPath, 0, KEY_ALL_ACCESS, &key, t_batch, nullptr)
                              : RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key);
  if (opened != ERROR_SUCCESS) return FALSE;
  DWORD stored = REG_NONE;
  DWORD cb = size;
  LONG rc = RegQueryValueExW(key, valueName, nullptr, &stored, static_cast<LPBYTE>(buf), &cb);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return FALSE;
  // REG_NONE accepts whatever type is stored. On a mismatch buf has already been overwritten, so a
  // caller with a default must set it again after FALSE, as UpdateTempPlistId does.
  return type == REG_NONE || stored == type;
}

// Only the outermost batch of a thread owns a transaction. One constructed while t_batch is set
// joins that transaction and keeps INVALID_HANDLE_VALUE as its own.
RegWriteBatch::RegWriteBatch() : transaction_(INVALID_HANDLE_VALUE) {
  if (t_batch) {
    joined_ = true;
    return;
  }
  transaction_ = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (transaction_ != INVALID_HANDLE_VALUE) t_batch = transaction_;
}

// A joined batch never closes the handle, since it belongs to the outermost one. If it ends
// without Commit it rolls the shared transaction back, and the outermost Commit then fails.
RegWriteBatch::~RegWriteBatch() {
  if (joined_) {
    // A part left undone: nothing of the whole may be stored.
    if (!committed_ && t_batch) RollbackTransaction(t_batch);
    return;
  }
  if (transaction_ == INVALID_HANDLE_VALUE) return;
  // After Commit the pointer is already null; it is cleared here only when the batch ends
  // uncommitted, so that no later registry call uses the closed handle.
  if (t_batch == transaction_) t_batch = nullptr;
  CloseHandle(transaction_);  // rolls back what was not committed
}

// For a joined batch this only notes that its part is complete, which keeps its destructor from
// rolling back. Nothing is stored until the outermost batch commits, so true from a joined batch
// is no proof of storage.
bool RegWriteBatch::Commit() {
  committed_ = true;
  if (joined_) return true;  // the outermost batch commits
  if (transaction_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Cleared before the commit, so registry calls made afterwards go directly to the registry
  // whether or not the commit succeeds.
  t_batch = nullptr;
  return CommitTransaction(transaction_) != FALSE;
}

HANDLE RegWriteBatch::Current() { return t_batch; }

// Opens the key but does not create it, so the path must exist already, for example through
// RegCreateKeyPath in the same batch. size counts bytes.
BOOL RegWriteValue(HKEY root, LPCWSTR keyPath, DWORD type, LPCWSTR valueName, const void* data, DWORD size) {
  if (!keyPath || !*keyPath) return FALSE;
  HKEY key = nullptr;
  const LONG opened = t_batch ? RegOpenKeyTransactedW(root, keyPath, 0, KEY_ALL_ACCESS, &key, t_batch, nullptr)
                              : RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key);
  if (opened != ERROR_SUCCESS) return FALSE;
  LONG rc = RegSetValueExW(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// Missing keys along the path are created too, and a key that already exists counts as success.
BOOL RegCreateKeyPath(HKEY root, LPCWSTR keyPath) {
  if (!keyPath || !*keyPath) return FALSE;
  HKEY key = nullptr;
  const LONG rc = t_batch ? RegCreateKeyTransactedW(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                                    nullptr, &key, nullptr, t_batch, nullptr)
                          : RegCreateKeyExW(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr);
  if (rc != ERROR_SUCCESS) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

// Deletes the key itself as well as what lies below it. Within a batch the system removes the
// tree; without one the function calls itself for each subkey, because RegDeleteKeyW refuses a key
// that still has subkeys.
BOOL RegDeleteSubkeys(HKEY root, LPCWSTR keyPath) {
  if (!keyPath || !*keyPath) return FALSE;
  if (t_batch) {
    // In a batch the key and everything below it go as one change of it
    // (the registry as committed does not change meanwhile).
    HKEY key = nullptr;
    if (RegOpenKeyTransactedW(root, keyPath, 0, KEY_ALL_ACCESS, &key, t_batch, nullptr) != ERROR_SUCCESS) return FALSE;
    // With a null subkey this empties the key but leaves the key itself, so a second call by path
    // has to remove it.
    LONG rc = RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS) rc = RegDeleteKeyTransactedW(root, keyPath, 0, 0, t_batch, nullptr);
    return rc == ERROR_SUCCESS;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  std::u16string base(keyPath);
  WORD index = 0;
  for (;;) {
    WCHAR name[MAX_PATH + 1] = {};
    DWORD cch = MAX_PATH + 1;
    LONG rc = RegEnumKeyExW(key, index, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS or a failure
    // An empty name would make the child path lead back to this same key, and the recursion would
    // not end.
    if (!name[0]) {
      ++index;
      continue;
    }
    std::u16string child = base + kBackslash + name;
    // With subkeys A, B and C where only A cannot go: index 0 fails, index 1 removes B, and the
    // restart at 0 tries A again before C. Each restart follows a removal, so the loop comes to an
    // end.
    if (RegDeleteSubkeys(root, child.c_str()))
      index = 0;  // the remaining subkeys moved up
    else
      ++index;    // leave the one that would not go
  }
  // Fails when a subkey was left behind, so the result tells whether the whole tree is gone.
  BOOL ok = RegDeleteKeyW(root, keyPath) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// Guards RegDeleteSubkeys: keyPath must be the key of printerName or lie below it, otherwise
// nothing is deleted.
BOOL RegDeleteTree(HKEY root, LPCWSTR printerName, LPCWSTR keyPath) {
  if (!printerName || !*printerName || !keyPath || !*keyPath) return FALSE;
  // With an empty printer part the prefix would be the product key, and the test below would let
  // the keys of every printer of this model through.
  if (PrinterKeyPart(printerName).empty()) return FALSE;
  WCHAR printerKey[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(printerKey, printerName, nullptr, nullptr) || !printerKey[0]) return FALSE;
  // The path must be the printer's key itself or lie below it: "Printer 1"
  // must never reach "Printer 10".
  size_t n = static_cast<size_t>(lstrlenW(printerKey));
  // The comparison is exact, case included, so keyPath should be built with BuildPrinterKeyPath.
  // The length is checked first, so memcmp does not read past a shorter path.
  if (static_cast<size_t>(lstrlenW(keyPath)) < n || std::memcmp(keyPath, printerKey, n * sizeof(WCHAR)) != 0)
    return FALSE;
  if (keyPath[n] != 0 && keyPath[n] != kBackslash) return FALSE;
  return RegDeleteSubkeys(root, keyPath);
}

// Cuts the path of the driver's data file after its last backslash: "C:\drv\3\a.dat" gives
// "C:\drv\3\". The caller owns the returned block and releases it with GlobalFree; null means
// failure.
LPWSTR GetDriverDir(HANDLE printer) {
  constexpr DWORD kBlockBytes = 520;
  DWORD needed = 0;
  // This first call is meant to fail; it only tells how many bytes the structure and its strings
  // need.
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_2W)) return nullptr;
  auto* info = static_cast<BYTE*>(GlobalAlloc(GPTR, needed));
  if (!info) return nullptr;
  LPWSTR result = nullptr;
  DRIVER_INFO_2W di;
  if (GetPrinterDriverW(printer, nullptr, 2, info, needed, &needed)) {
    std::memcpy(&di, info, sizeof(di));
    const WCHAR* slash = nullptr;
    if (di.pDataFile)
      for (const WCHAR* p = di.pDataFile; *p; ++p)
        if (*p == kBackslash) slash = p;
    size_t units = slash ? static_cast<size_t>(slash - di.pDataFile) + 1 : 0;
    // Fewer than 260 units are accepted, so at least one zeroed unit of the 520-byte block remains
    // as the terminator.
    if (units > 0 && units < kBlockBytes / sizeof(WCHAR)) {
      result = static_cast<LPWSTR>(GlobalAlloc(GPTR, kBlockBytes));
      if (result) std::memcpy(result, di.pDataFile, units * sizeof(WCHAR));
    }
  }
  // The strings of di lie inside this block, so it may go only after the directory has been
  // copied.
  GlobalFree(info);
  return result;
}

// On success the caller owns the open key and must close it; disposition tells whether it was
// created or was there before.
BOOL CreateBookModeKey(LPCWSTR printerName, PHKEY key, LPDWORD disposition) {
  WCHAR path[kPrinterKeyPathUnits];
  if (!key || !BuildPrinterKeyPath(path, printerName, u"BookMode", nullptr)) return FALSE;
  return RegCreateKeyExW(RegUserRoot(), path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key,
                         disposition) == ERROR_SUCCESS;
}

// Keeps the last ten ids in a ring of values named "1" to "10", with "idx" naming the newest. With
// idx 3 and id 42, slot 3 is compared first; if it holds 42 the result is 0 and nothing changes.
// Otherwise slot 4 takes 42, idx becomes 4 and the result is 1. After slot 10 comes slot 1.
DWORD UpdateTempPlistId(LPCWSTR printerName, ULONG_PTR /*unused*/, DWORD id) {
  constexpr DWORD kFirstUse = 999;
  constexpr DWORD kSlots = 10;
  WCHAR tempDir[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, tempDir);
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, printerName, u"TempPlistID", nullptr)) return 0;

  DWORD current = kFirstUse;
  // A missing or mistyped index counts as first use, which zeroes all slots below and then fills
  // slot 1.
  if (!RegReadValue(RegUserRoot(), path, REG_DWORD, u"idx", &current, sizeof(current))) current = kFirstUse;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(RegUserRoot(), path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return 0;

  auto slotName = [](DWORD slot, WCHAR* out) { wnsprintfW(out, 8, u"%lu", static_cast<unsigned long>(slot)); };
  auto readSlot = [&](DWORD slot) -> DWORD {
    WCHAR name[8];
    slotName(slot, name);
    DWORD v = 0, type = 0, cb = sizeof(v);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&v), &cb) != ERROR_SUCCESS ||
        type != REG_DWORD)
      v = 0;
    return v;
  };
  auto writeDword = [&](LPCWSTR name, DWORD v) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
  };

  DWORD slot = 1;
  if (current == kFirstUse) {
    writeDword(u"idx", 0);
    for (DWORD s = 1; s <= kSlots; ++s) {
      WCHAR name[8];
      slotName(s, name);
      writeDword(name, 0);
    }
  } else {
    if (current >= 1 && current <= kSlots && (readSlot(current) & 0xFFFF) == id) {
      RegCloseKey(key);
      return 0;
    }
    slot = current >= 1 && current < kSlots ? current + 1 : 1;
  }

  DWORD old = readSlot(slot) & 0xFFFF;
  // The temporary file of the id about to be overwritten is deleted. The test for 0 matters: given
  // 0, GetTempFileNameW would create a new file, while for another number it only forms the name.
  if (old != 0) {
    WCHAR file[MAX_PATH] = {};
    if (GetTempFileNameW(tempDir, u"zpb", old, file)) DeleteFileW(file);
  }
  WCHAR name[8];
  slotName(slot, name);
  writeDword(u"idx", slot);
  writeDword(name, id);
  RegCloseKey(key);
  return 1;
}

BOOL OsWritePrivateProfileString(ULONG_PTR, LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  return WritePrivateProfileStringW(section, key, value, file);
}
DWORD OsGetPrivateProfileString(ULONG_PTR, LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buf, DWORD size,
                                LPCWSTR file) {
  return GetPrivateProfileStringW(section, key, def, buf, size, file);
}
UINT OsGetPrivateProfileInt(ULONG_PTR, LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file) {
  // Only the low 16 bits are returned, so a default of -1 comes back as 65535.
  return GetPrivateProfileIntW(section, key, def, file) & 0xFFFFu;
}
BOOL OsCopyFile(ULONG_PTR, LPCWSTR source, LPCWSTR target, BOOL failIfExists) {
  return CopyFileW(source, target, failIfExists);
}
HANDLE OsCreateFile(ULONG_PTR, LPCWSTR name, DWORD access, DWORD disposition, DWORD flagsAndAttributes,
                    HANDLE hTemplate) {
  // A share mode of 0 means nobody else can open the file until the handle is closed, and the call
  // fails while someone else has it open.
  return CreateFileW(name, access, 0, nullptr, disposition, flagsAndAttributes, hTemplate);
}
BOOL OsDeleteFile(ULONG_PTR, LPCWSTR name) { return DeleteFileW(name); }
DWORD OsGetFileAttributes(ULONG_PTR, LPCWSTR name) { return GetFileAttributesW(name); }
BOOL OsReadFile(ULONG_PTR, HANDLE file, LPVOID buf, DWORD count, LPDWORD read) {
  return ReadFile(file, buf, count, read, nullptr);
}
BOOL OsCloseHandle(ULONG_PTR, HANDLE handle) { return CloseHandle(handle); }
LONG OsRegCreateKeyEx(ULONG_PTR, HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR className, DWORD options,
                      REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  return RegCreateKeyExW(key, subkey, reserved, className, options, access, security, result, disposition);
}
LONG OsRegOpenKeyEx(ULONG_PTR, HKEY key, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY result) {
  return RegOpenKeyExW(key, subkey, options, access, result);
}
LONG OsRegCloseKey(ULONG_PTR, HKEY key) { return RegCloseKey(key); }
LONG OsRegDeleteKey(ULONG_PTR, HKEY key, LPCWSTR subkey) { return RegDeleteKeyW(key, subkey); }
LONG OsRegDeleteValue(ULONG_PTR, HKEY key, LPCWSTR name) { return RegDeleteValueW(key, name); }
LONG OsRegQueryValueEx(ULONG_PTR, HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                       LPDWORD size) {
  return RegQueryValueExW(key, name, reserved, type, data, size);
}
LONG OsRegSetValueEx(ULONG_PTR, HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                     DWORD size) {
  return RegSetValueExW(key, name, reserved, type, data, size);
}

// The transacted calls use the transaction they are given and do not consult t_batch;
// RegWriteBatch::Current gives the thread's own.
LONG OsRegOpenKeyTransacted(ULONG_PTR, HKEY key, LPCWSTR subkey, REGSAM access, PHKEY result, HANDLE transaction) {
  return RegOpenKeyTransactedW(key, subkey, 0, access, result, transaction, nullptr);
}
LONG OsRegCreateKeyTransacted(ULONG_PTR, HKEY key, LPCWSTR subkey, REGSAM access, PHKEY result, HANDLE transaction) {
  return RegCreateKeyTransactedW(key, subkey, 0, nullptr, 0, access, nullptr, result, nullptr, transaction, nullptr);
}
LONG OsRegDeleteKeyTransacted(ULONG_PTR, HKEY key, LPCWSTR subkey, HANDLE transaction) {
  return RegDeleteKeyTransactedW(key, subkey, 0, 0, transaction, nullptr);
}

// Tests by opening for reading, so a file that may not be read counts as missing, and so does a
// directory.
BOOL OsFileExists(ULONG_PTR ctx, LPCWSTR name) {
  HANDLE h = OsCreateFile(ctx, name, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    OsCloseHandle(ctx, h);
    return TRUE;
  }
  // A sharing violation means that somebody has the file open, so it exists.
  return GetLastError() == ERROR_SHARING_VIOLATION;
}
