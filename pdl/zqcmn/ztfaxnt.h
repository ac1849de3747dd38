// Whole-file I/O of the graphics module (through the engine's module
// mapping, its only file access) and the job files of a fax job sent in
// batches: the job's output goes into one file per batch of destinations plus
// a common file, and at the end of the document each batch file is sent,
// followed by the common file.
//
// A device-context reset carries the job files' state over with the rest of
// the fax fields (JobResetPDEV).
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// Size of the job-file buffer; a full buffer is written out before more is taken.
inline constexpr ULONG kJobFileBufferSize = 1024000;
// Files are sent to the output in pieces of this size.
inline constexpr ULONG kFileSendChunk = 16384;

// Loads a whole file into a new pool block (tag "Dqxd"; free it with
// EngFreeMem). An empty file reads as size 0 with no block. 0 when the file
// cannot be loaded or mapped, or the block cannot be had.
ULONG ReadJobFile(LPCWSTR path, void** bytes, ULONG* size);
// Makes the file exactly these n bytes. 0 for a null path or buffer, n = 0,
// or when the file cannot be mapped at that size.
ULONG WriteWholeFile(LPCWSTR path, const void* bytes, ULONG n);
// Appends n bytes to a file that exists and is not empty; 0 otherwise.
ULONG AppendToFile(LPCWSTR path, const void* bytes, ULONG n);
// Creates the file with the bytes when bytesInFile is 0, else appends them.
ULONG WriteJobFile(LPCWSTR path, const void* bytes, ULONG n, ULONG bytesInFile);
// Sends a whole file to the device block's write callback in pieces of
// 16,384 bytes. 0 for an unreadable or empty file.
ULONG SendFileToOutput(PDEV* pdev, LPCWSTR path);

// The job's kind: `lpOutput` 1 is a fax job; one with `CoverSheet` 1 writes job files.
bool IsFaxJob(const PDEV* pdev);
bool IsFaxFileMode(const PDEV* pdev);

// The road's steps of the fax job files: set-up at the job's start, the
// job's bytes into the current file, the end of the document (the batch
// files sent), the buffer freed, and the buffered bytes written out.
void FaxJobPrepare(PDEV* pdev);
void FaxJobFileWrite(PDEV* pdev, const void* bytes, ULONG length);
void FaxJobFinish(PDEV* pdev);
void FaxJobBufferFree(PDEV* pdev);
void FaxJobFileFlush(PDEV* pdev);
