// The driver DEVMODE's identity, its complete default, the tests that decide
// whether a DEVMODE is this driver's, the printer's stored default (printer
// data "TAMOR NT") and the merge of another DEVMODE into one of ours.
//
// A DEVMODE pointer handed to the tests may be any program's: the caller
// guarantees that dmSize + dmDriverExtra bytes are readable, and the tests read
// nothing beyond the header until the sizes say the bytes are there.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "win/windef.h"

// Printer data value of the printer's default DEVMODE.
inline constexpr char16_t kPrinterDefaultDevmodeValue[] = u"TAMOR NT";

// Writes the identity values and header defaults; a given name is cut to 31
// units. Other fields are left alone.
void DevmodeInitHeader(DriverDevmode* dm, const char16_t* deviceName);

// Builds the complete default DEVMODE from the option tables. Without a name,
// the user-interface build asks the printer for its name; the kernel build
// leaves the name empty. Returns 1 (0 without an output DEVMODE).
int DevmodeBuildDefault(StrDllHandle h, DriverDevmode* out, const char16_t* deviceName,
                        HANDLE printer);

// True only for a DEVMODE of this driver: spec version, sizes, driver version
// (low 14 bits), signature and model id, tested in this order.
bool DevmodeValidate(const DEVMODEW* dm);
inline bool DevmodeValidate(const DriverDevmode* dm) { return DevmodeValidate(dm ? &dm->pub : nullptr); }

// True when both are given with equal spec version and sizes, the same driver
// version, a's signature and the same model id. Sizes that cannot hold this
// driver's private part are refused before anything beyond the header is read.
bool DevmodeSameDriver(const DEVMODEW* a, const DEVMODEW* b);

bool IsSameDriverVersion(uint32_t a, uint32_t b);

// Signature "ZDRV" at byte 440 and model id "735" at byte 2593 of a
// DEVMODE of full size.
bool DevmodeHasSignature(const DriverDevmode* dm);
void DevmodeSetSignature(DriverDevmode* dm);
bool DevmodeHasModelId(const DriverDevmode* dm);
void DevmodeSetModelId(DriverDevmode* dm);
bool DevmodeSameModel(const DriverDevmode* a, const DriverDevmode* b);

// Copies the installed-option fields (bytes 2324..2340, 1594, 2341..2372 and
// 1410). Returns 0 without copying when a DEVMODE is missing.
int DevmodeCopyInstalledOptions(const DriverDevmode* src, DriverDevmode* dst);

// The form path of a DEVMODE that came from elsewhere (an application, the
// printer's stored default, an escape), judged by ConfineDriverPath: a path the
// driver does not take turns the form off as a form file that cannot be opened
// does (form mode 1, index 0, no path, size 0); a path it takes is kept in the
// form the rule gives. An empty path and "QX_DEFAULT" name no file and stay.
// True when the form was turned off.
bool DevmodeConfineForm(DriverDevmode* dm);

// The page order (`lpOrder`) that N-up layout `layout` takes: `order` when it
// is one of the layout's orders (1 and 2 for one or two pages a sheet, 3 to 6
// for four and more), else the layout's default (1, or 3). An order from an
// application or an older DEVMODE never leaves pages stacked on one cell.
uint8_t NupOrderOfLayout(uint8_t layout, uint8_t order);

// Merges the public fields that the source names in its dmFields, each only
// when the option tables allow its value. No private field is touched.
void MergePublicDevmodeFields(StrDllHandle h, const DEVMODEW* src, DriverDevmode* dst);
// The public merge, then the whole private part, with the page order made one
// of the layout's; for a source of this driver (the caller has checked). Returns 0 without doing anything for a missing
// argument.
int MergeDevmode(StrDllHandle h, const DriverDevmode* src, DriverDevmode* dst);

// The job-settings record of the graphics module: its DEVMODE begins at byte
// 6456, the private part at 6676; the u16 at byte 6448 gives the offset of the
// extension part. The extension accessor returns null when that offset does
// not leave room for the extension part inside the record.
inline constexpr size_t kJobRecordSize = 9071;
inline constexpr size_t kJobRecordDevmodeOffset = 6456;
inline constexpr size_t kJobRecordExtWordOffset = 6448;
uint8_t* GetRecordDevmodePrivate(void* record);
uint8_t* GetRecordDevmodeExt(void* record);

// File names of the driver's companions: index 5 the spooler-side module,
// 9 the help file. Mode 1 copies, any other mode appends; the text is cut to
// fit `capacity` units (terminator included). Other indexes leave the buffer.
WCHAR* GetDriverFileName(WCHAR* buffer, size_t capacity, int index, int mode);

// The printer data that names the spooler-side module (index 5 above),
// written as the file name zero-filled to 128 bytes.
inline constexpr char16_t kUserModeDriverValue[] = u"SPLUserModePrinterDriver";
inline constexpr DWORD kUserModeDriverValueBytes = 128;

#if !ZT735_KERNEL_MODE
// The name of the printer, cut to capacity - 1 characters. Returns 0 with the
// buffer untouched when an argument is missing or the print system fails.
int GetPrinterNameByHandle(HANDLE printer, WCHAR* buffer, size_t capacity);

// The printer's default DEVMODE as stored in its data "TAMOR NT", when it is
// whole and valid; false otherwise (*out then holds whatever was read).
bool ReadPrinterDefaultDevmode(HANDLE printer, DriverDevmode* out);

// The printer's default DEVMODE from its data "TAMOR NT"; a missing, short,
// long or invalid value is rebuilt from the defaults and stored again.
// Returns 1, or 0 when no output DEVMODE is given.
int PrinterDefaultDevmode(HANDLE printer, DriverDevmode* out, const char16_t* deviceName,
                          StrDllHandle h);

// Whether the running program's file name ends in `name` (without case).
bool IsProcessNamed(const WCHAR* name);
bool IsExcelProcess();
#endif
