// ktmw32 of the stand-in print system: transactions. A registry transaction
// groups the changes made through the keys opened with it
// (RegCreateKeyTransactedW, RegOpenKeyTransactedW, RegDeleteKeyTransactedW):
// they reach the registry together at CommitTransaction, or not at all.
#pragma once
#include "win/windef.h"

typedef struct _GUID GUID, *LPGUID;

#ifndef ERROR_TRANSACTION_NOT_ACTIVE
#define ERROR_TRANSACTION_NOT_ACTIVE 6701L
#endif
// The commit met a key that another change made meanwhile, which this
// transaction made as a new one.
#ifndef ERROR_TRANSACTIONAL_CONFLICT
#define ERROR_TRANSACTIONAL_CONFLICT 6800L
#endif

extern "C" {

// A new transaction; INVALID_HANDLE_VALUE on failure. Only the defaults are
// taken (no unit of work, options, isolation or time-out). CloseHandle
// ends it; one that was not committed is rolled back.
HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES sa, LPGUID uow, DWORD createOptions, DWORD isolationLevel,
                         DWORD isolationFlags, DWORD timeout, LPWSTR description);
// Applies the transaction's changes in one step: all of them, or (FALSE, the
// error set, the transaction rolled back) none.
BOOL CommitTransaction(HANDLE transaction);
// Drops the transaction's changes.
BOOL RollbackTransaction(HANDLE transaction);

}  // extern "C"
