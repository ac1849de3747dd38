// The settings library: at most 25 named settings files per user and printer,
// indexed in the registry (usetreg.h). A caller opens a library for one
// settings object, calls the operations and closes it again; the operations
// answer 1 or 0 (or a pointer or null) and show their own message boxes.
//
// Entry files carry, besides the setting values, the display name, the
// comment and the identity of the driver that wrote them.
#pragma once
#include <string>
#include <cstdint>

#include "ui/storage/usetlib.h"
#include "win/windef.h"

enum UsetEntryState : uint8_t {
  USETENTRY_CLEAN = 0,
  USETENTRY_CHANGED = 1,
  USETENTRY_NEW = 2,
};

// File types of an entry ("attributes" of its file).
enum UsetFileType : uint32_t {
  USETFILE_PLACEHOLDER = 0,
  USETFILE_USABLE = 1,
  USETFILE_READONLY = 2,
  USETFILE_PLACEHOLDER2 = 3,
};

inline constexpr int kUsetEntryFolderUnits = 261;
inline constexpr int kUsetCommentUnits = 514;

struct UsetEntry {
  uint8_t state;
  uint32_t fileType;
  WCHAR folder[kUsetEntryFolderUnits];
  WCHAR name[kUsetNameUnits];
  WCHAR extension[kUsetExtentUnits];
  WCHAR prevFolder[kUsetEntryFolderUnits];
  WCHAR prevName[kUsetNameUnits];
  WCHAR prevExtension[kUsetExtentUnits];
  WCHAR displayName[kUsetNameUnits];
  WCHAR comment[kUsetCommentUnits];
  UiContext* settings;  // owned
  UsetIdentity identity;
};

// Why an entry file did not load.
enum UsetLoadResult : int {
  USETLOAD_OK = 0,
  USETLOAD_NO_MEMORY = 10,
  USETLOAD_BAD_ARGUMENT = 11,
  USETLOAD_MISSING = 12,
  USETLOAD_NO_IDENTITY = 13,
  USETLOAD_OTHER_SYSTEM = 14,
  USETLOAD_OTHER_MODEL = 15,
  USETLOAD_VERSION_REFUSED = 16,
  USETLOAD_VERSION_READONLY = 17,
  USETLOAD_NO_COPY = 18,
  USETLOAD_NO_SETTINGS = 19,
  USETLOAD_UNREADABLE = 20,
  USETLOAD_TOO_LARGE = 21,  // larger than any settings file (kUsetMaxFileBytes)
};

// Which setting groups a recall applies besides the general settings.
struct UsetRecallItems {
  uint8_t on[8];  // 0 sizes/orientation/copies, 1 user sizes, 2 watermarks,
                  // 3 inter-sheet lists, 4 unused, 5 fax cover sheet, 6 form list
};

// Group mask bits of UsetCopySettingGroups.
enum UsetGroupBit : uint32_t {
  USETBIT_PAPER = 0x01,
  USETBIT_USER_PAPER = 0x02,
  USETBIT_WATERMARK = 0x04,
  USETBIT_INTERSHEET = 0x08,
  USETBIT_OPTIONS = 0x10,
  USETBIT_FAX_COVER = 0x20,
  USETBIT_FORM = 0x40,
  USETBIT_ALL = 0x7F,
};

enum UsetArrangeOp : int {
  USETARRANGE_UP = 1,
  USETARRANGE_DOWN = 2,
  USETARRANGE_REMOVE = 3,
};

// Why a text cannot be the name of an entry, whose file is "<name>.pvx".
enum UsetNameFault : int {
  USETNAME_OK = 0,
  USETNAME_EMPTY = 1,
  USETNAME_TOO_LONG = 2,       // more than 40 characters (what "Name" holds)
  USETNAME_RESERVED_CHAR = 3,  // one of \ / : * ? " < > |
  USETNAME_CONTROL_CHAR = 4,
  USETNAME_TRAILING = 5,       // ends with a dot or a space
  USETNAME_DEVICE = 6,         // a device name (IsDeviceFileName), also before a dot
  USETNAME_CODEPAGE = 7,       // a character the system's code page has not (the file keeps the name in it)
};

// Why UsetLibImportCopy refused a file (besides the UsetLoadResult values).
enum UsetImportResult : int {
  USETIMPORT_DONE = 0,
  USETIMPORT_BAD_NAME = 30,     // the name cannot be an entry's file name (UsetLibCheckName)
  USETIMPORT_FILE_TAKEN = 31,   // an entry or a file of the folder has that file name
  USETIMPORT_NAME_TAKEN = 32,   // an entry shows the file's display name
  USETIMPORT_PLACEHOLDER = 33,  // the file is a placeholder
  USETIMPORT_VALUES = 34,       // a value the driver does not take
  USETIMPORT_FULL = 35,         // the library holds 25 entries
  USETIMPORT_NOT_COPIED = 36,   // the file could not be copied into the folder
  USETIMPORT_FILE_LEFT = 37,    // the folder has a file of that name that no entry names (a removed entry's)
  USETIMPORT_BAD_ENTRY_NAME = 38,  // the file's name line gives a name that no entry may have (UsetLibCheckName)
};

struct UsetValueFault;

// ---- The library -----------------------------------------------------------

// The lock of the machine's settings libraries: a named mutex every process
// takes from reading an index to writing it back, so that two processes
// never write over each other's change. Held for the object's life; it nests
// within a thread. The front end's library operations hold it from opening
// the library to closing it; UsetLibSaveIndex takes it for its own writes.
// It is never held while a person looks at a window.
class UsetLibLock {
 public:
  UsetLibLock();
  ~UsetLibLock();
  UsetLibLock(const UsetLibLock&) = delete;
  UsetLibLock& operator=(const UsetLibLock&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// USETNAME_OK when the text can be an entry's name and the name of its file.
UsetNameFault UsetLibCheckName(LPCWSTR name);
// The display name that the name line of a settings file gives ("name" of
// its name section, between its two '*'; empty when it has none) and why no
// entry may have it: USETNAME_CODEPAGE for bytes that are no text of the
// system's code page, USETNAME_TOO_LONG for more than 40 characters, else as
// UsetLibCheckName judges it; USETNAME_OK for a file without such a line or
// with an empty one.
UsetNameFault UsetFileNameLine(LPCWSTR path, std::u16string* name);

UsetLibrary* UsetLibOpenNoLoad(HWND owner, UiContext* settings);
UsetLibrary* UsetLibOpenLoad(HWND owner, UiContext* settings);
// Null without settings or memory, and when a library that printers shared
// could not be handed over to them (the last error says why).
UsetLibrary* UsetLibOpen(HWND owner, UiContext* settings, uint8_t loadSettings);
// Reads the identity at the profile key that reads follow (the location
// rule) into *stored: 1 when it is this driver's, each text its current value
// or, with `former`, the value of the product's earlier naming, and the
// library layout this driver's.
int UsetLibReadIdentity(UsetLibrary* lib, UsetIdentity* stored, bool former);
int UsetLibClose(UsetLibrary* lib);
int UsetLibFreeEntries(UsetLibrary* lib);
int UsetLibResetIndex(UsetLibrary* lib);
int UsetLibMigrateIndex(UsetLibrary* lib);
// Writes the new and changed entries' files, then the index. 0 when a file
// could not be written (its message shown); the index is written anyway and
// names only files that are whole.
int UsetLibSaveIndex(UsetLibrary* lib);
int UsetLibAddEntry(UsetLibrary* lib, UiContext* settings, LPCWSTR folder, LPCWSTR name, LPCWSTR comment);
int UsetLibImportFile(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
// Registers a copy of the settings file `source` (a path anywhere) as a new
// entry whose file is "folder\name.extension". The source is checked where
// it is, as an import checks a file (its values too); only an accepted file
// is copied into the folder, and never over an existing file. Nothing is
// written until UsetLibSaveIndex. 1 when added; 0 with the reason in *result
// (a UsetLoadResult or UsetImportResult; the load results 14 to 17 have
// shown their own message) and, for USETIMPORT_VALUES, the value in *fault
// (for USETIMPORT_NOT_COPIED, the last error says why).
int UsetLibImportCopy(UsetLibrary* lib, LPCWSTR source, LPCWSTR folder, LPCWSTR name, LPCWSTR extension,
                      int* result, UsetValueFault* fault);
int UsetLibArrangeEntry(UsetLibrary* lib, int16_t position, int op);
int UsetLibRenameEntry(UsetLibrary* lib, int16_t position, LPCWSTR name);
int UsetLibSetComment(UsetLibrary* lib, int16_t position, LPCWSTR comment);
int UsetLibApplyEntry(UsetLibrary* lib, int16_t position, UiContext* target, const UsetRecallItems* items);
// The recall of UsetLibApplyEntry for an entry `e` loaded from its file,
// whether or not the library's index holds it (a settings file read as an
// entry of the library): its groups copied into `target`, then the paper
// margins and the automatic zoom. 0 without the entry or its settings.
int UsetApplyEntrySettings(UsetLibrary* lib, UsetEntry* e, UiContext* target, const UsetRecallItems* items);
int UsetLibFileExists(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
int UsetLibCheckTarget(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
int UsetLibIsFolderWritable(UsetLibrary* lib, LPCWSTR folder);
UiContext* UsetLibMakePreview(UsetLibrary* lib, UiContext* settings);
int UsetLibFreePreview(UsetLibrary* lib, UiContext* preview);
// The entry shown at a display position, or null.
UsetEntry* UsetLibEntryAt(const UsetLibrary* lib, int position);

// ---- Entries and their files -----------------------------------------------

// mode: 1 while opening the library, 0 when importing.
UsetEntry* UsetLibLoadEntryFile(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension, int* result,
                                int mode);
UsetEntry* UsetLibNewEntry(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name, LPCWSTR extension, LPCWSTR comment,
                           UiContext* settings);
int UsetLibFreeEntry(ULONG_PTR ctx, UsetEntry* entry);
// Writes a new or changed entry's file at `target` (built beside it and moved
// into place only when complete). 1 when written or nothing to write; 0 with
// the last error set (ERROR_DISK_FULL for a full disk), the target as it was.
int UsetLibWriteEntryFile(UsetLibrary* lib, UsetEntry* entry, LPCWSTR target);
// The two halves of UsetLibWriteEntryFile. Staging builds the entry's new
// file complete (written and synced) in a new "ppp" file of its folder, whose
// path goes to `staged` (empty when the entry has nothing to write); placing
// moves it over the target, removes the file at the entry's previous place
// and marks the entry clean. Each 1, or 0 with the last error set and
// nothing left behind.
int UsetLibStageEntryFile(UsetLibrary* lib, UsetEntry* entry, std::u16string& staged);
int UsetLibPlaceEntryFile(UsetLibrary* lib, UsetEntry* entry, const std::u16string& staged, LPCWSTR target);
void UsetEntrySetState(UsetEntry* entry, uint8_t state);
// The entry's file is FOLDER\NAME.EXTENSION, and so was it before: nothing to move.
void UsetEntrySetPlace(UsetEntry* entry, LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
int ClearReadOnly(LPCWSTR path);
int UsetWriteDriverInfo(ULONG_PTR ctx, const UsetEntry* entry, LPCWSTR path);
int UsetReadDriverInfo(ULONG_PTR ctx, LPCWSTR path, UsetEntry* entry);
int UsetWriteUiParam(ULONG_PTR ctx, UiContext* settings, LPCWSTR path);
int UsetReadUiParam(ULONG_PTR ctx, UiContext* settings, LPCWSTR path);
int UsetLibCheckVersions(UsetLibrary* lib);
int UsetLibIsNameUsed(UsetLibrary* lib, LPCWSTR path);
void UsetLibCompact(UsetLibrary* lib);
int OsProbeFolder(ULONG_PTR ctx, LPCWSTR folder);
int OsIsFolderWritable(ULONG_PTR ctx, LPCWSTR folder);
int UsetLibIsFile(ULONG_PTR ctx, LPCWSTR path);
int UsetLibWarnEntry(UsetLibrary* lib, UiContext* settings);
int UsetLibNeedsWarning(UiContext* settings);
// Builds the warning into `out` (or only measures it when out is null);
// *length counts the final zero.
void UsetLibWarnText(UiContext* settings, LPWSTR out, size_t* length);
void UsetLibFixEngine(UsetLibrary* lib, UsetEntry* entry);
void UsetDefaultEntryName(LPWSTR out, long number);
UiContext* UsetSettingsClone(UiContext* settings);
void UsetSettingsFree(UiContext* settings);
int UsetCopySettingGroups(ULONG_PTR ctx, UiContext* target, UiContext* source, uint32_t mask);
UsetRecallItems* UsetRecallItemsNew(void);
int UsetRecallItemsSet(UsetRecallItems* items, int index, uint8_t value);
int UsetRecallItemsFree(UsetRecallItems* items);
uint32_t UsetRecallMask(const UsetRecallItems* items);

// The library's message box: the texts by id, MB_ICONEXCLAMATION. With a
// control id, that control of the owner dialog then gets the focus and a full
// selection; with 0 the message is only shown.
int UsetDlgError(HWND owner, int control, DWORD title, DWORD text);
// Focus and full selection on the owner dialog's control, the message
// answered as handled (DWL_MSGRESULT 1); nothing for control 0.
void UsetDlgFocus(HWND owner, int control);

// Sections of an entry file besides the setting values.
inline constexpr const WCHAR* kUsetNameSection = u"ZD_SETTING LIBRARY NAME";
inline constexpr const WCHAR* kUsetCommentSection = u"ZD_SETTING LIBRARY COMMENT";
inline constexpr const WCHAR* kUsetDriverSection = u"ZD_SETTING LIBRARY DRIVERINFO";
inline constexpr const WCHAR* kUsetUiParamSection = u"ZD_SETTING LIBRARY UIPARAM";

// "folder\name.extension"; empty when it does not fit in MAX_PATH units.
std::u16string UsetJoinPath(LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
