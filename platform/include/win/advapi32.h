// advapi32 of the stand-in print system: the registry (one SQLite store under
// the machine root) and the user name.
#pragma once
#include "win/windef.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

extern "C" {

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                     REGSAM sam, LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition);
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD cbData);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD cbData);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved,
                   LPWSTR className, LPDWORD cchClass, PFILETIME lastWrite);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD cbData);
LONG RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD cchClass, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values,
                      LPDWORD maxValueNameLen, LPDWORD maxValueLen, LPDWORD securityDescriptor,
                      PFILETIME lastWrite);
// Deletes the subkeys and values of key\subKey and that key itself (with a
// null subKey: everything below key, which stays). On this machine it is one
// change: a failure leaves the tree as it was.
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
LONG RegFlushKey(HKEY key);

// Keys of a transaction (win/ktmw32.h): what is written or deleted through
// them waits for CommitTransaction. Reads through them see the registry as
// committed (the transaction's own changes only after the commit).
LONG RegCreateKeyTransactedW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                             REGSAM sam, LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition,
                             HANDLE transaction, PVOID extended);
LONG RegOpenKeyTransactedW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result, HANDLE transaction,
                           PVOID extended);
LONG RegDeleteKeyTransactedW(HKEY key, LPCWSTR subKey, REGSAM sam, DWORD reserved, HANDLE transaction,
                             PVOID extended);
LONG RegCloseKey(HKEY key);

BOOL GetUserNameW(LPWSTR buf, LPDWORD cch);

}  // extern "C"
