#include "spool/spljob.h"

#include <cstring>
#include <new>

#include "settings/driverpath.h"
#include "win/kernel32.h"

namespace zt::spl {

namespace {

constexpr DWORD kInsertChunk = 16384;

// WriteFile with the shape of WritePrinter, for a registration job's form file.
BOOL SplWriteFile(HANDLE file, LPVOID buf, DWORD cb, LPDWORD written) {
  return WriteFile(file, buf, cb, written, nullptr);
}

BOOL Refuse(DWORD error) {
  SetLastError(error);
  return FALSE;
}

void CloseFormFile(Job* job) {
  if (job->formFile != INVALID_HANDLE_VALUE && job->formFile != nullptr) CloseHandle(job->formFile);
  job->formFile = INVALID_HANDLE_VALUE;
}

// Ends the job's form handling. A registration job that completed replaces
// the named form with the file it wrote; any other ending removes that file
// and leaves the old form as it was. False (the cause in the last error) when
// the replacement failed.
bool FinishForm(Job* job, bool keep) {
  bool ok = true;
  // The new form is on the disk before it takes the old one's name.
  if (keep && job->formTemp[0]) ok = FlushFileBuffers(job->formFile) != FALSE;
  CloseFormFile(job);
  if (job->formTemp[0]) {
    // One step: the old form stays whole until the new one takes its name.
    if (keep && ok) ok = MoveFileExW(job->formTemp, job->formPath, MOVEFILE_REPLACE_EXISTING) != FALSE;
    const DWORD why = GetLastError();
    if (!keep || !ok) DeleteFileW(job->formTemp);
    SetLastError(why);
  }
  job->formTemp[0] = 0;
  job->formPath[0] = 0;
  job->fileMode = SPL_FILE_NONE;
  job->out = job->printer;
  job->write = job->printerWrite;
  return ok;
}

// A registration job writes the new form beside the old one under a temporary
// name; the old form is replaced only when the job completes. `path` is a form
// path the driver takes (ConfineDriverPath), or empty.
void BeginFormWrite(Job* job, const WCHAR* path) {
  lstrcpynW(job->formPath, path, MAX_PATH);
  WCHAR dir[MAX_PATH] = {};
  int cut = -1;
  for (int i = 0; path[i]; ++i) {
    if (path[i] == u'\\') cut = i;
  }
  if (cut >= 0) {
    std::memcpy(dir, path, static_cast<size_t>(cut) * sizeof(WCHAR));
    dir[cut] = 0;
  }
  if (cut >= 0 && GetTempFileNameW(dir, u"qmr", 0, job->formTemp) != 0) {
    job->formFile = CreateFileW(job->formTemp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // A form that cannot be made is not refused here; every write to it fails.
  job->out = job->formFile;
  job->write = SplWriteFile;
}

BOOL DoOpen(Job* job, const BYTE* rec, DWORD size) {
  if (size < SPL_OPEN_SIZE) return Refuse(ERROR_INVALID_DATA);
  SplOpenRecord open;
  std::memcpy(&open, rec, sizeof open);

  // A second OPEN ends whatever the previous one left open.
  job->store.reset();
  FinishForm(job, false);
  job->failed = false;
  job->outputDone = false;

  // The record's form path is only used when it names a form file of the
  // driver's places: this module never writes or reads a file elsewhere,
  // whatever DEVMODE the job was made from. Any other path counts as a form
  // that cannot be made or opened.
  WCHAR record[SPL_FORM_PATH_CCH];
  SplOpenGetFormPath(open, record);
  WCHAR path[MAX_PATH] = {};
  if (ConfineDriverPath(record, SPL_FORM_PATH_CCH, DRIVERPATH_FORM, path) != DRIVERPATH_OK) path[0] = 0;
  job->fileMode = open.fileMode;
  if (open.fileMode == SPL_FILE_WRITE_FORM) {
    BeginFormWrite(job, path);
  } else if (open.fileMode == SPL_FILE_READ_FORM) {
    job->formFile = path[0] ? CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)
                            : INVALID_HANDLE_VALUE;
  }
  job->store = Store::Open(job->out, open.outputMode, open.copies, job->write);
  if (!job->store) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  return TRUE;
}

// Hands bytes to the store; a temporary file that fails ends the store.
bool StoreBytes(Job* job, const BYTE* bytes, DWORD n) {
  int32_t r = job->store->Write(bytes, n);
  const DWORD why = GetLastError();  // of the write that failed, if one did
  if (r == kErrShortWrite) job->store.reset();
  if (r != static_cast<int32_t>(n)) {
    job->failed = true;
    // A full disk is said as such: the person can make room.
    SetLastError(r == kErrNoMemory ? ERROR_NOT_ENOUGH_MEMORY : why == ERROR_DISK_FULL ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

BOOL DoInsertFile(Job* job) {
  if (job->formFile == INVALID_HANDLE_VALUE || job->formFile == nullptr) {
    return Refuse(ERROR_FILE_NOT_FOUND);
  }
  DWORD high = 0;
  DWORD low = GetFileSize(job->formFile, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return Refuse(ERROR_READ_FAULT);
  uint64_t remaining = (static_cast<uint64_t>(high) << 32) | low;
  std::unique_ptr<BYTE[]> buf(new (std::nothrow) BYTE[kInsertChunk]);
  if (!buf) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  while (remaining > 0) {
    DWORD chunk = remaining < kInsertChunk ? static_cast<DWORD>(remaining) : kInsertChunk;
    DWORD got = 0;
    if (!ReadFile(job->formFile, buf.get(), chunk, &got, nullptr) || got != chunk) {
      return Refuse(ERROR_READ_FAULT);
    }
    if (!StoreBytes(job, buf.get(), chunk)) return FALSE;
    remaining -= chunk;
  }
  return TRUE;
}

}  // namespace

Job* JobCreate(HANDLE printer, DWORD jobId, WriteFn write) {
  Job* job = new (std::nothrow) Job;
  if (!job) return nullptr;
  job->printer = job->out = printer;
  job->jobId = jobId;
  job->printerWrite = job->write = write;
  return job;
}

Job* JobFromHandle(HANDLE h) {
  if (!h) return nullptr;
  uint32_t sig = 0;
  std::memcpy(&sig, h, sizeof sig);
  return sig == kJobSignature ? static_cast<Job*>(h) : nullptr;
}

BOOL JobWrite(Job* job, const void* buf, DWORD size, LPDWORD written) {
  if (written) *written = 0;
  if (!job) return Refuse(ERROR_INVALID_HANDLE);
  if (!buf || size < SPL_HEADER_SIZE) return Refuse(ERROR_INVALID_DATA);
  const BYTE* rec = static_cast<const BYTE*>(buf);
  const uint8_t command = rec[0];

  BOOL ok = TRUE;
  if (command == SPL_CMD_OPEN) {
    ok = DoOpen(job, rec, size);
  } else if (command >= SPL_CMD_SECTION && command <= SPL_CMD_INSERT_FILE) {
    if (!job->store) return Refuse(ERROR_INVALID_FUNCTION);
    switch (command) {
      case SPL_CMD_SECTION: {
        if (size < SPL_SECTION_SIZE) return Refuse(ERROR_INVALID_DATA);
        SplSectionRecord sec;
        std::memcpy(&sec, rec, sizeof sec);
        job->store->SetSection(sec.section);
        break;
      }
      case SPL_CMD_DATA: {
        SplRecordHeader hdr;
        std::memcpy(&hdr, rec, sizeof hdr);
        // The payload must lie behind the header and inside what was handed over.
        if (hdr.payloadOffset < SPL_HEADER_SIZE || hdr.dataLength == 0 ||
            static_cast<uint64_t>(hdr.payloadOffset) + hdr.dataLength > size) {
          return Refuse(ERROR_INVALID_DATA);
        }
        ok = StoreBytes(job, rec + hdr.payloadOffset, hdr.dataLength);
        break;
      }
      case SPL_CMD_OUTPUT:
        // A job the port or form file refused is reported, not passed off as printed.
        if (job->store->Output() < 0) {
          job->failed = true;
          return Refuse(ERROR_WRITE_FAULT);
        }
        job->outputDone = true;
        break;
      case SPL_CMD_CLOSE: {
        job->store.reset();
        const bool complete = job->outputDone && !job->failed;
        if (!FinishForm(job, complete)) return FALSE;  // why the form was not made
        break;
      }
      case SPL_CMD_INSERT_FILE:
        ok = DoInsertFile(job);
        break;
    }
  }
  // Any other command byte is accepted and ignored.
  if (ok && written) *written = size;
  return ok;
}

void JobFree(Job* job) {
  if (!job) return;
  job->store.reset();
  FinishForm(job, false);
  job->signature = 0;
  delete job;
}

}  // namespace zt::spl
