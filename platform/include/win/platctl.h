// Control of the stand-in machine itself: where its state lives, and the
// settings tests and the front end give it. None of this exists on Windows.
#pragma once
#include "win/windef.h"

extern "C" {

// The machine root: --root, else $ZT735_ROOT, else $XDG_DATA_HOME/zt735
// (~/.local/share/zt735). Setting it closes the registry, which reopens there.
void PlatSetRoot(const char* dir);
const char* PlatGetRoot(void);
// Keeps the registry in memory (unit tests); files still live under the root.
void PlatUseMemoryRegistry(void);
// Makes a registry transaction (CreateTransaction) the calling thread's
// current one, or none (null): while it is, every registry call of the
// thread with a key opened without a transaction reads and changes what the
// transaction holds (the printer data of the print system too), and a
// transaction the thread makes is part of it (its commit hands its changes
// to it). Returns the previous one, or INVALID_HANDLE_VALUE (nothing
// changed, the last error set) for a handle that is no transaction.
HANDLE PlatRegSetThreadTransaction(HANDLE transaction);
// Maps a Windows path ("C:\WINNT\system32\x.dll", "\x", "x") to a host path below the
// root, finding existing components without regard to case. Returns the length
// written (without terminator), 0 when it does not fit.
size_t PlatMapPath(LPCWSTR winPath, char* out, size_t cbOut);
// The Windows path of a host file as it stands, outside the machine root:
// drive Z: is the host's file system ("/tmp/a.prn" is "Z:\tmp\a.prn"; a
// relative path starts at the current folder). Returns the length written
// (without terminator), 0 when it does not fit or cannot be expressed.
size_t PlatHostPathToWin(const char* hostPath, LPWSTR out, size_t cchOut);

// Files a user names for output (-o FILE). A regular file, or a new one, is
// written into a new file beside it (FILE.new<pid>-<n>), synced and renamed
// over it with the old file's permission bits, so that a failure leaves the
// old content; a symbolic link is followed to its final target (a dangling
// one creates it); a character device, FIFO or terminal is written through,
// neither created nor cut; anything else (a folder, a block device, a socket,
// a missing folder) is refused. PlatWriteOutputFile answers 0 when every byte
// was taken, else the errno; PlatOutputFileError says why in words.
int PlatWriteOutputFile(const char* hostPath, const void* bytes, size_t size);
// How PlatWriteOutputFile (and a document printed to the file) would write
// it: PLAT_OUTPUT_REPLACE, PLAT_OUTPUT_THROUGH, or PLAT_OUTPUT_REFUSED with the
// reason in PlatOutputFileError.
#define PLAT_OUTPUT_REFUSED 0
#define PLAT_OUTPUT_REPLACE 1
#define PLAT_OUTPUT_THROUGH 2
int PlatOutputFileKind(const char* hostPath);
// Why the last output file of this thread (a picture too) could not be
// written; "" after a success.
const char* PlatOutputFileError(void);

// Removes the temporary files "<prefix>XXXX.TMP" of the folder (null: of
// any folder of the machine) that GetTempFileNameW made for a process that
// has ended without deleting them; files of running processes, and files it
// did not make, stay. The number of files removed.
UINT PlatRemoveOrphanTempFiles(LPCWSTR folder, LPCWSTR prefix);

// The clock, the user and the system version seen by the driver (null: the real ones).
void PlatSetLocalTime(const SYSTEMTIME* st);
// The machine's time zone as minutes west of UTC (Japan: -540), as
// FileTimeToLocalFileTime uses it; null: the host's own zone.
void PlatSetTimeZoneBias(const LONG* biasMinutes);
// The milliseconds GetTickCount answers, held there until set again (null: the running count).
void PlatSetTickCount(const DWORD* ms);
void PlatSetUserName(LPCWSTR name);
void PlatSetVersion(DWORD major, DWORD minor, DWORD build);

// OutputDebugString capture: everything written since the last clear, as UTF-8.
// Also printed to stderr when ZT735_DEBUG is set.
const char* PlatDebugOutput(void);
void PlatDebugClear(void);

// The engine pool (EngAllocMem): blocks alive now with the given pool tag
// (0: with any tag); and a planned failure: the allocation after the next
// `count` ones fails (and every later one, until reset with -1).
ULONG PlatEngBlockCount(ULONG tag);
void PlatEngFailAllocAfter(LONG count);
// The registry's changes (a value set or deleted, a key made or deleted,
// those made in a transaction too, each as it is made): a planned failure,
// as of a disk that is full for one write and then has room again. The
// n-th change from now fails with ERROR_DISK_FULL, and no other (0: none);
// PlatRegChangeCount answers the changes counted since.
void PlatRegFailChange(ULONG n);
ULONG PlatRegChangeCount(void);
// Engine debugger breaks (EngDebugBreak) counted since the last clear; a
// break never stops the process.
ULONG PlatEngDebugBreakCount(void);
void PlatEngDebugBreakClear(void);

// How long a job written to a pipe (a port or an output file that is a FIFO)
// waits for a program to open it for reading before it fails with
// ERROR_NOT_READY (30 seconds unless set). Once one has, a job, or any output
// file written to a pipe, waits for as long as that program keeps the pipe
// open until it has read every byte, however long it pauses: it fails with
// ERROR_BROKEN_PIPE when the program closes it with bytes unread, and with
// ERROR_PRINT_CANCELLED when a signal the process handles ends the wait.
void PlatSetPortReaderWait(DWORD milliseconds);

// What the print system keeps as a printer's default DEVMODE (the one
// AddPrinterW or SetPrinterW level 2 stored): PLAT_PRINTER_DEVMODE_NONE
// (GetPrinterW's PRINTER_INFO_2 hands over the driver's default in its
// place), PLAT_PRINTER_DEVMODE_KEPT (it hands this one over), or
// PLAT_PRINTER_DEVMODE_DAMAGED (a value that is no DEVMODE: of another
// registry type, or not as long as its header says; the driver's is handed
// over). -1 with the last error for a handle that names no printer.
#define PLAT_PRINTER_DEVMODE_NONE 0
#define PLAT_PRINTER_DEVMODE_KEPT 1
#define PLAT_PRINTER_DEVMODE_DAMAGED 2
int PlatPrinterDevmodeState(HANDLE printer);

// The bytes a print job of this process has spooled so far (its size once it
// ended); 0 for an unknown job id.
ULONGLONG PlatJobBytes(DWORD jobId);
// What an ended print job of this process left at its destination: the bytes
// it took (all of a job that reached its file or port; of a job that failed
// as it went to a device or pipe, those the device took or the pipe's reader
// read, and none of one that failed before), and the bytes still unread in a
// pipe whose reader keeps it open (a wait a signal ended), which it may yet
// read. `known` is FALSE when the pipe cannot say what its reader read.
// FALSE for an unknown job id or a job that has not ended.
typedef struct PLAT_JOB_DELIVERY {
  ULONGLONG taken;
  ULONGLONG inPipe;
  BOOL known;
} PLAT_JOB_DELIVERY;
BOOL PlatJobDelivery(DWORD jobId, PLAT_JOB_DELIVERY* delivery);

}  // extern "C"
