// Index-tab capture: while capture is on, the job's output is diverted into
// a capture buffer; the escapes store the buffer per tab row and pass. The
// entry table always has room for the 128 rows a job may ask for, so no row
// count can reach past it.
#include <algorithm>
#include <cstring>

#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/escapes.h"
#include "settings/workmem.h"
#include "win/winddi.h"

namespace {

constexpr ULONG kPoolTag = kDriverPoolTag;
constexpr ULONG kCaptureBufferSize = 307200;

// One captured tab: pass 1 is replayed on portrait tab sheets, pass 2 on the others.
struct TabCaptureEntry {
  uint32_t row;
  uint32_t length[2];
  void* pass[2];
};

TabCaptureEntry* Entries(PDEV* pdev) { return static_cast<TabCaptureEntry*>(Native(pdev).job.tabEntries); }

}  // namespace

ULONG TabCaptureSetup(PDEV* pdev, ULONG rows) {
  if (rows > kEscTabRowsMax) return 0;
  JobStateNative& nat = Native(pdev).job;
  JobState* js = GetJobState(pdev);
  js->tabRowCount = rows;
  if (!nat.tabEntries) {
    nat.tabEntries = EngAllocMem(FL_ZERO_MEMORY, kEscTabRowsMax * sizeof(TabCaptureEntry), kPoolTag);
    if (!nat.tabEntries) return 0;
  }
  if (!nat.captureBuffer) {
    nat.captureBuffer = EngAllocMem(FL_ZERO_MEMORY, kCaptureBufferSize, kPoolTag);
    if (!nat.captureBuffer) return 0;
    js->captureBytes = 0;
  }
  return 1;
}

void TabCaptureStart(PDEV* pdev) { GetJobState(pdev)->tabCaptureOn = 1; }
void TabCaptureStop(PDEV* pdev) { GetJobState(pdev)->tabCaptureOn = 0; }

void TabCaptureWrite(PDEV* pdev, const void* bytes, ULONG length) {
  JobStateNative& nat = Native(pdev).job;
  JobState* js = GetJobState(pdev);
  if (!nat.captureBuffer || !nat.tabEntries) return;
  uint32_t fill = js->captureBytes;
  if (length > kCaptureBufferSize - fill) return;  // does not fit: dropped
  std::memcpy(static_cast<uint8_t*>(nat.captureBuffer) + fill, bytes, length);
  js->captureBytes = fill + length;
}

ULONG TabCaptureStore(PDEV* pdev, int pass) {
  JobStateNative& nat = Native(pdev).job;
  JobState* js = GetJobState(pdev);
  TabCaptureEntry* entries = Entries(pdev);
  uint32_t current = js->tabCurrent;
  if (!entries || !nat.captureBuffer || current >= js->tabRowCount) return 0;
  uint32_t fill = js->captureBytes;
  void* block = EngAllocMem(0, fill ? fill : 1, kPoolTag);
  if (!block) return 0;
  std::memcpy(block, nat.captureBuffer, fill);
  TabCaptureEntry& e = entries[current];
  int i = pass == 1 ? 0 : 1;
  if (e.pass[i]) EngFreeMem(e.pass[i]);
  e.pass[i] = block;
  e.length[i] = fill;
  js->captureBytes = 0;
  return 1;
}

ULONG TabCaptureNext(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  if (static_cast<uint64_t>(js->tabCurrent) + 1 >= js->tabRowCount) return 0;
  js->tabCurrent = js->tabCurrent + 1;
  return 1;
}

ULONG TabCaptureExists(PDEV* pdev) { return Entries(pdev) ? 1 : 0; }

ULONG TabCaptureSetRowNumber(PDEV* pdev, ULONG row) {
  JobState* js = GetJobState(pdev);
  TabCaptureEntry* entries = Entries(pdev);
  if (!entries || js->tabCurrent >= js->tabRowCount) return 0;
  entries[static_cast<uint32_t>(js->tabCurrent)].row = row;
  return 1;
}

void TabCaptureFree(PDEV* pdev) {
  JobStateNative& nat = Native(pdev).job;
  JobState* js = GetJobState(pdev);
  if (TabCaptureEntry* entries = Entries(pdev)) {
    for (ULONG i = 0; i < kEscTabRowsMax; ++i)
      for (void* p : entries[i].pass)
        if (p) EngFreeMem(p);
    EngFreeMem(entries);
  }
  if (nat.captureBuffer) EngFreeMem(nat.captureBuffer);
  nat.tabEntries = nullptr;
  nat.captureBuffer = nullptr;
  js->captureBytes = 0;
  js->tabCurrent = 0;
}

namespace {

// The first captured entry with the tab number, null when none.
const TabCaptureEntry* FindTab(PDEV* pdev, ULONG tabNumber) {
  const TabCaptureEntry* entries = Entries(pdev);
  if (!entries) return nullptr;
  ULONG count = std::min<ULONG>(GetJobState(pdev)->tabRowCount, kEscTabRowsMax);
  for (ULONG i = 0; i < count; ++i)
    if (entries[i].row == tabNumber) return &entries[i];
  return nullptr;
}

}  // namespace

BOOL HasTabCapture(PDEV* pdev, ULONG tabNumber) { return FindTab(pdev, tabNumber) != nullptr; }

BOOL TabCaptureReplay(PDEV* pdev, int orientation, ULONG tabNumber) {
  const TabCaptureEntry* e = FindTab(pdev, tabNumber);
  if (!e) return TRUE;
  int i = orientation == 1 ? 0 : 1;
  // The stream writer passes it on in pieces of at most 65,535 bytes.
  if (e->pass[i] && e->length[i]) StreamWrite(pdev, e->pass[i], e->length[i]);
  return TRUE;
}
