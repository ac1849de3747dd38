// Entries of the settings library and their files: loading an entry with its
// identity and version checks, building a new one, writing its file through
// temporary copies, the library sections of an entry file, the version
// question, the save warning, the settings copies and the recall groups.
#include <cstring>
#include <string>
#include <utility>

#include "settings/param_ids.h"
#include "settings/listgroup.h"
#include "settings/byteimage.h"
#include "settings/optslot.h"
#include "settings/oswrap.h"
#include "settings/pagelist.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/usetkey_ids.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

constexpr int kMessageUnits = 512;
constexpr int kWarnPieceUnits = 256;

std::u16string Text(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

bool Empty(LPCWSTR s) { return !s || !s[0]; }

// A new temporary file in the user's temporary folder.
bool MakeTempFile(LPCWSTR prefix, WCHAR (&out)[MAX_PATH]) {
  WCHAR dir[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH) return false;
  return GetTempFileNameW(dir, prefix, 0, out) != 0;
}

// Removes a file a failed step made; the step's error stays the last one.
void DeleteKeepingError(UsetLibrary* lib, LPCWSTR path) {
  const DWORD error = GetLastError();
  OsDeleteFile(lib->ctx, path);
  SetLastError(error);
}

// A new scratch file ("pvx") holding a copy of `from` (when given), writable;
// false (the last error set, nothing left) when it cannot be made.
bool MakeScratch(UsetLibrary* lib, LPCWSTR from, WCHAR (&out)[MAX_PATH]) {
  if (!MakeTempFile(u"pvx", out)) return false;
  if ((!from || OsCopyFile(lib->ctx, from, out, FALSE)) && ClearReadOnly(out)) return true;
  DeleteKeepingError(lib, out);
  return false;
}

// Format piece by piece: each "%s" of the pattern takes the next argument.
std::u16string FormatArgs(const std::u16string& pattern, std::initializer_list<std::u16string> args) {
  std::u16string out;
  auto it = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
      if (it != args.end()) out += *it++;
      ++i;
    } else if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The message of a file written for another system, model or version, cut to
// the message buffer.
std::u16string MismatchMessage(LPCWSTR display, DWORD what, LPCWSTR fileValue, LPCWSTR driverValue) {
  std::u16string w = Text(what);
  std::u16string m = FormatArgs(Text(25708), {display, w, fileValue, w, driverValue, w, w});
  if (m.size() >= kMessageUnits) m.resize(kMessageUnits - 1);
  return m;
}

int Show(HWND owner, const std::u16string& text, DWORD title, UINT style) {
  return MessageBoxW(owner, text.c_str(), Text(title).c_str(), style);
}

uint16_t Current(UiContext* s, uint16_t paramId) {
  int16_t v = 0;
  uint32_t size = sizeof v;
  if (ParamGetValue(paramId, &v, &size, FT_I16, nullptr, nullptr, nullptr, s, kParamCurrent) != 0) return 0;
  return static_cast<uint16_t>(v);
}
void SetCurrent(UiContext* s, uint16_t paramId, uint16_t value) {
  ParamSetValue(paramId, &value, sizeof value, FT_U16, s, kParamCurrent);
}

constexpr uint16_t kOutputMethodPrint = 1;

}  // namespace

void UsetDefaultEntryName(LPWSTR out, long number) {
  if (!out) return;
  std::u16string s = u"ZT735s0";
  for (char c : std::to_string(number)) s.push_back(static_cast<char16_t>(c));
  std::memcpy(out, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
}

void UsetDlgFocus(HWND owner, int control) {
  if (!control || !owner) return;
  HWND c = GetDlgItem(owner, control);
  SetFocus(c);
  SendMessageW(c, EM_SETSEL, 0, -1);
  SetWindowLongPtrW(owner, DWLP_MSGRESULT, 1);
}

int UsetDlgError(HWND owner, int control, DWORD title, DWORD text) {
  Show(owner, Text(text), title, MB_ICONEXCLAMATION);
  UsetDlgFocus(owner, control);
  return 1;
}

int ClearReadOnly(LPCWSTR path) {
  DWORD a = GetFileAttributesW(path);
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  if (!(a & FILE_ATTRIBUTE_READONLY)) return 1;
  return SetFileAttributesW(path, a & ~FILE_ATTRIBUTE_READONLY) ? 1 : 0;
}

int OsProbeFolder(ULONG_PTR ctx, LPCWSTR folder) {
  if (Empty(folder)) return 0;
  std::u16string probe = std::u16string(folder) + u"\\vexvex24.tmp";
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A probe left behind by a process that died during the test is removed,
  // so that it does not make the folder count as not writable for good.
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && OsDeleteFile(ctx, probe.c_str()))
    h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  OsCloseHandle(ctx, h);
  OsDeleteFile(ctx, probe.c_str());
  return 1;
}

int OsIsFolderWritable(ULONG_PTR ctx, LPCWSTR folder) { return OsProbeFolder(ctx, folder) ? 1 : 0; }

int UsetLibIsFile(ULONG_PTR ctx, LPCWSTR path) {
  if (Empty(path) || !OsFileExists(ctx, path)) return 0;
  DWORD a = OsGetFileAttributes(ctx, path);
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  return (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) ? 0
                                                                                                                  : 1;
}

void UsetEntrySetState(UsetEntry* entry, uint8_t state) {
  if (entry) entry->state = state;
}

void UsetEntrySetPlace(UsetEntry* e, LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  CopyText16(e->folder, kUsetEntryFolderUnits, folder);
  CopyText16(e->name, kUsetNameUnits, name);
  CopyText16(e->extension, kUsetExtentUnits, extension);
  CopyText16(e->prevFolder, kUsetEntryFolderUnits, folder);
  CopyText16(e->prevName, kUsetNameUnits, name);
  CopyText16(e->prevExtension, kUsetExtentUnits, extension);
}

// ---- Settings copies and recall groups ---------------------------------------

UiContext* UsetSettingsClone(UiContext* settings) { return settings ? UiContextClone(settings) : nullptr; }

void UsetSettingsFree(UiContext* settings) {
  if (settings) UiContextFree(&settings);
}

int UsetCopySettingGroups(ULONG_PTR, UiContext* target, UiContext* source, uint32_t mask) {
  if (!source || !target) return 0;
  // The general group brings the chapter and cover-insertion pages (the
  // pagenumStr key) with the switches that use them.
  UsetCopyContext(target, source, USETGROUP_GENERAL);
  if (mask & USETBIT_PAPER) UsetCopyContext(target, source, USETGROUP_PAPER);
  if (mask & USETBIT_USER_PAPER) UsetCopyContext(target, source, USETGROUP_USER_PAPER);
  if (mask & USETBIT_INTERSHEET) {
    UsetCopyContext(target, source, USETGROUP_INTERSHEET);
    ImportInsertListNames(target, source);
  }
  if (mask & USETBIT_FORM) {
    ClearFormFileList(target, source);
    UsetCopyContext(target, source, USETGROUP_FORM);
  }
  if (mask & USETBIT_WATERMARK) UsetCopyContext(target, source, USETGROUP_WATERMARK);
  if (mask & USETBIT_FAX_COVER) UsetCopyContext(target, source, USETGROUP_FAX_COVER);
  if (mask & USETBIT_OPTIONS) UsetCopyContext(target, source, USETGROUP_OPTIONS);
  return 1;
}

UsetRecallItems* UsetRecallItemsNew(void) {
  auto* items = static_cast<UsetRecallItems*>(GlobalAlloc(GPTR, sizeof(UsetRecallItems)));
  if (!items) return nullptr;
  const uint8_t defaults[7] = {0, 1, 1, 1, 0, 1, 1};
  std::memcpy(items->on, defaults, sizeof defaults);
  return items;
}

int UsetRecallItemsSet(UsetRecallItems* items, int index, uint8_t value) {
  if (!items) return 0;
  if (index >= 0 && index <= 6) items->on[index] = value;
  return 1;
}

int UsetRecallItemsFree(UsetRecallItems* items) {
  if (!items) return 0;
  GlobalFree(items);
  return 1;
}

uint32_t UsetRecallMask(const UsetRecallItems* items) {
  if (!items) return 0;
  constexpr uint32_t kBits[7] = {USETBIT_PAPER, USETBIT_USER_PAPER, USETBIT_WATERMARK, USETBIT_INTERSHEET, 0,
                                 USETBIT_FAX_COVER, USETBIT_FORM};
  uint32_t mask = 0;
  for (int i = 0; i < 7; ++i)
    if (items->on[i] == 1) mask |= kBits[i];
  return mask;
}

// ---- Library sections of an entry file ---------------------------------------

int UsetWriteDriverInfo(ULONG_PTR ctx, const UsetEntry* entry, LPCWSTR path) {
  if (!entry || !path) return 0;
  const UsetIdentity& id = entry->identity;
  LPCWSTR s = kUsetDriverSection;
  WCHAR versionNumber[16], layoutVersion[16];
  wnsprintfW(versionNumber, 16, u"%ld", static_cast<long>(id.versionNumber));
  wnsprintfW(layoutVersion, 16, u"%d", static_cast<int>(id.layoutVersion));
  const std::pair<LPCWSTR, LPCWSTR> values[] = {
      {u"manufacture", id.manufacturer}, {u"product", id.product}, {u"system", id.system},
      {u"model", id.model},             {u"version", id.version}, {u"versionnum", versionNumber},
      {u"usetversion", layoutVersion},  {u"reserved0", u""},      {u"reserved1", u""},
      {u"reserved2", u""},              {u"reserved3", u""},      {u"reserved4", u""}};
  // A value the file does not take makes the identity incomplete.
  for (const auto& [key, value] : values)
    if (!OsWritePrivateProfileString(ctx, s, key, value, path)) return 0;
  return 1;
}

int UsetReadDriverInfo(ULONG_PTR ctx, LPCWSTR path, UsetEntry* entry) {
  if (!entry || !path) return 0;
  UsetIdentity& id = entry->identity;
  LPCWSTR s = kUsetDriverSection;
  OsGetPrivateProfileString(ctx, s, u"manufacture", u"", id.manufacturer, kUsetIdentityUnits, path);
  OsGetPrivateProfileString(ctx, s, u"product", u"", id.product, kUsetIdentityUnits, path);
  OsGetPrivateProfileString(ctx, s, u"system", u"", id.system, kUsetIdentityUnits, path);
  OsGetPrivateProfileString(ctx, s, u"model", u"", id.model, kUsetIdentityUnits, path);
  OsGetPrivateProfileString(ctx, s, u"version", u"", id.version, kUsetIdentityUnits, path);
  id.layoutVersion = OsGetPrivateProfileInt(ctx, s, u"usetversion", 0, path);
  entry->fileType = OsGetPrivateProfileInt(ctx, s, u"attributes", 1, path);
  return id.manufacturer[0] && id.product[0] ? 1 : 0;
}

int UsetWriteUiParam(ULONG_PTR, UiContext* settings, LPCWSTR path) {
  if (!settings || !path) return 0;
  if (!UsetWriteAll(settings, path)) return 0;
  std::u16string text(PageBlockTextSize() / sizeof(WCHAR) + 1, u'\0');
  if (PageBlockToText(&settings->pagenumStr, text.data(), text.size()) == 0) text[0] = 0;
  return OsWritePrivateProfileString(0, kUsetUiParamSection, u"pagenumStr", text.c_str(), path) ? 1 : 0;
}

int UsetReadUiParam(ULONG_PTR ctx, UiContext* settings, LPCWSTR path) {
  if (!settings || !path) return 0;
  HANDLE h = OsCreateFile(ctx, path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  OsCloseHandle(ctx, h);
  UsetReadAll(settings, path);
  OptionList* choice = settings->lpInterSheetList;
  const ISListTable* lists = settings->listGroup ? settings->listGroup->interSheet : nullptr;
  if (choice && lists && lists->lists)
    for (uint16_t i = 0; i < choice->count && i < kISListCount; ++i)
      CopyText16(choice->Items()[i].name, kOptionNameUnits, lists->lists[i].name);
  size_t units = PageBlockTextSize() / sizeof(WCHAR) + 1;
  std::u16string text(units, u'\0');
  OsGetPrivateProfileString(ctx, kUsetUiParamSection, u"pagenumStr", u"", text.data(), static_cast<DWORD>(units), path);
  PageBlockFromText(&settings->pagenumStr, text.data());
  CopyText16(settings->usetFilePath, MAX_PATH, path);
  CopyText16(settings->usetScratchPath, MAX_PATH, path);
  return 1;
}

// ---- Loading, building, freeing and writing entries ---------------------------

UsetEntry* UsetLibLoadEntryFile(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension, int* result,
                                int mode) {
  int dummy = 0;
  int& r = result ? *result : dummy;
  if (!lib || Empty(folder) || Empty(name) || Empty(extension)) {
    r = USETLOAD_BAD_ARGUMENT;
    return nullptr;
  }
  std::u16string path = UsetJoinPath(folder, name, extension);
  if (path.empty() || !OsFileExists(lib->ctx, path.c_str())) {
    r = USETLOAD_MISSING;
    return nullptr;
  }
  // Nothing of a file larger than any settings file is read.
  const DWORD bytes = UsetFileBytes(path.c_str());
  if (bytes != INVALID_FILE_SIZE && bytes > kUsetMaxFileBytes) {
    r = USETLOAD_TOO_LARGE;
    return nullptr;
  }
  auto* e = static_cast<UsetEntry*>(GlobalAlloc(GPTR, sizeof(UsetEntry)));
  if (!e) {
    r = USETLOAD_NO_MEMORY;
    return nullptr;
  }
  UsetEntrySetPlace(e, folder, name, extension);
  IniReadComment(kUsetCommentSection, u"", e->comment, sizeof e->comment, path.c_str());
  IniReadQuoted(kUsetNameSection, u"name", name, e->displayName, sizeof e->displayName, path.c_str());
  auto fail = [&](int code) {
    if (e->settings) UsetSettingsFree(e->settings);
    GlobalFree(e);
    r = code;
    return nullptr;
  };
  int identity = UsetReadDriverInfo(lib->ctx, path.c_str(), e);
  if (e->fileType == USETFILE_USABLE &&
      (!OsIsFolderWritable(lib->ctx, folder) || !UsetLibIsFile(lib->ctx, path.c_str())))
    e->fileType = USETFILE_READONLY;
  if (!identity) return fail(USETLOAD_NO_IDENTITY);
  e->state = USETENTRY_CLEAN;

  const UsetIdentity& drv = lib->identity;
  const UsetIdentity& former = lib->formerIdentity;
  if (lstrcmpiW(e->identity.system, drv.system) != 0 && lstrcmpiW(e->identity.system, former.system) != 0) {
    Show(lib->owner, MismatchMessage(e->displayName, 21107, e->identity.system, drv.system), 21102,
         MB_ICONINFORMATION);
    return fail(USETLOAD_OTHER_SYSTEM);
  }
  if (lstrcmpiW(e->identity.model, drv.model) != 0 && lstrcmpiW(e->identity.model, former.model) != 0) {
    Show(lib->owner, MismatchMessage(e->displayName, 21108, e->identity.model, drv.model), 21102,
         MB_ICONINFORMATION);
    return fail(USETLOAD_OTHER_MODEL);
  }
  if (lstrcmpiW(e->identity.version, drv.version) != 0) {
    std::u16string m = MismatchMessage(e->displayName, 21109, e->identity.version, drv.version);
    if (e->fileType == USETFILE_READONLY) {
      m += mode == 1 ? Text(25709) + Text(25710) : Text(25711);
      Show(lib->owner, m, 21102, MB_ICONINFORMATION);
      return fail(USETLOAD_VERSION_READONLY);
    }
    m += Text(25712) + Text(25713);
    if (Show(lib->owner, m, 21102, MB_YESNO | MB_ICONINFORMATION) == IDNO) return fail(USETLOAD_VERSION_REFUSED);
    CopyText16(e->identity.version, kUsetIdentityUnits, drv.version);
    e->state = USETENTRY_CHANGED;
  }

  // The scratch copy the entry's next write goes through. Where none can be
  // made (a full disk) the entry still loads, from its own file, and gets
  // its copy when it is written (MakeScratch).
  WCHAR scratch[MAX_PATH] = {};
  if (!MakeScratch(lib, path.c_str(), scratch)) scratch[0] = 0;
  e->settings = UsetSettingsClone(lib->settings);
  if (!e->settings) {
    if (scratch[0]) OsDeleteFile(lib->ctx, scratch);
    return fail(USETLOAD_NO_SETTINGS);
  }
  CopyText16(e->settings->usetScratchPath, MAX_PATH, scratch);
  if (lib->loadSettings) {
    if (!UsetReadUiParam(lib->ctx, e->settings, scratch[0] ? scratch : path.c_str())) {
      if (scratch[0]) OsDeleteFile(lib->ctx, scratch);
      e->settings->usetScratchPath[0] = 0;
      return fail(USETLOAD_UNREADABLE);
    }
    // Read from the entry's own file, the entry has no scratch file yet: the
    // file must never be taken for one (it would be written into, and
    // deleted with the entry).
    if (!scratch[0]) e->settings->usetScratchPath[0] = e->settings->usetFilePath[0] = 0;
    UsetLibFixEngine(lib, e);
  }
  r = USETLOAD_OK;
  return e;
}

UsetEntry* UsetLibNewEntry(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension, LPCWSTR comment,
                           UiContext* settings) {
  if (!lib || !folder || !name || !extension || !comment || !settings) return nullptr;
  auto* e = static_cast<UsetEntry*>(GlobalAlloc(GPTR, sizeof(UsetEntry)));
  if (!e) return nullptr;
  e->state = USETENTRY_NEW;
  e->fileType = USETFILE_USABLE;
  CopyText16(e->displayName, kUsetNameUnits, name);
  UsetEntrySetPlace(e, folder, name, extension);
  CopyText16(e->comment, kUsetCommentUnits, comment);
  e->identity = lib->identity;
  e->settings = UsetSettingsClone(settings);
  if (!e->settings) {
    GlobalFree(e);
    return nullptr;
  }
  WCHAR scratch[MAX_PATH];
  if (!MakeScratch(lib, settings->usetScratchPath[0] ? settings->usetScratchPath : nullptr, scratch)) {
    UsetSettingsFree(e->settings);
    GlobalFree(e);
    return nullptr;
  }
  CopyText16(e->settings->usetScratchPath, MAX_PATH, scratch);
  UsetCopySettingGroups(lib->ctx, e->settings, settings, USETBIT_ALL);
  return e;
}

int UsetLibFreeEntry(ULONG_PTR ctx, UsetEntry* entry) {
  if (!entry) return 0;
  if (entry->settings) {
    if (entry->settings->usetScratchPath[0]) OsDeleteFile(ctx, entry->settings->usetScratchPath);
    UsetSettingsFree(entry->settings);
  }
  GlobalFree(entry);
  return 1;
}

namespace {

// Whether the entry's file is written: a new entry, or a changed one whose
// own settings are loaded.
bool NeedsWrite(const UsetLibrary* lib, const UsetEntry* e) {
  return e->state != USETENTRY_CLEAN && (lib->loadSettings || e->state != USETENTRY_CHANGED);
}

// Puts the entry's library sections and settings into its scratch file and
// brings them to the disk; false (the last error set) at the first failure.
bool WriteScratch(UsetLibrary* lib, UsetEntry* e, LPCWSTR scratch) {
  return IniWriteQuoted(kUsetNameSection, u"name", e->displayName, scratch) &&
         IniWriteComment(kUsetCommentSection, e->comment, scratch) && UsetWriteDriverInfo(lib->ctx, e, scratch) &&
         UsetWriteUiParam(lib->ctx, e->settings, scratch) &&
         OsWritePrivateProfileString(lib->ctx, nullptr, nullptr, nullptr, scratch);
}

// Copies the scratch file into a new file of the folder and brings it to the
// disk; false (the last error set, no file left) on failure.
bool CopyBeside(UsetLibrary* lib, LPCWSTR scratch, LPCWSTR folder, std::u16string& staged) {
  WCHAR path[MAX_PATH];
  if (!GetTempFileNameW(folder, u"ppp", 0, path)) return false;
  bool ok = OsCopyFile(lib->ctx, scratch, path, FALSE) && ClearReadOnly(path);
  if (ok) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    const DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    SetLastError(error);
  }
  if (!ok) {
    DeleteKeepingError(lib, path);
    return false;
  }
  staged = path;
  return true;
}

}  // namespace

int UsetLibStageEntryFile(UsetLibrary* lib, UsetEntry* e, std::u16string& staged) {
  staged.clear();
  if (!lib || !e || !e->settings || e->fileType == USETFILE_READONLY) return 0;
  if (!NeedsWrite(lib, e)) return 1;
  LPCWSTR scratch = e->settings->usetScratchPath;
  if (!scratch[0]) {
    // An entry loaded without its scratch copy gets it now, from its file as it was.
    const std::u16string previous = UsetJoinPath(e->prevFolder, e->prevName, e->prevExtension);
    const bool there = !previous.empty() && OsFileExists(lib->ctx, previous.c_str());
    WCHAR made[MAX_PATH];
    if (!MakeScratch(lib, there ? previous.c_str() : nullptr, made)) return 0;
    CopyText16(e->settings->usetScratchPath, MAX_PATH, made);
  }
  return WriteScratch(lib, e, scratch) && CopyBeside(lib, scratch, e->folder, staged) ? 1 : 0;
}

int UsetLibPlaceEntryFile(UsetLibrary* lib, UsetEntry* e, const std::u16string& staged, LPCWSTR target) {
  if (!lib || !e || Empty(target)) return 0;
  if (staged.empty()) return 1;  // nothing was to be written
  if (!MoveFileExW(staged.c_str(), target, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    OsDeleteFile(lib->ctx, staged.c_str());
    SetLastError(error);
    return 0;
  }
  // The file at the previous place goes only once the new one is whole in
  // its place; when it cannot go, the entry keeps it as its previous file
  // and the next write tries again.
  if (lstrcmpiW(e->folder, e->prevFolder) != 0 || lstrcmpiW(e->name, e->prevName) != 0 ||
      lstrcmpiW(e->extension, e->prevExtension) != 0) {
    std::u16string previous = UsetJoinPath(e->prevFolder, e->prevName, e->prevExtension);
    if (OsFileExists(lib->ctx, previous.c_str()) && !OsDeleteFile(lib->ctx, previous.c_str())) return 0;
  }
  CopyText16(e->prevFolder, kUsetEntryFolderUnits, e->folder);
  CopyText16(e->prevName, kUsetNameUnits, e->name);
  CopyText16(e->prevExtension, kUsetExtentUnits, e->extension);
  e->state = USETENTRY_CLEAN;
  return 1;
}

int UsetLibWriteEntryFile(UsetLibrary* lib, UsetEntry* e, LPCWSTR target) {
  if (!lib || !e || !e->settings || e->fileType == USETFILE_READONLY || Empty(target)) return 0;
  // The new file is built complete beside the target and only then moved
  // over it, so that the old file stays whole until the new one is.
  std::u16string staged;
  return UsetLibStageEntryFile(lib, e, staged) && UsetLibPlaceEntryFile(lib, e, staged, target) ? 1 : 0;
}

// ---- Checks of the library ---------------------------------------------------

namespace {

// The display name stored in a settings file (empty when missing).
std::u16string DisplayNameOf(LPCWSTR path) {
  WCHAR name[kUsetNameUnits] = {};
  IniReadQuoted(kUsetNameSection, u"name", u"", name, sizeof name, path);
  return name;
}

// Calls fn(path) for each index slot of file type 1 or 2 whose file exists,
// in display order (reads follow the library's location flag).
template <typename Fn>
void ForEachRealFile(UsetLibrary* lib, Fn&& fn) {
  DWORD count = UsetRegReadCount(lib);
  if (count > kUsetLibMaxEntries) count = kUsetLibMaxEntries;
  for (DWORD p = 0; p < count; ++p) {
    uint16_t slot = UsetRegReadTurn(lib, static_cast<int>(p));
    WCHAR folder[kUsetFolderUnits], name[kUsetNameUnits], ext[kUsetExtentUnits];
    if (!UsetRegReadFileInfo(lib, slot, folder, name, ext)) continue;
    uint16_t type = UsetRegReadFileType(lib, slot);
    if (type != USETFILE_USABLE && type != USETFILE_READONLY) continue;
    std::u16string path = UsetJoinPath(folder, name, ext);
    if (path.empty() || !OsFileExists(lib->ctx, path.c_str())) continue;
    if (!fn(path)) return;
  }
}

}  // namespace

int UsetLibCheckVersions(UsetLibrary* lib) {
  if (!lib || UsetRegReadCount(lib) == 0) return IDNO;
  std::u16string names;
  int listed = 0;
  int real = 0;
  std::u16string text = Text(25714);
  ForEachRealFile(lib, [&](const std::u16string& path) {
    ++real;
    if (listed < 22) {
      text += Text(25715) + DisplayNameOf(path.c_str()) + u"\n";
      if (++listed == 22) text += Text(25716) + Text(25716);
    }
    return true;
  });
  if (real == 0) return IDNO;
  text += Text(25717) + Text(25718);
  return Show(lib->owner, text, 21102, MB_YESNO | MB_ICONINFORMATION);
}

int UsetLibIsNameUsed(UsetLibrary* lib, LPCWSTR path) {
  if (!lib || Empty(path) || !OsFileExists(lib->ctx, path)) return 0;
  std::u16string name = DisplayNameOf(path);
  int used = 0;
  ForEachRealFile(lib, [&](const std::u16string& other) {
    if (lstrcmpiW(DisplayNameOf(other.c_str()).c_str(), name.c_str()) == 0) used = 1;
    return used == 0;
  });
  return used;
}

void UsetLibCompact(UsetLibrary* lib) {
  if (!lib) return;
  UsetEntry* kept[kUsetLibMaxEntries] = {};
  uint32_t n = 0;
  uint32_t count = lib->count > kUsetLibMaxEntries ? kUsetLibMaxEntries : lib->count;
  for (uint32_t p = 0; p < count; ++p) {
    uint16_t slot = lib->order[p];
    UsetEntry* e = slot < kUsetLibMaxEntries ? lib->entries[slot] : nullptr;
    if (e) kept[n++] = e;
  }
  for (uint32_t i = 0; i < kUsetLibMaxEntries; ++i) {
    lib->entries[i] = i < n ? kept[i] : nullptr;
    lib->order[i] = static_cast<uint16_t>(i);
  }
  lib->count = n;
}

// ---- The save warning and the placeholder engine -------------------------------

int UsetLibNeedsWarning(UiContext* s) {
  if (!s) return 0;
  return Current(s, kParamIdPasswordCheck) == 1 || Current(s, kParamIdOverlay) != 1 ||
         (Current(s, kParamIdPODCheck) == 1 && Current(s, kParamIdJobCombCheck) == 1);
}

void UsetLibWarnText(UiContext* s, LPWSTR out, size_t* length) {
  auto piece = [](std::u16string t) {
    if (t.size() >= kWarnPieceUnits) t.resize(kWarnPieceUnits - 1);
    return t;
  };
  std::u16string text = piece(FormatArgs(Text(25719), {})) + piece(Text(25720));
  if (s && Current(s, kParamIdPasswordCheck) == 1) text += piece(Text(25722));
  if (s && Current(s, kParamIdOverlay) != 1) text += piece(Text(25723));
  if (s && Current(s, kParamIdPODCheck) == 1 && Current(s, kParamIdJobCombCheck) == 1)
    text += piece(FormatArgs(Text(25727), {Text(20226)}));
  if (length) {
    if (out) {
      size_t n = text.size() + 1 <= *length ? text.size() : (*length ? *length - 1 : 0);
      if (*length) {
        std::memcpy(out, text.data(), n * sizeof(WCHAR));
        out[n] = 0;
      }
    }
    *length = text.size() + 1;
  }
}

int UsetLibWarnEntry(UsetLibrary* lib, UiContext* s) {
  if (!s) return 0;
  if (UsetLibNeedsWarning(s)) {
    size_t length = 0;
    UsetLibWarnText(s, nullptr, &length);
    std::u16string text(length, u'\0');
    UsetLibWarnText(s, text.data(), &length);
    text.resize(length ? length - 1 : 0);
    Show(lib ? lib->owner : nullptr, text, 21103, MB_ICONEXCLAMATION);
  }
  SetCurrent(s, kParamIdPasswordCheck, 0);
  SetCurrent(s, kParamIdJobCombCheck, 0);
  SetCurrent(s, kParamIdOverlay, 1);
  SetCurrent(s, kParamIdOutput, 2);
  // The output method "print" where the model offers output methods; else
  // what the sheet holds, the setting's default (this model's pages offer
  // none, and a value the sheet never holds would come back as a change).
  const OptionList* methods = s->lpOutputMethod;
  bool offered = false;
  for (uint16_t i = 0; methods && i < methods->count; ++i) offered = offered || methods->Items()[i].value == kOutputMethodPrint;
  SetCurrent(s, kParamIdOutputMethod, offered || !methods ? kOutputMethodPrint : methods->defaultValue);
  if (Current(s, kParamIdFaxCoverReceivePersonal) == 2) SetCurrent(s, kParamIdFaxCoverReceivePersonal, 0);
  return 1;
}

void UsetLibFixEngine(UsetLibrary* lib, UsetEntry* e) {
  if (!lib || !e || !e->settings || !lib->settings) return;
  if (e->fileType != USETFILE_PLACEHOLDER && e->fileType != USETFILE_PLACEHOLDER2) return;
  if (Current(e->settings, kParamIdEngine) == 99) SetCurrent(e->settings, kParamIdEngine, Current(lib->settings, kParamIdEngine));
}
