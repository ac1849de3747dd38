// Sending a job as a PC fax: the destination list handed to the graphics
// module, the send confirmation, the batch files of a job sent with job
// files, the send time and the record of the job's temporary files.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/destlist.h"
#include "win/windef.h"
#include "win/wingdi.h"

#pragma pack(push, 1)
// One destination as the cover sheet reads it: the four texts of the list
// record widened with the system code page, then its three option bytes.
struct DestRecordW {
  WCHAR text[kDestTextCount][kDestTextBytes];  // name, fax number, company 1, company 2
  uint8_t option[kDestOptionCount];
};
#pragma pack(pop)
static_assert(sizeof(DestRecordW) == 355);
static_assert(offsetof(DestRecordW, option) == 352);

struct DestRecordWArray {
  uint32_t count;  // 0..100
  DestRecordW entries[kDestListMax];
};

// year, month, day, hour, minute
struct FaxSendDate {
  uint16_t w[5];
};

// The destination list as the graphics module keeps it (a 32-bit count, at
// most 100 records counted) widened into `out`.
void BuildDestArray(const uint8_t* list, DestRecordWArray* out);

int SendFaxDestList(HDC hdc);
int SendFaxStartTime(HDC hdc, WORD hour, WORD minute);
void GetLocalDateTime(SYSTEMTIME* out);
// The date of the next hour:minute from now: today while it is still ahead
// (or is the current minute), else tomorrow.
void ComputeNextDateForTime(WORD hour, WORD minute, const SYSTEMTIME* now, FaxSendDate* out);
int IsLeapYear(int year);
int SendFaxJob(HANDLE hPrinter, HDC hdc);

// Batches of a job with n destinations (n >= 1): with the cover sheet's
// receiver set-up on, one per 100 destinations (personal 0) or one per
// destination (personal 1); else a single batch of all.
uint32_t FaxBatchCount(uint8_t receiveSetup, uint8_t receivePersonal, uint32_t n);
void FaxBatchRange(uint8_t receiveSetup, uint8_t receivePersonal, uint32_t n, uint32_t batch, uint32_t* first,
                   uint32_t* end);

// Draws the cover page of a batch for destinations [first, end); 1 when a
// page was printed.
int PrintFaxCoverPage(uint8_t* record, HDC hdc, const DestRecordWArray* dests, uint32_t first, uint32_t end,
                      const FaxSendDate* date);

// The timer print's start time to the graphics module.
int SendTimerStartTime(HDC hdc, WORD hour, WORD minute);
// The record of the job's temporary fax-cover files, kept with the printer.
void SetFaxCoverTempCount(HANDLE hPrinter, DWORD count);
void SetFaxCoverTempName(HANDLE hPrinter, DWORD index, LPCWSTR path);
void DeleteFaxCoverTempFiles(HANDLE hPrinter);
void ClearFaxCoverTempList(HANDLE hPrinter);
int DeleteTempFile(LPCWSTR path);
