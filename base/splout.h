// Command records to the spooler, sending side: the job's output is collected
// in the device block's 4092-byte data buffer and leaves as one record per
// EngWritePrinter call.
#pragma once
#include "base/pdev.h"
#include "spool/splrecord.h"

// Empties the data buffer: count 0, capacity 4092.
void InitOutputBuffer(PDEV* pdev);

// The block's write callback, the end of every road of the command stream.
// FALSE once output has failed; TRUE without effect while the page is
// suppressed. Bytes that do not fit behind the buffered ones flush the buffer
// first; bytes longer than the buffer go out in DATA records of 4092 bytes.
BOOL SplBufferWrite(PDEV* pdev, const void* bytes, ULONG length);

// The block's record callback: sends one record of the kind in the block's
// command byte (OPEN, SECTION, OUTPUT, CLOSE, INSERT_FILE, else DATA from the
// buffer). After a control record the command byte is set back to DATA.
BOOL SendSplRecord(PDEV* pdev);

// Sets the command byte (and the section of a SECTION record) and sends
// through the block's record callback; the command byte is DATA afterwards.
BOOL SendRecord(PDEV* pdev, uint8_t command, uint16_t section = 0);
// Sends the buffered bytes as a DATA record (nothing when empty).
inline BOOL FlushOutputBuffer(PDEV* pdev) { return SendRecord(pdev, SPL_CMD_DATA); }

// Opens the job: CLOSE for a job still open, OPEN, SECTION job header, then
// the language layer's document start (and raw mode for a form registration),
// flushed as DATA. TRUE when every record went out whole.
BOOL SendJobOpenRecords(PDEV* pdev);
