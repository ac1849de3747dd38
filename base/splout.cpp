// Command records to the spooler: the output buffer, the record writer and
// the records that open a job.
#include "base/splout.h"

#include <cstring>

namespace {

// Turns command bytes and control codes into records and hands each one to the spooler in a single
// write, where a short write counts as a failure. Command bytes gather through SplBufferWrite and
// leave as DATA records when the buffer overflows or is flushed; control records skip the buffer.
// SendRecord is the way in for both: it sets the command in the device block, and the record
// callback reads it from there. InitOutputBuffer has to run before the first write. A failed DATA
// record sets PDEV_OUTPUT_FAILED, after which SplBufferWrite refuses more bytes.
BOOL WriteRecord(PDEV* pdev, const void* bytes, DWORD length) {
  PdevNative& nat = Native(pdev);
  WritePrinterFn write = nat.writePrinter ? nat.writePrinter : EngWritePrinter;
  DWORD written = 0;
  BOOL ok = write(nat.printer, const_cast<void*>(bytes), length, &written);
  return ok && written >= length;
}

void EmptyBuffer(PDEV* pdev) { pdev->bufferCount = 0; }

// Sends the buffered bytes as one DATA record, its header written in place in
// front of the payload. A record the spooler does not take whole stops all
// further output of this block.
BOOL SendDataRecord(PDEV* pdev) {
  uint32_t count = pdev->bufferCount;
  if (count == 0) return TRUE;
  if (count > kSplBufferCapacity || (pdev->flags & PDEV_OUTPUT_FAILED)) {
    EmptyBuffer(pdev);
    return FALSE;
  }
  SplRecordHeader hdr = SplMakeHeader(SPL_CMD_DATA, static_cast<uint16_t>(count));
  std::memcpy(pdev->recordHeader, &hdr, sizeof hdr);
  // One write covers header and payload, which relies on recordHeader lying directly in front of
  // dataBuffer in the device block.
  BOOL ok = WriteRecord(pdev, pdev->recordHeader, SPL_HEADER_SIZE + count);
  if (!ok) pdev->flags = pdev->flags | PDEV_OUTPUT_FAILED;
  // Emptied after a failure too, so the lost bytes are not sent again by a later flush.
  EmptyBuffer(pdev);
  return ok;
}

uint8_t FileModeOf(uint8_t lpOverlay) {
  if (lpOverlay == SPL_FILE_WRITE_FORM || lpOverlay == SPL_FILE_READ_FORM) return lpOverlay;
  return SPL_FILE_NONE;
}

// Reads the output mode and copies from the device block, so SendJobOpenRecords fills those in
// before it asks for this record.
BOOL SendOpenRecord(PDEV* pdev) {
  const DevmodeBasePart& dm = pdev->devmode.base;
  char16_t path[SPL_FORM_PATH_CCH];
  dm.formFilePath.Get(path, SPL_FORM_PATH_CCH);
  SplOpenRecord rec = SplMakeOpenRecord(pdev->openOutputMode, pdev->openCopies, FileModeOf(dm.lpOverlay),
                                        path, dm.formFileSize);
  return WriteRecord(pdev, &rec, sizeof rec);
}

}  // namespace

void InitOutputBuffer(PDEV* pdev) {
  pdev->bufferCount = 0;
  pdev->bufferCapacity = kSplBufferCapacity;
  pdev->writePosToken = 0;
}

BOOL SplBufferWrite(PDEV* pdev, const void* bytes, ULONG length) {
  // Checked before the suppressed page, so a failed job reports FALSE even while a page is being
  // skipped.
  if (pdev->flags & PDEV_OUTPUT_FAILED) return FALSE;
  if (pdev->flags & PDEV_PAGE_SUPPRESSED) return TRUE;
  if (length == 0) return TRUE;
  if (!bytes) return FALSE;
  const uint8_t* src = static_cast<const uint8_t*>(bytes);
  // With 4000 bytes waiting, 200 more exceed 4092: the 4000 go out and the 200 start the next
  // record. A buffer filled to exactly 4092 waits for the next write or flush.
  if (pdev->bufferCount + length > kSplBufferCapacity) {
    if (!SendDataRecord(pdev)) return FALSE;
    if (length > kSplBufferCapacity) {
      // The buffer is empty at this point. 10000 bytes leave as 4092, 4092 and 1816; the short
      // last piece is sent as well and does not wait for more.
      while (length > 0) {
        ULONG piece = length < kSplBufferCapacity ? length : kSplBufferCapacity;
        std::memcpy(pdev->dataBuffer, src, piece);
        pdev->bufferCount = piece;
        if (!SendDataRecord(pdev)) return FALSE;
        src += piece;
        length -= piece;
      }
      return TRUE;
    }
  }
  std::memcpy(pdev->dataBuffer + pdev->bufferCount, src, length);
  pdev->bufferCount = pdev->bufferCount + length;
  return TRUE;
}

// Control records do not flush what is already buffered. A caller that needs those bytes to arrive
// first must call FlushOutputBuffer beforehand.
BOOL SendSplRecord(PDEV* pdev) {
  BOOL ok;
  switch (pdev->splCommand) {
    case SPL_CMD_OPEN:
      ok = SendOpenRecord(pdev);
      break;
    case SPL_CMD_SECTION: {
      SplSectionRecord rec = SplMakeSectionRecord(pdev->sectionKind);
      ok = WriteRecord(pdev, &rec, sizeof rec);
      break;
    }
    case SPL_CMD_OUTPUT:
    case SPL_CMD_CLOSE:
    case SPL_CMD_INSERT_FILE: {
      SplRecordHeader rec = SplMakeHeader(pdev->splCommand);
      ok = WriteRecord(pdev, &rec, sizeof rec);
      break;
    }
    default:
      return SendDataRecord(pdev);
  }
  pdev->splCommand = SPL_CMD_DATA;
  return ok;
}

BOOL SendRecord(PDEV* pdev, uint8_t command, uint16_t section) {
  pdev->splCommand = command;
  if (command == SPL_CMD_SECTION) pdev->sectionKind = section;
  PdevRecordFn record = Native(pdev).record ? Native(pdev).record : SendSplRecord;
  BOOL ok = record(pdev);
  // Repeated here because the callback may be a function other than SendSplRecord, which does its
  // own reset.
  pdev->splCommand = SPL_CMD_DATA;
  return ok;
}

BOOL SendJobOpenRecords(PDEV* pdev) {
  PdevNative& nat = Native(pdev);
  const DevmodeBasePart& dm = pdev->devmode.base;
  BOOL ok = TRUE;
  if (pdev->flags & PDEV_JOB_OPEN) {
    // Failures are gathered in ok and do not stop the sequence; the later steps still run.
    ok &= SendRecord(pdev, SPL_CMD_CLOSE);
    pdev->flags = pdev->flags & ~PDEV_JOB_OPEN;
  }
  pdev->openOutputMode = dm.splOutputMode == SPL_OUT_BOOKLET ? SPL_OUT_BOOKLET : SPL_OUT_DIRECT;
  pdev->openCopies = 1;
  pdev->fileMode = FileModeOf(dm.lpOverlay);
  ok &= SendRecord(pdev, SPL_CMD_OPEN);
  pdev->flags = pdev->flags | PDEV_JOB_OPEN;
  ok &= SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_JOB_HEADER);
  // The document start comes after the job header's SECTION record, so that its output falls
  // inside that section, and raw mode follows it.
  if (nat.pdl && nat.pdl->startDoc) nat.pdl->startDoc(pdev, nat.docName);
  if (dm.lpOverlay == SPL_FILE_WRITE_FORM && nat.pdl && nat.pdl->setRawMode) nat.pdl->setRawMode(pdev);
  ok &= FlushOutputBuffer(pdev);
  return ok;
}
