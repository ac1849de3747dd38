// Per-user registry housekeeping of a printer: the printer's key under
// HKEY_CURRENT_USER is kept in step with the driver version (factory lists on
// first use and after a version change, unknown subkeys removed), and a
// DEVMODE's chosen watermark is checked against the stored list.
#pragma once
#include <cstdint>

#include "win/windef.h"

enum DriverVersionState : int {
  DRIVERVERSION_SAME = 1,     // "DriverVersion" holds this version
  DRIVERVERSION_OTHER = 2,    // it holds another version
  DRIVERVERSION_MISSING = 3,  // no printer key or no (readable) value
};

// Compares the printer key's "DriverVersion" with `version` on its low 14
// bits. An empty or missing printer name counts as missing.
int CheckDriverVersion(LPCWSTR printerName, uint16_t version);
// Creates the printer key, stores "DriverVersion" (REG_DWORD) and then the
// factory content of the five registry lists, in one registry change. 0
// (nothing stored) when the key, the value or the lists cannot be written,
// or for an empty printer name; else 1.
int WriteDriverVersion(LPCWSTR printerName, uint16_t version);
// Deletes every subkey of the printer key except "ZD_UIPROFILE", "BookMode",
// "TempPlistID", "Tempfile Count" and "Tempfile Name" (exact names). A key
// that cannot be deleted is skipped, and the answer is 0 then (the caller's
// batch is left without its commit); 0 for an empty printer name, else 1.
int RegCleanPrinterKey(LPCWSTR printerName);
// Before a DEVMODE is used: on first use or a new driver version the key is
// (cleaned and) given the factory lists, and the DEVMODE's overlay and
// watermark choices are reset; a chosen watermark that the stored list does
// not hold is reset to the first. `devmodePrivate` points at the private
// part (DEVMODE byte 220); null does nothing.
void PrepareUserRegistry(uint8_t* devmodePrivate);

// Per-user registry check of the printer at print time (takes the private
// part of a DEVMODE).
void PrepareUserRegistry(uint8_t* devmodePrivate);
