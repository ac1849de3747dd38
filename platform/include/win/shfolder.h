// SHFOLDER.DLL: the special folders of the user.
#pragma once
#include "win/windef.h"

#define CSIDL_PERSONAL 0x0005
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

#ifndef S_OK
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#endif

typedef HRESULT (*PFNSHGETFOLDERPATHW)(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPWSTR path);

extern "C" {
// The path of a special folder into path (MAX_PATH units). Only the user's
// documents folder (CSIDL_PERSONAL) exists on this machine; it is made when
// first asked for.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPWSTR path);
// Whether SHFOLDER.DLL is installed on the machine (tests switch it off to
// reach a caller's fallback); on by default.
void PlatSetShFolderInstalled(BOOL installed);
BOOL PlatShFolderInstalled(void);
}
