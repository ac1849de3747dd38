// The language layer's common unit: output road, job and page life cycle,
// and the common pre-step of the drawing entries.
#include "pdl/zqcmn/zqcmnnt.h"
#include "settings/workmem.h"

#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "base/splout.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/ztfaxnt.h"

namespace {

// Carries a job from start to end through state kept in the device block and its JobState.
// JobStart resets that state, PageStart sets up a page when pageSetupDone is 0, and JobEnd ends
// the stream and frees the job's blocks. Before each drawing call a pre-step checks the surface,
// records the kind of drawing and updates the page's blank mark. RouteOutput reads the job's flags
// to choose where bytes go. JobResetPDEV moves a running job to a new device block.
constexpr ULONG kPoolTag = kDriverPoolTag;
constexpr ULONG kInsertTableSize = 60928;

uint32_t FaxDestinations(const JobState* js) { return ImgGetU32(js->destList, 0); }

// The bytes of a `JobState` from offset `from` up to `to`.
void ClearSpan(JobState* js, size_t from, size_t to) { std::memset(reinterpret_cast<uint8_t*>(js) + from, 0, to - from); }
void CopySpan(JobState* dst, const JobState* src, size_t from, size_t to) {
  std::memcpy(reinterpret_cast<uint8_t*>(dst) + from, reinterpret_cast<const uint8_t*>(src) + from, to - from);
}

// The page-dependent DEVMODE fields a running job takes from a new DEVMODE.
struct ByteRange {
  size_t from, to;  // DEVMODE byte offsets, `to` exclusive
};
// Each range stops before its second offset: {776, 778} copies bytes 776 and 777. The offsets
// follow the layout of DriverDevmode, so moving a field there means changing its range here.
constexpr ByteRange kPageDependentFields[] = {
    {220, 440},    // the public mirror
    {776, 778},    // lpOutputPaper
    {791, 871},    // printable areas and paper sizes
    {874, 876},    // Zoom
    {1412, 1416},  // font table link
    {1543, 1551},  // default-source copy, lpOutputTray, output paper size
    {2373, 2389},  // geometry copies
    {2407, 2423},
};

void CopyRange(void* dst, const void* src, size_t from, size_t to) {
  std::memcpy(static_cast<uint8_t*>(dst) + from, static_cast<const uint8_t*>(src) + from, to - from);
}

// Reads the common checks' block: valid and output not failed.
PDEV* LivePdev(SURFOBJ* pso) {
  PDEV* pdev = PdevFromSurface(pso);
  // Validation comes first, so the flags are read only from a valid block. The text and path
  // pre-steps refuse the call on the null result.
  if (!BaseValidatePdev(pdev) || (pdev->flags & PDEV_OUTPUT_FAILED)) return nullptr;
  return pdev;
}

// The ink check is an argument at the call, so it has already run when the colour mode changes
// here. A result of 0 takes the blank mark off the page; any other value leaves the mark as it is.
void AfterChecks(PDEV* pdev, ULONG kind, ULONG ink) {
  SetColourMode(pdev, kind);
  if (ink == 0) SetPageBlank(pdev, FALSE);
}

}  // namespace

bool IsOneBitOutput(const PDEV* pdev) {
  return pdev->devmode.ext.f1Plane1Bit_Check == 1 && pdev->devmode.base.lpGraphicsMode == 2;
}

// The order of the tests decides which road wins: suppression beats everything, a fax job with no
// destinations is dropped, and blank removal takes the bytes before a fax file or a tab capture
// can.
void RouteOutput(PDEV* pdev, const void* bytes, ULONG length) {
  JobState* js = GetJobState(pdev);
  if (js->outputSuppressed == 1) return;
  if (IsFaxJob(pdev) && FaxDestinations(js) == 0) return;
  if (js->blankRemoval) {
    PageStageWrite(pdev, bytes, length);
    return;
  }
  if (IsFaxFileMode(pdev)) {
    FaxJobFileWrite(pdev, bytes, length);
    return;
  }
  if (js->tabCaptureOn == 1) {
    TabCaptureWrite(pdev, bytes, length);
    return;
  }
  WriteToSpooler(pdev, bytes, length);
}

// Must be kept in step with the tests in RouteOutput. It is stricter for fax jobs: it answers
// false for each of them, even one whose bytes would reach the spooler.
bool RoutesToSpooler(PDEV* pdev) {
  const JobState* js = GetJobState(pdev);
  return js->outputSuppressed != 1 && !IsFaxJob(pdev) && !js->blankRemoval && !IsFaxFileMode(pdev) &&
         js->tabCaptureOn != 1;
}

PdevWriteFn SpoolerWrite(PDEV* pdev) { return Native(pdev).write ? Native(pdev).write : SplBufferWrite; }

// Unlike StreamWrite this passes over the stream hook, so an open OutputBatch does not collect
// these bytes. The write function's result is not looked at.
void WriteToSpooler(PDEV* pdev, const void* bytes, ULONG length) {
  PdevWriteFn write = SpoolerWrite(pdev);
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    ULONG piece = std::min(length, kMaxRoadWrite);
    write(pdev, p, piece);
    p += piece;
    length -= piece;
  }
}

void JobStart(PDEV* pdev, LPCWSTR) {
  JobState* js = GetJobState(pdev);
  JobStateNative& nat = Native(pdev).job;
  DriverDevmode& dm = pdev->devmode;
  js->headerWritten = 0;
  js->pageSetupDone = 0;
  js->docInProgress = 1;
  js->physicalPage = 1;
  js->sheetsUsed = 0;
  Native(pdev).sheetBackOpen = false;
  js->pageSetupFlag = 0;
  // Set before blankRemoval is worked out below, which depends on it.
  js->rawMode = dm.base.lpOverlay == 2 ? 1 : 0;
  js->faxEndDocSeen = 0;
  js->pageUntouched = 1;
  std::memset(js->pageState, 0, sizeof js->pageState);
  // Pages are staged for blank removal only in ordinary jobs: raw, fax file and native jobs turn
  // it off whatever the setting says.
  js->blankRemoval = (js->rawMode || IsFaxFileMode(pdev) || IsNativePdl(pdev)) ? 0 : dm.ext.PaperLess_Check;
  js->pageBlank = 0;
  js->stagingActive = 0;
  std::memset(&js->stagePath, 0, sizeof js->stagePath);
  js->stagedBytes = 0;
  std::memset(js->stagedPageState, 0, sizeof js->stagedPageState);
  js->stagedPhysicalPage = 1;
  PageStageInit(pdev);
  std::memset(js->reservationTime, 0, sizeof js->reservationTime);
  pdev->watermarkDrawing = 0;
  js->watermarkDrawing = 0;
  js->watermarkMode = 1;
  js->planPageCounter = 1;
  // The span ends just before planPageCounter, so the 1 stored above survives. This relies on
  // planValue lying before the counter in JobState.
  ClearSpan(js, offsetof(JobState, planValue), offsetof(JobState, planPageCounter));  // page-plan state
  js->tabCaptureOn = 0;
  // A table left from an earlier job is freed before its pointer is replaced. If the new
  // allocation fails, the pointer is null and the job still goes on.
  if (nat.insertTable) EngFreeMem(nat.insertTable);
  nat.insertTable = EngAllocMem(FL_ZERO_MEMORY, kInsertTableSize, kPoolTag);
  ClearSpan(js, offsetof(JobState, insertRowCount), offsetof(JobState, userPaperSizes));  // insert and tab fields
  // Comes after watermarkDrawing is cleared, because the tone flag recomputed here depends on it.
  SetColourMode(pdev, 0);
  BuildToneTable(pdev);
  std::memset(js->faxSendTime, 0, sizeof js->faxSendTime);
  FaxJobPrepare(pdev);
  std::memset(js->userPaperSizes, 0, sizeof js->userPaperSizes);
}

void JobEnd(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  JobStateNative& nat = Native(pdev).job;
  SetColourMode(pdev, 0);
  TabCaptureFree(pdev);
  // The closing sequence is written only when a header went out, the end of the document was seen
  // and the job is not raw. These fields must still hold the job's values here, so rawMode is
  // cleared further down.
  if (js->headerWritten == 1 && js->faxEndDocSeen == 1 && js->rawMode == 0) {
    WriteUEL(pdev);
    if (IsFaxFileMode(pdev)) FaxJobFinish(pdev);
  }
  FaxJobBufferFree(pdev);
  js->docInProgress = 0;
  js->outputSuppressed = 0;
  js->rawMode = 0;
  FinishSheetCount(pdev);
  PagePlanFree(pdev);
  js->pageUntouched = 1;
  // The last page may still be staged, so it is flushed and replayed before PageStageFree.
  if (js->blankRemoval) {
    PageStageFlush(pdev);
    PageStageReplay(pdev);
  }
  js->pageBlank = 0;
  js->stagingActive = 0;
  PageStageFree(pdev);
  if (nat.insertTable) EngFreeMem(nat.insertTable);
  // Cleared so that the next JobStart does not free the same table again.
  nat.insertTable = nullptr;
}

// Copies the plain state field by field and hands over the allocated blocks by swapping pointers.
// The old block's values are read throughout, so it must still be intact when this runs.
void JobResetPDEV(PDEV* newPdev, PDEV* oldPdev) {
  JobState* n = GetJobState(newPdev);
  JobState* o = GetJobState(oldPdev);
  JobStateNative& nn = Native(newPdev).job;
  JobStateNative& on = Native(oldPdev).job;
  n->headerWritten = static_cast<uint32_t>(o->headerWritten);
  // Carried over so that PageStart on the new block does not repeat a set-up already done.
  n->pageSetupDone = static_cast<uint32_t>(o->pageSetupDone);
  n->pageSetupFlag = static_cast<uint32_t>(o->pageSetupFlag);
  n->docInProgress = o->docInProgress;
  n->outputSuppressed = o->outputSuppressed;
  n->physicalPage = static_cast<uint32_t>(o->physicalPage);
  n->sheetsUsed = static_cast<uint32_t>(o->sheetsUsed);
  Native(newPdev).sheetBackOpen = Native(oldPdev).sheetBackOpen;
  n->rawMode = static_cast<uint32_t>(o->rawMode);
  n->faxEndDocSeen = o->faxEndDocSeen;
  std::memcpy(n->pageState, o->pageState, sizeof n->pageState);
  n->blankRemoval = o->blankRemoval;
  n->pageBlank = o->pageBlank;
  n->stagingActive = o->stagingActive;
  std::memcpy(&n->stagePath, &o->stagePath, sizeof n->stagePath);
  n->stagedBytes = static_cast<uint32_t>(o->stagedBytes);
  std::memcpy(n->stageBuffer, o->stageBuffer, sizeof n->stageBuffer);
  std::memcpy(n->stagedPageState, o->stagedPageState, sizeof n->stagedPageState);
  n->stagedPhysicalPage = static_cast<uint32_t>(o->stagedPhysicalPage);
  n->pageWidth = static_cast<int16_t>(o->pageWidth);
  n->pageHeight = static_cast<int16_t>(o->pageHeight);
  std::memcpy(n->docNameAnsi, o->docNameAnsi, sizeof n->docNameAnsi);
  // Forces a terminator, whatever the old field held in its last byte.
  n->docNameAnsi[sizeof n->docNameAnsi - 1] = 0;
  std::memset(&n->userName, 0, sizeof n->userName);
  // At most 255 characters are copied over the cleared field.
  std::memcpy(&n->userName, &o->userName, 255 * sizeof(WCHAR));
  n->userNameSum = static_cast<uint32_t>(o->userNameSum);
  n->userNameLength = o->userNameLength;
  n->userCheckResult = static_cast<uint16_t>(o->userCheckResult);
  n->optUserId = static_cast<uint32_t>(o->optUserId);
  n->optHold = static_cast<uint32_t>(o->optHold);
  n->optBox = static_cast<uint32_t>(o->optBox);
  n->optTimer = static_cast<uint32_t>(o->optTimer);
  n->watermarkDrawing = static_cast<uint32_t>(o->watermarkDrawing);
  n->watermarkMode = static_cast<uint32_t>(o->watermarkMode);
  newPdev->watermarkDrawing = oldPdev->watermarkDrawing;
  // Page plan, insert table and tab capture fields.
  CopySpan(n, o, offsetof(JobState, planValue), offsetof(JobState, userPaperSizes));
  std::memcpy(n->toneTable, o->toneTable, sizeof n->toneTable);
  newPdev->toneConversion = oldPdev->toneConversion;
  // Fax fields.
  CopySpan(n, o, offsetof(JobState, faxField), offsetof(JobState, planValue));
  std::memcpy(n->userPaperSizes, o->userPaperSizes, sizeof n->userPaperSizes);
  std::memcpy(n->reservationTime, o->reservationTime, sizeof n->reservationTime);
  // Set rather than copied: the page counts as untouched on the new block.
  n->pageUntouched = 1;
  // The job's blocks move with it: the old block no longer owns them.
  std::swap(nn.insertTable, on.insertTable);
  // A swap leaves each block with exactly one owner. Anything the new block already had passes to
  // the old one instead of being lost, and freeing the old block's pointers cannot hit the job's
  // memory.
  std::swap(nn.jobFileBuffer, on.jobFileBuffer);
  std::swap(nn.captureBuffer, on.captureBuffer);
  std::swap(nn.tabEntries, on.tabEntries);
  std::swap(nn.pagePlan, on.pagePlan);
  std::swap(nn.stageBuffer, on.stageBuffer);

  // Outside a document the new DEVMODE stays as it came.
  if (n->docInProgress) {
    // The job keeps its own settings; only the page-dependent fields are new.
    DriverDevmode fresh;
    // The new settings are saved first, because the next copy overwrites them with the old ones.
    // The listed ranges are then put back from the saved copy: Zoom, at bytes 874 and 875, comes
    // from the new DEVMODE.
    std::memcpy(&fresh, &newPdev->devmode, sizeof fresh);
    std::memcpy(&newPdev->devmode, &oldPdev->devmode, sizeof fresh);
    for (const ByteRange& r : kPageDependentFields) CopyRange(&newPdev->devmode, &fresh, r.from, r.to);
  }
}

void PageStart(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  const DevmodeBasePart& dm = pdev->devmode.base;
  SetColourMode(pdev, 1);
  int16_t w = static_cast<int16_t>(dm.outputPrintableAreaDots[2] - dm.outputPrintableAreaDots[0]);
  int16_t h = static_cast<int16_t>(dm.outputPrintableAreaDots[3] - dm.outputPrintableAreaDots[1]);
  // Orientation 2 is landscape. The area is given in portrait, so 4800 by 6800 dots becomes 6800
  // by 4800.
  if (dm.mirror.dmOrientation == 2) std::swap(w, h);
  js->pageWidth = w;
  js->pageHeight = h;
  LeadingInserts(pdev);
  // A second call for the same page skips the set-up, but the colour mode, page size, inserts and
  // clip reset are still handled.
  if (js->pageSetupDone == 0) {
    if (js->blankRemoval) {
      // The previous page is flushed and replayed while its own blank mark still stands; only then
      // is the new page marked blank.
      PageStageFlush(pdev);
      PageStageReplay(pdev);
      SetPageBlank(pdev, TRUE);
      js->stagingActive = 1;
      // Keeps the page state and the page number as they were before this page's set-up, which
      // starts below.
      std::memcpy(js->stagedPageState, js->pageState, sizeof js->pageState);
      js->stagedPhysicalPage = static_cast<uint32_t>(js->physicalPage);
    }
    PageSetupStart(pdev);
    js->pageSetupDone = 1;
    // Only a 0 is raised to 1; another value is kept.
    if (js->pageSetupFlag == 0) js->pageSetupFlag = 1;
  }
  PdlResetClip(pdev);
}

// ---- Common pre-steps -------------------------------------------------------------

BOOL CmnStretchBlt(SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect) {
  // Only a bitmap drawn onto the device surface is accepted; null surfaces and a null rectangle
  // are refused before anything is read through them.
  if (!src || src->iType != STYPE_BITMAP || !dst || dst->iType != STYPE_DEVICE || !dstRect) return FALSE;
  PDEV* pdev = PdevFromSurface(dst);
  if (!BaseValidatePdev(pdev)) return FALSE;
  AfterChecks(pdev, 2, InkCheckStretchBlt(pdev, dst, src, dstRect));
  return TRUE;
}

BOOL CmnCopyBits(SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect) {
  if (!src || src->iType != STYPE_BITMAP || !dst || dst->iType != STYPE_DEVICE || !dstRect) return FALSE;
  PDEV* pdev = PdevFromSurface(dst);
  if (!BaseValidatePdev(pdev)) return FALSE;
  AfterChecks(pdev, 2, InkCheckCopyBits(pdev, dst, src, dstRect));
  return TRUE;
}

// The source may be null, as it is for pattern fills, so only the target and its rectangle are
// required here.
BOOL CmnBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, RECTL* trgRect, BRUSHOBJ* pbo, ROP4 rop4) {
  if (!trg || trg->iType != STYPE_DEVICE || !trgRect) return FALSE;
  PDEV* pdev = PdevFromSurface(trg);
  if (!BaseValidatePdev(pdev)) return FALSE;
  AfterChecks(pdev, 2, InkCheckBitBlt(pdev, trg, src, mask, trgRect, pbo, rop4));
  return TRUE;
}

BOOL CmnTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, RECTL* extra, RECTL* opaque, BRUSHOBJ* fore,
                BRUSHOBJ* opaqueBrush, MIX mix) {
  PDEV* pdev = LivePdev(pso);
  // The string and font are needed by the ink check; the rectangles and brushes are passed on
  // unchecked.
  if (!pdev || !pstro || !pfo) return FALSE;
  AfterChecks(pdev, 4, InkCheckTextOut(pdev, pso, pstro, pfo, extra, opaque, fore, opaqueBrush, mix));
  return TRUE;
}

BOOL CmnFillPath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix, FLONG options) {
  PDEV* pdev = LivePdev(pso);
  if (!pdev) return FALSE;
  // Kind 3 is kColourPath, shared by fill, stroke and both together, so CAD snapping treats the
  // three alike.
  AfterChecks(pdev, 3, InkCheckFillPath(pdev, ppo, pbo, mix, options));
  return TRUE;
}

BOOL CmnStrokePath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix) {
  PDEV* pdev = LivePdev(pso);
  if (!pdev) return FALSE;
  AfterChecks(pdev, 3, InkCheckStrokePath(pdev, ppo, pbo, mix));
  return TRUE;
}

BOOL CmnStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* stroke, BRUSHOBJ* fill, MIX mix, FLONG options) {
  PDEV* pdev = LivePdev(pso);
  if (!pdev) return FALSE;
  AfterChecks(pdev, 3, InkCheckStrokeAndFillPath(pdev, ppo, stroke, fill, mix, options));
  return TRUE;
}

ULONG CmnDrawEscape(void) { return 0; }
// Asks GDI to supply glyphs as bitmaps.
ULONG CmnGetGlyphMode(void) { return FO_GLYPHBITS; }
ULONG CmnEnableSurface(void) { return 1; }

// The handle GDI passes is the device block's own pointer. The 0 answered for an invalid block
// equals DCR_SOLID, so only the last error tells the two apart.
ULONG CmnDitherColor(DHPDEV dhpdev) {
  PDEV* pdev = reinterpret_cast<PDEV*>(dhpdev);
  if (!BaseValidatePdev(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One-bit output leaves the colour to GDI's halftoning; otherwise it is taken as solid.
  return IsOneBitOutput(pdev) ? DCR_HALFTONE : DCR_SOLID;
}
