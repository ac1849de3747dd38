// The settings library: opening with the identity check, the reset and the
// rebuild of the registry index, and the operations on entries.
#include "ui/storage/usetlibrary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "settings/byteimage.h"
#include "settings/driverpath.h"
#include "settings/oswrap.h"
#include "settings/param_ids.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uicontext_services.h"
#include "ui/ids/pages.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetreg.h"
#include "ui/storage/usetshared.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"
#include "win/user32.h"


namespace {

bool Empty(LPCWSTR s) { return !s || !s[0]; }

void Message(UsetLibrary* lib, DWORD text, DWORD title) {
  LPCWSTR t = StrGet(text);
  std::u16string body = t ? t : u"";
  LPCWSTR c = StrGet(title);
  std::u16string caption = c ? c : u"";
  MessageBoxW(lib->owner, body.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
}

void FillIdentity(UsetIdentity* id, LPCWSTR manufacturer, LPCWSTR product, LPCWSTR model) {
  CopyText16(id->manufacturer, kUsetIdentityUnits, manufacturer);
  CopyText16(id->product, kUsetIdentityUnits, product);
  CopyText16(id->system, kUsetIdentityUnits, kUsetSystem);
  CopyText16(id->model, kUsetIdentityUnits, model);
  CopyText16(id->version, kUsetIdentityUnits, kUsetVersion);
  id->versionNumber = kUsetDrvVersion;
  id->layoutVersion = kUsetLayoutVersion;
}

// The driver's identity and the printer's name at the current profile key.
int WriteIdentity(UsetLibrary* lib) {
  const UsetIdentity& d = lib->identity;
  return UsetRegWriteDriverInfo(lib, d.manufacturer, d.product, d.system, d.model, d.version, d.versionNumber,
                                d.layoutVersion) &&
         UsetRegWriteOwner(lib);
}

uint32_t Count(const UsetLibrary* lib) { return lib->count > kUsetLibMaxEntries ? kUsetLibMaxEntries : lib->count; }

// A slot's record as the opening judges it.
struct SlotRecord {
  bool present = false;
  bool placeholder = false;  // a preset's: left out without a word when it names no file
  uint8_t fault = USETLEFT_NONE;
  std::u16string path;
};

SlotRecord JudgeSlot(UsetLibrary* lib, int slot) {
  SlotRecord r;
  WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
  r.present = UsetRegCheckFileInfo(lib, slot, folder, name, ext, &r.fault);
  if (!r.present) return r;
  CopyText16(lib->leftOutName[slot], kUsetNameUnits, name);
  const uint16_t type = UsetRegReadFileType(lib, slot);
  r.placeholder = type == USETFILE_PLACEHOLDER || type == USETFILE_PLACEHOLDER2;
  if (r.fault != USETLEFT_NONE) return r;
  r.path = UsetJoinPath(folder, name, ext);
  // An entry's file is one of the machine's drive C:, as every path the
  // driver reads from the registry.
  if (ConfineDriverPath(r.path.c_str(), r.path.size() + 1, DRIVERPATH_FILE, nullptr) != DRIVERPATH_OK)
    r.fault = USETLEFT_OUTSIDE;
  else if (!OsFileExists(lib->ctx, r.path.c_str()))
    r.fault = USETLEFT_MISSING;
  return r;
}

// Shows the slot's record at the next position, unless it names no file, or
// the file of an entry shown before it: then it is left out, and why noted
// (a preset's without a word).
void TakeSlot(UsetLibrary* lib, uint16_t slot, const SlotRecord* records, uint32_t& kept) {
  const SlotRecord& r = records[slot];
  uint8_t fault = r.fault;
  for (uint32_t k = 0; k < kept && fault == USETLEFT_NONE; ++k)
    if (lstrcmpiW(records[lib->order[k]].path.c_str(), r.path.c_str()) == 0) fault = USETLEFT_SAME_FILE;
  if (fault == USETLEFT_NONE) lib->order[kept++] = slot;
  else if (!r.placeholder || fault == USETLEFT_SAME_FILE) lib->leftOut[slot] = fault;
}

// Reads the index: the count, each position's slot and each slot's record.
// An index whose count or order is damaged, or with records that no
// position names, is rebuilt from its records: every record whose file is
// there is shown, the positions that name one in their order first. What is
// damaged and each record left out are noted in the library for its caller.
void ReadIndex(UsetLibrary* lib) {
  lib->indexDamage = 0;
  std::memset(lib->leftOut, 0, sizeof lib->leftOut);
  std::memset(lib->leftOutName, 0, sizeof lib->leftOutName);
  std::memset(lib->order, 0, sizeof lib->order);
  DWORD stored = 0;
  const int countState = UsetRegCountState(lib, &stored);
  if (countState == USETREG_DAMAGED) lib->indexDamage |= USETINDEX_COUNT;
  SlotRecord records[kUsetLibMaxEntries];
  bool anyRecord = false;
  for (int slot = 0; slot < kUsetLibMaxEntries; ++slot) {
    records[slot] = JudgeSlot(lib, slot);
    anyRecord = anyRecord || records[slot].present;
  }
  // Every index the library writes has its count: none, and no record, is
  // an index gone (the caller judges whether the library had one).
  if (countState == USETREG_MISSING && !anyRecord) lib->indexDamage |= USETINDEX_GONE;
  bool named[kUsetLibMaxEntries] = {};
  uint32_t kept = 0;
  for (uint32_t p = 0; p < stored; ++p) {
    uint16_t slot = 0;
    if (UsetRegTurnState(lib, static_cast<int>(p), &slot) != USETREG_OK || named[slot] || !records[slot].present) {
      lib->indexDamage |= USETINDEX_ORDER;
      continue;
    }
    named[slot] = true;
    TakeSlot(lib, slot, records, kept);
  }
  // Records no position names (of an index whose count is whole: a damaged
  // count names none).
  for (int slot = 0; slot < kUsetLibMaxEntries && !(lib->indexDamage & USETINDEX_COUNT); ++slot)
    if (records[slot].present && !named[slot]) lib->indexDamage |= USETINDEX_UNNAMED;
  // The former keys are read as they are: every printer shares them.
  if ((lib->indexDamage & ~USETINDEX_GONE) && !lib->oldLocation)
    for (uint16_t slot = 0; slot < kUsetLibMaxEntries && kept < kUsetLibMaxEntries; ++slot)
      if (records[slot].present && !named[slot]) TakeSlot(lib, slot, records, kept);
  if (lib->oldLocation) lib->indexDamage = 0;
  lib->count = kept;
}

// Whether an entry other than `except` shows the display name `name` (case ignored).
bool NameShown(const UsetLibrary* lib, LPCWSTR name, const UsetEntry* except) {
  for (uint32_t p = 0; p < Count(lib); ++p)
    if (lib->entries[p] && lib->entries[p] != except && lstrcmpiW(lib->entries[p]->displayName, name) == 0) return true;
  return false;
}

// An entry shown under its file's name, with its record's slot.
struct RenamedEntry {
  const UsetEntry* entry;
  uint16_t slot;
};

// One name finds one entry. Of the entries that show one name, the one whose
// file is so named keeps it, else the one shown first (as an import of the
// others would be refused); another shows its file's name where no entry
// shows that, else it is left out (its file stays). An entry so renamed
// whose file the library may write is marked changed, so that its file
// takes that name when the library is saved: it then keeps it when the
// other entry's name changes, instead of taking that one back unseen.
// Entries are at their positions, `slots` their records.
std::vector<RenamedEntry> OneEntryPerName(UsetLibrary* lib, const uint16_t* slots) {
  std::vector<RenamedEntry> renamed;
  auto agrees = [](const UsetEntry* e) { return lstrcmpiW(e->name, e->displayName) == 0; };
  for (uint32_t p = 0; p < Count(lib); ++p) {
    UsetEntry* e = lib->entries[p];
    if (!e) continue;
    const UsetEntry* keeper = nullptr;
    for (uint32_t k = 0; k < Count(lib); ++k) {
      const UsetEntry* other = lib->entries[k];
      if (other && lstrcmpiW(other->displayName, e->displayName) == 0 && (!keeper || (!agrees(keeper) && agrees(other))))
        keeper = other;
    }
    if (keeper == e) continue;
    if (!agrees(e) && !NameShown(lib, e->name, e)) {
      CopyText16(e->displayName, kUsetNameUnits, e->name);
      lib->leftOut[slots[p]] = USETLEFT_FILE_NAME;
      if (lib->loadSettings && e->fileType == USETFILE_USABLE) {
        if (e->state == USETENTRY_CLEAN) e->state = USETENTRY_CHANGED;
        renamed.push_back({e, slots[p]});
      }
    } else {
      UsetLibFreeEntry(lib->ctx, e);
      lib->entries[p] = nullptr;
      lib->leftOut[slots[p]] = USETLEFT_SAME_NAME;
    }
  }
  return renamed;
}

// Loads the entries of the index read; the entries shown under their
// files' names whose files are to take them (OneEntryPerName).
std::vector<RenamedEntry> LoadEntries(UsetLibrary* lib) {
  uint16_t slots[kUsetLibMaxEntries];
  std::memcpy(slots, lib->order, sizeof slots);
  for (auto& e : lib->entries) e = nullptr;
  for (uint32_t p = 0; p < Count(lib); ++p) {
    WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
    UsetEntry* e = nullptr;
    if (UsetRegReadFileInfo(lib, slots[p], folder, name, ext)) {
      int result = 0;
      e = UsetLibLoadEntryFile(lib, folder, name, ext, &result, 1);
      if (!e && result != USETLOAD_NO_MEMORY) lib->leftOut[slots[p]] = USETLEFT_UNREADABLE;
    }
    lib->entries[p] = e;
    lib->order[p] = static_cast<uint16_t>(p);
  }
  std::vector<RenamedEntry> renamed = OneEntryPerName(lib, slots);
  UsetLibCompact(lib);
  return renamed;
}

// The mutex behind UsetLibLock: one for all libraries of the machine, since
// the front end keeps every printer's entries in one folder.
constexpr char16_t kLibraryMutex[] = u"ZT735 Settings Library";

// Whether the name goes through the system's code page unchanged: a settings
// file keeps its display name in that code page.
bool FitsCodePage(const std::u16string& name) {
  const int n = static_cast<int>(name.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, name.data(), n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  BOOL usedDefault = FALSE;
  if (WideCharToMultiByte(CP_ACP, 0, name.data(), n, ansi.data(), bytes, nullptr, &usedDefault) != bytes || usedDefault)
    return false;
  std::u16string back(name.size(), u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), n);
  return units == n && back == name;
}

// The position of the entry whose file name is `name` (case ignored), other
// than `except`; -1 when none.
int FileNameAt(const UsetLibrary* lib, LPCWSTR name, const UsetEntry* except = nullptr) {
  for (uint32_t p = 0; p < Count(lib); ++p) {
    UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    if (e && e != except && lstrcmpiW(e->name, name) == 0) return static_cast<int>(p);
  }
  return -1;
}

// Loads a file for an import and applies the import's checks, showing the
// library's messages; the entry, or null with the reason in *result. The
// display name of a file without one is `name`.
UsetEntry* LoadForImport(UsetLibrary* lib, LPCWSTR folder, LPCWSTR file, LPCWSTR extension, LPCWSTR name,
                         int* result, UsetValueFault* fault) {
  int r = 0;
  UsetEntry* e = UsetLibLoadEntryFile(lib, folder, file, extension, &r, 0);
  if (!e) {
    if (r < USETLOAD_OTHER_SYSTEM || r > USETLOAD_VERSION_READONLY) Message(lib, 25706, 21106);
    *result = r;
    return nullptr;
  }
  std::u16string path = UsetJoinPath(folder, file, extension);
  WCHAR stored[kUsetNameUnits];
  if (IniReadQuoted(kUsetNameSection, u"name", u"", stored, sizeof stored, path.c_str()) == 0)
    CopyText16(e->displayName, kUsetNameUnits, name);
  auto refuse = [&](int reason) {
    UsetLibFreeEntry(lib->ctx, e);
    *result = reason;
    return nullptr;
  };
  // The name the file gives is held to what a saved entry's name may be,
  // as its file holds it (not a name the reading made of other bytes, or cut).
  if (UsetFileNameLine(path.c_str(), nullptr) != USETNAME_OK || UsetLibCheckName(e->displayName) != USETNAME_OK) {
    Message(lib, 25706, 21106);
    return refuse(USETIMPORT_BAD_ENTRY_NAME);
  }
  for (uint32_t p = 0; p < Count(lib); ++p) {
    UsetEntry* other = UsetLibEntryAt(lib, static_cast<int>(p));
    if (other && lstrcmpiW(other->displayName, e->displayName) == 0) {
      UsetDlgError(lib->owner, 0, 21105, 25765);
      return refuse(USETIMPORT_NAME_TAKEN);
    }
  }
  if (e->fileType == USETFILE_PLACEHOLDER) {
    Message(lib, 25707, 21106);
    return refuse(USETIMPORT_PLACEHOLDER);
  }
  // A value the driver would not take as it stands: the file is damaged or
  // was made by hand, and the import does not replace it silently.
  if (!UsetCheckFileValues(lib->settings, path.c_str(), fault)) {
    Message(lib, 25706, 21106);
    return refuse(USETIMPORT_VALUES);
  }
  *result = USETLOAD_OK;
  return e;
}

void PlaceNewEntry(UsetLibrary* lib, UsetEntry* e) {
  // The new entry's slot: the position's own, or the first free one.
  uint16_t slot = static_cast<uint16_t>(lib->count);
  for (uint16_t s = 0; lib->entries[slot] && s < kUsetLibMaxEntries; ++s) slot = s;
  lib->entries[slot] = e;
  lib->order[lib->count++] = slot;
}

}  // namespace

UsetLibLock::UsetLibLock() {
  mutex_ = CreateMutexW(nullptr, FALSE, kLibraryMutex);
  const DWORD r = mutex_ ? WaitForSingleObject(mutex_, INFINITE) : WAIT_FAILED;
  // An owner that died while holding it changed nothing it had not completed:
  // every write of the library is whole on its own.
  held_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

UsetLibLock::~UsetLibLock() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

UsetNameFault UsetLibCheckName(LPCWSTR name) {
  if (Empty(name)) return USETNAME_EMPTY;
  const std::u16string n = name;
  if (n.size() > static_cast<size_t>(kUsetNameUnits - 1)) return USETNAME_TOO_LONG;
  for (char16_t c : n) {
    if (c < 0x20 || c == 0x7F) return USETNAME_CONTROL_CHAR;
    if (std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return USETNAME_RESERVED_CHAR;
  }
  if (n.back() == u'.' || n.back() == u' ') return USETNAME_TRAILING;
  if (IsDeviceFileName(n.data(), n.size())) return USETNAME_DEVICE;
  if (!FitsCodePage(n)) return USETNAME_CODEPAGE;
  return USETNAME_OK;
}

UsetNameFault UsetFileNameLine(LPCWSTR path, std::u16string* name) {
  if (name) name->clear();
  UsetLoadedFile* file = path ? UsetFileLoad(nullptr, path) : nullptr;
  std::string bytes;
  const bool found = file && UsetFindValueBytes(kUsetNameSection, u"name", file, bytes);
  UsetFileFree(file);
  // The value as the profile functions read it: without the blanks around
  // it, and without quotes that enclose it.
  std::string_view line = bytes;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
    line = line.substr(1, line.size() - 2);
  const bool quoted = found && line.size() >= 2 && line.front() == '*' && line.back() == '*';
  if (!quoted) return USETNAME_OK;
  const std::string name8(line.substr(1, line.size() - 2));
  if (name8.empty()) return USETNAME_OK;  // no name: the file's own is taken
  // Taken as the file's bytes are: one that no character of the code page
  // makes would be read as another character.
  const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name8.data(), static_cast<int>(name8.size()),
                                    nullptr, 0);
  std::u16string text(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, name8.data(), static_cast<int>(name8.size()), text.data(), n);
  if (name) *name = text;
  if (n <= 0) return USETNAME_CODEPAGE;
  return UsetLibCheckName(text.c_str());
}

UsetEntry* UsetLibEntryAt(const UsetLibrary* lib, int position) {
  if (!lib || position < 0 || static_cast<uint32_t>(position) >= Count(lib)) return nullptr;
  uint16_t slot = lib->order[position];
  return slot < kUsetLibMaxEntries ? lib->entries[slot] : nullptr;
}

int UsetLibReadIdentity(UsetLibrary* lib, UsetIdentity* stored, bool former) {
  if (!lib || !stored) return 0;
  *stored = UsetIdentity{};
  if (!UsetRegReadDriverInfo(lib, stored->manufacturer, stored->product, stored->system, stored->model,
                             stored->version, &stored->versionNumber, &stored->layoutVersion))
    return 0;
  const UsetIdentity& d = lib->identity;
  const UsetIdentity& f = lib->formerIdentity;
  auto same = [former](LPCWSTR text, LPCWSTR current, LPCWSTR earlier) {
    return lstrcmpiW(text, current) == 0 || (former && lstrcmpiW(text, earlier) == 0);
  };
  return same(stored->manufacturer, d.manufacturer, f.manufacturer) && same(stored->product, d.product, f.product) &&
                 same(stored->system, d.system, f.system) && same(stored->model, d.model, f.model) &&
                 stored->layoutVersion == kUsetLayoutVersion
             ? 1
             : 0;
}

UsetLibrary* UsetLibOpenNoLoad(HWND owner, UiContext* settings) { return UsetLibOpen(owner, settings, 0); }
UsetLibrary* UsetLibOpenLoad(HWND owner, UiContext* settings) { return UsetLibOpen(owner, settings, 1); }

namespace {

// Whether the current profile key's "Printer" names the library's printer
// (with `named`), or names no other printer (without).
bool OwnedByItsPrinter(UsetLibrary* lib, bool named = false) {
  WCHAR owner[kUsetKeyPathUnits], printer[kUsetKeyPathUnits];
  UsetRegReadOwner(lib, owner, kUsetKeyPathUnits);
  if (!owner[0]) return !named;
  return UsetRegPrinterName(lib, printer, kUsetKeyPathUnits) && lstrcmpiW(owner, printer) == 0;
}

// The opening's writes after the identity check: for a library of no (or
// another) driver the index reset to the placeholders, for another version
// the index taken over or reset, for a library at the former keys the
// identity at the current ones. They reach the registry together (reads
// meanwhile see it as it was); not stored (a full disk), the library opens
// as the registry holds it.
void SettleIdentity(UsetLibrary* lib, bool found, bool otherVersion) {
  RegWriteBatch change;
  if (!found) {
    lib->oldLocation = 0;
    UsetLibResetIndex(lib);
    WriteIdentity(lib);
  } else if (otherVersion) {
    if (UsetLibCheckVersions(lib) != IDNO) {
      lib->loadSettings = 1;
      UsetLibMigrateIndex(lib);
    } else {
      lib->oldLocation = 0;
      UsetLibResetIndex(lib);
    }
    lib->oldLocation = 0;
    WriteIdentity(lib);
  } else if (lib->oldLocation) {
    WriteIdentity(lib);
  } else if (!OwnedByItsPrinter(lib, true)) {
    UsetRegWriteOwner(lib);  // a library stored before it named its printer
  }
  change.Commit();
}

}  // namespace

UsetLibrary* UsetLibOpen(HWND owner, UiContext* settings, uint8_t loadSettings) {
  if (!settings) return nullptr;
  auto* lib = static_cast<UsetLibrary*>(GlobalAlloc(GPTR, sizeof(UsetLibrary)));
  if (!lib) return nullptr;
  lib->owner = owner;
  lib->settings = settings;
  lib->ctx = 0;
  lib->loadSettings = loadSettings;
  FillIdentity(&lib->identity, kUsetManufacturer, kUsetProduct, GetModelName());
  FillIdentity(&lib->formerIdentity, kUsetFormerManufacturer, kUsetFormerProduct, kUsetFormerModel);
  UsetRegBuildKeyPaths(lib);
  lib->oldLocation = 0;
  // A library of the previous version that printers whose names begin alike
  // shared goes to each of them first; not stored, it is not opened (each
  // would otherwise see the others' entries).
  if (!UsetLibHandOverShared(lib)) {
    const DWORD why = GetLastError();
    GlobalFree(lib);
    SetLastError(why);
    return nullptr;
  }

  // The library at the printer's own keys, unless it was handed over to
  // another printer (its "Printer" names that one); else the one of the
  // product's earlier naming.
  UsetIdentity stored{};
  bool found = UsetLibReadIdentity(lib, &stored, false) && OwnedByItsPrinter(lib);
  if (!found) {
    lib->oldLocation = 1;
    found = UsetLibReadIdentity(lib, &stored, true);
  }
  SettleIdentity(lib, found, lstrcmpiW(stored.version, lib->identity.version) != 0);

  // A damaged index never blocks the library for good, nor loses an entry
  // whose file is there: it is rebuilt from its records. Whether the index
  // read could be stored is kept for the caller to tell.
  ReadIndex(lib);
  if (!found) lib->indexDamage &= ~USETINDEX_GONE;  // a new library, whose index could not be stored
  lib->madeAnew = found ? 0 : 1;
  const std::vector<RenamedEntry> renamed = LoadEntries(lib);
  SetLastError(ERROR_SUCCESS);
  if (!UsetLibSaveIndex(lib)) lib->indexSaveError = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  for (const RenamedEntry& r : renamed)
    if (r.entry->state == USETENTRY_CLEAN) lib->leftOut[r.slot] = USETLEFT_FILE_NAME_KEPT;
  return lib;
}

int UsetLibFreeEntries(UsetLibrary* lib) {
  if (!lib || lib->count > kUsetLibMaxEntries) return 0;
  for (uint32_t p = 0; p < lib->count; ++p) {
    uint16_t slot = lib->order[p];
    if (slot >= kUsetLibMaxEntries) continue;
    UsetLibFreeEntry(lib->ctx, lib->entries[slot]);
    lib->entries[slot] = nullptr;
  }
  return 1;
}

int UsetLibClose(UsetLibrary* lib) {
  if (!lib) return 0;
  UsetLibFreeEntries(lib);
  GlobalFree(lib);
  return 1;
}

int UsetLibResetIndex(UsetLibrary* lib) {
  if (!lib || !lib->settings) return 0;
  if (!UsetRegWriteCount(lib, 5)) return 0;
  for (int i = 0; i < 5; ++i) {
    WCHAR name[16];
    UsetDefaultEntryName(name, i);
    UsetRegWriteTurn(lib, i, static_cast<uint16_t>(i));
    UsetRegWriteFileInfo(lib, i, lib->settings->driverDir, name, kUsetDefaultExtent, USETFILE_PLACEHOLDER);
  }
  return 1;
}

int UsetLibMigrateIndex(UsetLibrary* lib) {
  if (!lib || !lib->settings) return 0;
  // Reads follow the location flag; every write goes to the current keys.
  DWORD n = UsetRegReadCount(lib);
  if (n > kUsetLibMaxEntries) n = kUsetLibMaxEntries;
  uint32_t placeholders = 0;
  for (DWORD s = 0; s < n; ++s) {
    uint16_t t = UsetRegReadFileType(lib, static_cast<int>(s));
    if (t == USETFILE_PLACEHOLDER || t == USETFILE_PLACEHOLDER2) {
      ++placeholders;
      UsetRegClearPath(lib, static_cast<int>(s));
    }
  }
  uint32_t real = n - placeholders;
  uint32_t quota = real + 5 > kUsetLibMaxEntries ? kUsetLibMaxEntries - real : 5;
  LPCWSTR dir = lib->settings->driverDir;
  uint32_t handed = 0;
  // The next preset name and whether a real entry already shows its display name.
  auto nextPreset = [&](WCHAR (&name)[16]) {
    UsetDefaultEntryName(name, static_cast<long>(handed++));
    std::u16string path = UsetJoinPath(dir, name, kUsetDefaultExtent);
    return UsetLibIsNameUsed(lib, path.c_str()) != 0;
  };

  uint32_t written = 0;
  bool slotUsed[kUsetLibMaxEntries] = {};
  for (DWORD p = 0; p < n; ++p) {
    uint16_t slot = UsetRegReadTurn(lib, static_cast<int>(p));
    uint16_t type = UsetRegReadFileType(lib, slot);
    UsetRegWriteTurn(lib, static_cast<int>(p), slot);
    slotUsed[slot] = true;
    ++written;
    WCHAR preset[16];
    if ((type == USETFILE_PLACEHOLDER || type == USETFILE_PLACEHOLDER2) && handed < quota) {
      if (!nextPreset(preset)) UsetRegWriteFileInfo(lib, slot, dir, preset, kUsetDefaultExtent, USETFILE_PLACEHOLDER);
    } else {
      WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
      if (UsetRegReadFileInfo(lib, slot, folder, name, ext))
        UsetRegWriteFileInfo(lib, slot, folder, name, ext, type);
    }
  }
  while (handed < quota && written < kUsetLibMaxEntries) {
    WCHAR preset[16];
    if (nextPreset(preset)) continue;
    // The position's own slot, or the next free one when a kept entry holds it.
    uint16_t slot = static_cast<uint16_t>(written);
    while (slot < kUsetLibMaxEntries && slotUsed[slot]) ++slot;
    if (slot >= kUsetLibMaxEntries) break;
    slotUsed[slot] = true;
    UsetRegWriteTurn(lib, static_cast<int>(written), slot);
    UsetRegWriteFileInfo(lib, slot, dir, preset, kUsetDefaultExtent, USETFILE_PLACEHOLDER);
    ++written;
  }
  return UsetRegWriteCount(lib, written) ? 1 : 0;
}

namespace {

// One display position of the index as it is written: its slot and file.
struct IndexRow {
  uint16_t slot;
  const UsetEntry* entry;
};

// The index the library's entries give, position by position (a position
// without an entry, and the entries in `leave`, are not written).
std::vector<IndexRow> IndexRows(const UsetLibrary* lib, const std::vector<const UsetEntry*>& leave = {}) {
  std::vector<IndexRow> rows;
  for (uint32_t p = 0; p < Count(lib); ++p) {
    const uint16_t slot = lib->order[p];
    const UsetEntry* e = slot < kUsetLibMaxEntries ? lib->entries[slot] : nullptr;
    if (e && std::find(leave.begin(), leave.end(), e) == leave.end()) rows.push_back(IndexRow{slot, e});
  }
  return rows;
}

// Whether the registry's index (at the current keys) says what `rows` says,
// nothing past it included: then there is nothing to write.
bool IndexAsStored(UsetLibrary* lib, const std::vector<IndexRow>& rows) {
  if (lib->oldLocation || UsetRegReadCount(lib) != rows.size()) return false;
  bool slotUsed[kUsetLibMaxEntries] = {};
  for (size_t p = 0; p < rows.size(); ++p) {
    const UsetEntry* e = rows[p].entry;
    WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
    if (UsetRegReadTurn(lib, static_cast<int>(p)) != rows[p].slot ||
        !UsetRegReadFileInfo(lib, rows[p].slot, folder, name, ext) || std::u16string(folder) != e->folder ||
        std::u16string(name) != e->name || std::u16string(ext) != e->extension ||
        UsetRegReadFileType(lib, rows[p].slot) != e->fileType)
      return false;
    slotUsed[rows[p].slot] = true;
  }
  WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
  for (int slot = 0; slot < kUsetLibMaxEntries; ++slot)
    if (!slotUsed[slot] && UsetRegReadFileInfo(lib, slot, folder, name, ext)) return false;
  return true;
}

// Writes the index whole in one registry change, unless it says this
// already; false with the last error set (the index then as it was).
bool CommitIndex(UsetLibrary* lib, const std::vector<IndexRow>& rows) {
  if (IndexAsStored(lib, rows)) return true;
  RegWriteBatch change;
  if (!RegWriteBatch::Current()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  bool ok = true;
  bool slotUsed[kUsetLibMaxEntries] = {};
  for (size_t p = 0; p < rows.size(); ++p) {
    const UsetEntry* e = rows[p].entry;
    slotUsed[rows[p].slot] = true;
    ok = ok && UsetRegWriteFileInfo(lib, rows[p].slot, e->folder, e->name, e->extension, e->fileType) &&
         UsetRegWriteTurn(lib, static_cast<int>(p), rows[p].slot);
  }
  // Positions past the count name no entry; without them the index reads
  // the same whatever count a damaged key holds.
  ok = ok && UsetRegWriteCount(lib, static_cast<DWORD>(rows.size())) &&
       UsetRegTrimTurn(lib, static_cast<DWORD>(rows.size()));
  for (int slot = 0; ok && slot < kUsetLibMaxEntries; ++slot)
    if (!slotUsed[slot]) ok = UsetRegDeleteFileInfo(lib, slot) != 0;
  return ok && change.Commit();
}

// An entry's new file, built beside its target until the index is written.
struct StagedFile {
  UsetEntry* entry;
  uint8_t state;  // the entry's state before
  std::u16string staged, target;
  bool fresh;     // no file was at the target
};

// Saves the library: each new or changed entry's file is built whole beside
// its target; a file where none was moves into place before the index names
// it, a file that replaces one only once the index is written; and the index
// is written in one registry change. When the index cannot be written,
// nothing stays changed: new files go again and staged ones are dropped. A
// new entry whose file cannot be written is left out of the index. The
// states of the entries whose files were not written go to `failed`, the
// first error to `error`.
void SaveIndexLocked(UsetLibrary* lib, std::vector<uint8_t>& failed, DWORD& error) {
  auto fail = [&](uint8_t state) {
    failed.push_back(state);
    if (error == ERROR_SUCCESS) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  };
  std::vector<StagedFile> files;
  std::vector<const UsetEntry*> leave;  // new entries without a file
  for (uint32_t p = 0; p < Count(lib); ++p) {
    UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    if (!e || e->fileType != USETFILE_USABLE) continue;
    StagedFile f{e, e->state, {}, UsetJoinPath(e->folder, e->name, e->extension), false};
    f.fresh = !OsFileExists(lib->ctx, f.target.c_str());
    // A new entry whose file was not written is left out of the index; one
    // that replaces an entry of the same file keeps that entry's row, which
    // names the old file, still there.
    auto notWritten = [&] {
      fail(f.state);
      if (f.state == USETENTRY_NEW && f.fresh) leave.push_back(e);
    };
    if (!UsetLibStageEntryFile(lib, e, f.staged)) {
      notWritten();
      continue;
    }
    if (f.staged.empty()) continue;
    if (f.fresh && !UsetLibPlaceEntryFile(lib, e, f.staged, f.target.c_str())) {
      notWritten();
      continue;
    }
    files.push_back(std::move(f));
  }
  if (!CommitIndex(lib, IndexRows(lib, leave))) {
    if (error == ERROR_SUCCESS) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    for (StagedFile& f : files) {
      OsDeleteFile(lib->ctx, (f.fresh ? f.target : f.staged).c_str());
      f.entry->state = f.state;
      failed.push_back(f.state);
    }
    return;
  }
  for (StagedFile& f : files)
    if (!f.fresh && !UsetLibPlaceEntryFile(lib, f.entry, f.staged, f.target.c_str())) fail(f.state);
}

}  // namespace

int UsetLibSaveIndex(UsetLibrary* lib) {
  if (!lib || lib->count > kUsetLibMaxEntries) return 0;
  std::vector<uint8_t> failed;  // states of the entries whose files were not written
  DWORD error = ERROR_SUCCESS;
  {
    UsetLibLock lock;
    SaveIndexLocked(lib, failed, error);
  }
  // The messages come after the lock is let go: a person reads them.
  for (uint8_t state : failed) {
    if (state == USETENTRY_CHANGED) Message(lib, 25701, 21102);
    else if (state == USETENTRY_NEW) Message(lib, 25705, 21103);
  }
  if (error == ERROR_SUCCESS && failed.empty()) return 1;
  SetLastError(error);
  return 0;
}

int UsetLibAddEntry(UsetLibrary* lib, UiContext* settings, LPCWSTR folder, LPCWSTR name, LPCWSTR comment) {
  if (!lib || !settings || Empty(folder) || Empty(name) || !comment || lib->count > kUsetLibMaxEntries) return 0;
  std::u16string path = UsetJoinPath(folder, name, kUsetDefaultExtent);
  uint32_t position = lib->count;
  uint16_t slot = static_cast<uint16_t>(lib->count);
  UsetEntry* replaced = nullptr;
  for (uint32_t p = 0; p < lib->count; ++p) {
    UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    if (e && lstrcmpiW(e->folder, folder) == 0 && lstrcmpiW(e->name, name) == 0 &&
        lstrcmpiW(e->extension, kUsetDefaultExtent) == 0) {
      position = p;
      slot = lib->order[p];
      replaced = e;
      break;
    }
  }
  // A full library takes no new entry; replacing one needs no new place.
  if (!replaced && lib->count >= kUsetLibMaxEntries) return 0;
  // A name that is no file name would write elsewhere or be cut to another.
  if (path.empty() || UsetLibCheckName(name) != USETNAME_OK || !OsIsFolderWritable(lib->ctx, folder) ||
      (OsFileExists(lib->ctx, path.c_str()) && !UsetLibIsFile(lib->ctx, path.c_str()))) {
    Message(lib, 25705, 21103);
    return 0;
  }
  // The replacement is built before the old entry is freed: a failure leaves
  // the library as it was.
  UsetEntry* e = UsetLibNewEntry(lib, folder, name, kUsetDefaultExtent, comment, settings);
  if (!e) {
    const DWORD why = GetLastError();  // kept for the caller past the message
    Message(lib, 25702, 21103);
    SetLastError(why);
    return 0;
  }
  if (replaced) {
    // The file keeps its place on disk: the new entry writes over it.
    UsetLibFreeEntry(lib->ctx, replaced);
  }
  lib->entries[slot] = e;
  lib->order[position] = slot;
  if (position == lib->count) ++lib->count;
  return 1;
}

int UsetLibImportFile(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  if (!lib || Empty(folder) || Empty(name) || Empty(extension) || lib->count > kUsetLibMaxEntries) return 0;
  if (FileNameAt(lib, name) >= 0) {
    UsetDlgError(lib->owner, 0, 21105, 25765);
    return 0;
  }
  if (lib->count == kUsetLibMaxEntries) return 0;
  // A file whose name an entry cannot hold whole would be indexed under another.
  if (UsetLibCheckName(name) != USETNAME_OK) {
    Message(lib, 25706, 21106);
    return 0;
  }
  int result = 0;
  UsetValueFault fault{};
  UsetEntry* e = LoadForImport(lib, folder, name, extension, name, &result, &fault);
  if (!e) return 0;
  PlaceNewEntry(lib, e);
  return 1;
}

int UsetLibImportCopy(UsetLibrary* lib, LPCWSTR source, LPCWSTR folder, LPCWSTR name, LPCWSTR extension,
                      int* result, UsetValueFault* fault) {
  int ignored = 0;
  int& r = result ? *result : ignored;
  UsetValueFault none{};
  UsetValueFault& f = fault ? *fault : none;
  r = USETLOAD_BAD_ARGUMENT;
  if (!lib || Empty(source) || Empty(folder) || Empty(name) || Empty(extension) || lib->count > kUsetLibMaxEntries)
    return 0;
  // The source as folder, file name and extension, as an entry names its file.
  const std::u16string src = source;
  const size_t slash = src.find_last_of(u"\\/");
  const size_t dot = src.rfind(u'.');
  if (slash == std::u16string::npos || dot == std::u16string::npos || dot < slash) return 0;
  const std::u16string srcFolder = src.substr(0, slash), srcName = src.substr(slash + 1, dot - slash - 1),
                       srcExt = src.substr(dot + 1);
  if (srcName.size() >= static_cast<size_t>(kUsetNameUnits) || srcExt.size() >= static_cast<size_t>(kUsetExtentUnits))
    return 0;
  if (UsetLibCheckName(name) != USETNAME_OK || UsetLibCheckName(extension) != USETNAME_OK ||
      lstrlenW(extension) >= kUsetExtentUnits) {
    r = USETIMPORT_BAD_NAME;
    return 0;
  }
  const std::u16string target = UsetJoinPath(folder, name, extension);
  if (target.empty()) {
    r = USETIMPORT_BAD_NAME;
    return 0;
  }
  const bool entryHasIt = FileNameAt(lib, name) >= 0;
  if (entryHasIt || OsFileExists(lib->ctx, target.c_str())) {
    UsetDlgError(lib->owner, 0, 21105, 25765);
    r = entryHasIt ? USETIMPORT_FILE_TAKEN : USETIMPORT_FILE_LEFT;
    return 0;
  }
  if (lib->count == kUsetLibMaxEntries) {
    r = USETIMPORT_FULL;
    return 0;
  }
  UsetEntry* e = LoadForImport(lib, srcFolder.c_str(), srcName.c_str(), srcExt.c_str(), name, &r, &f);
  if (!e) return 0;
  // Accepted: the file enters the folder, never over one that is there.
  if (!OsCopyFile(lib->ctx, source, target.c_str(), TRUE)) {
    const DWORD why = GetLastError();  // kept for the caller
    const bool taken = why == ERROR_FILE_EXISTS || OsFileExists(lib->ctx, target.c_str());
    UsetLibFreeEntry(lib->ctx, e);
    if (taken) UsetDlgError(lib->owner, 0, 21105, 25765);
    r = taken ? USETIMPORT_FILE_TAKEN : USETIMPORT_NOT_COPIED;
    SetLastError(why);
    return 0;
  }
  if (!ClearReadOnly(target.c_str())) {
    const DWORD why = GetLastError();
    OsDeleteFile(lib->ctx, target.c_str());
    UsetLibFreeEntry(lib->ctx, e);
    r = USETIMPORT_NOT_COPIED;
    SetLastError(why);
    return 0;
  }
  UsetEntrySetPlace(e, folder, name, extension);
  if (e->fileType == USETFILE_USABLE && !OsIsFolderWritable(lib->ctx, folder)) e->fileType = USETFILE_READONLY;
  PlaceNewEntry(lib, e);
  r = USETIMPORT_DONE;
  return 1;
}

int UsetLibArrangeEntry(UsetLibrary* lib, int16_t position, int op) {
  if (!lib || position < 0 || static_cast<uint32_t>(position) >= Count(lib)) return 0;
  int p = position;
  switch (op) {
    case USETARRANGE_UP:
      if (p == 0) return 0;
      std::swap(lib->order[p - 1], lib->order[p]);
      return 1;
    case USETARRANGE_DOWN:
      if (static_cast<uint32_t>(p + 1) >= Count(lib)) return 0;
      std::swap(lib->order[p], lib->order[p + 1]);
      return 1;
    case USETARRANGE_REMOVE: {
      UsetEntry* e = UsetLibEntryAt(lib, p);
      if (!e) return 0;
      if (e->fileType == USETFILE_PLACEHOLDER) {
        Message(lib, 25703, 21105);
        return 0;
      }
      UsetLibFreeEntry(lib->ctx, e);
      lib->entries[lib->order[p]] = nullptr;
      UsetLibCompact(lib);
      return 1;
    }
    default: return 0;
  }
}

int UsetLibRenameEntry(UsetLibrary* lib, int16_t position, LPCWSTR name) {
  if (!lib || Empty(name) || position < 0) return 0;
  UsetEntry* e = UsetLibEntryAt(lib, position);
  if (!e) return 0;
  if (std::u16string(e->displayName) == name) return 1;
  auto refuse = [&] {
    Message(lib, 25704, 21105);
    return 0;
  };
  // Checked before anything changes: a name that is a file name, taken by no
  // other entry and by no other file, and an entry whose own settings are
  // loaded (in a library opened without them the file cannot be written).
  if (UsetLibCheckName(name) != USETNAME_OK || FileNameAt(lib, name, e) >= 0 || !lib->loadSettings) return refuse();
  const bool sameFile = lstrcmpiW(e->name, name) == 0;
  const std::u16string oldPath = UsetJoinPath(e->folder, e->name, e->extension);
  const std::u16string newPath = UsetJoinPath(e->folder, name, e->extension);
  if (oldPath.empty() || newPath.empty() || (!sameFile && OsFileExists(lib->ctx, newPath.c_str()))) return refuse();

  const UsetEntry before = *e;
  auto restore = [&] {
    UiContext* settings = e->settings;
    *e = before;
    e->settings = settings;
  };
  // Back as before (a new file made meanwhile goes again), the refusal shown,
  // the last error kept.
  auto undo = [&](const std::u16string& made = {}) {
    const DWORD error = GetLastError();
    if (!made.empty()) OsDeleteFile(lib->ctx, made.c_str());
    restore();
    refuse();
    SetLastError(error);
    return 0;
  };
  CopyText16(e->displayName, kUsetNameUnits, name);
  CopyText16(e->name, kUsetNameUnits, name);
  CopyText16(e->prevName, kUsetNameUnits, name);  // the write leaves the old file in place
  e->state = USETENTRY_CHANGED;
  // The new file first, then the index names it, and only then the old file
  // goes: whenever the process stops, the index names a whole file. What
  // fails leaves the entry, its file and the index as they were.
  enum { kDone, kUndo, kUndoNewFile };
  auto attempt = [&] {
    UsetLibLock lock;
    std::u16string staged;
    if (!UsetLibStageEntryFile(lib, e, staged) || !UsetLibPlaceEntryFile(lib, e, staged, newPath.c_str()))
      return kUndo;
    if (sameFile) return kDone;
    if (!CommitIndex(lib, IndexRows(lib))) return kUndoNewFile;
    if (OsDeleteFile(lib->ctx, oldPath.c_str()) || !OsFileExists(lib->ctx, oldPath.c_str())) return kDone;
    // The old file cannot go: the index names it again, and the new file goes.
    const UsetEntry renamed = *e;
    restore();
    if (CommitIndex(lib, IndexRows(lib))) return kUndoNewFile;
    *e = renamed;  // the index keeps the new name, and so does the entry; the old file stays beside it
    return kDone;
  };
  // The refusal is shown after the lock is let go: a person reads it.
  switch (attempt()) {
    case kDone: return 1;
    case kUndoNewFile: return undo(newPath);
    default: return undo();
  }
}

int UsetLibSetComment(UsetLibrary* lib, int16_t position, LPCWSTR comment) {
  if (!lib || !comment || position < 0) return 0;
  UsetEntry* e = UsetLibEntryAt(lib, position);
  if (!e) return 0;
  if (std::u16string(e->comment) != comment) {
    CopyText16(e->comment, kUsetCommentUnits, comment);
    e->state = USETENTRY_CHANGED;
  }
  return 1;
}

int UsetLibApplyEntry(UsetLibrary* lib, int16_t position, UiContext* target, const UsetRecallItems* items) {
  if (!lib || !target || !items || position < 0) return 0;
  return UsetApplyEntrySettings(lib, UsetLibEntryAt(lib, position), target, items);
}

int UsetApplyEntrySettings(UsetLibrary* lib, UsetEntry* e, UiContext* target, const UsetRecallItems* items) {
  if (!lib || !e || !e->settings || !target || !items) return 0;
  uint32_t mask = UsetRecallMask(items);
  UsetCopySettingGroups(lib->ctx, target, e->settings, mask);
  uint16_t view = 1;
  ParamSetValue(kParamIdPreviewView, &view, sizeof view, FT_U16, target, kParamCurrent);
  LoadUserPaperSizes(target);
  target->pageRefresh[kFormRefreshSlot] |= kFormRefreshRecalled;
  // User-defined sizes get their margins again; the automatic zoom follows a
  // change of size that the recalled groups bring.
  const UiContextServices& services = GetUiContextServices();
  bool differs = false, user = false;
  for (uint16_t param : {kParamIdMediaSize, kParamIdOutputPaper}) {
    int16_t code = 0, own = 0;
    uint32_t size = sizeof code;
    if (ParamGetValue(param, &code, &size, FT_I16, nullptr, nullptr, nullptr, target, kParamCurrent) != 0) continue;
    size = sizeof own;
    if (ParamGetValue(param, &own, &size, FT_I16, nullptr, nullptr, nullptr, e->settings, kParamCurrent) == 0 &&
        own != code)
      differs = true;
    if (IsUdPaperCode(code)) {
      user = true;
      const int16_t list = param == kParamIdMediaSize ? kIdcSetupDocumentSizeList : kIdcSetupOutputPaperList;
      if (services.calcPaperMargins) services.calcPaperMargins(target, list, static_cast<uint16_t>(code));
    }
  }
  bool sizes = (mask & USETBIT_PAPER) != 0, userSizes = (mask & USETBIT_USER_PAPER) != 0;
  if ((sizes && !userSizes && user) || (userSizes && !sizes && differs) || (!sizes && !userSizes && (differs || user)))
    if (services.recalcAutoZoom) services.recalcAutoZoom(target);
  return 1;
}

int UsetLibFileExists(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  if (!lib || Empty(folder) || Empty(name) || Empty(extension) || lib->count > kUsetLibMaxEntries) return 0;
  std::u16string path = UsetJoinPath(folder, name, extension);
  if (!path.empty() && OsFileExists(lib->ctx, path.c_str())) return 1;
  for (uint32_t p = 0; p < lib->count; ++p) {
    UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    if (e && lstrcmpiW(e->folder, folder) == 0 && lstrcmpiW(e->name, name) == 0 &&
        lstrcmpiW(e->extension, extension) == 0)
      return 1;
  }
  return 0;
}

int UsetLibCheckTarget(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  if (!lib || Empty(folder) || Empty(name) || Empty(extension)) return 0;
  if (!OsIsFolderWritable(lib->ctx, folder)) return 1;
  std::u16string path = UsetJoinPath(folder, name, extension);
  return OsFileExists(lib->ctx, path.c_str()) && !UsetLibIsFile(lib->ctx, path.c_str()) ? 1 : 0;
}

int UsetLibIsFolderWritable(UsetLibrary* lib, LPCWSTR folder) {
  return lib ? OsIsFolderWritable(lib->ctx, folder) : 0;
}

UiContext* UsetLibMakePreview(UsetLibrary* lib, UiContext* settings) {
  if (!lib || !settings) return nullptr;
  UiContext* preview = UsetSettingsClone(settings);
  if (!preview) return nullptr;
  WCHAR dir[MAX_PATH], scratch[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH || !GetTempFileNameW(dir, u"pvx", 0, scratch)) {
    const DWORD why = GetLastError();  // kept for the caller
    UsetSettingsFree(preview);
    SetLastError(why);
    return nullptr;
  }
  if (settings->usetScratchPath[0]) OsCopyFile(lib->ctx, settings->usetScratchPath, scratch, FALSE);
  CopyText16(preview->usetScratchPath, MAX_PATH, scratch);
  UsetCopySettingGroups(lib->ctx, preview, settings, USETBIT_ALL);
  UsetLibWarnEntry(lib, preview);
  return preview;
}

int UsetLibFreePreview(UsetLibrary* lib, UiContext* preview) {
  if (!preview) return 0;
  if (preview->usetScratchPath[0]) OsDeleteFile(lib ? lib->ctx : 0, preview->usetScratchPath);
  UsetSettingsFree(preview);
  return 1;
}

std::u16string UsetJoinPath(LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  std::u16string p = folder;
  p += u'\\';
  p += name;
  p += u'.';
  p += extension;
  return p.size() < MAX_PATH ? p : std::u16string();
}
