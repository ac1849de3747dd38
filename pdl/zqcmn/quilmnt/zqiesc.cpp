// The private escapes of the graphics module: the handlers of the escape
// chain (settings into the job, data out of it) and the language layer's
// path escapes. Every handler answers 2 for a code, or a size combination,
// that is not its own; one that takes the code answers 1 when done and 0 when
// it refuses. A size is checked before a byte is read or written, and every
// name that arrives is stored with its terminator.
#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/zqiesc.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/destlist.h"
#include "settings/escapes.h"
#include "settings/userkey.h"

namespace {

constexpr ULONG kNotMine = 2;
// Modes of CLIP_TO_PATH.
constexpr USHORT CLIP_SAVE = 0;
constexpr USHORT CLIP_RESTORE = 1;
constexpr USHORT CLIP_INCLUSIVE = 2;

// The calls of one code: "in n" needs exactly n input bytes, "out n" exactly n
// output bytes.
bool In(ULONG cjIn, PVOID pvIn, ULONG n) { return pvIn && cjIn == n; }
bool Out(ULONG cjOut, PVOID pvOut, ULONG n) { return pvOut && cjOut == n; }


// Copies a UTF-16 text of at most cap - 1 units (it may arrive without a
// terminator) into a field of cap units, zero-filled behind the text.
void PutTerminatedText(void* field, size_t cap, const void* src) {
  std::memset(field, 0, cap * sizeof(WCHAR));
  std::memcpy(field, src, (cap - 1) * sizeof(WCHAR));
}

// The same for an ANSI name of `cap` bytes.
void PutTerminatedAnsi(char* field, size_t cap, const void* src) {
  std::memcpy(field, src, cap - 1);
  field[cap - 1] = 0;
}

// Length in units of a UTF-16 text of at most max units.
size_t TextLength(const uint8_t* text, size_t max) {
  size_t n = 0;
  while (n < max && ImgGetU16(text, 2 * n) != 0) ++n;
  return n;
}

// The user name of a print job, as the job user check compares it.
struct UserKey {
  WCHAR name[33];
  uint32_t sum;
  uint32_t length;
};

UserKey ReadKey(const uint8_t* name, uint32_t sum, uint32_t length) {
  UserKey k{};
  for (size_t i = 0; i < 32; ++i) {
    k.name[i] = ImgGetU16(name, 2 * i);
    if (k.name[i] == 0) break;
  }
  k.sum = sum;
  k.length = length;
  return k;
}

}  // namespace

USHORT VerifyJobUser(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  const DevmodeExtPart& ext = pdev->devmode.ext;
  UserKey owner = ReadKey(reinterpret_cast<const uint8_t*>(&ext.userName), ext.userNameSum, ext.userNameLength);
  UserKey now = ReadKey(reinterpret_cast<const uint8_t*>(&js->userName), js->userNameSum, js->userNameLength);
  USHORT result = CompareUserKeys(owner.name, owner.sum, owner.length, now.name, now.sum, now.length);
  js->userCheckResult = result;
  uint32_t allowed = UserKeySameUser(result) ? 1 : 0;
  js->optUserId = allowed;
  js->optHold = allowed;
  js->optBox = allowed;
  js->optTimer = allowed;
  return result;
}

ULONG EscPdevData(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  JobState* js = GetJobState(pdev);
  switch (iEsc) {
    case ESC_GET_JOB_SETTINGS:
      if (!Out(cjOut, pvOut, kJobSettingsRecordSize)) return kNotMine;
      std::memcpy(pvOut, PdevBytes(pdev), kJobSettingsRecordSize);
      return 1;
    case ESC_GET_JOB_STATE:
      if (!Out(cjOut, pvOut, kJobStateSize)) return kNotMine;
      std::memcpy(pvOut, js, kJobStateSize);
      return 1;
    case ESC_SET_USER_NAME: {
      if (!In(cjIn, pvIn, kEscUserNameBytes)) return kNotMine;
      const uint8_t* name = static_cast<const uint8_t*>(pvIn);
      size_t n = TextLength(name, kEscUserNameBytes / 2);
      std::memset(&js->userName, 0, sizeof js->userName);
      uint32_t sum = 0;
      for (size_t i = 0; i < n; ++i) sum += ImgGetU16(name, 2 * i);
      std::memcpy(&js->userName, name, 2 * n);
      js->userNameLength = static_cast<uint8_t>(n);
      js->userNameSum = sum;
      return 1;
    }
    case ESC_SET_OUTPUT_SUPPRESSED:
      if (!In(cjIn, pvIn, 1)) return kNotMine;
      js->outputSuppressed = *static_cast<const uint8_t*>(pvIn);
      return 1;
    case ESC_CANCEL_FORM_MODE:
      pdev->devmode.base.lpOverlay = 1;
      pdev->devmode.base.OverlayPrompt = 0;
      return 1;
    case ESC_SET_USER_PAPER_SIZES:
      if (!pvIn || cjIn == 0) return kNotMine;
      if (cjIn < kEscUserPaperBytes) return 0;  // ten pairs or nothing
      std::memcpy(js->userPaperSizes, pvIn, kEscUserPaperBytes);
      return 1;
    case ESC_SET_PAGE_SETUP_FLAG:
      if (!In(cjIn, pvIn, 1)) return kNotMine;
      js->pageSetupFlag = *static_cast<const uint8_t*>(pvIn);
      return 1;
    default:
      return kNotMine;
  }
}

ULONG EscReserved(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return kNotMine; }

// ESC_FAX_RESET_JOB: the job's state for the next fax batch.
namespace {
void ResetForNextBatch(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  js->selfOffset = kJobStateOffset;
  js->headerWritten = 1;
  js->pageSetupDone = 1;
  js->pageSetupFlag = 0;
  js->watermarkDrawing = 0;
  pdev->watermarkDrawing = 0;
  js->watermarkMode = 1;
  js->rawMode = 0;
  BuildToneTable(pdev);
  js->fontConfigWritten = 0;
  ResetStateCache(pdev);
  std::memset(&js->drawCache.clipRects, 0, sizeof js->drawCache.clipRects);
}
}  // namespace

namespace {

// The dword fields set by a 4-byte input.
ULONG EscFaxCount(JobState* js, ULONG iEsc, ULONG cjIn, PVOID pvIn) {
  struct DwordField {
    ULONG code;
    LeU32 JobState::*field;
  };
  static constexpr DwordField kDwords[] = {
      {ESC_FAX_SET_BATCH_FIRST, &JobState::faxBatchFirst}, {ESC_FAX_SET_BATCH_END, &JobState::faxBatchEnd},
      {ESC_FAX_SET_DEST_COUNT, &JobState::faxDestCount},   {ESC_FAX_SET_BATCH_COUNT, &JobState::faxBatchCount},
      {ESC_FAX_SET_BATCH_INDEX, &JobState::faxBatchIndex},
  };
  for (const DwordField& f : kDwords) {
    if (iEsc != f.code) continue;
    if (!In(cjIn, pvIn, 4)) return kNotMine;
    js->*f.field = ImgGetU32(static_cast<const uint8_t*>(pvIn), 0);
    return 1;
  }
  return kNotMine;
}

// The destinations: their list, its file id, the confirmation text and the
// job's fax status.
ULONG EscFaxDestinations(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  JobState* js = GetJobState(pdev);
  DevmodeExtPart& ext = pdev->devmode.ext;
  const uint8_t* in = static_cast<const uint8_t*>(pvIn);
  uint8_t* out = static_cast<uint8_t*>(pvOut);
  switch (iEsc) {
    case ESC_FAX_SET_PAGE_STATE:
      if (!In(cjIn, pvIn, kPageStateSize)) return kNotMine;
      PageStateToRecord(in, PdevBytes(pdev));
      return 1;
    case ESC_FAX_GET_DEST_FILE_ID:
      if (!Out(cjOut, pvOut, 4)) return kNotMine;
      ImgPutU32(out, 0, ext.destListId);
      return 1;
    case ESC_FAX_CLEAR_DEST_FILE_ID:
      ext.destListId = 0;
      return 1;
    case ESC_FAX_SET_DESTINATIONS:
      if (!In(cjIn, pvIn, kDestListFileSize)) return kNotMine;
      if (!CheckDestListImage(in, cjIn)) return 0;  // more than 100 destinations
      std::memcpy(js->destList, in, kDestListFileSize);
      return 1;
    case ESC_FAX_GET_STATUS:
      if (!Out(cjOut, pvOut, kEscFaxStatusBytes)) return kNotMine;
      std::memset(out, 0, kEscFaxStatusBytes);
      out[0] = ext.lpOutput;
      out[1] = ext.CoverSheet;
      ImgPutU32(out, 4, ImgGetU32(js->destList, 0));
      out[8] = ext.bTimeH;
      out[9] = ext.bTimeM;
      out[10] = ext.option72Flag;
      ImgPutU32(out, 12, js->headerWritten);
      return 1;
    case ESC_FAX_DROP_DESTINATIONS:
      ImgPutU32(js->destList, 0, 0);
      return 1;
    case ESC_FAX_GET_CONFIRM_TEXT: {
      if (!Out(cjOut, pvOut, kEscConfirmTextBytes)) return kNotMine;
      char text[kDestTextBytes + 1] = {};
      // The second text of the first destination.
      std::memcpy(text, js->destList + offsetof(DestListFile, records[0].text[1]), kDestTextBytes);
      WCHAR wide[kEscConfirmTextBytes / 2];
      AnsiToWideN(wide, text, kEscConfirmTextBytes / 2);
      std::memcpy(out, wide, kEscConfirmTextBytes);
      return 1;
    }
    default:
      return kNotMine;
  }
}

// The batches: their start, the output they write to, the reset between
// them, and the job files of the batch.
ULONG EscFaxBatch(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn) {
  JobState* js = GetJobState(pdev);
  const uint8_t* in = static_cast<const uint8_t*>(pvIn);
  switch (iEsc) {
    case ESC_FAX_START_BATCH: {
      if (!In(cjIn, pvIn, kEscPathBytes)) return kNotMine;
      WCHAR name[kEscPathBytes / 2];
      PutTerminatedText(name, kEscPathBytes / 2, in);
      PdlStartJobHeader(pdev, name);
      return 1;
    }
    case ESC_FAX_SELECT_OUTPUT: {
      if (!In(cjIn, pvIn, 1)) return kNotMine;
      FaxJobFileFlush(pdev);
      js->faxField = 0;
      uint8_t select = in[0];
      js->jobFileSelect = (select == 1 || select == 2) ? select : 0;
      return 1;
    }
    case ESC_FAX_RESET_JOB:
      ResetForNextBatch(pdev);
      return 1;
    case ESC_FAX_END_DOC:
      js->faxEndDocSeen = 1;
      return 1;
    case ESC_FAX_CLEAR_BATCH_FILE: {
      if (!In(cjIn, pvIn, 2)) return kNotMine;
      uint16_t i = ImgGetU16(in, 0);
      if (i < 100) std::memset(js->batchJobFiles[i], 0, kEscJobFileNameBytes);
      return 1;
    }
    case ESC_FAX_CLEAR_COMMON_FILE:
      std::memset(js->commonJobFile, 0, kEscJobFileNameBytes);
      return 1;
    case ESC_FAX_SET_FILE_DIR:
      if (!In(cjIn, pvIn, kEscPathBytes)) return kNotMine;
      PutTerminatedText(&js->faxJobDir, 260, in);
      return 1;
    case ESC_FAX_SET_BATCH_FILE: {
      if (!In(cjIn, pvIn, 4 + kEscJobFileNameBytes)) return kNotMine;
      uint32_t i = ImgGetU32(in, 0);
      if (i < 100) PutTerminatedAnsi(js->batchJobFiles[i], kEscJobFileNameBytes, in + 4);
      return 1;
    }
    case ESC_FAX_SET_COMMON_FILE:
      if (!In(cjIn, pvIn, kEscJobFileNameBytes)) return kNotMine;
      PutTerminatedAnsi(js->commonJobFile, kEscJobFileNameBytes, in);
      return 1;
    default:
      return kNotMine;
  }
}

// The document's name, the send and reservation times, and the page state
// kept across a batch.
ULONG EscFaxNamesAndTimes(JobState* js, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  const uint8_t* in = static_cast<const uint8_t*>(pvIn);
  uint8_t* out = static_cast<uint8_t*>(pvOut);
  switch (iEsc) {
    case ESC_FAX_GET_DOC_NAME:
      if (!Out(cjOut, pvOut, kEscPathBytes)) return kNotMine;
      std::memcpy(out, &js->faxDocName, kEscPathBytes);
      return 1;
    case ESC_FAX_SET_DOC_NAME:
      if (!In(cjIn, pvIn, kEscPathBytes)) return kNotMine;
      PutTerminatedText(&js->faxDocName, 260, in);
      return 1;
    case ESC_FAX_SET_SEND_TIME:
      if (!In(cjIn, pvIn, kEscSendTimeBytes)) return kNotMine;
      std::memcpy(js->faxSendTime, in, kEscSendTimeBytes);
      return 1;
    case ESC_FAX_GET_SEND_TIME:
      if (!Out(cjOut, pvOut, kEscSendTimeBytes)) return kNotMine;
      std::memcpy(out, js->faxSendTime, kEscSendTimeBytes);
      return 1;
    case ESC_SET_RESERVATION_TIME:
      if (!In(cjIn, pvIn, kEscSendTimeBytes)) return kNotMine;
      std::memcpy(js->reservationTime, in, kEscSendTimeBytes);
      return 1;
    case ESC_FAX_SAVE_PAGE_STATE:
      if (!Out(cjOut, pvOut, kEscSavedPageStateBytes)) return kNotMine;
      std::memcpy(out, js->pageState, kEscSavedPageStateBytes);
      return 1;
    case ESC_FAX_RESTORE_PAGE_STATE:
      if (!In(cjIn, pvIn, kEscSavedPageStateBytes)) return kNotMine;
      std::memcpy(js->pageState, in, kEscSavedPageStateBytes);
      return 1;
    default:
      return kNotMine;
  }
}

}  // namespace

// Each code belongs to one family, which answers it (kNotMine: not its code,
// or a buffer of the wrong size).
ULONG EscFax(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  JobState* js = GetJobState(pdev);
  ULONG answer = EscFaxCount(js, iEsc, cjIn, pvIn);
  if (answer == kNotMine) answer = EscFaxDestinations(pdev, iEsc, cjIn, pvIn, cjOut, pvOut);
  if (answer == kNotMine) answer = EscFaxBatch(pdev, iEsc, cjIn, pvIn);
  if (answer == kNotMine) answer = EscFaxNamesAndTimes(js, iEsc, cjIn, pvIn, cjOut, pvOut);
  return answer;
}

ULONG EscInsertTable(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
  JobState* js = GetJobState(pdev);
  if (!pvIn || cjIn == 0) return kNotMine;
  switch (iEsc) {
    case ESC_SET_INSERT_TABLE: {
      void* table = Native(pdev).job.insertTable;
      if (js->insertRowCount == 0 || cjIn > kEscInsertTableBytes || !table) return 0;
      std::memcpy(table, pvIn, cjIn);
      return 1;
    }
    case ESC_SET_INSERT_COUNT:
      if (cjIn == 4) js->insertRowCount = ImgGetU32(pvIn, 0);
      return 1;
    case ESC_SET_INSERT_LIST_HEADER:
      if (cjIn > sizeof js->namedInsertHeader) return 0;
      std::memcpy(js->namedInsertHeader, pvIn, cjIn);
      return 1;
    case ESC_SET_INSERT_LIST_VALUE:
      if (cjIn == 4) js->namedInsertValue = ImgGetU32(pvIn, 0);
      return 1;
    default:
      return kNotMine;
  }
}

ULONG EscTabCapture(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  JobState* js = GetJobState(pdev);
  switch (iEsc) {
    case ESC_TAB_CAPTURE_BEGIN:
      TabCaptureStart(pdev);
      return 1;
    case ESC_TAB_CAPTURE_END:
      TabCaptureStop(pdev);
      return 1;
    case ESC_TAB_SET_ROW_COUNT:
      if (!pvIn || cjIn == 0) return kNotMine;
      if (cjIn < 4) return 0;
      return TabCaptureSetup(pdev, ImgGetU32(pvIn, 0));
    case ESC_TAB_GET_ROW_COUNT:
      if (!Out(cjOut, pvOut, 4)) return kNotMine;
      ImgPutU32(pvOut, 0, js->tabRowCount);
      return 1;
    case ESC_TAB_HAS_TABLE:
      if (!Out(cjOut, pvOut, 4)) return kNotMine;
      ImgPutU32(pvOut, 0, TabCaptureExists(pdev));
      return 1;
    case ESC_TAB_FREE:
      TabCaptureFree(pdev);
      return 1;
    case ESC_TAB_STORE_PASS1:
      return TabCaptureStore(pdev, 1);
    case ESC_TAB_STORE_PASS2:
      return TabCaptureStore(pdev, 2);
    case ESC_TAB_SET_READY:
      js->tabAllCaptured = 1;
      return 1;
    case ESC_TAB_GET_READY:
      if (!Out(cjOut, pvOut, 4)) return kNotMine;
      ImgPutU32(pvOut, 0, js->tabAllCaptured);
      return 1;
    case ESC_GET_IMAGE_SHIFT: {
      if (!Out(cjOut, pvOut, 8)) return kNotMine;
      POINTL shift = ImageShiftOffset(pdev);
      ImgPutI32(pvOut, 0, shift.x);
      ImgPutI32(pvOut, 4, shift.y);
      return 1;
    }
    case ESC_TAB_SET_ROW_NUMBER:
      if (!In(cjIn, pvIn, 4)) return kNotMine;
      return TabCaptureSetRowNumber(pdev, ImgGetU32(pvIn, 0));
    case ESC_TAB_NEXT_ROW:
      return TabCaptureNext(pdev);
    default:
      return kNotMine;
  }
}

ULONG EscPagePlan(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  if (iEsc >= ESC_SET_INSERT_TABLE && iEsc <= ESC_SET_INSERT_LIST_VALUE)
    return EscInsertTable(pdev, iEsc, cjIn, pvIn, cjOut, pvOut);
  if (iEsc >= ESC_TAB_CAPTURE_BEGIN && iEsc <= ESC_TAB_NEXT_ROW)
    return EscTabCapture(pdev, iEsc, cjIn, pvIn, cjOut, pvOut);
  if (iEsc == ESC_QUERY_PAGE_PLAN) {
    if (!In(cjIn, pvIn, 2) || !Out(cjOut, pvOut, 2)) return kNotMine;
    ImgPutU16(pvOut, 0, TabOrdinal(pdev, ImgGetU16(pvIn, 0)));
    return 1;
  }
  if (iEsc == ESC_BUILD_PAGE_PLAN) return BuildPagePlan(pdev);
  return kNotMine;
}

ULONG EscJobCheck(PDEV* pdev, ULONG iEsc, ULONG, PVOID, ULONG cjOut, PVOID pvOut) {
  const DevmodeExtPart& ext = pdev->devmode.ext;
  switch (iEsc) {
    case ESC_CHECK_USER_NAME:
      VerifyJobUser(pdev);
      return 1;
    case ESC_GET_TIMER_TIME:
      if (!Out(cjOut, pvOut, kEscSendTimeBytes)) return kNotMine;
      ImgPutU16(pvOut, 6, ext.option203Number);
      ImgPutU16(pvOut, 8, ext.option204Number);
      return 1;
    case ESC_GET_OUTPUT_METHOD:
      if (!Out(cjOut, pvOut, 1)) return kNotMine;
      *static_cast<uint8_t*>(pvOut) = ext.lpOutputMethod;
      return 1;
    default:
      return kNotMine;
  }
}

ULONG EscPageStagePath(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
  JobState* js = GetJobState(pdev);
  switch (iEsc) {
    case ESC_CLEAR_PAGE_STAGE_PATH:
      std::memset(&js->stagePath, 0, sizeof js->stagePath);
      return 1;
    case ESC_SET_PAGE_STAGE_PATH:
      if (!In(cjIn, pvIn, kEscPathBytes)) return kNotMine;
      PutTerminatedText(&js->stagePath, 260, pvIn);
      return 1;
    default:
      return kNotMine;
  }
}

ULONG PdlEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
  PDEV* pdev = EscapePdev(pso);
  if (!pdev) return 0;
  switch (iEsc) {
    case QUERYESCSUPPORT: {
      ULONG code = QueriedEscape(cjIn, pvIn);
      if (code == SETCOPYCOUNT) return 999;
      return IsPathEscape(code) ? 1 : 0;
    }
    case BEGIN_PATH:
    case END_PATH:
      return 1;
    case CLIP_TO_PATH: {
      if (!pvIn || cjIn < 2) {
        EngSetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      JobState* js = GetJobState(pdev);
      switch (ImgGetU16(pvIn, 0)) {
        case CLIP_SAVE:
          js->clipSaved = 1;
          return 1;
        case CLIP_RESTORE:
          js->clipSaved = 0;
          ClipRestore(pdev);
          return 1;
        case CLIP_INCLUSIVE:
          StreamPrintf(pdev, "cpp %d %d e;\n", 3, 3);
          ClipFromPath(pdev);
          StreamPrintf(pdev, "phd %d;\n", 3);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}
