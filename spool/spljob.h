// One job of the spooler-side output module: the handle DrvSplStartDoc gives
// the spooler, and the interpreter of the command records it is fed.
#pragma once
#include <cstdint>
#include <memory>

#include "spool/splstore.h"
#include "win/windef.h"

namespace zt::spl {

inline constexpr uint32_t kJobSignature = 0x44525347;  // "GSRD"

struct Job {
  uint32_t signature = kJobSignature;
  HANDLE out = nullptr;        // where output goes: the printer, or the new form file
  HANDLE printer = nullptr;    // the handle the spooler gave
  DWORD jobId = 0;
  WriteFn printerWrite = nullptr;  // the spooler's WritePrinter
  WriteFn write = nullptr;         // printerWrite, or WriteFile on the form file
  std::unique_ptr<Store> store;
  HANDLE formFile = INVALID_HANDLE_VALUE;  // the form being inserted, or being written
  uint8_t fileMode = SPL_FILE_NONE;
  WCHAR formPath[MAX_PATH] = {};  // the form a registration job replaces at CLOSE
  WCHAR formTemp[MAX_PATH] = {};  // where a registration job writes it meanwhile
  bool failed = false;            // some output of the job was refused
  bool outputDone = false;        // OUTPUT went through
};

// A new job writing through `write` on `printer`; null when out of memory.
Job* JobCreate(HANDLE printer, DWORD jobId, WriteFn write);
// Interprets one command record. TRUE and *written = size when it was taken.
BOOL JobWrite(Job* job, const void* buf, DWORD size, LPDWORD written);
// Closes the job's store and form file and frees the job. A form that was not
// completed is discarded, and the form it was to replace stays.
void JobFree(Job* job);
// The job behind a spooler handle, or null for any other pointer.
Job* JobFromHandle(HANDLE h);

}  // namespace zt::spl
