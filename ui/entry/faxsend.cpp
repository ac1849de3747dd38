// The fax handler of the document-event chain and the batch driver of a fax
// job sent with job files.
#include "ui/entry/faxsend.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/byteimage.h"
#include "settings/devmode_default.h"
#include "settings/driverpath.h"
#include "settings/escapes.h"
#include "settings/strres.h"
#include "ui/entry/docevent.h"
#include "settings/restext.h"
#include "ui/storage/faxtemp.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

// Fax status (ESC_FAX_GET_STATUS)
constexpr size_t kStKind = 0, kStJobFiles = 1, kStDests = 4, kStHour = 8, kStMinute = 9, kStTimeSet = 10,
                 kStHeaderWritten = 12;
constexpr size_t kJobFileNameUnits = kEscJobFileNameBytes / 2;  // 30, terminator included
// Sent as the document name when the STARTDOC event carries none.
constexpr WCHAR kNoDocName[] = u"DocName None";

// A snapshot of the module's fax state: escapes sent later do not change it, so callers call
// GetStatus again after any step that may alter the destinations.
struct FaxStatus {
  uint8_t b[kEscFaxStatusBytes] = {};
  bool IsFax() const { return b[kStKind] == 1; }
  bool JobFiles() const { return b[kStJobFiles] == 1; }
  uint32_t Dests() const { return ImgGetU32(b, kStDests); }
};

// The bytes are cleared first because OnStartPage fills the same FaxStatus three times, and a
// reply must not mix with an older one.
bool GetStatus(HDC hdc, FaxStatus* s) {
  std::memset(s->b, 0, sizeof s->b);
  return SendEsc(hdc, ESC_FAX_GET_STATUS, 0, nullptr, sizeof s->b, s->b);
}

bool SendU32(HDC hdc, ULONG code, uint32_t v) {
  uint8_t b[4];
  ImgPutU32(b, 0, v);
  return SendEsc(hdc, code, sizeof b, b);
}
bool SendU8(HDC hdc, ULONG code, uint8_t v) { return SendEsc(hdc, code, 1, &v); }

// The escape carries a block of fixed size, whatever the length of the text.
bool SendPath(HDC hdc, ULONG code, LPCWSTR text) {
  uint8_t b[kEscPathBytes];
  ImgPutText(b, 0, kEscPathBytes / 2, text);
  return SendEsc(hdc, code, sizeof b, b);
}

using restext::Format;
using restext::Text;

// The name and extension of a full path.
LPCWSTR FilePart(LPCWSTR path) {
  // Points into the given path, so it is valid only as long as that buffer. A path without a
  // separator comes back whole; one that ends in a separator gives an empty string.
  LPCWSTR part = path;
  for (LPCWSTR p = path; *p; ++p)
    if (*p == u'\\' || *p == u'/') part = p + 1;
  return part;
}

// Creates a job file in dir, records it as temporary file `slot` before
// anything else can fail, and hands out its full path.
bool MakeJobFile(HANDLE hPrinter, LPCWSTR dir, LPCWSTR prefix, DWORD slot, WCHAR (&path)[MAX_PATH]) {
  path[0] = 0;
  // With 0 as the unique number the system picks an unused name and creates the file, so from here
  // on there is a file on disk that needs cleaning up.
  if (!GetTempFileNameW(dir, prefix, 0, path)) return false;
  SetFaxCoverTempName(hPrinter, slot, path);
  // At most 29 characters fit beside the terminator. A longer name fails the job, but the file is
  // already recorded and DeleteFaxCoverTempFiles can still find it.
  return lstrlenW(FilePart(path)) < static_cast<int>(kJobFileNameUnits);
}

// Returns follow the document-event convention: 1 to go on, 0 when the status cannot be read, -1
// when an escape fails.
int OnStartDoc(HANDLE hPrinter, HDC hdc, ULONG cbIn, PVOID pvIn) {
  // Files of an earlier job that did not reach ENDDOCPOST go now, before SendFaxJob writes its own
  // names into the same slots from 0 up.
  DeleteFaxCoverTempFiles(hPrinter);
  FaxStatus st;
  if (!GetStatus(hdc, &st)) return 0;
  if (!st.IsFax() || !st.JobFiles()) return 1;
  LPCWSTR doc = kNoDocName;
  // STARTDOC passes the address of a DOCINFOW pointer, so the size to check is that of a pointer
  // and the data is reached through two steps.
  if (cbIn == sizeof(DOCINFOW*) && pvIn) {
    const DOCINFOW* di = *static_cast<DOCINFOW* const*>(pvIn);
    if (di && di->lpszDocName) doc = di->lpszDocName;
  }
  if (!SendPath(hdc, ESC_FAX_SET_DOC_NAME, doc)) return -1;  // ImgPutText keeps 259 units
  WCHAR user[kEscUserNameBytes / 2] = {};
  DWORD cch = kEscUserNameBytes / 2;
  // A failed lookup is no error: the job goes on without a user name.
  if (GetUserNameW(user, &cch)) {
    uint8_t b[kEscUserNameBytes];
    ImgPutText(b, 0, kEscUserNameBytes / 2, user);
    if (!SendEsc(hdc, ESC_SET_USER_NAME, sizeof b, b)) return -1;
  }
  return 1;
}

// Asks the user to confirm the sending; a refusal drops the destinations.
// false when an escape fails.
bool ConfirmSending(HDC hdc, const FaxStatus& st) {
  // Text and Format need the string DLL, which OnStartPage loads before this call and unloads
  // after it.
  const std::u16string caption = Text(32003);
  // With nobody to send to there is nothing to confirm: the user is only told, and the job goes on
  // as a plain print.
  if (st.Dests() == 0) {
    MessageBoxW(GetActiveWindow(), Text(32002).c_str(), caption.c_str(), MB_ICONINFORMATION);
    return SendEsc(hdc, ESC_FAX_DROP_DESTINATIONS);
  }
  std::u16string when = Text(32005);
  if (st.b[kStTimeSet] == 1) {
    uint8_t t[kEscSendTimeBytes] = {};
    if (!SendEsc(hdc, ESC_FAX_GET_SEND_TIME, 0, nullptr, sizeof t, t)) return false;
    // The words are year, month, day, hour and minute. Five zeros mean no time was stored, and the
    // default wording chosen above stays.
    int w[5];
    bool any = false;
    for (int i = 0; i < 5; ++i) any |= (w[i] = ImgGetU16(t, static_cast<size_t>(2 * i))) != 0;
    if (any) when = Format(32004, w[0], w[1], w[2], w[3], w[4]);
  }
  uint8_t num[kEscConfirmTextBytes] = {};
  if (!SendEsc(hdc, ESC_FAX_GET_CONFIRM_TEXT, 0, nullptr, sizeof num, num)) return false;
  // One unit longer than the field, so that a number filling the field still leaves room for a
  // terminator.
  WCHAR number[kEscConfirmTextBytes / 2 + 1] = {};
  ImgGetText(num, 0, kEscConfirmTextBytes / 2, number, kEscConfirmTextBytes / 2 + 1);
  const std::u16string msg = st.Dests() == 1 ? Format(32006, number, when.c_str())
                                             : Format(32007, number, static_cast<int>(st.Dests()), when.c_str());
  // Cancel is not a failure: once the destinations are dropped this returns true, and OnStartPage
  // finds a count of 0 at its next status read.
  if (MessageBoxW(GetActiveWindow(), msg.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
    return SendEsc(hdc, ESC_FAX_DROP_DESTINATIONS);
  return true;
}

// Runs the whole send set-up at the first page: destinations, start time, confirmation, then the
// batches. Each step relies on what the one before left in the graphics module.
int OnStartPage(HANDLE hPrinter, HDC hdc) {
  FaxStatus st;
  if (!GetStatus(hdc, &st)) return 0;
  // A written header means the job has already started, so later pages skip the set-up and the
  // user is asked only once.
  if (ImgGetU32(st.b, kStHeaderWritten) != 0) return 1;
  if (!SendFaxDestList(hdc)) return -1;
  if (st.IsFax()) SendFaxStartTime(hdc, st.b[kStHour], st.b[kStMinute]);
  // SendFaxDestList may have set or dropped the destinations, and ConfirmSending shows their
  // number, so the first snapshot is no longer good enough.
  if (!GetStatus(hdc, &st)) return 0;
  if (st.IsFax()) {
    StrDllLoad();
    const bool ok = ConfirmSending(hdc, st);
    StrDllUnload();
    if (!ok) return 0;
  }
  // Read again because the user may have refused, which empties the destination list.
  if (!GetStatus(hdc, &st)) return 0;
  if (!st.IsFax() || st.Dests() == 0) return 1;
  if (st.JobFiles()) {
    StrDllLoad();
    const int sent = SendFaxJob(hPrinter, hdc);
    StrDllUnload();
    return sent ? 1 : -1;
  }
  // Without job files one batch covers every destination, as the half-open range [0, Dests).
  return SendU32(hdc, ESC_FAX_SET_BATCH_FIRST, 0) && SendU32(hdc, ESC_FAX_SET_BATCH_END, st.Dests()) ? 1 : -1;
}

// Deletes dir + name when both are set and clears the name in the graphics module.
void DropJobFile(HDC hdc, LPCWSTR dir, const uint8_t* name, ULONG code, const uint16_t* index) {
  WCHAR file[kJobFileNameUnits + 1] = {};
  ImgGetText(name, 0, kJobFileNameUnits, file, kJobFileNameUnits + 1);
  // An empty name means no file was made for this slot, so the clearing escape is skipped too.
  if (!dir[0] || !file[0]) return;
  std::u16string path = std::u16string(dir) + file;
  DeleteTempFile(path.c_str());
  // Batch files are cleared by number; the common file is the only one of its kind and its escape
  // takes no data.
  if (index) {
    uint8_t b[2];
    ImgPutU16(b, 0, *index);
    SendEsc(hdc, code, sizeof b, b);
  } else {
    SendEsc(hdc, code);
  }
}

// Cleans up after a finished job using the names held by the graphics module, whereas STARTDOC and
// ABORTDOC go by the record kept with the printer.
int OnEndDocPost(HANDLE hPrinter, HDC hdc) {
  FaxStatus st;
  if (!GetStatus(hdc, &st)) return 0;
  if (!st.IsFax() || !st.JobFiles()) return 1;
  JobState* js = FetchJobState(hdc);
  if (!js) return -1;
  WCHAR dir[MAX_PATH] = {};
  js->faxJobDir.Get(dir, MAX_PATH);
  const uint32_t batches = js->faxBatchCount;
  static_assert(sizeof js->batchJobFiles[0] == kEscJobFileNameBytes);
  // FaxBatchCount makes at most one batch per destination, so kDestListMax is also the upper limit
  // for batches, whatever count the record holds.
  for (uint32_t i = 0; i < batches && i < kDestListMax; ++i) {
    const uint16_t index = static_cast<uint16_t>(i);
    DropJobFile(hdc, dir, reinterpret_cast<const uint8_t*>(js->batchJobFiles[i]), ESC_FAX_CLEAR_BATCH_FILE, &index);
  }
  DropJobFile(hdc, dir, reinterpret_cast<const uint8_t*>(js->commonJobFile), ESC_FAX_CLEAR_COMMON_FILE, nullptr);
  // Done last: the files have been dealt with, and the next STARTDOC must not try to delete them
  // again by their old names.
  ClearFaxCoverTempList(hPrinter);
  FreeEscRecord(js);
  return 1;
}

}  // namespace

void BuildDestArray(const uint8_t* list, DestRecordWArray* out) {
  // Unused entries and the tails of short texts thus read as zero.
  std::memset(out, 0, sizeof *out);
  uint32_t n = ImgGetU32(list, 0);
  // A larger count is cut to the array's size, so neither the reads from list nor the writes to
  // entries run past 100 records.
  if (n > kDestListMax) n = kDestListMax;
  out->count = n;
  for (uint32_t i = 0; i < n; ++i) {
    // Records follow the 4-byte count without a gap, and the texts inside one are 44 bytes apart:
    // text 2 starts at byte 88 of its record.
    const uint8_t* rec = list + 4 + sizeof(DestRecord) * i;
    DestRecordW& d = out->entries[i];
    for (size_t t = 0; t < kDestTextCount; ++t) {
      // Entries are packed to 355 bytes, so the texts of entry 1 start at an odd offset;
      // converting into an aligned local and copying avoids a misaligned WCHAR pointer. 44 bytes
      // never widen to more than 44 units, as a double-byte character becomes one.
      WCHAR wide[kDestTextBytes] = {};
      MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(rec + kDestTextBytes * t),
                          static_cast<int>(kDestTextBytes), wide, static_cast<int>(kDestTextBytes));
      std::memcpy(d.text[t], wide, sizeof wide);
    }
    std::memcpy(d.option, rec + offsetof(DestRecord, option), kDestOptionCount);
  }
}

int HandleFaxEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  // Only the low word names the event; flags in the high bits must not keep it from its case.
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_STARTDOC: return OnStartDoc(hPrinter, hdc, cbIn, pvIn);
    case DOCUMENTEVENT_STARTPAGE: return OnStartPage(hPrinter, hdc);
    case DOCUMENTEVENT_ENDDOC: return SendEsc(hdc, ESC_FAX_END_DOC) ? 1 : 0;
    case DOCUMENTEVENT_ENDDOCPOST: return OnEndDocPost(hPrinter, hdc);
    case DOCUMENTEVENT_ABORTDOC: DeleteFaxCoverTempFiles(hPrinter); return 1;
    default: return 1;
  }
}

// Moves the destination list from its temporary file into the graphics module. Returns 1 also when
// there is no list to move, 0 on a failure that should stop the page.
int SendFaxDestList(HDC hdc) {
  uint8_t idb[4] = {};
  if (!SendEsc(hdc, ESC_FAX_GET_DEST_FILE_ID, 0, nullptr, sizeof idb, idb)) return 0;
  const uint32_t id = ImgGetU32(idb, 0);
  if (id == 0) return 1;
  uint8_t* bytes = static_cast<uint8_t*>(std::calloc(1, kDestListFileSize));
  if (!bytes) return 0;
  WCHAR dir[MAX_PATH] = {}, path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  // A nonzero number makes this call only build the name, without creating or checking a file. The
  // same folder, prefix and id therefore lead back to the file that already holds the list.
  GetTempFileNameW(dir, kDestListPrefix, id, path);
  HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    // No list: the job prints without being sent.
    std::free(bytes);
    return SendEsc(hdc, ESC_FAX_DROP_DESTINATIONS) ? 1 : 0;
  }
  DWORD got = 0;
  // The list has a fixed size, so a shorter file counts as a failed read.
  const bool read = ReadFile(f, bytes, kDestListFileSize, &got, nullptr) && got == kDestListFileSize;
  CloseHandle(f);
  DeleteFileW(path);
  // The id is cleared only once the module has taken the list; after that a further call finds 0
  // and returns early.
  const bool ok = read && SendEsc(hdc, ESC_FAX_SET_DESTINATIONS, kDestListFileSize, bytes) &&
                  SendEsc(hdc, ESC_FAX_CLEAR_DEST_FILE_ID);
  std::free(bytes);
  return ok ? 1 : 0;
}

void GetLocalDateTime(SYSTEMTIME* out) { GetLocalTime(out); }

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
int IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

void ComputeNextDateForTime(WORD hour, WORD minute, const SYSTEMTIME* now, FaxSendDate* out) {
  int y = now->wYear, mo = now->wMonth, d = now->wDay;
  // The current minute still counts as today: at 14:30 a start at 14:30 stays on this date, one at
  // 14:29 moves to the next day.
  const bool today = now->wHour < hour || (now->wHour == hour && now->wMinute <= minute);
  if (!today) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = (mo >= 1 && mo <= 12 ? kDays[mo - 1] : 31) + (mo == 2 && IsLeapYear(y) ? 1 : 0);
    // On 31 December the day becomes 32, which exceeds 31, so it restarts at 1; the month becomes
    // 13 and wraps to January of the next year. On 28 February of a leap year last is 29, and the
    // date simply moves to the 29th.
    if (++d > last) {
      d = 1;
      if (++mo > 12) {
        mo = 1;
        ++y;
      }
    }
  }
  out->w[0] = static_cast<uint16_t>(y);
  out->w[1] = static_cast<uint16_t>(mo);
  out->w[2] = static_cast<uint16_t>(d);
  out->w[3] = hour;
  out->w[4] = minute;
}

namespace {
// Shared by the fax and timer start times, which differ only in the escape that carries the date.
int SendStartTime(HDC hdc, ULONG code, WORD hour, WORD minute) {
  SYSTEMTIME now{};
  GetLocalDateTime(&now);
  FaxSendDate date{};
  ComputeNextDateForTime(hour, minute, &now, &date);
  uint8_t t[kEscSendTimeBytes];
  for (int i = 0; i < 5; ++i) ImgPutU16(t, static_cast<size_t>(2 * i), date.w[i]);
  return SendEsc(hdc, code, sizeof t, t) ? 1 : 0;
}
}  // namespace

int SendFaxStartTime(HDC hdc, WORD hour, WORD minute) {
  return SendStartTime(hdc, ESC_FAX_SET_SEND_TIME, hour, minute);
}
int SendTimerStartTime(HDC hdc, WORD hour, WORD minute) {
  return SendStartTime(hdc, ESC_SET_RESERVATION_TIME, hour, minute);
}

// Must stay in step with FaxBatchRange: SendFaxJob asks for a range for each batch counted here.
uint32_t FaxBatchCount(uint8_t receiveSetup, uint8_t receivePersonal, uint32_t n) {
  if (!receiveSetup) return 1;
  // Rounds up: 100 destinations give 199 / 100 = 1 batch, 101 give 200 / 100 = 2.
  if (receivePersonal == 0) return (n + 99) / 100;
  if (receivePersonal == 1) return n;
  return 1;
}

void FaxBatchRange(uint8_t receiveSetup, uint8_t receivePersonal, uint32_t n, uint32_t batch, uint32_t* first,
                   uint32_t* end) {
  // per is the number of destinations in a batch, 0 meaning no split. For n = 250 and per = 100,
  // batch 2 starts at 200 and would end at 300, so its end is cut to 250.
  uint32_t per = 0;
  if (receiveSetup && receivePersonal == 0) per = 100;
  if (receiveSetup && receivePersonal == 1) per = 1;
  if (per == 0) {
    *first = 0;
    *end = n;
    return;
  }
  *first = per * batch;
  *end = per * (batch + 1) < n ? per * (batch + 1) : n;
}

// Announces the batches, creates all job files, then starts each batch and draws its cover.
// Returns 1 only when every required escape succeeded; after a failure the files stay recorded
// with the printer for DeleteFaxCoverTempFiles.
int SendFaxJob(HANDLE hPrinter, HDC hdc) {
  int result = 0;
  uint8_t* record = FetchJobSettings(hdc);
  JobState* js = record ? FetchJobState(hdc) : nullptr;
  DestRecordWArray* dests = static_cast<DestRecordWArray*>(std::calloc(1, sizeof(DestRecordWArray)));
  FaxSendDate date{};
  // The block below keeps its initialised locals in an inner scope, because C++ forbids a goto
  // that jumps past them in the same scope.
  if (!record || !js || !dests) goto done;
  {
    BuildDestArray(js->destList, dests);
    for (int i = 0; i < 5; ++i) date.w[i] = js->faxSendTime[i];
    FreeEscRecord(js);
    // Destinations and time have been copied out, so the state can go early; the null keeps the
    // exit path from freeing it twice.
    js = nullptr;

    // x refers into record, which must therefore live until the exit path.
    const DevmodeExtPart& x = RecordDevmode(record)->ext;
    const uint8_t setup = x.FaxCover_ReceiveSetup, personal = x.FaxCover_ReceivePersonal;
    // At least 1, since a count of 0 would round to no batches at all.
    const uint32_t n = dests->count ? dests->count : 1;
    if (!SendU32(hdc, ESC_FAX_SET_DEST_COUNT, n)) goto done;
    const uint32_t batches = FaxBatchCount(setup, personal, n);
    if (!SendU32(hdc, ESC_FAX_SET_BATCH_COUNT, batches) || !SendU32(hdc, ESC_FAX_SET_BATCH_INDEX, 0)) goto done;

    WCHAR dir[MAX_PATH] = {};
    const UINT sys = GetSystemDirectoryW(dir, MAX_PATH);
    // A buffer that is too small makes the call return the size it needs, so a value of MAX_PATH
    // or more is a failure too.
    if (sys == 0 || sys >= MAX_PATH) goto done;
    const std::u16string jobDir = std::u16string(dir) + u"\\spool\\PRINTERS\\";
    if (jobDir.size() >= MAX_PATH || !SendPath(hdc, ESC_FAX_SET_FILE_DIR, jobDir.c_str())) goto done;
    // One more than the batches, for the common file, and set before any file exists so that the
    // clean-up reaches every slot even when creation stops halfway. Three batches give a count of
    // 4: slots 0 to 2 for the batches, slot 3 for the common file.
    SetFaxCoverTempCount(hPrinter, batches + 1);

    for (uint32_t i = 0; i < batches; ++i) {
      WCHAR path[MAX_PATH];
      if (!MakeJobFile(hPrinter, jobDir.c_str(), u"qmc", i, path)) goto done;
      // The batch number comes first, then the bare file name; the folder was sent once with
      // ESC_FAX_SET_FILE_DIR.
      uint8_t b[4 + kEscJobFileNameBytes];
      ImgPutU32(b, 0, i);
      ImgPutText(b, 4, kJobFileNameUnits, FilePart(path));
      if (!SendEsc(hdc, ESC_FAX_SET_BATCH_FILE, sizeof b, b)) goto done;
    }
    {
      WCHAR path[MAX_PATH];
      if (!MakeJobFile(hPrinter, jobDir.c_str(), u"qmj", batches, path)) goto done;
      uint8_t b[kEscJobFileNameBytes];
      ImgPutText(b, 0, kJobFileNameUnits, FilePart(path));
      if (!SendEsc(hdc, ESC_FAX_SET_COMMON_FILE, sizeof b, b)) goto done;
    }

    for (uint32_t i = 0; i < batches; ++i) {
      // Saved before the batch is set up and put back after its cover page, so that neither
      // changes the page state the next batch starts from.
      uint8_t saved[kEscSavedPageStateBytes] = {};
      if (!SendEsc(hdc, ESC_FAX_SAVE_PAGE_STATE, 0, nullptr, sizeof saved, saved) ||
          !SendU32(hdc, ESC_FAX_SET_BATCH_INDEX, i))
        goto done;
      uint32_t first = 0, end = 0;
      FaxBatchRange(setup, personal, n, i, &first, &end);
      if (!SendU32(hdc, ESC_FAX_SET_BATCH_FIRST, first) || !SendU32(hdc, ESC_FAX_SET_BATCH_END, end) ||
          !SendU8(hdc, ESC_FAX_SELECT_OUTPUT, 1) || !SendEsc(hdc, ESC_FAX_RESET_JOB))
        goto done;
      uint8_t doc[kEscPathBytes] = {};
      // The name stored at STARTDOC is fetched back, as every batch starts as a document of that
      // name.
      if (!SendEsc(hdc, ESC_FAX_GET_DOC_NAME, 0, nullptr, sizeof doc, doc) ||
          !SendEsc(hdc, ESC_FAX_START_BATCH, sizeof doc, doc))
        goto done;
      // The result is not needed: a batch without a cover page is sent just the same.
      PrintFaxCoverPage(record, hdc, dests, first, end, &date);
      if (!SendU8(hdc, ESC_FAX_SELECT_OUTPUT, 1) ||
          !SendEsc(hdc, ESC_FAX_RESTORE_PAGE_STATE, sizeof saved, saved))
        goto done;
    }
    // The output is switched over only after the last batch has been started.
    result = SendU8(hdc, ESC_FAX_SELECT_OUTPUT, 2) && SendU8(hdc, ESC_SET_PAGE_SETUP_FLAG, 0) ? 1 : 0;
  }
done:
  // Reached on success and failure alike, so each pointer may still be null here.
  std::free(dests);
  if (js) FreeEscRecord(js);
  if (record) FreeEscRecord(record);
  return result;
}

void SetFaxCoverTempCount(HANDLE hPrinter, DWORD count) {
  // The record is kept under the printer's name; when the handle yields none, nothing is written.
  WCHAR name[32] = {};
  if (GetPrinterNameByHandle(hPrinter, name, 32)) FcsTempWriteCount(name, count);
}

void SetFaxCoverTempName(HANDLE hPrinter, DWORD index, LPCWSTR file) {
  WCHAR name[32] = {};
  if (GetPrinterNameByHandle(hPrinter, name, 32)) FcsTempWriteName(name, index, file);
}

// Forgets the names without touching the files, so call it only once those are gone.
void ClearFaxCoverTempList(HANDLE hPrinter) {
  WCHAR name[32] = {};
  if (!GetPrinterNameByHandle(hPrinter, name, 32)) return;
  FcsTempDeleteName(name, 0, 0);
  FcsTempWriteCount(name, 0);
}

void DeleteFaxCoverTempFiles(HANDLE hPrinter) {
  WCHAR name[32] = {};
  if (!GetPrinterNameByHandle(hPrinter, name, 32)) return;
  const DWORD count = FcsTempReadCount(name, 0);
  // A job records at most 101 files; the limit of 1000 keeps a damaged count from running the loop
  // for very long.
  for (DWORD i = 0; i < count && i < 1000; ++i) {
    WCHAR file[kFcsTempNameUnits], normal[MAX_PATH];
    // A record names a file to delete: only one of the driver's temporary
    // files is, whatever the registry holds.
    if (FcsTempReadName(name, i, file) == ERROR_SUCCESS &&
        ConfineDriverPath(file, kFcsTempNameUnits, DRIVERPATH_TEMP, normal) == DRIVERPATH_OK)
      DeleteTempFile(normal);
    // The name goes even if its file was not deleted, so it is not tried again.
    FcsTempDeleteName(name, i, 1);
  }
  FcsTempDeleteName(name, 0, 0);
  FcsTempWriteCount(name, 0);
}

int DeleteTempFile(LPCWSTR path) {
  if (!path || !path[0]) return 0;
  // Opening for writing first tests that the file exists and can be written. Read sharing is not
  // offered, so a file someone is still reading fails to open and is left in place.
  HANDLE f = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(f);
  DeleteFileW(path);
  return 1;
}
