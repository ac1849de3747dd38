// The registry index of the settings library under HKEY_CURRENT_USER:
//   profile key  <product key path><whole printer name without "\\">\ZD_UIPROFILE
//                (driver identity values, the printer's name ("Printer") and
//                free texts of the dialogs)
//   index key    <profile key>\Locate Info
//                Count ("count"), Turn (position -> slot), File Info 00..24
// and the former keys of the product's earlier naming, which are read while
// the library's old-location flag is set and never written or deleted from,
// since every printer shares them. (A library that the previous version kept
// under the printer name cut to 31 bytes is handed over to the printers that
// shared it: usetshared.h.)
//
// Every operation opens and closes its own key; results are 1 or 0. While a
// RegWriteBatch is open (settings/oswrap.h), the writes go into it and reach
// the registry together when it is committed, or not at all, and the reads
// see what it changed.
#pragma once
#include <cstdint>

#include "ui/storage/usetlib.h"

// Identity texts of this driver and of the former naming.
inline constexpr const WCHAR* kUsetManufacturer = u"VARDEN TRUSELO";
inline constexpr const WCHAR* kUsetProduct = u"VARDEN TRUSELO QUILM Driver";
inline constexpr const WCHAR* kUsetFormerManufacturer = u"Varden";
inline constexpr const WCHAR* kUsetFormerProduct = u"Varden QUILM Driver";
inline constexpr const WCHAR* kUsetFormerModel = u"Varden ZD-735";
inline constexpr const WCHAR* kUsetSystem = u"MS Windows NT/2000/XP";
inline constexpr const WCHAR* kUsetVersion = u"03.00";
inline constexpr uint32_t kUsetDrvVersion = 768;
inline constexpr uint32_t kUsetLayoutVersion = 1;
inline constexpr const WCHAR* kUsetDefaultExtent = u"pvx";

// The value of the profile key that names the printer whose library it is.
inline constexpr const WCHAR* kUsetOwnerValue = u"Printer";

// The whole name of the library's printer (asked of the printer; the
// settings object's name cell where it has none) into out of `units`; false
// when there is none.
bool UsetRegPrinterName(const UsetLibrary* lib, LPWSTR out, int units);
// The profile and index key paths of the library of the printer so named
// (its leading pair of backslashes left out); false (and empty paths) when
// there is no name or they do not fit in kUsetKeyPathUnits.
bool UsetRegPrinterKeyPaths(LPCWSTR printerName, LPWSTR profile, LPWSTR index);
// The key paths under which the previous version kept the printer's library:
// its name cut to 31 bytes of the code page (FitPrinterName), which printers
// whose names begin alike shared.
bool UsetRegCutNameKeyPaths(LPCWSTR printerName, LPWSTR profile, LPWSTR index);
// Fills the four key paths of the library: the current ones from the whole
// name of its printer (UsetRegPrinterName), the former ones of the product's
// earlier naming. 0 (and empty current paths) when there is no printer name
// or a path would not fit in kUsetKeyPathUnits.
int UsetRegBuildKeyPaths(UsetLibrary* lib);
// Writes the printer's whole name (or `printerName`) as the "Printer" value
// of the current profile key; 1 when written.
int UsetRegWriteOwner(UsetLibrary* lib, LPCWSTR printerName = nullptr);
// The "Printer" value of the profile key that reads follow (empty when there
// is none, or it does not fit in `units`).
void UsetRegReadOwner(UsetLibrary* lib, LPWSTR out, int units);

// How a value of the index reads.
enum UsetRegState : int {
  USETREG_MISSING = 0,
  USETREG_OK = 1,
  USETREG_DAMAGED = 2,  // there, but of another type or size, or no value it may hold
};
// "count" with its state; a count above kUsetLibMaxEntries is damaged and
// gives kUsetLibMaxEntries, any other damaged one 0.
int UsetRegCountState(UsetLibrary* lib, DWORD* count);
// The slot of a display position with its state; no slot 0..24 is damaged.
int UsetRegTurnState(UsetLibrary* lib, int position, uint16_t* slot);
// A slot's record judged whole: false when the slot has no record; else its
// texts, and in *fault USETLEFT_NONE or why it names no file (a text that is
// no REG_SZ, of an odd number of bytes, with a lone surrogate or anything
// after its end, longer than its field, or an empty or missing "Name" or
// "Path"; a missing "Extent" is "pvx").
bool UsetRegCheckFileInfo(UsetLibrary* lib, int slot, LPWSTR folder, LPWSTR name, LPWSTR extension, uint8_t* fault);

DWORD UsetRegReadCount(UsetLibrary* lib);
int UsetRegWriteCount(UsetLibrary* lib, DWORD count);
// The slot shown at a display position; 0 when missing or not a slot (0..24).
uint16_t UsetRegReadTurn(UsetLibrary* lib, int position);
int UsetRegWriteTurn(UsetLibrary* lib, int position, uint16_t slot);
// Deletes the "Turn" values of the positions from `count` on under the
// current keys, and the "Turn" key itself when `count` is 0; 1 also when
// there is nothing to delete.
int UsetRegTrimTurn(UsetLibrary* lib, DWORD count);
// Deletes "Turn" and "File Info 00", "File Info 01", ... of the current keys,
// stopping at the first that cannot be deleted; 1. The former keys, which
// every printer shares, are never deleted from.
int UsetRegDeleteIndex(UsetLibrary* lib);
// Empties a slot's "Path" under the current keys; under the former keys
// (old-location flag set) nothing is changed.
int UsetRegClearPath(UsetLibrary* lib, int slot);
// Deletes "File Info NN" of a slot under the current index key; 1 also when it is not there.
int UsetRegDeleteFileInfo(UsetLibrary* lib, int slot);
// Writes "Name", "Extent", "Path", "File Type" in this order. 0 at the first
// failure, for a null text, or for a text longer than its field
// (folder 259, name 40, extension 10 characters), which would read back as
// missing.
int UsetRegWriteFileInfo(UsetLibrary* lib, int slot, LPCWSTR folder, LPCWSTR name, LPCWSTR extension,
                         DWORD fileType);
// folder: kUsetFolderUnits, name: kUsetNameUnits, extension: kUsetExtentUnits.
// Missing (or too long) values read as empty, the extension as "pvx"; 0 when
// the key cannot be opened.
int UsetRegReadFileInfo(UsetLibrary* lib, int slot, LPWSTR folder, LPWSTR name, LPWSTR extension);
uint16_t UsetRegReadFileType(UsetLibrary* lib, int slot);
// Texts of kUsetIdentityUnits each. At the first missing value the read stops
// with "error" in that text (or 0xFFFFFFFF in that number) and answers 0.
int UsetRegReadDriverInfo(UsetLibrary* lib, LPWSTR manufacturer, LPWSTR product, LPWSTR system, LPWSTR model,
                          LPWSTR version, DWORD* versionNumber, DWORD* layoutVersion);
int UsetRegWriteDriverInfo(UsetLibrary* lib, LPCWSTR manufacturer, LPCWSTR product, LPCWSTR system, LPCWSTR model,
                           LPCWSTR version, DWORD versionNumber, DWORD layoutVersion);
// A free text of the current profile key; `def` (cut to the buffer) is copied
// when the value is missing or does not fit. 1 when the key could be opened.
int UsetRegReadValue(UsetLibrary* lib, LPCWSTR valueName, LPWSTR buf, LPCWSTR def, DWORD bufBytes);
int UsetRegWriteValue(UsetLibrary* lib, LPCWSTR valueName, LPCWSTR text);
