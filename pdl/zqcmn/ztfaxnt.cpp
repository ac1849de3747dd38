// Whole-file I/O and the job files of a fax job sent in batches.
#include "pdl/zqcmn/ztfaxnt.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "base/raster.h"
#include "base/splout.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "settings/workmem.h"

namespace {

// Bounds the batch index: BatchName answers null from 100 on, and FaxJobFinish sends at most this
// many batches.
constexpr size_t kBatchFiles = 100;
constexpr size_t kNameUnits = 30;   // a job file's name: 60 bytes of UTF-16
constexpr size_t kDirUnits = 260;

void ReportFailure(int line, const char* service) {
  DriverDebugPrint("%s (%d): %s failed.\n", SourceFileName(__FILE__), line, service);
}

// A job file's full path: the job-file folder followed by a name of the
// `JobState`. Empty when either is empty.
struct JobFilePath {
  // Holds a full folder and a full name plus the terminator: 260 + 30 + 1 = 291 units.
  WCHAR text[kDirUnits + kNameUnits + 1] = {};
  bool empty = true;
};

// Joins folder and name with no separator between them, so the folder text has to end in its own
// backslash. Both loops stop at their unit limit as well as at a zero, so a name filling all 30
// units needs no terminator. `name` must not be null.
JobFilePath MakePath(const JobState* js, const uint8_t* name) {
  JobFilePath p;
  size_t n = 0;
  for (size_t i = 0; i < kDirUnits && js->faxJobDir.Unit(i) != 0; ++i) p.text[n++] = js->faxJobDir.Unit(i);
  if (n == 0) return p;
  const size_t dirEnd = n;
  for (size_t i = 0; i < kNameUnits && ImgGetU16(name, 2 * i) != 0; ++i)
    p.text[n++] = static_cast<WCHAR>(ImgGetU16(name, 2 * i));
  p.empty = n == dirEnd;
  p.text[n] = 0;
  return p;
}

// FaxJobFileFlush tests for the null; MakePath does not.
const uint8_t* BatchName(JobState* js, uint32_t i) {
  return i < kBatchFiles ? reinterpret_cast<const uint8_t*>(js->batchJobFiles[i]) : nullptr;
}
const uint8_t* CommonName(JobState* js) { return reinterpret_cast<const uint8_t*>(js->commonJobFile); }

uint32_t Destinations(const JobState* js) { return ImgGetU32(js->destList, 0); }

}  // namespace

// ---- Whole files ---------------------------------------------------------------------

ULONG ReadJobFile(LPCWSTR path, void** bytes, ULONG* size) {
  if (!bytes || !size) return 0;
  *bytes = nullptr;
  *size = 0;
  if (!path) return 0;
  HANDLE module = EngLoadModule(const_cast<LPWSTR>(path));
  if (!module) {
    ReportFailure(__LINE__, "EngLoadModule");
    return 0;
  }
  ULONG n = 0;
  const void* mapped = EngMapModule(module, &n);
  if (!mapped) {
    ReportFailure(__LINE__, "EngMapModule");
    EngFreeModule(module);
    return 0;
  }
  // An empty file still answers 1, with a null block, so callers must check the size before using
  // the bytes.
  if (n != 0) {
    void* block = EngAllocMem(0, n, kDriverPoolTag);
    if (!block) {
      EngFreeModule(module);
      return 0;
    }
    // The view is only valid while the module is held, hence the copy before EngFreeModule.
    std::memcpy(block, mapped, n);
    *bytes = block;
    *size = n;
  }
  EngFreeModule(module);
  return 1;
}

ULONG WriteWholeFile(LPCWSTR path, const void* bytes, ULONG n) {
  if (!path || !bytes || n == 0) return 0;
  HANDLE module = EngLoadModuleForWrite(const_cast<LPWSTR>(path), n);
  if (!module) return 0;
  ULONG mappedSize = 0;
  void* mapped = EngMapModule(module, &mappedSize);
  // A mapping of another size is refused, as copying n bytes into a smaller one would overrun it.
  const bool copied = mapped && mappedSize == n;
  if (copied) std::memcpy(mapped, bytes, n);
  EngFreeModule(module);
  return copied ? 1 : 0;
}

// Rewrites the whole file: reads the old contents, joins the new bytes in a second block and
// writes that back, so each append costs memory and time in proportion to the file's size.
ULONG AppendToFile(LPCWSTR path, const void* bytes, ULONG n) {
  if (!bytes || n == 0) return 0;
  void* old = nullptr;
  ULONG oldSize = 0;
  // No block exists when the size is 0, so this return leaves nothing to free.
  if (!ReadJobFile(path, &old, &oldSize) || oldSize == 0) return 0;
  ULONG ok = 0;
  // Keeps the 32-bit sum from wrapping: with n = 16 the largest old size accepted is 0xFFFFFFEF.
  if (oldSize <= 0xFFFFFFFFu - n) {
    if (auto* all = static_cast<uint8_t*>(EngAllocMem(0, oldSize + n, kDriverPoolTag))) {
      std::memcpy(all, old, oldSize);
      std::memcpy(all + oldSize, bytes, n);
      ok = WriteWholeFile(path, all, oldSize + n);
      EngFreeMem(all);
    }
  }
  EngFreeMem(old);
  return ok;
}

// `bytesInFile` is the caller's own count, not the file's size on disk, so a first write replaces
// whatever an existing file held.
ULONG WriteJobFile(LPCWSTR path, const void* bytes, ULONG n, ULONG bytesInFile) {
  return bytesInFile != 0 ? AppendToFile(path, bytes, n) : WriteWholeFile(path, bytes, n);
}

ULONG SendFileToOutput(PDEV* pdev, LPCWSTR path) {
  void* data = nullptr;
  ULONG size = 0;
  if (!ReadJobFile(path, &data, &size) || size == 0) return 0;
  const auto* p = static_cast<const uint8_t*>(data);
  // The last piece is the remainder: 40,000 bytes go out as 16,384, 16,384 and 7,232.
  for (ULONG at = 0; at < size; at += kFileSendChunk) WriteToSpooler(pdev, p + at, std::min(kFileSendChunk, size - at));
  EngFreeMem(data);
  return 1;
}

// ---- The fax job files -----------------------------------------------------------------

bool IsFaxJob(const PDEV* pdev) { return pdev->devmode.ext.lpOutput == 1; }
bool IsFaxFileMode(const PDEV* pdev) { return IsFaxJob(pdev) && pdev->devmode.ext.CoverSheet == 1; }

void FaxJobPrepare(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  std::memset(js->destList, 0, sizeof js->destList);
  std::memset(&js->faxJobDir, 0, sizeof js->faxJobDir);
  std::memset(js->commonJobFile, 0, sizeof js->commonJobFile);
  std::memset(js->batchJobFiles, 0, sizeof js->batchJobFiles);
  js->faxDestCount = 0;
  js->faxBatchCount = 0;
  js->faxBatchIndex = 0;
  js->faxBatchFirst = 0;
  js->faxBatchEnd = 0;
  js->jobFileSelect = 0;
  js->faxField = 0;  // bytes in the selected file
  // Must precede the allocation below, which overwrites the pointer; it also zeroes the count of
  // buffered bytes.
  FaxJobBufferFree(pdev);
  if (IsFaxFileMode(pdev)) Native(pdev).job.jobFileBuffer = EngAllocMem(FL_ZERO_MEMORY, kJobFileBufferSize, kDriverPoolTag);
}

void FaxJobFileWrite(PDEV* pdev, const void* bytes, ULONG length) {
  JobState* js = GetJobState(pdev);
  auto* buffer = static_cast<uint8_t*>(Native(pdev).job.jobFileBuffer);
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    // A buffer filled exactly stays pending until more bytes come or someone flushes. From empty,
    // 1,500,000 bytes flush once and leave 476,000 buffered.
    if (js->jobFileBytes >= kJobFileBufferSize) FaxJobFileFlush(pdev);
    const ULONG fill = js->jobFileBytes;
    const ULONG take = std::min(length, kJobFileBufferSize - fill);
    // Without a buffer the bytes are only counted; the next flush drops them.
    if (buffer && p) std::memcpy(buffer + fill, p, take);
    js->jobFileBytes = fill + take;
    if (p) p += take;
    length -= take;
  }
}

void FaxJobFileFlush(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  const ULONG fill = std::min<ULONG>(js->jobFileBytes, kJobFileBufferSize);
  const void* buffer = Native(pdev).job.jobFileBuffer;
  if (fill == 0) return;
  // The file is chosen at flush time, not when the bytes were buffered, so flush before changing
  // the selection or batch index. Any other selection drops the bytes.
  const uint8_t* name = js->jobFileSelect == 1   ? BatchName(js, js->faxBatchIndex)
                        : js->jobFileSelect == 2 ? CommonName(js)
                                                 : nullptr;
  if (buffer && name) {
    JobFilePath path = MakePath(js, name);
    // The count grows only on success, so a failed first write is followed by another create
    // rather than an append.
    if (!path.empty && WriteJobFile(path.text, buffer, fill, js->faxField)) js->faxField = js->faxField + fill;
  }
  // Cleared whatever the outcome, so FaxJobFileWrite's loop finds room again.
  js->jobFileBytes = 0;
}

void FaxJobFinish(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  if (!IsFaxFileMode(pdev) || Destinations(js) == 0 || js->faxDestCount == 0 || js->faxBatchCount == 0) return;
  FlushOutputBuffer(pdev);
  // Has to run while the selection and byte count still describe the current file; clearing them
  // first would make it drop the bytes.
  FaxJobFileFlush(pdev);
  js->faxField = 0;
  js->jobFileSelect = 0;
  const uint32_t batches = std::min<uint32_t>(js->faxBatchCount, kBatchFiles);
  for (uint32_t i = 0; i < batches; ++i) {
    JobFilePath batch = MakePath(js, BatchName(js, i));
    if (!batch.empty) SendFileToOutput(pdev, batch.text);
    // The common file is read and sent again for each batch: two batches give batch 0, common,
    // batch 1, common.
    JobFilePath common = MakePath(js, CommonName(js));
    if (!common.empty) SendFileToOutput(pdev, common.text);
  }
}

// Discards bytes not yet flushed. Nulling the pointer makes a repeated call harmless.
void FaxJobBufferFree(PDEV* pdev) {
  JobStateNative& nat = Native(pdev).job;
  if (nat.jobFileBuffer) EngFreeMem(nat.jobFileBuffer);
  nat.jobFileBuffer = nullptr;
  GetJobState(pdev)->jobFileBytes = 0;
}
