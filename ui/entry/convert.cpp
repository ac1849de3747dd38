// DrvConvertDevMode: conversion between DEVMODE versions and the driver's
// default DEVMODE for the print system.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/locked_block.h"
#include "ui/entry/entry.h"
#include "win/kernel32.h"

namespace {

constexpr uint16_t kDmSize351 = 188;
constexpr uint16_t kDmSize400 = 212;
constexpr uint16_t kSpecVersion351 = 0x320;
constexpr uint16_t kSpecVersion400 = 0x400;
// A DEVMODE must at least hold the header fields a conversion rewrites.
constexpr size_t kDmHeaderSize = offsetof(DEVMODEW, dmFields);

LONG DevmodeBytes(const DEVMODEW* dm) { return static_cast<LONG>(dm->dmSize) + dm->dmDriverExtra; }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

uint16_t GetDevmodeVersion(const DEVMODEW* dm) {
  if (!dm || dm->dmSize < kDmHeaderSize) return 0;
  switch (dm->dmSize) {
    case kDmSize351: return kSpecVersion351;
    case kDmSize400: return kSpecVersion400;
    case kDmPublicSize: return kDmSpecVersion;
    default: return dm->dmSpecVersion;
  }
}

int ConvertDevmode(const DEVMODEW* src, DEVMODEW* dst) {
  const uint16_t srcVersion = GetDevmodeVersion(src);
  const uint16_t dstVersion = GetDevmodeVersion(dst);
  if (!srcVersion || !dstVersion) return -1;

  const WORD driverVersion = dst->dmDriverVersion, size = dst->dmSize, extra = dst->dmDriverExtra;
  const size_t publicBytes = std::min(dst->dmSize, src->dmSize);
  std::memmove(dst, src, publicBytes);
  dst->dmSpecVersion = dstVersion;
  dst->dmDriverVersion = driverVersion;
  dst->dmSize = size;
  dst->dmDriverExtra = extra;

  // Private bytes mean something only between DEVMODEs of this driver; those
  // of another driver, or a damaged one of ours, never reach our private part.
  size_t privateBytes = 0;
  if (DevmodeValidate(src)) {
    privateBytes = std::min(dst->dmDriverExtra, src->dmDriverExtra);
    std::memmove(reinterpret_cast<uint8_t*>(dst) + dst->dmSize,
                 reinterpret_cast<const uint8_t*>(src) + src->dmSize, privateBytes);
  }
  return static_cast<int>(publicBytes + privateBytes);
}

int ConvertDevmodeRequest(LPWSTR, const DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded, DWORD fMode,
                          const ConvertInfo* info) {
  if (!pcbNeeded) return Fail(ERROR_INVALID_PARAMETER);
  switch (fMode) {
    case CDM_CONVERT:
      // The output buffer names the version it wants in its header: a buffer
      // too small for that header is not read.
      if (pdmOut && *pcbNeeded >= static_cast<LONG>(kDmHeaderSize) && GetDevmodeVersion(pdmOut) &&
          *pcbNeeded >= DevmodeBytes(pdmOut) &&
          ConvertDevmode(pdmIn, pdmOut) > 0) {
        *pcbNeeded = DevmodeBytes(pdmOut);
        return 1;
      }
      return Fail(ERROR_INVALID_PARAMETER);
    case CDM_CONVERT351: {
      const LONG needed = kDmSize351 + info->driverExtra351;
      if (!pdmOut || *pcbNeeded < needed) {
        *pcbNeeded = needed;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
      }
      pdmOut->dmSpecVersion = kSpecVersion351;
      pdmOut->dmSize = kDmSize351;
      pdmOut->dmDriverVersion = info->version351;
      pdmOut->dmDriverExtra = info->driverExtra351;
      if (ConvertDevmode(pdmIn, pdmOut) < 1) return Fail(ERROR_INVALID_PARAMETER);
      *pcbNeeded = needed;
      return 1;
    }
    case CDM_DRIVER_DEFAULT: {
      const LONG needed = kDmPublicSize + info->driverExtra;
      const bool fits = pdmOut && *pcbNeeded >= needed;
      *pcbNeeded = needed;
      if (!fits) return Fail(ERROR_INSUFFICIENT_BUFFER);
      return 2;
    }
    default:
      return 2;
  }
}

BOOL QX_DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded, DWORD fMode) {
  WriteEntryLine(u"QX_DrvConvertDevMode");
  const ConvertInfo info{kDmDriverVersion, static_cast<uint16_t>(GetDriverExtraSize()), 0, 0};
  int result = ConvertDevmodeRequest(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode, &info);
  if (result != 2 || fMode != CDM_DRIVER_DEFAULT) return result == 1;

  HANDLE printer = nullptr;
  if (!OpenPrinterW(pPrinterName, &printer, nullptr)) return FALSE;
  SetUserModeDriverName(printer);
  if (void* driverInfo = GetPrinterDriverInfo(printer, 2)) {
    StrDllHandle h = StrDllOpen();
    if (h) {
      DevmodeBuildDefault(h, reinterpret_cast<DriverDevmode*>(pdmOut), pPrinterName, printer);
      StrDllClose(h);
      result = 1;
    }
    FreeLockedBlock(driverInfo);
  }
  ClosePrinter(printer);
  return result == 1;
}
