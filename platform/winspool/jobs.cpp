// The spooler's job road. A job opened with StartDocPrinterW on a printer
// handle either appends its bytes straight to the printer's port file, or,
// when the printer data "SPLUserModePrinterDriver" names an output hook,
// passes every buffer to the hook's DrvSplWritePrinter. The hook gets its own
// handle, on which WritePrinter appends to the port file. A port that refused
// bytes during the job makes EndDocPrinter fail with the port's error, so a
// job that did not reach the printer is never reported as printed.
#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "platform/core/path.h"
#include "platform/winspool/printer_internal.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/winspool.h"
#include "win/winsplp.h"

namespace {

struct Job;

// The handle an output hook writes the finished job through.
struct HookPort {
  Job* job;
};

struct Job {
  DWORD id = 0;
  std::u16string port;  // Windows path of the port file
  HANDLE portFile = INVALID_HANDLE_VALUE;
  DWORD portError = ERROR_SUCCESS;  // first refusal of the port, reported at the end

  HMODULE hook = nullptr;
  HookPort* hookPort = nullptr;
  HANDLE hookJob = nullptr;
  PFN_DrvSplWritePrinter splWrite = nullptr;
  PFN_DrvSplEndDoc splEndDoc = nullptr;
  PFN_DrvSplAbort splAbort = nullptr;
  PFN_DrvSplClose splClose = nullptr;
  PFN_DrvSplStartPage splStartPage = nullptr;
  PFN_DrvSplEndPage splEndPage = nullptr;
};

std::mutex g_lock;
std::unordered_set<HookPort*> g_hookPorts;  // live hook handles
std::atomic<DWORD> g_nextJobId{1};

Job* HookPortJob(HANDLE h) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_hookPorts.find(static_cast<HookPort*>(h));
  return it == g_hookPorts.end() ? nullptr : (*it)->job;
}

// Ends a job: the hook closes its side, the port file is closed and the hook
// module released. Runs when the job's printer handle lets go of it
// (EndDocPrinter, AbortPrinter, or ClosePrinter on an unfinished job).
void FreeJob(void* state) {
  Job* job = static_cast<Job*>(state);
  if (!job) return;
  if (job->hookJob && job->splClose) job->splClose(job->hookJob);
  if (job->hookPort) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_hookPorts.erase(job->hookPort);
  }
  delete job->hookPort;
  if (job->portFile != INVALID_HANDLE_VALUE) CloseHandle(job->portFile);
  if (job->hook) FreeLibrary(job->hook);
  delete job;
}

// Appends bytes to the job's port file, opening it (and its folder) on first use.
BOOL PortWrite(Job* job, LPCVOID buf, DWORD cb, LPDWORD written) {
  if (job->portFile == INVALID_HANDLE_VALUE) {
    std::string host;
    if (plat::MapPath(job->port, host)) {
      size_t slash = host.rfind('/');
      if (slash != std::string::npos && slash > 0) plat::MakeDirs(host.substr(0, slash));
    }
    HANDLE f = CreateFileW(job->port.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
      if (job->portError == ERROR_SUCCESS) job->portError = GetLastError();
      return FALSE;
    }
    LONG high = 0;
    SetFilePointer(f, 0, &high, FILE_END);
    job->portFile = f;
  }
  DWORD n = 0;
  BOOL ok = WriteFile(job->portFile, buf, cb, &n, nullptr);
  if (written) *written = n;
  if ((!ok || n != cb) && job->portError == ERROR_SUCCESS) {
    job->portError = ok ? ERROR_WRITE_FAULT : GetLastError();
  }
  return ok;
}

// The output hook named in the printer's data, or an empty name.
std::u16string HookName(HANDLE hPrinter) {
  WCHAR name[MAX_PATH + 1] = {};
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), &type,
                      reinterpret_cast<LPBYTE>(name), MAX_PATH * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  return std::u16string(name);
}

std::u16string PortName(HANDLE hPrinter) {
  DWORD needed = 0;
  GetPrinterW(hPrinter, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return {};
  std::string buf(needed, '\0');
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  if (!GetPrinterW(hPrinter, 2, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed) ||
      !info->pPortName) {
    return {};
  }
  return std::u16string(info->pPortName);
}

// An entry point of the hook module with its real type.
template <typename Fn>
Fn Proc(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool LoadHook(Job* job, const std::u16string& name) {
  job->hook = LoadLibraryW(name.c_str());
  if (!job->hook) return false;
  auto startDoc = Proc<PFN_DrvSplStartDoc>(job->hook, "DrvSplStartDoc");
  job->splWrite = Proc<PFN_DrvSplWritePrinter>(job->hook, "DrvSplWritePrinter");
  job->splEndDoc = Proc<PFN_DrvSplEndDoc>(job->hook, "DrvSplEndDoc");
  job->splAbort = Proc<PFN_DrvSplAbort>(job->hook, "DrvSplAbort");
  job->splClose = Proc<PFN_DrvSplClose>(job->hook, "DrvSplClose");
  job->splStartPage = Proc<PFN_DrvSplStartPage>(job->hook, "DrvSplStartPage");
  job->splEndPage = Proc<PFN_DrvSplEndPage>(job->hook, "DrvSplEndPage");
  if (!startDoc || !job->splWrite) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return false;
  }
  job->hookPort = new (std::nothrow) HookPort{job};
  if (!job->hookPort) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_hookPorts.insert(job->hookPort);
  }
  job->hookJob = startDoc(job->hookPort, job->id);
  if (!job->hookJob) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

// The job open on a printer handle; sets the error for a handle without one.
Job* HandleJob(HANDLE hPrinter) {
  std::u16string name;
  if (!plat::PrinterFromHandle(hPrinter, name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Job* job = static_cast<Job*>(plat::PrinterHandleJob(hPrinter));
  if (!job) SetLastError(ERROR_SPL_NO_STARTDOC);
  return job;
}

}  // namespace

extern "C" {

DWORD StartDocPrinterW(HANDLE hPrinter, DWORD level, LPBYTE docInfo) {
  std::u16string printer;
  if (!plat::PrinterFromHandle(hPrinter, printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  if (!docInfo) {  // its document name and data type do not change where the bytes go
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (plat::PrinterHandleJob(hPrinter)) {
    SetLastError(ERROR_INVALID_PRINTER_STATE);
    return 0;
  }
  Job* job = new (std::nothrow) Job;
  if (!job) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  job->id = g_nextJobId++;
  // A document printed to a file names it; otherwise the job goes to the printer's port.
  const auto* doc = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
  job->port = doc->pOutputFile && *doc->pOutputFile ? std::u16string(doc->pOutputFile) : PortName(hPrinter);
  if (job->port.empty()) {
    FreeJob(job);
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  std::u16string hook = HookName(hPrinter);
  if (!hook.empty() && !LoadHook(job, hook)) {
    DWORD err = GetLastError();
    FreeJob(job);
    SetLastError(err);
    return 0;
  }
  DWORD id = job->id;
  if (!plat::SetPrinterHandleJob(hPrinter, job, FreeJob)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return id;
}

BOOL StartPagePrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  return job->splStartPage ? job->splStartPage(job->hookJob) : TRUE;
}

BOOL EndPagePrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  return job->splEndPage ? job->splEndPage(job->hookJob) : TRUE;
}

BOOL WritePrinter(HANDLE hPrinter, LPVOID buf, DWORD cb, LPDWORD written) {
  if (written) *written = 0;
  if (Job* job = HookPortJob(hPrinter)) return PortWrite(job, buf, cb, written);
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (!buf && cb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (job->hookJob) {
    DWORD n = 0;
    BOOL ok = job->splWrite(job->hookJob, buf, cb, &n);
    if (written) *written = n;
    return ok;
  }
  return PortWrite(job, buf, cb, written);
}

BOOL EndDocPrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (job->hookJob && job->splEndDoc) job->splEndDoc(job->hookJob);
  DWORD portError = job->portError;
  plat::SetPrinterHandleJob(hPrinter, nullptr, nullptr);  // runs FreeJob
  if (portError != ERROR_SUCCESS) {
    SetLastError(portError);
    return FALSE;
  }
  return TRUE;
}

BOOL AbortPrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (job->hookJob && job->splAbort) job->splAbort(job->hookJob);
  plat::SetPrinterHandleJob(hPrinter, nullptr, nullptr);  // runs FreeJob
  return TRUE;
}

}  // extern "C"
