// A settings library that printers whose names begin alike shared under the
// previous version, handed over to each of them.
#include "ui/storage/usetshared.h"

#include <memory>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "settings/oswrap.h"
#include "ui/storage/usetfolder.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace {

// One position of the shared index: its entry's file and file type.
struct SharedRow {
  WCHAR folder[kUsetFolderUnits];
  WCHAR name[kUsetNameUnits];
  WCHAR extension[kUsetExtentUnits];
  uint16_t fileType;
};

// A printer that shared the library, and what it is handed.
struct Heir {
  std::u16string name;    // its whole name
  std::u16string folder;  // its own folder of entries
  WCHAR profile[kUsetKeyPathUnits];
  WCHAR index[kUsetKeyPathUnits];
  std::vector<const SharedRow*> rows;
};

// A copy of the library's context that reads and writes elsewhere: its
// settings and identities, no entries.
std::unique_ptr<UsetLibrary> ContextCopy(const UsetLibrary* lib) {
  auto copy = std::make_unique<UsetLibrary>(*lib);
  copy->count = 0;
  for (UsetEntry*& e : copy->entries) e = nullptr;
  return copy;
}

std::vector<std::u16string> InstalledPrinters() {
  DWORD needed = 0, returned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned);
  std::vector<BYTE> block(needed);
  std::vector<std::u16string> names;
  if (needed == 0 || !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, block.data(), needed, &needed, &returned))
    return names;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(block.data());
  for (DWORD i = 0; i < returned; ++i)
    if (info[i].pPrinterName && info[i].pPrinterName[0]) names.emplace_back(info[i].pPrinterName);
  return names;
}

// The printers whose cut name gives the shared profile key: the installed
// ones and the library's own (`own`, first).
std::vector<Heir> HeirsOf(const std::u16string& own, LPCWSTR sharedProfile) {
  std::vector<std::u16string> names = InstalledPrinters();
  names.insert(names.begin(), own);
  std::vector<Heir> heirs;
  for (const std::u16string& n : names) {
    WCHAR profile[kUsetKeyPathUnits], index[kUsetKeyPathUnits];
    if (!UsetRegCutNameKeyPaths(n.c_str(), profile, index) || lstrcmpiW(profile, sharedProfile) != 0) continue;
    bool twice = false;
    for (const Heir& h : heirs) twice |= lstrcmpiW(h.name.c_str(), n.c_str()) == 0;
    if (twice) continue;
    Heir h{n, UsetPrinterFolder(n), {}, {}, {}};
    if (UsetRegPrinterKeyPaths(n.c_str(), h.profile, h.index)) heirs.push_back(std::move(h));
  }
  return heirs;
}

// The shared index position by position (reads follow the location rule).
std::vector<SharedRow> ReadRows(UsetLibrary* shared) {
  DWORD count = UsetRegReadCount(shared);
  if (count > kUsetLibMaxEntries) count = kUsetLibMaxEntries;
  std::vector<SharedRow> rows;
  bool slotSeen[kUsetLibMaxEntries] = {};
  for (DWORD p = 0; p < count; ++p) {
    const uint16_t slot = UsetRegReadTurn(shared, static_cast<int>(p));
    SharedRow r{};
    if (slotSeen[slot] || !UsetRegReadFileInfo(shared, slot, r.folder, r.name, r.extension)) continue;
    slotSeen[slot] = true;
    r.fileType = UsetRegReadFileType(shared, slot);
    rows.push_back(r);
  }
  return rows;
}

// Each row to its heir: a placeholder to every one, an entry whose file is
// in an heir's own folder to that one, any other to `rest`.
void Distribute(const std::vector<SharedRow>& rows, std::vector<Heir>& heirs, Heir& rest) {
  for (const SharedRow& r : rows) {
    if (r.fileType == USETFILE_PLACEHOLDER || r.fileType == USETFILE_PLACEHOLDER2) {
      for (Heir& h : heirs) h.rows.push_back(&r);
      continue;
    }
    Heir* to = &rest;
    for (Heir& h : heirs)
      if (!h.folder.empty() && lstrcmpiW(r.folder, h.folder.c_str()) == 0) to = &h;
    to->rows.push_back(&r);
  }
}

// Writes an heir's part as its library: this driver's identity with the
// stored version, the heir's name and the index of its rows, replacing
// what its keys held. A printer that has a library of its own (other than
// the shared one) keeps it.
bool WriteHeir(UsetLibrary* w, const Heir& h, const UsetIdentity& stored, bool sharedKey) {
  CopyText16(w->profileKey, kUsetKeyPathUnits, h.profile);
  CopyText16(w->indexKey, kUsetKeyPathUnits, h.index);
  w->oldLocation = 0;
  UsetIdentity own{};
  if (!sharedKey && UsetLibReadIdentity(w, &own, true)) return true;
  const UsetIdentity& d = w->identity;
  bool ok = UsetRegWriteDriverInfo(w, d.manufacturer, d.product, d.system, d.model, stored.version,
                                   stored.versionNumber, d.layoutVersion) &&
            UsetRegWriteOwner(w, h.name.c_str());
  const int n = static_cast<int>(h.rows.size());
  for (int p = 0; ok && p < n; ++p) {
    const SharedRow& r = *h.rows[static_cast<size_t>(p)];
    ok = UsetRegWriteFileInfo(w, p, r.folder, r.name, r.extension, r.fileType) &&
         UsetRegWriteTurn(w, p, static_cast<uint16_t>(p));
  }
  ok = ok && UsetRegWriteCount(w, static_cast<DWORD>(n)) && UsetRegTrimTurn(w, static_cast<DWORD>(n));
  for (int slot = n; ok && slot < kUsetLibMaxEntries; ++slot) ok = UsetRegDeleteFileInfo(w, slot) != 0;
  return ok;
}

}  // namespace

int UsetLibHandOverShared(UsetLibrary* lib) {
  WCHAR own[kUsetKeyPathUnits];
  if (!lib || !UsetRegPrinterName(lib, own, kUsetKeyPathUnits)) return 1;
  std::unique_ptr<UsetLibrary> shared = ContextCopy(lib);
  if (!UsetRegCutNameKeyPaths(own, shared->formerProfileKey, shared->formerIndexKey)) return 1;
  shared->oldLocation = 1;
  // Due when a library of this driver is there that names no printer; looked
  // at again under the library's lock, since another process may be handing
  // it over.
  UsetIdentity stored{};
  auto due = [&] {
    WCHAR owner[kUsetKeyPathUnits];
    if (!UsetLibReadIdentity(shared.get(), &stored, true)) return false;
    UsetRegReadOwner(shared.get(), owner, kUsetKeyPathUnits);
    return owner[0] == 0;
  };
  if (!due()) return 1;
  UsetLibLock lock;
  if (!due()) return 1;

  const std::vector<SharedRow> rows = ReadRows(shared.get());
  std::vector<Heir> heirs = HeirsOf(own, shared->formerProfileKey);
  if (heirs.empty()) return 1;
  // The rest goes to the printer the shared keys are named after, else to this one.
  Heir* rest = &heirs.front();
  for (Heir& h : heirs)
    if (lstrcmpiW(h.profile, shared->formerProfileKey) == 0) rest = &h;
  Distribute(rows, heirs, *rest);

  RegWriteBatch change;
  if (!RegWriteBatch::Current()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  std::unique_ptr<UsetLibrary> w = ContextCopy(lib);
  bool ok = true;
  for (const Heir& h : heirs) ok = ok && WriteHeir(w.get(), h, stored, lstrcmpiW(h.profile, shared->formerProfileKey) == 0);
  // Named after no installed printer, the shared keys say whom they went to.
  if (ok && lstrcmpiW(rest->profile, shared->formerProfileKey) != 0) {
    CopyText16(w->profileKey, kUsetKeyPathUnits, shared->formerProfileKey);
    ok = UsetRegWriteOwner(w.get(), own);
  }
  if (ok && change.Commit()) return 1;
  if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
  return 0;
}
